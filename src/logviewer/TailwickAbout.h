#pragma once
// The log viewer's About window. The shared About window of both programs
// is not part of this tree yet; until it is, this entry point shows the
// program's name and version in a message box titled "Tailwick". When the
// shared window arrives, this is the one place to change: it is to be shown
// modally with the caption "Tailwick" and the log viewer's language table
// (TailwickLanguageCodes.h).
namespace vxa::tailwick {

void showTailwickAbout();

}  // namespace vxa::tailwick
