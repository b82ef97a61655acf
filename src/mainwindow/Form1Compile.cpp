// Form1: the compile of the open conversation and what it fills (the state
// list with its function rows, the editors' word lists, the error grid with
// its jump, the phrase server in tab 2), and the full check that the menu
// and the phrase-language switch run. The run itself lives in the compile
// library; the window only answers what it asks (CompileHost).
#include "editor/ActiveEditor.h"
#include "editor/CaretStatus.h"
#include "editor/Editing.h"
#include "compile/CompileAllOpenABNFFiles.h"
#include "compile/CompileJob.h"
#include "compile/CompileWorkFiles.h"
#include "compile/ErrorGrid.h"
#include "compile/FullSyntaxCheck.h"
#include "editor/ActiveEditor.h"
#include "editor/EditorTabStrip.h"
#include "editor/OpenFileLookup.h"
#include "editor/ExtraFiles.h"
#include "editor/MainWindowSteps.h"
#include "mainwindow/Form1.h"
#include "mainwindow/SplitterBar.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/interactiongathering.h"
#include "platform/process.h"
#include "remote/RemoteJob.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/FunctionRows.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/StateTree.h"
#include "scriptmodel/WordLists.h"
#include "shell/ProgramVariables.h"
#include "shell/frmSplash.h"
#include "shell/frmTextView.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>

namespace vxa {
namespace {

ProcedureName procedure(const char* name) {
  return {QString::fromLatin1(name), QStringLiteral("Form"), QStringLiteral("Form1")};
}

const QString kNoErrorFileText = QStringLiteral("XMLConvCompile.err file not present");
// Tab 2's image: the one extra tabs give phrase-server files.
const QString kPhraseServerExtension = QStringLiteral("PS");

}  // namespace

void Form1::createCompileCommands() {
  mnuCheckScriptSyntax_ = mnuEdit_->addAction(QStringLiteral("Check full conversation syntax"));
  mnuCheckScriptSyntax_->setObjectName(QStringLiteral("mnuCheckScriptSyntax"));
  connect(mnuCheckScriptSyntax_, &QAction::triggered, this, &Form1::mnuCheckScriptSyntax_Click);
  connect(mnuShowErrorFile_, &QAction::triggered, this, &Form1::mnuShowErrorFile_Click);

  mnuPopupCloseErrorWindow_ = new QMenu(QStringLiteral("PopupCloseErrorWindow"), this);
  mnuPopupCloseErrorWindow_->setObjectName(QStringLiteral("mnuPopupCloseErrorWindow"));
  mnuCloseWarningWindow_ = mnuPopupCloseErrorWindow_->addAction(QStringLiteral("Close warning window"));
  mnuCloseWarningWindow_->setObjectName(QStringLiteral("mnuCloseWarningWindow"));
  connect(mnuCloseWarningWindow_, &QAction::triggered, this, &Form1::mnuCloseWarningWindow_Click);

  createPhraseLanguageMenu();
  createGrammarCommands();
  createJavaScriptCheckCommand();
}

// --- The compile run ----------------------------------------------------------------------

void Form1::CompileCurrentScript() {
  // Before the set-up has made the editor languages nothing is compiled.
  if (!lang_ || !PhraseLang_) return;
  // The tree reads the compiled document, which this run replaces: it is
  // built again from the new model, and stays empty without one.
  gridTree_->clearTree();
  ProgramVariables& g = programVariables();
  const RemoteJob running(QStringLiteral("compiling ") + g.strCurrentScriptPath);
  if (running.refused()) {
    msgBox(running.refusalText());
    return;
  }
  CompileJob job{model_,
                 *gridList_,
                 *gridError_,
                 *related_,
                 *lang_,
                 *PhraseLang_,
                 serverFiles(),
                 compiler_,
                 *this,
                 CompileVariables{g.strCurrentScriptPath, g.strCurrentPhrasePath, g.strLanguage,
                                  g.strConversationRoot, g.iErrorCount, arrPhraseServerFiles_}};
  lastCompile_ = vxa::CompileCurrentScript(job);
}

void Form1::setProgressCaption(const QString& strCaption) { splash().setWindowTitle(strCaption); }

void Form1::progress(const QString& strLine) { splash().appendStatus(strLine); }

void Form1::showErrorGrid(bool bShow) {
  gridError_->setVisible(bShow);
  mnuShowErrorFile_->setEnabled(bShow);
  Form_Resize();
}

void Form1::setNavigationTreeAvailable(bool bAvailable) {
  mnuShowNavigationTree_->setEnabled(bAvailable);
  imgSplitter_Vertical_->setVisible(bAvailable && mnuShowNavigationTree_->isChecked());
}

void Form1::ConstructNewTree(const QString& strRootState) { gridTree_->ConstructNewTree(strRootState); }

void Form1::phraseLanguagesFound(const QStringList& arrFiles) {
  ConstructMenuOfAvailablePhraseServerLanguages(arrFiles);
}

void Form1::openPhraseServerTab(const QString& strPhrasePath, const QString& strLocalCopy) {
  // Callers have closed any earlier tab 2; one left over would hold the key.
  removePhraseTab();
  // An existing mirror copy is the last saved text and is used as it is.
  const QString local =
      strLocalCopy.isEmpty() ? files_.strOpenRemoteFileLocally(strPhrasePath, false, true) : strLocalCopy;
  CodeMaxPhrase_->loadFile(local);
  CodeMaxPhrase_->setCaretPosition(0, 0);
  tabNewCodeView_->addTab(QStringLiteral("TAB2"), remoteFileName(strPhrasePath),
                          imageForIncludedFile(kPhraseServerExtension), CodeMaxPhrase_, TabDocument::Phrase);
  CodeMaxPhrase_->clearUndo();
  mnuPhraseLanguages_->setEnabled(true);
}

// --- State list and word lists ------------------------------------------------------------

void Form1::LoadFunctionCalls() {
  // The editors of the tabs there are, in tab order: script, phrase server,
  // extra tabs. A spare extra editor without a tab holds nothing to list.
  QList<OpenEditor> open;
  for (int tab = 1; tab <= tabNewCodeView_->tabCount(); ++tab)
    open.append({editorOfTab(*tabNewCodeView_, tab), tabNewCodeView_->serverPath(tab)});
  vxa::LoadFunctionCalls(*gridList_, open);
}

void Form1::AddStateLinks() {
  if (!lang_ || !PhraseLang_) return;
  vxa::AddStateLinks(*gridList_, *lang_, *PhraseLang_);
}

// --- Error grid ---------------------------------------------------------------------------

void Form1::gridError_RowColChange() {
  const std::optional<ErrorJump> jump = errorJumpOfRow(*gridError_, gridError_->row(), serverFiles());
  if (!jump) return;
  QString file = jump->strFileName;
  int line = jump->lLine;
  editing_->PositionCodeView(file, line);
}

void Form1::gridError_MouseDown(int button) {
  // While errors are counted the grid stays: nothing offers to close it.
  constexpr int kRightButton = 2;
  if (button == kRightButton && programVariables().iErrorCount == 0) mnuPopupCloseErrorWindow_->popup(QCursor::pos());
}

void Form1::mnuCloseWarningWindow_Click() {
  gridError_->hide();
  mnuShowErrorFile_->setEnabled(false);
  Form_Resize();
}

void Form1::mnuShowErrorFile_Click() {
  const QString path = compileWorkFilePath(kXMLConvCompileErr);
  if (!QFileInfo(path).isFile()) {
    msgBox(kNoErrorFileText);
    return;
  }
  runStep(procedure("mnuShowErrorFile_Click"), [&] { showFileInTextView(path, path); });
}

void Form1::AddErrorToGrid(const QString& strDescription, int lLine, const QString& strRemoteFilePath, bool bError,
                           int iTab) {
  runStep(procedure("AddErrorToGrid"), [&] {
    // A message already listed leaves the grid as it is.
    if (vxa::AddErrorToGrid(*gridError_, strDescription, lLine, strRemoteFilePath, bError, iTab)) showErrorGrid(true);
  });
}

// --- The full check -----------------------------------------------------------------------

void Form1::CheckScriptSyntax() { vxa::CheckScriptSyntax(*this); }

void Form1::startProgress(const QString& strStatus) {
  frmSplash& progressWindow = splash();
  if (!progressWindow.isVisible()) progressWindow.show();
  progressWindow.clearStatus();
  progressWindow.appendStatus(strStatus);
}

EditorPlace Form1::currentPlace() {
  EditorPlace place{strGetActiveFilePath(*tabNewCodeView_), lGetActiveLineCount(*tabNewCodeView_)};
  GetActiveSelection(*tabNewCodeView_, place.line, place.column);
  return place;
}

void Form1::restorePlace(const EditorPlace& place) {
  if (tabOfFileName(*tabNewCodeView_, remoteFileName(place.serverPath)) == 0) return;
  QString path = place.serverPath;
  // The first visible line comes back as the line before the one selected.
  int lineBeforeTarget = place.topLine + 1;
  editing_->PositionCodeView(path, lineBeforeTarget, QString(),
                   {.addJumpHistory = false, .createTabOnTheFly = false, .selectLine = false});
  SetActiveSelection(*tabNewCodeView_, place.line, place.column);
}

void Form1::closeDocumentTabs() {
  editing_->extras.CloseAllBonusFiles();
  removePhraseTab();
}

ScriptCompileOutcome Form1::compileScript() {
  CompileCurrentScript();
  return lastCompile_;
}

void Form1::reopenDocumentTabs() {
  editing_->OpenBonusFiles();
  runSilently([&] { LoadFunctionCalls(); });
  const ProcedureName where = procedure("CheckScriptSyntax");
  runStep(where, [&] { AddStateLinks(); });
  runStep(where, [&] {
    if (gridList_->cols() > 0 && gridList_->rows() > gridList_->fixedRows()) gridList_->sort(0);
    gridList_->setRedraw(true);
  });
}

void Form1::endProgress() { unloadSplash(); }

bool Form1::errorGridShowing() { return !gridError_->isHidden(); }

void Form1::relayout() { Form_Resize(); }

bool Form1::saveModifiedFiles() { return editing_->saving.SaveAll(true); }

void Form1::compileOpenGrammars() { CompileAllOpenABNFFiles(true); }

void Form1::showVerdict(const CompileVerdict& verdict) {
  for (int beep = 0; beep < verdict.beeps; ++beep) QApplication::beep();
  setStatusPanel(*StatusBar1_, 2, verdict.text);
}

void Form1::mnuCheckScriptSyntax_Click() {
  WaitCursor hourglass;
  repaint();
  doEvents();
  CheckScriptSyntax();
}

// --- What the phrase-language switch needs -------------------------------------------------

void Form1::discardPendingEdits() {
  ProgramVariables& g = programVariables();
  // The script's text comes back from the server; the phrase server and the
  // extra files are replaced by the recompile that follows.
  runStep(procedure("mnuPhraseLanguageList_Click"), [&] {
    if (!CodeMaxVXA_->modified() || g.strCurrentScriptPath.isEmpty()) return;
    const QString local = files_.strOpenRemoteFileLocally(g.strCurrentScriptPath, true, true);
    if (!local.isEmpty()) CodeMaxVXA_->loadFile(local);
  });
  for (CodeEditor* editor : editing_->extras.allTabEditors()) editor->setModified(false);
  editing_->CheckSave();
  editing_->UpdateUndoRedoButtons();
}

void Form1::checkLanguageItem(int index) {
  for (int item = 0; item < mnuPhraseLanguageList_.size(); ++item)
    mnuPhraseLanguageList_[item]->setChecked(item == index);
}

bool Form1::bAnyEditorModified() { return editing_->bAnyEditorModified(); }

void Form1::removePhraseTab() {
  editing_->removePhraseTab();
}

void Form1::FlushLocalFiles() { serverFiles().FlushLocalFiles(); }

void Form1::enablePhraseLanguages() { mnuPhraseLanguages_->setEnabled(true); }

}  // namespace vxa
