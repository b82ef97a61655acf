#pragma once
// Moving to the next or previous bookmark across all editor tabs: first
// inside the active editor; when it has none further in that direction, to
// the nearest tab in that direction that has bookmarks, wrapping round the
// strip and reaching the active tab itself last (at its first or last
// bookmark). Selecting a tab makes its editor the active one.
namespace vxa {

class EditorTabStrip;

void JumpToNextBookmark(EditorTabStrip& tabs);
void JumpToPreviousBookmark(EditorTabStrip& tabs);

}  // namespace vxa
