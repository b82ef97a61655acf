#include "editor/BookmarkNavigation.h"

#include "editor/MainWindowSteps.h"
#include "editor/ActiveEditor.h"
#include "editor/EditorTabStrip.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorcommands.h"
#include "platform/errorstep.h"

#include <vector>

namespace vxa {
namespace {

// One direction of the search: the command that moves within an editor, the
// one that enters another editor, and the order the tabs are tried in.
struct Direction {
  const char* procedure;
  int moveCommand;
  int enterCommand;
  bool forward;
};

void jump(EditorTabStrip& tabs, const Direction& d) {
  const ProcedureName where = mainWindowProcedure(QString::fromLatin1(d.procedure));
  const int current = tabs.selectedTab();
  if (current == -1) return;
  CodeEditor* active = activeEditor(tabs);
  if (!active) return;
  int before = 0, after = 0, column = 0;
  runStep(where, [&] { GetActiveSelection(tabs, before, column); });
  runStep(where, [&] { active->execute(d.moveCommand); });
  runStep(where, [&] { GetActiveSelection(tabs, after, column); });
  if (d.forward ? after > before : after < before) return;

  // The other tabs in the search's direction, wrapping round, the active
  // tab last.
  const int count = tabs.tabCount();
  std::vector<int> order;
  for (int step = 1; step <= count; ++step) {
    const int tab = d.forward ? (current - 1 + step) % count + 1 : (current - 1 - step + 2 * count) % count + 1;
    order.push_back(tab);
  }
  for (int tab : order) {
    bool done = false;
    runStep(where, [&] {
      CodeEditor* editor = editorOfTab(tabs, tab);
      if (!editor || editor->bookmarks().isEmpty()) return;
      editor->execute(d.enterCommand);
      tabs.selectTab(tab);
      done = true;
    });
    if (done) return;
  }
}

}  // namespace

void JumpToNextBookmark(EditorTabStrip& tabs) {
  jump(tabs, {"JumpToNextBookmark", EditorCommand::NextBookmark, EditorCommand::FirstBookmark, true});
}

void JumpToPreviousBookmark(EditorTabStrip& tabs) {
  jump(tabs, {"JumpToPreviousBookmark", EditorCommand::PreviousBookmark, EditorCommand::LastBookmark, false});
}

}  // namespace vxa
