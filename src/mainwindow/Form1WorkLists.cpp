// Form1: the to-do list, the code templates and the favorites, wired to the
// window.
#include "mainwindow/Form1WorkLists.h"

#include "editor/OpenFileLookup.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1EditorPanes.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/StateJumps.h"
#include "scriptmodel/StateList.h"
#include "scriptmodel/StateTree.h"
#include "shell/ProgramVariables.h"
#include "worklists/CodeTemplates.h"
#include "worklists/Favorites.h"
#include "worklists/ToDoList.h"
#include "worklists/frmCodeTemplateManagement.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vxa {

Form1WorkLists::Form1WorkLists(Form1& form) : form_(form) {
  toDo_ = std::make_unique<ToDoList>(
      *this, ToDoWidgets{form.gridToDo(), form.txtTodoDescription(), form.txtToDoFileName(), form.chkToDoShowAll(),
                         form.chkToDoShowFileNameInGrid(), form.cmdToDoAdd(), form.cmdToDoPurge()});
  form.hooks().loadToDoItems = [this] { toDo_->LoadToDoItems(); };
  form.editing().later.addToDo = [this] { toDo_->mnuPopupAddToDo_Click(); };
  QObject::connect(form.mnuAddToDoForState(), &QAction::triggered, &form, [this] { toDo_->mnuAddToDoForState_Click(); });

  form.hooks().constructMenuOfCodeTemplates = [this] {
    ConstructMenuOfCodeTemplates(*form_.editing().contextMenu.menu().popupTemplateList,
                                 [this](int tag, const QString& caption) { popupTemplateList_Click(tag, caption); });
  };
  mnuCodeTemplates_ = form.mnuOptions()->addAction(QStringLiteral("Manage code templates"));
  mnuCodeTemplates_->setObjectName(QStringLiteral("mnuCodeTemplates"));
  QObject::connect(mnuCodeTemplates_, &QAction::triggered, &form, [this] { showTemplateManager(); });

  favorites_ = std::make_unique<FavoritesMenu>(*form.menuBar(), form.mnuWindows(), &form,
                                               [this](const QString& path) { form_.OpenRemoteFile(path); });
  form.hooks().loadFavorites = [this] { favorites_->LoadFavorites(); };
}

void Form1WorkLists::popupTemplateList_Click(int tag, const QString& caption) {
  if (tag == 0) {
    showTemplateManager();
    return;
  }
  CodeEditor* editor = form_.activeEditor();
  if (!editor) return;
  const EditorContextMenu& press = form_.editing().contextMenu;
  insertCodeTemplate(*editor, editor->positionFromPoint(QPoint(press.lLastMouseX, press.lLastMouseY)), caption);
}

void Form1WorkLists::showTemplateManager() {
  if (!templateManager_)
    templateManager_ = new frmCodeTemplateManagement(
        form_.lang(), [this] { form_.hooks().constructMenuOfCodeTemplates(); }, &form_);
  templateManager_->show();
  templateManager_->raise();
  templateManager_->activateWindow();
}

Form1WorkLists::~Form1WorkLists() = default;

QWidget* Form1WorkLists::window() { return &form_; }

QStringList Form1WorkLists::openFilePaths() {
  return openServerPaths(*form_.tabNewCodeView());
}

QString Form1WorkLists::localCopy(const QString& serverPath) {
  return form_.serverFiles().strOpenRemoteFileLocally(serverPath, false, true);
}

int Form1WorkLists::positionCodeView(const QString& file, int line) {
  // A file that no tab holds belongs to another conversation: showing the
  // open script's first line instead would land the author in the wrong
  // file, so the caller loads that conversation.
  if (!openFilePaths().contains(file, Qt::CaseInsensitive)) return 0;
  QString path = file;
  int at = line;
  return form_.PositionCodeView(path, at, QString(), {.createTabOnTheFly = false});
}

bool Form1WorkLists::moveCodeToSelectedState(const QString& state) {
  return form_.stateJumps().MoveCodeToSelectedState(state);
}

void Form1WorkLists::jumpToNewConversationFile(const QString& conversation, const QString& file, int line) {
  form_.stateJumps().JumpToNewconversationFile(conversation, file, line);
}

bool Form1WorkLists::anyEditorModified() { return form_.bAnyEditorModified(); }

QString Form1WorkLists::activeFilePath() { return form_.strGetActiveFilePath(); }

int Form1WorkLists::activeSelectionLine() {
  int line = 0, column = 0;
  form_.GetActiveSelection(line, column);
  return line;
}

QString Form1WorkLists::stateNameUnderLastPress() {
  const EditorContextMenu& press = form_.editing().contextMenu;
  if (!press.menu().mnuPopupJumpToThisState->isEnabled()) return QString();
  return press.pressedWord();
}

QString Form1WorkLists::stateNameOfExplorer() {
  // Only the state pages name a state; the to-do page's own row does not.
  const int page = form_.tabExplore()->Tab();
  if (page != ExplorerPane::List && page != ExplorerPane::Tree) return QString();
  return form_.stateJumps().strSelectedStateName();
}

}  // namespace vxa
