// Form1: the grammar compile's menu command and what the compile asks of
// the window (GrammarHost). The compile itself lives in the compile library.
#include "compile/CompileAllOpenABNFFiles.h"
#include "compile/GrammarJob.h"
#include "compile/LoadABNFGrammarFiles.h"
#include "editor/ActiveEditor.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "remote/ServerFiles.h"
#include "remote/frmSSHDebug.h"
#include "shell/frmSplash.h"
#include "shell/frmTextView.h"

#include <QAction>
#include <QMenu>

namespace vxa {

void Form1::createGrammarCommands() {
  mnuCompileABNFFiles_ = new QAction(QStringLiteral("Compile ABNF files to GRXML"), mnuFile_);
  mnuCompileABNFFiles_->setObjectName(QStringLiteral("mnuCompileABNFFiles"));
  // With the file commands, above the separator before Exit.
  const QList<QAction*> items = mnuFile_->actions();
  const qsizetype exit = items.indexOf(mnuExit_);
  mnuFile_->insertAction(exit > 0 ? items[exit - 1] : mnuExit_, mnuCompileABNFFiles_);
  connect(mnuCompileABNFFiles_, &QAction::triggered, this, &Form1::mnuCompileABNFFiles_Click);
}

void Form1::mnuCompileABNFFiles_Click() {
  splash().clearStatus();
  CompileAllOpenABNFFiles(false);
  splash().hide();
}

void Form1::CompileAllOpenABNFFiles(bool bSilent) {
  GrammarJob job{serverFiles(), *this, *related_};
  vxa::CompileAllOpenABNFFiles(job, bSilent);
}

void Form1::LoadABNFGrammarFiles() {
  GrammarJob job{serverFiles(), *this, *related_};
  vxa::LoadABNFGrammarFiles(job);
}

// --- GrammarHost ----------------------------------------------------------------------------

QList<GrammarHost::ExtraTab> Form1::extraTabs() {
  QList<ExtraTab> tabs;
  for (const auto& element : codeMaxBonus_) {
    // The spare element keeps the path of its last file while it has no tab.
    const int tab = element ? tabNewCodeView_->tabOfEditor(element.data()) : 0;
    if (tab > 0) tabs.append({tab, tabNewCodeView_->serverPath(tab)});
  }
  return tabs;
}

bool Form1::bIsExtraTab(int iTab) const {
  return iTab >= 1 && iTab <= tabNewCodeView_->tabCount() && tabNewCodeView_->document(iTab) == TabDocument::Extra;
}

void Form1::replaceTabText(int iTab, const QString& strText) {
  CodeEditor* editor = editorOfTab(*tabNewCodeView_, iTab);
  if (!editor) return;
  editor->clearUndo();
  editor->setText(strText, true);
  CheckSave();
  UpdateUndoRedoButtons();
}

void Form1::showProgress() {
  if (!splash().isVisible()) splash().show();
}

void Form1::hideProgress() { splash().hide(); }

bool Form1::upload(const QString& strLocalPath, const QString& strServerPath) {
  return files_.myCopyFileLocalToRemote(strLocalPath, strServerPath, true, true);
}

void Form1::runServerCommand(const QString& strCommand, int lMaxSeconds) {
  sshDebug().CallRemoteFunction(strCommand, lMaxSeconds);
}

void Form1::showTextFile(const QString& strLocalPath) {
  frmTextView& view = textView();
  view.CodeMaxMacro()->loadFile(strLocalPath);
  view.showModeless();
}

}  // namespace vxa
