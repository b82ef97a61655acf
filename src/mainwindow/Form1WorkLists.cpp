// Form1: the to-do list, the code templates and the favorites, wired to the
// window.
#include "mainwindow/Form1WorkLists.h"

#include "editor/OpenFileLookup.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1EditorPanes.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/StateJumps.h"
#include "worklists/Favorites.h"
#include "worklists/ToDoList.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vxa {

Form1WorkLists::Form1WorkLists(Form1& form) : form_(form) {
  toDo_ = std::make_unique<ToDoList>(
      *this, ToDoWidgets{form.gridToDo(), form.txtTodoDescription(), form.txtToDoFileName(), form.chkToDoShowAll(),
                         form.chkToDoShowFileNameInGrid(), form.cmdToDoAdd(), form.cmdToDoPurge()});
  QObject::connect(form.editing().contextMenu.menu().mnuPopupAddToDo, &QAction::triggered, &form,
                   [this] { toDo_->mnuPopupAddToDo_Click(); });
  QObject::connect(form.navigation().mnuAddToDoForState(), &QAction::triggered, &form, [this] { toDo_->mnuAddToDoForState_Click(); });

  templates_ = std::make_unique<CodeTemplateCommands>(*this, *form.editing().contextMenu.menu().popupTemplateList,
                                                      *form.mnuOptions());

  favorites_ = std::make_unique<FavoritesMenu>(*form.menuBar(), form.mnuWindows(), &form,
                                               [this](const QString& path) { form_.OpenRemoteFile(path); });
}

Form1WorkLists::~Form1WorkLists() = default;

QWidget* Form1WorkLists::window() { return &form_; }

QStringList Form1WorkLists::openFilePaths() { return openServerPaths(*form_.tabNewCodeView()); }

QString Form1WorkLists::localCopy(const QString& serverPath) {
  return form_.serverFiles().strOpenRemoteFileLocally(serverPath, false, true);
}

int Form1WorkLists::positionCodeView(const QString& file, int line) {
  QString path = file;
  return form_.PositionCodeView(path, line, QString(), {.createTabOnTheFly = false});
}

bool Form1WorkLists::moveCodeToSelectedState(const QString& state) {
  return form_.navigation().jumps().MoveCodeToSelectedState(state);
}

void Form1WorkLists::jumpToNewConversationFile(const QString& conversation, const QString& file, int line) {
  form_.navigation().jumps().JumpToNewconversationFile(conversation, file, line);
}

bool Form1WorkLists::anyEditorModified() { return form_.bAnyEditorModified(); }

QString Form1WorkLists::activeFilePath() { return form_.strGetActiveFilePath(); }

int Form1WorkLists::activeSelectionLine() {
  int line = 0, column = 0;
  form_.GetActiveSelection(line, column);
  return line;
}

QString Form1WorkLists::stateNameUnderLastPress() {
  return form_.editing().contextMenu.pressedStateName();
}

bool Form1WorkLists::explorerShowsStates() { return form_.tabExplore()->showsStates(); }

QString Form1WorkLists::selectedStateName() { return form_.navigation().jumps().strSelectedStateName(); }

EditorLanguage* Form1WorkLists::scriptLanguage() { return form_.lang(); }

CodeEditor* Form1WorkLists::activeEditor() { return form_.activeEditor(); }

QPoint Form1WorkLists::lastPress() {
  return form_.editing().contextMenu.lastPress();
}

}  // namespace vxa
