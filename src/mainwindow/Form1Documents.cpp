// Form1: opening a server file in tab 1, the two open commands behind it,
// and emptying the editors.
#include "editor/EditorTabStrip.h"
#include "editor/DocumentRules.h"
#include "mainwindow/Form1.h"
#include "mainwindow/SplitterBar.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/interactiongathering.h"
#include "remote/RemoteJob.h"
#include "remote/ServerFiles.h"
#include "remote/ServerPaths.h"
#include "scriptmodel/StateTree.h"
#include "shell/ProgramVariables.h"
#include "shell/RecentFiles.h"
#include "shell/frmSplash.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>

namespace vxa {
namespace {

ProcedureName procedure(const char* name) {
  return {QString::fromLatin1(name), QStringLiteral("Form"), QStringLiteral("Form1"), QStringLiteral("(error):")};
}

// The hourglass for as long as an open runs, whichever way it ends.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void Form1::setBackEnabled(bool enabled) {
  mnuBack_->setEnabled(enabled);
  if (QAction* button = toolbarButton(QStringLiteral("Back"))) button->setEnabled(enabled);
}

void Form1::LoadUpFile(const QString& strFileName) {
  ProgramVariables& g = programVariables();
  const ProcedureName where = procedure("LoadUpFile");
  // Opening replaces the document a save or compile may be working on.
  const RemoteJob running(QStringLiteral("opening ") + strFileName);
  if (running.refused()) {
    msgBox(running.refusalText());
    return;
  }
  auto step = [&](const std::function<void()>& work) { runStep(where, work); };
  // The compile and the extra tabs can raise one notice per state or file:
  // each kind is shown once, after the hourglass and the progress window.
  MessageGathering notices;
  WaitCursor hourglass;

  step([&] {
    frmSplash& progress = splash();
    progress.setWindowTitle(QStringLiteral("Loading file..."));
    progress.show();
    progress.raise();
    doEvents();
  });
  step([&] {
    arrJumpHistory_.clear();
    setBackEnabled(false);
  });
  // The path exactly as given: a name with blanks around it is its own file.
  step([&] { g.strCurrentScriptPath = strFileName; });
  QString local;
  step([&] { local = files_.strOpenRemoteFileLocally(g.strCurrentScriptPath, false, true); });
  step([&] { g.iErrorCount = 0; });
  CloseAllBonusFiles();
  step([&] {
    removePhraseTab();
  });
  step([&] {
    gridIncludedFiles_->setRows(gridIncludedFiles_->fixedRows());
    gridInheritedStates_->setRows(gridInheritedStates_->fixedRows());
  });
  step([&] { CodeMaxVXA_->clearUndo(); });

  const QString localName = local.isEmpty() ? QString() : QFileInfo(local).fileName();
  step([&] { setWindowTitle(openedFileTitle(mnuShowFullPathInTitle_->isChecked(), strFileName, localName)); });
  step([&] { tabNewCodeView_->setCaption(1, localName); });
  step([&] {
    // The compile enables the phrase languages again once tab 2 is back.
    mnuPhraseLanguages_->setEnabled(false);
    g.strCurrentPhrasePath.clear();
    CodeMaxVXA_->setLanguage(lang_);
  });

  if (local.isEmpty() || !QFileInfo::exists(local)) {
    // Nothing fetched: the editor keeps the text it had.
    step([&] { mnuShowNavigationTree_->setEnabled(false); });
    step([&] { imgSplitter_Vertical_->hide(); });
    step([&] { Form_Resize(); });
    unloadSplash();
    return;
  }

  step([&] { UpdateFileHistory(strFileName); });

  switch (fileKindOfExtension(upperExtension(local))) {
    case FileKind::Conversation:
      mnuShowNavigationTree_->setEnabled(true);
      iCurrentFileKind = 1;
      break;
    case FileKind::Xml:
      mnuShowNavigationTree_->setEnabled(false);
      iCurrentFileKind = 0;
      CodeMaxVXA_->setLanguage(XMLLang_);
      break;
    case FileKind::Grammar:
      mnuShowNavigationTree_->setEnabled(false);
      iCurrentFileKind = 0;
      CodeMaxVXA_->setLanguage(GSLLang_);
      break;
    case FileKind::PhraseServer:
    case FileKind::Other:
      // No model belongs to such a file: the state views are emptied and
      // hidden, and nothing is compiled.
      step([&] { gridTree_->clearTree(); });
      step([&] { gridList_->setRows(gridList_->fixedRows()); });
      step([&] {
        mnuShowNavigationTree_->setEnabled(false);
        imgSplitter_Vertical_->hide();
      });
      step([&] { Form_Resize(); });
      step([&] {
        CodeMaxVXA_->loadFile(local);
        CodeMaxVXA_->setCaretPosition(0, 0);
      });
      iCurrentFileKind = 0;
      step([&] { CodeMaxVXA_->setLanguage(lang_); });
      OpenBonusFiles();
      unloadSplash();
      return;
  }

  step([&] {
    CodeMaxVXA_->loadFile(local);
    CodeMaxVXA_->setCaretPosition(0, 0);
  });
  // A script of 10 characters or fewer is opened without a compile.
  step([&] {
    if (iCurrentFileKind > 0 && CodeMaxVXA_->text().size() > 10) CompileCurrentScript();
  });
  OpenBonusFiles();
  step([&] { LoadFunctionCalls(); });
  step([&] { AddStateLinks(); });
  step([&] {
    // The grid's own ascending sort, by its first column (the state name).
    if (gridList_->cols() > 0 && gridList_->rows() > gridList_->fixedRows()) gridList_->sort(0);
    gridList_->setRedraw(true);
  });
  step([&] { Form_Resize(); });
  unloadSplash();
}

void Form1::closePhraseTab() {
  tabNewCodeView_->removeTab(QStringLiteral("TAB2"));
  // The phrase server goes with its tab; an edit left marked in the hidden
  // editor could never be saved and would hold up every later question.
  CodeMaxPhrase_->setModified(false);
  CodeMaxPhrase_->clearUndo();
  CodeMaxPhrase_->hide();
}

void Form1::OpenRemoteFile(const QString& strFileName) {
  runSilently([&] {
    if (!confirmDiscardForOpen()) return;
    if (!strFileName.isEmpty()) {
      LoadUpFile(strFileName);
      return;
    }
    // The picker chooses its own start folder; a cancel changes nothing, and
    // the edits stay as they were, still marked.
    const QString chosen = pickRemoteFile(QString());
    if (!chosen.isEmpty()) LoadUpFile(chosen);
  });
}

void Form1::SelectNewRemoteFile(bool bSkipSaveQuestion) {
  ProgramVariables& g = programVariables();
  runSilently([&] {
    if (!bSkipSaveQuestion && bAnyEditorModified()) {
      switch (msgBox(QStringLiteral("Save changes?"), Buttons::YesNoCancel, QStringLiteral("Save changes?"))) {
        case Answer::Cancel:
          return;
        case Answer::Yes:
          // Nothing that could not be saved is replaced by the next file.
          if (!SaveAll(false)) return;
          break;
        default:
          ClearFile();
          break;
      }
    }
    const QString start =
        g.strCurrentScriptPath.isEmpty() ? g.strConversationRoot : remoteParentFolderName(g.strCurrentScriptPath);
    const QString chosen = pickRemoteFile(start);
    if (chosen.isEmpty()) return;
    ClearFile();
    LoadUpFile(chosen);
  });
}

void Form1::ClearFile() {
  ProgramVariables& g = programVariables();
  const ProcedureName where = procedure("ClearFile");
  runStep(where, [&] {
    CodeMaxVXA_->setText(QString());
    CodeMaxVXA_->clearUndo();
    g.strCurrentScriptPath.clear();
  });
  runStep(where, [&] {
    CodeMaxPhrase_->setText(QString());
    CodeMaxPhrase_->clearUndo();
    g.strCurrentPhrasePath.clear();
  });
  runStep(where, [&] {
    CheckSave();
    UpdateUndoRedoButtons();
  });
}

}  // namespace vxa
