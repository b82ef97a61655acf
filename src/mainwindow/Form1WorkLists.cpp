// Form1: the to-do list, the code templates and the favorites, wired to the
// window.
#include "mainwindow/Form1WorkLists.h"

#include "editor/EditorTabStrip.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1EditorPanes.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "scriptmodel/StateList.h"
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
  const ProgramVariables& g = programVariables();
  QStringList paths{g.strCurrentScriptPath, g.strCurrentPhrasePath};
  const EditorTabStrip& tabs = *form_.tabNewCodeView();
  for (int tab = 1; tab <= tabs.tabCount(); ++tab)
    if (tabs.document(tab) == TabDocument::Extra && !tabs.serverPath(tab).isEmpty()) paths << tabs.serverPath(tab);
  return paths;
}

QString Form1WorkLists::localCopy(const QString& serverPath) {
  return form_.hooks().strOpenRemoteFileLocally(serverPath, false, true);
}

int Form1WorkLists::positionCodeView(const QString& file, int line) {
  // A file that no tab holds belongs to another conversation: showing the
  // open script's first line instead would land the author in the wrong
  // file, so the caller loads that conversation.
  if (!openFilePaths().contains(file, Qt::CaseInsensitive)) return 0;
  QString path = file;
  int at = line;
  return form_.PositionCodeView(path, at, QString(), true, -1, true, false, true);
}

bool Form1WorkLists::moveCodeToSelectedState(const QString& state) {
  const Grid& list = *form_.gridList();
  for (int row = list.fixedRows(); row < list.rows(); ++row) {
    if (list.text(row, statelist::kState).compare(state, Qt::CaseInsensitive) != 0) continue;
    QString file = list.text(row, statelist::kFileName);
    int line = list.text(row, statelist::kLineNumber).trimmed().toInt();
    form_.PositionCodeView(file, line, state, true);
    return true;
  }
  return false;
}

void Form1WorkLists::jumpToNewConversationFile(const QString& conversation, const QString& file, int line) {
  if (form_.bAnyEditorModified() &&
      msgBox(QStringLiteral("There are unsaved changes in the current conversation files that will be lost.  Cancel "
                            "the jump action?"),
             Buttons::YesNo) == Answer::Yes)
    return;
  form_.LoadUpFile(conversation);
  QString path = file;
  int at = line;
  form_.PositionCodeView(path, at, QString(), true, -1, true, false, true);
}

bool Form1WorkLists::anyEditorModified() { return form_.bAnyEditorModified(); }

QString Form1WorkLists::activeFilePath() { return form_.strGetActiveFilePath(); }

int Form1WorkLists::activeSelectionLine() {
  int line = 0, column = 0;
  form_.GetActiveSelection(line, column);
  return line;
}

QString Form1WorkLists::stateNameUnderLastPress() {
  const CodePageMenu& menu = form_.editing().contextMenu.menu();
  if (!menu.mnuPopupJumpToThisState->isEnabled()) return QString();
  CodeEditor* editor = nullptr;
  QList<CodeEditor*> candidates{form_.CodeMaxVXA(), form_.CodeMaxPhrase()};
  for (int i = 0; i < form_.codeMaxBonusCount(); ++i) candidates << form_.codeMaxBonus(i);
  for (CodeEditor* e : candidates)
    if (e && e->isVisible()) {
      editor = e;
      break;
    }
  if (!editor) return QString();
  const EditorContextMenu& press = form_.editing().contextMenu;
  return editor->wordAt(editor->positionFromPoint(QPoint(press.lLastMouseX, press.lLastMouseY)));
}

QString Form1WorkLists::stateNameOfExplorer() {
  const int page = form_.tabExplore()->Tab();
  if (page == ExplorerPane::List) {
    const Grid& list = *form_.gridList();
    return list.row() >= list.fixedRows() ? list.text(list.row(), statelist::kState) : QString();
  }
  if (page == ExplorerPane::Tree) {
    const Grid& tree = *form_.gridTree();
    if (tree.row() < tree.fixedRows()) return QString();
    const QString node = tree.textMatrix(tree.row(), 0);
    const qsizetype colon = node.indexOf(QStringLiteral(": "));
    return (colon >= 0 ? node.mid(colon + 2) : node).trimmed();
  }
  return QString();
}

}  // namespace vxa
