#pragma once
// The log viewer's About window: the shared About window with the caption
// "Tailwick" and the log viewer's own language table.
namespace vxa::tailwick {

void showTailwickAbout();

}  // namespace vxa::tailwick
