#pragma once
// Line numbers and the bookmark margin of the main window's editors follow
// two View-menu check marks; these carry a mark to every editor of the tab
// strip and to the toolbar. The macro pane, the text view and the phrase
// tester are not touched.
#include <QList>

class QAction;

namespace vxa {

class CodeEditor;
class Command;

struct EditorDisplayTargets {
  // Its menu item ticked and its toolbar button pressed while numbers show.
  Command* lineNumbers = nullptr;
  QAction* mnuUseBookmarks = nullptr;
  // "BookmarkSeperator", "SetBookmark", "ClearBookmarks", "NextBookmark",
  // "PreviousBookmark", in this order.
  QList<QAction*> bookmarkButtons;
  CodeEditor* script = nullptr;
  CodeEditor* phrase = nullptr;
  QList<CodeEditor*> extras;  // every element of the extra-editor array
};

// Numbers on or off in every editor by the command's mark, and the mark
// set again.
void UpdateLineNumberSetting(const EditorDisplayTargets& targets);
// Margin and the five bookmark buttons shown or hidden by the mark; the mark
// itself is left as it is.
void UpdateBookmarkSetting(const EditorDisplayTargets& targets);

}  // namespace vxa
