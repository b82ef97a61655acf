/*
 * Owns the to-do list, the code template commands and the favorites menu, and acts as the host for
 * the first two. The constructor builds each part, passing itself as host, and connects the
 * context-menu and state-popup commands to the to-do list. The host methods answer by forwarding
 * to the editing side's workbench, tabs and context menu, or to the state jumps in the links.
 * installWorkListCommands then makes the to-do items reload when extra tabs open.
 */
#include "worklists/WorkLists.h"

#include "shell/Command.h"
#include "editor/ActiveEditor.h"
#include "editor/Editing.h"
#include "editor/OpenFileLookup.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/StateJumps.h"
#include "worklists/Favorites.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace vxa {

WorkLists::WorkLists(Editing& editing, WorkListLinks links) : editing_(editing), links_(std::move(links)) {
  const Workbench& bench = editing.bench();
  const CodePageMenu& popup = editing.contextMenu().menu();
  toDo_ = std::make_unique<ToDoList>(*this, editing, links_.toDoWidgets);
  connectCommand(*popup.mnuPopupAddToDo, mainWindowClick(QStringLiteral("mnuPopupAddToDo")),
                 [this] { toDo_->mnuPopupAddToDo_Click(); }, nullptr, &bench.window);
  connectCommand(links_.addToDoForState, mainWindowClick(QStringLiteral("mnuAddToDoForState")),
                 [this] { toDo_->mnuAddToDoForState_Click(); }, nullptr, &bench.window);

  // The templates use the editors' popup template list and the bench menus, with this object as
  // their host.
  templates_ = std::make_unique<CodeTemplateCommands>(*this, editing, *popup.popupTemplateList, bench.menus);

  // Choosing a favorite opens its path as a remote file through the editing side's file handling.
  favorites_ = std::make_unique<FavoritesMenu>(*bench.window.menuBar(), &bench.windowsMenu, &bench.window,
                                               [this](const QString& path) { editing_.files().OpenRemoteFile(path); });
}

WorkLists::~WorkLists() = default;

std::unique_ptr<WorkLists> installWorkListCommands(Editing& editing, WorkListLinks links) {
  auto lists = std::make_unique<WorkLists>(editing, std::move(links));
  // The to-do items follow the files the extra tabs hold.
  editing.documents().extraTabsOpened.listen(&editing.bench().window,
                                             [toDo = &lists->toDo()](const QStringList&) { toDo->LoadToDoItems(); });
  return lists;
}

QWidget* WorkLists::window() { return &editing_.bench().window; }

// This is the position of the last press that opened the editors' context menu; both hosts share
// it.
QPoint WorkLists::lastPress() { return editing_.contextMenu().lastPress(); }

// These are the server paths of the files open in the bench's tabs.
QStringList WorkLists::openFilePaths() { return openServerPaths(editing_.bench().tabs); }

QString WorkLists::localCopy(const QString& serverPath) {
  // The two flag arguments are passed to the bench's file handling unchanged; what they select is
  // decided there.
  return editing_.bench().files.strOpenRemoteFileLocally(serverPath, false, true);
}

bool WorkLists::moveCodeToSelectedState(const QString& state) { return links_.jumps.MoveCodeToSelectedState(state); }

void WorkLists::jumpToNewConversationFile(const QString& conversation, const QString& file, int line) {
  links_.jumps.JumpToNewconversationFile(conversation, file, line);
}

QString WorkLists::activeFilePath() { return strGetActiveFilePath(editing_.bench().tabs); }

// Only the line is returned; the column GetActiveSelection fills in is discarded.
int WorkLists::activeSelectionLine() {
  int line = 0, column = 0;
  GetActiveSelection(editing_.bench().tabs, line, column);
  return line;
}

QString WorkLists::stateNameUnderLastPress() { return editing_.contextMenu().pressedStateName(); }

QString WorkLists::selectedStateName() { return links_.jumps.strSelectedStateName(); }

}  // namespace vxa
