// Form1: the editor tabs, the extra files and the active editor.
#include "compile/GrammarFiles.h"
#include "editor/ActiveEditor.h"
#include "editor/EditorTabStrip.h"
#include "editor/OpenFileLookup.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1WorkLists.h"
#include "worklists/ToDoList.h"
#include "platform/codeeditor.h"
#include "platform/editorfactory.h"
#include "platform/errorstep.h"
#include "platform/grid.h"
#include "remote/ServerFiles.h"
#include "shell/MainWindowSettings.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "shell/RegistryProfileStore.h"
#include "shell/cTooltip.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace vxa {
namespace {

ProcedureName procedure(const char* name, const char* prefix = "Error ") {
  return {QString::fromLatin1(name), QStringLiteral("Form"), QStringLiteral("Form1"), QString::fromLatin1(prefix)};
}

QString phraseProfileKey() { return kProductSettingsKey + QLatin1Char('\\') + kPhraseProfileSubkey; }

}  // namespace

// --- Editors of the tabs ----------------------------------------------------------

QList<CodeEditor*> Form1::allTabEditors() const {
  QList<CodeEditor*> editors{CodeMaxVXA_, CodeMaxPhrase_};
  for (const auto& element : codeMaxBonus_)
    if (element) editors << element.data();
  return editors;
}

int Form1::extraTabCount() const {
  int extras = 0;
  for (int tab = 1; tab <= tabNewCodeView_->tabCount(); ++tab)
    if (tabNewCodeView_->document(tab) == TabDocument::Extra) ++extras;
  return extras;
}

void Form1::showEditorOfSelectedTab(bool takeFocus) {
  CodeEditor* shown = vxa::activeEditor(*tabNewCodeView_);
  if (!shown) return;
  for (CodeEditor* editor : allTabEditors())
    if (editor != shown) editor->hide();
  shown->setEnabled(true);
  shown->show();
  shown->raise();
  if (takeFocus) shown->setFocus();
  shown->refresh();
}

void Form1::tabNewCodeView_Switched() {
  // Before the window is shown at start-up nothing is switched.
  if (!isVisible()) return;
  runStep(procedure("tabNewCodeView_Switched"), [&] { showEditorOfSelectedTab(true); });
  UpdateUndoRedoButtons();
  CheckSave();
  UpdateStatusBar();
}

// --- Extra editors ------------------------------------------------------------------

void Form1::loadPhraseProfile(CodeEditor* editor) {
  if (!bRegKeyExists(HKEY_LOCAL_MACHINE, phraseProfileKey())) return;
  editor->loadProfile(RegistryProfileStore(phraseProfileKey()));
}

void Form1::addEditorTool(CodeEditor* editor) {
  cTooltip& tips = objTooltip();
  tips.Create(this);
  // The hover handling sets the texts; until then the editor shows no tip
  // (the wrapper would otherwise name it "Tool" and a number).
  if (tips.AddTool(editor, QString())) tips.setToolText(editor, QString());
}

void Form1::CreateNewBonusCodeMaxControl(int iControlCount) {
  const ProcedureName where = procedure("CreateNewBonusCodeMaxControl");
  runStep(where, [&] {
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, phraseProfileKey())) CreateRegKey(HKEY_LOCAL_MACHINE, phraseProfileKey());
  });
  CodeEditor* element = nullptr;
  runStep(where, [&] {
    if (iControlCount < 0) throw RuntimeError(340, QStringLiteral("Control array element does not exist"));
    if (codeMaxBonus(iControlCount)) throw RuntimeError(360, QStringLiteral("Object already loaded"));
    EditorSetup setup;
    setup.language = PhraseLang_;
    element = factory_->create(QStringLiteral("codeMaxBonus"), centralWidget(), setup);
    element->setProperty("Index", iControlCount);
    element->hide();
    if (static_cast<int>(codeMaxBonus_.size()) <= iControlCount) codeMaxBonus_.resize(iControlCount + 1);
    codeMaxBonus_[static_cast<size_t>(iControlCount)] = element;
    connectEditor(element);
  });
  if (!element) return;
  runStep(where, [&] { loadPhraseProfile(element); });
  runStep(where, [&] { addEditorTool(element); });
}

CodeEditor* Form1::bonusEditorForNewTab(int element) {
  if (CodeEditor* existing = codeMaxBonus(element)) {
    loadPhraseProfile(existing);
    return existing;
  }
  CreateNewBonusCodeMaxControl(element);
  CodeEditor* created = codeMaxBonus(element);
  if (!created) throw RuntimeError(340, QStringLiteral("Control array element does not exist"));
  return created;
}

void Form1::OpenBonusFiles() {
  const ProcedureName where = procedure("OpenBonusFiles");
  CloseAllBonusFiles();
  auto openFrom = [&](Grid* list, bool included) {
    for (int row = list->fixedRows(); row < list->rows(); ++row) {
      runStep(where, [&] {
        const QString serverPath = list->text(row, QStringLiteral("FullPath"));
        if (serverPath.isEmpty()) return;
        const QString local = files_.strGetLocalPathFromRemotePath(serverPath);
        // An existing mirror copy holds the last saved edits and is used as it is.
        files_.myCopyFileRemoteToLocal(serverPath, local, true, true, false);
        if (local.isEmpty() || !QFileInfo::exists(local)) return;
        const QString name = QFileInfo(local).fileName();
        // The grammar compile compares the common grammar file against this copy.
        if (included && bIsCommonGrammarFile(local)) {
          QFile::remove(strCompareReferencePath(local));
          QFile::copy(local, strCompareReferencePath(local));
        }
        const int element = extraTabCount();
        CodeEditor* editor = bonusEditorForNewTab(element);
        editor->setTag(serverPath);
        const QString ext = upperExtension(local);
        editor->setLanguage(languageFor(languageForExtension(ext)));
        editor->loadFile(local);
        editor->show();
        tabNewCodeView_->addTab(QStringLiteral("TAB") + QString::number(element + 3), name,
                                imageForIncludedFile(ext), editor, TabDocument::Extra, serverPath);
      });
    }
  };
  openFrom(gridInheritedStates_, false);
  openFrom(gridIncludedFiles_, true);
  // Only the selected tab's editor stays in view.
  runSilently([&] { showEditorOfSelectedTab(false); });
  UpdateBookmarkSetting();
  UpdateWindowFileList();
  workLists_->toDo().LoadToDoItems();
}

void Form1::CloseAllBonusFiles() {
  runSilently([&] {
    while (mnuWindowList_.size() > 2) delete mnuWindowList_.takeLast();
  });
  runSilently([&] { tabNewCodeView_->selectTab(1); });
  for (int tab = tabNewCodeView_->tabCount(); tab >= 1; --tab) {
    if (tabNewCodeView_->document(tab) != TabDocument::Extra) continue;
    runSilently([&] {
      CodeEditor* editor = editorOfTab(*tabNewCodeView_, tab);
      const QString key = tabNewCodeView_->key(tab);
      if (editor == codeMaxBonus(0)) {
        // The spare stays, empty of history and edits.
        editor->clearUndo();
        editor->setModified(false);
        editor->hide();
      } else if (editor) {
        objTooltip().RemoveTool(editor);
        for (auto& element : codeMaxBonus_)
          if (element == editor) element = nullptr;
        delete editor;
      }
      tabNewCodeView_->removeTab(key);
    });
  }
  while (codeMaxBonus_.size() > 1 && !codeMaxBonus_.back()) codeMaxBonus_.pop_back();
}

void Form1::OpenNewBonusTab(const QString& strRemoteFilePath, int& lLine, bool bMoveToNewTab) {
  runStep(procedure("OpenNewBonusTab"), [&] {
    const QString local = files_.strOpenRemoteFileLocally(strRemoteFilePath, true, true);
    if (local.size() <= 1 || !QFileInfo::exists(local)) return;

    // A file is never open twice under the same name.
    if (const int openTab = tabOfFileName(*tabNewCodeView_, remoteFileName(strRemoteFilePath))) {
      if (bMoveToNewTab) tabNewCodeView_->selectTab(openTab);
      return;
    }

    const int element = extraTabCount();
    CodeEditor* editor = bonusEditorForNewTab(element);
    const QString ext = upperExtension(local);
    editor->setLanguage(languageFor(languageForExtension(ext)));
    editor->setTag(strRemoteFilePath);
    editor->loadFile(local);
    editor->clearUndo();

    const int lines = editor->lineCount();
    if (lLine > lines) {
      lLine = lines - 1;
      editor->setFirstVisibleLine(std::abs(lines - 2));
    } else if (lLine > 2) {
      editor->setFirstVisibleLine(lLine - 1);
    } else if (lines > 0) {
      editor->setFirstVisibleLine(0);
    }
    if (lines > 0) editor->selectLine(lLine, true);

    const int tab = tabNewCodeView_->addTab(QStringLiteral("TAB") + QString::number(element + 3),
                                            remoteFileName(strRemoteFilePath), imageForQuickViewFile(ext), editor,
                                            TabDocument::Extra, strRemoteFilePath);
    if (bMoveToNewTab) tabNewCodeView_->selectTab(tab);
  });
}

void Form1::UpdateWindowFileList() {
  runStep(procedure("UpdateWindowFileList", "(error) "), [&] {
    while (mnuWindowList_.size() > 1) delete mnuWindowList_.takeLast();
    mnuWindowList_[0]->setText(windowListCaption(1, programVariables().strCurrentScriptPath));
    for (int tab = 2; tab <= tabNewCodeView_->tabCount(); ++tab) {
      QAction* item = mnuWindows_->addAction(windowListCaption(tab, tabNewCodeView_->serverPath(tab)));
      item->setObjectName(QStringLiteral("mnuWindowList"));
      const int index = tab - 1;
      item->setProperty("Index", index);
      connect(item, &QAction::triggered, this, [this, index] { mnuWindowList_Click(index); });
      mnuWindowList_ << item;
    }
  });
}

void Form1::mnuWindowList_Click(int index) {
  runSilently([&] {
    if (index < 0 || index >= mnuWindowList_.size()) return;
    const int tab = tabFromWindowListCaption(mnuWindowList_[index]->text());
    if (tab >= 1) tabNewCodeView_->selectTab(tab);
  });
}

QString Form1::strFindOpenFileByName(const QString& strFileName, int& iTab) const {
  const int tab = tabOfFileName(*tabNewCodeView_, strFileName);
  if (tab == 0) return QString();
  iTab = tab;
  return tabNewCodeView_->serverPath(tab);
}

// --- Active editor and modified state ------------------------------------------------------

CodeEditor* Form1::activeEditor() const { return vxa::activeEditor(*tabNewCodeView_); }

void Form1::CheckSave() { vxa::CheckSave(*tabNewCodeView_, toolbarButton(QStringLiteral("Save"))); }

void Form1::UpdateUndoRedoButtons() {
  vxa::UpdateUndoRedoButtons(*tabNewCodeView_, toolbarButton(QStringLiteral("Undo")),
                             toolbarButton(QStringLiteral("Redo")));
}

bool Form1::bAnyEditorModified() const { return vxa::bAnyEditorModified(*tabNewCodeView_, CodeMaxVXA_, CodeMaxPhrase_); }

QString Form1::strGetActiveFilePath() const { return vxa::strGetActiveFilePath(*tabNewCodeView_); }

int Form1::lGetActiveLineCount() const { return vxa::lGetActiveLineCount(*tabNewCodeView_); }

void Form1::GetActiveSelection(int& lLine, int& lColumn) const {
  vxa::GetActiveSelection(*tabNewCodeView_, lLine, lColumn);
}

void Form1::SetActiveSelection(int lLine, int lColumn) { vxa::SetActiveSelection(*tabNewCodeView_, lLine, lColumn); }

}  // namespace vxa
