#include "compile/CompileCommands.h"

#include "shell/Command.h"
#include "compile/CompileJob.h"
#include "compile/CompileRunner.h"
#include "compile/CompileWorkFiles.h"
#include "compile/CompiledXmlView.h"
#include "compile/ErrorGrid.h"
#include "compile/GrammarCommands.h"
#include "compile/GraphTool.h"
#include "editor/ActiveEditor.h"
#include "editor/DocumentSaving.h"
#include "editor/Documents.h"
#include "editor/EditorTabStrip.h"
#include "editor/ExtraFiles.h"
#include "editor/ExtraTabs.h"
#include "editor/MainWindowSteps.h"
#include "editor/OpenFileLookup.h"
#include "editor/ToolbarCommands.h"
#include "editor/WorkingCopyText.h"
#include "phrasetester/TesterMenuCommands.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "remote/RemoteJob.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/FunctionRows.h"
#include "scriptmodel/StateTree.h"
#include "scriptmodel/WordLists.h"
#include "shell/ProgramVariables.h"
#include "shell/ViewOptions.h"
#include "shell/frmSplash.h"
#include "shell/frmTextView.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

namespace vxa {
namespace {

ProcedureName procedure(const char* name) {
  return mainWindowProcedure(QString::fromLatin1(name), QStringLiteral("Error "));
}

const QString kNoErrorFileText = QStringLiteral("XMLConvCompile.err file not present");
// Tab 2's image: the one extra tabs give phrase-server files.
const QString kPhraseServerExtension = QStringLiteral("PS");

}  // namespace

CompileCommands::CompileCommands(const Workbench& bench, const CompileParts& parts) : bench_(bench), parts_(parts) {
  MainCommands& c = bench.commands;
  c.syntaxCheck.placeMenuItem(bench.menus);
  c.syntaxCheck.setHandler([this] { mnuCheckScriptSyntax_Click(); });
  c.javaScript.placeMenuItem(bench.menus);
  c.javaScript.setHandler([this] { mnuCheckJavaScriptSyntax_Click(); });
  c.showXML.placeMenuItem(bench.menus);
  c.showXML.setHandler([this] { GetXML(); });
  connectCommand(parts.showGraph, mainWindowClick("mnuShowGraph"), [this] { mnuShowGraph_Click(); }, nullptr, this);
  connectCommand(parts.showErrorFile, mainWindowClick("mnuShowErrorFile"), [this] { mnuShowErrorFile_Click(); },
                 nullptr, this);
  mnuPopupCloseErrorWindow_ = new QMenu(QStringLiteral("PopupCloseErrorWindow"), &bench.window);
  mnuPopupCloseErrorWindow_->setObjectName(QStringLiteral("mnuPopupCloseErrorWindow"));
  mnuPopupCloseErrorWindow_->addAction(
      registerCommand(mnuPopupCloseErrorWindow_, {"mnuCloseWarningWindow", "Close warning window"},
                      mainWindowClick("mnuCloseWarningWindow"), [this] { mnuCloseWarningWindow_Click(); }));

  Grid& grid = bench.errorGrid;
  connect(&grid, &Grid::rowColChange, this, &CompileCommands::gridError_RowColChange);
  // A click on the current message jumps to it again.
  connect(&grid, &Grid::click, this, &CompileCommands::gridError_RowColChange);
  connect(&grid, &Grid::mouseDown, this, [this](int button, int, int, int) { gridError_MouseDown(button); });
}

CompileCommands::~CompileCommands() = default;

// --- The compile run ----------------------------------------------------------------------

void CompileCommands::CompileCurrentScript() { compileOpenedScript(programVariables().strCurrentScriptPath); }

void CompileCommands::compileOpenedScript(const QString& strScriptPath) {
  // Before the set-up has made the editor languages nothing is compiled.
  if (!parts_.scriptLanguage || !parts_.phraseLanguage) return;
  const RemoteJob running(QStringLiteral("compiling ") + strScriptPath);
  if (running.refusedAndShown()) return;
  // What the last run left stays while the server cannot be reached.
  if (!serverReachable()) {
    lastCompile_ = ScriptCompileOutcome{.bConnectionDown = true};
    return;
  }
  // The tree reads the compiled document, which this run replaces: it is
  // built again from the new model, and stays empty without one.
  parts_.tree.clearTree();
  ProgramVariables& g = programVariables();
  CompileJob job{parts_.model,
                 parts_.stateList,
                 bench_.errorGrid,
                 parts_.related,
                 *parts_.scriptLanguage,
                 *parts_.phraseLanguage,
                 bench_.files,
                 parts_.compiler,
                 *this,
                 CompileVariables{strScriptPath, g.strCurrentPhrasePath, g.strLanguage,
                                  g.strConversationRoot, g.iErrorCount, arrPhraseServerFiles_}};
  lastCompile_ = vxa::CompileCurrentScript(job);
}

void CompileCommands::startCompileOfOpeningScript(const QString& strScriptPath) {
  // Only what compileOpenedScript would go on to run: a compile that is not
  // claimed is only let end before the next command.
  if (!parts_.scriptLanguage || !parts_.phraseLanguage) return;
  parts_.compiler.sendScriptCompileAhead(strScriptPath);
}

void CompileCommands::setProgressCaption(const QString& strCaption) { splash().setWindowTitle(strCaption); }

void CompileCommands::progress(const QString& strLine) { splash().appendStatus(strLine); }

void CompileCommands::showErrorGrid(bool bShow) {
  bench_.errorGrid.setVisible(bShow);
  parts_.showErrorFile.setEnabled(bShow);
  parts_.relayout();
}

void CompileCommands::setNavigationTreeAvailable(bool bAvailable) {
  bench_.view.setOffered(ViewOptions::NavigationTree, bAvailable);
  parts_.stateSplitter.setVisible(bAvailable && bench_.view.value(ViewOptions::NavigationTree));
}

void CompileCommands::ConstructNewTree(const QString& strRootState) { parts_.tree.ConstructNewTree(strRootState); }

void CompileCommands::phraseLanguagesFound(const QStringList& arrFiles) {
  phraseServersFound.announce(procedure("CompileCurrentScript"), arrFiles);
}

void CompileCommands::openPhraseServerTab(const QString& strPhrasePath, const QString& strLocalCopy) {
  // Callers have closed any earlier tab 2; one left over would hold the key.
  removePhraseTab();
  // Tab 2 shows what the server holds, unless the local copy holds text
  // the server has not got.
  const QString local = strLocalCopy.isEmpty() ? bench_.files.openForEditing(strPhrasePath) : strLocalCopy;
  CodeEditor& phrase = bench_.phrase;
  loadWorkingCopy(phrase, local, bench_.files, strPhrasePath);
  phrase.setCaretPosition(0, 0);
  bench_.tabs.addTab(QStringLiteral("TAB2"), remoteFileName(strPhrasePath), imageForIncludedFile(kPhraseServerExtension),
                     &phrase, TabDocument::Phrase);
  phrase.clearUndo();
  // A copy that holds text the server has not got shows its mark.
  CheckSave(bench_.tabs, bench_.commands.save);
  phraseServerOpened.announce(procedure("CompileCurrentScript"));
}

void CompileCommands::removePhraseTab() {
  if (bench_.tabs.phraseTab() == 0) return;
  bench_.tabs.removeTab(QStringLiteral("TAB2"));
  // The phrase server goes with its tab; an edit left marked in the hidden
  // editor could never be saved and would hold up every later question.
  CodeEditor& phrase = bench_.phrase;
  phrase.setModified(false);
  phrase.clearUndo();
  phrase.hide();
}

void CompileCommands::LoadABNFGrammarFiles() { parts_.grammars.LoadABNFGrammarFiles(); }

// --- State list and word lists ------------------------------------------------------------

void CompileCommands::LoadFunctionCalls() {
  // The editors of the tabs there are, in tab order: script, phrase server,
  // extra tabs. A spare extra editor without a tab holds nothing to list.
  const EditorTabStrip& tabs = bench_.tabs;
  QList<OpenEditor> open;
  for (int tab = 1; tab <= tabs.tabCount(); ++tab) open.append({editorOfTab(tabs, tab), tabs.serverPath(tab)});
  vxa::LoadFunctionCalls(parts_.stateList, open);
}

void CompileCommands::AddStateLinks() {
  if (!parts_.scriptLanguage || !parts_.phraseLanguage) return;
  vxa::AddStateLinks(parts_.stateList, *parts_.scriptLanguage, *parts_.phraseLanguage);
}

// --- Error grid ---------------------------------------------------------------------------

void CompileCommands::gridError_RowColChange() {
  Grid& grid = bench_.errorGrid;
  const std::optional<ErrorJump> jump = errorJumpOfRow(grid, grid.row(), bench_.files);
  if (!jump) return;
  QString file = jump->strFileName;
  int line = jump->lLine;
  parts_.positionCodeView(file, line, QString(), {});
}

void CompileCommands::gridError_MouseDown(int button) {
  // While errors are counted the grid stays: nothing offers to close it.
  constexpr int kRightButton = 2;
  if (button == kRightButton && programVariables().iErrorCount == 0) mnuPopupCloseErrorWindow_->popup(QCursor::pos());
}

void CompileCommands::mnuCloseWarningWindow_Click() {
  bench_.errorGrid.hide();
  parts_.showErrorFile.setEnabled(false);
  parts_.relayout();
}

void CompileCommands::mnuShowErrorFile_Click() {
  const QString path = compileWorkFilePath(kXMLConvCompileErr);
  if (!QFileInfo(path).isFile()) {
    msgBox(kNoErrorFileText);
    return;
  }
  runStep(procedure("mnuShowErrorFile_Click"), [&] { showFileInTextView(path, path); });
}

void CompileCommands::AddErrorToGrid(const QString& strDescription, int lLine, const QString& strRemoteFilePath,
                                     bool bError, int iTab) {
  runStep(procedure("AddErrorToGrid"), [&] {
    // A message already listed leaves the grid as it is.
    if (vxa::AddErrorToGrid(bench_.errorGrid, strDescription, lLine, strRemoteFilePath, bError, iTab))
      showErrorGrid(true);
  });
}

// --- The full check -----------------------------------------------------------------------

void CompileCommands::CheckScriptSyntax() { vxa::CheckScriptSyntax(*this); }

void CompileCommands::mnuCheckScriptSyntax_Click() {
  WaitCursor hourglass;
  bench_.window.repaint();
  doEvents();
  CheckScriptSyntax();
}

bool CompileCommands::serverReachable() { return bench_.files.bServerReachable(); }

void CompileCommands::startProgress(const QString& strStatus) {
  frmSplash& progressWindow = splash();
  if (!progressWindow.isVisible()) progressWindow.show();
  progressWindow.clearStatus();
  progressWindow.appendStatus(strStatus);
}

void CompileCommands::endProgress() { unloadSplash(); }

EditorPlace CompileCommands::currentPlace() {
  EditorPlace place{strGetActiveFilePath(bench_.tabs), lGetActiveLineCount(bench_.tabs)};
  GetActiveSelection(bench_.tabs, place.line, place.column);
  return place;
}

void CompileCommands::restorePlace(const EditorPlace& place) {
  if (tabOfFileName(bench_.tabs, remoteFileName(place.serverPath)) == 0) return;
  QString path = place.serverPath;
  // The first visible line comes back as the line before the one selected.
  int lineBeforeTarget = place.topLine + 1;
  parts_.positionCodeView(path, lineBeforeTarget, QString(),
                          {.addJumpHistory = false, .createTabOnTheFly = false, .selectLine = false});
  SetActiveSelection(bench_.tabs, place.line, place.column);
}

void CompileCommands::compileOpenGrammars() { parts_.grammars.CompileAllOpenABNFFiles(true); }

bool CompileCommands::saveModifiedFiles() { return parts_.saving.SaveAll(true); }

void CompileCommands::closeDocumentTabs() {
  parts_.extras.CloseAllBonusFiles();
  removePhraseTab();
}

ScriptCompileOutcome CompileCommands::compileScript() {
  CompileCurrentScript();
  return lastCompile_;
}

void CompileCommands::reopenDocumentTabs() {
  parts_.openExtraTabs();
  runSilently([&] { LoadFunctionCalls(); });
  const ProcedureName where = procedure("CheckScriptSyntax");
  runStep(where, [&] { AddStateLinks(); });
  runStep(where, [&] {
    Grid& list = parts_.stateList;
    if (list.cols() > 0 && list.rows() > list.fixedRows()) list.sort(0);
    list.setRedraw(true);
  });
}

void CompileCommands::relayout() { parts_.relayout(); }

bool CompileCommands::errorGridShowing() { return !bench_.errorGrid.isHidden(); }

void CompileCommands::showVerdict(const CompileVerdict& verdict) {
  for (int beep = 0; beep < verdict.beeps; ++beep) QApplication::beep();
  parts_.setStatusPanel(2, verdict.text);
}

// --- The JavaScript check and the views of the compiled conversation -----------------------

phrasetester::frmPlayPhrase& CompileCommands::playPhraseWindow() { return parts_.tester.playPhraseWindow(); }

void CompileCommands::mnuCheckJavaScriptSyntax_Click() {
  vxa::mnuCheckJavaScriptSyntax_Click({bench_.tabs, bench_.errorGrid, *this});
}

void CompileCommands::GetXML() {
  class Host : public CompiledXmlViewHost {
  public:
    explicit Host(CompileCommands& commands) : commands_(commands) {}
    bool bUnsavedEdits() override {
      const CodeEditor* active = activeEditor(commands_.bench_.tabs);
      return active && active->modified() && !commands_.bench_.commands.guard().busy();
    }
    void saveActiveFile() override { commands_.parts_.saving.SaveFile(true); }
    QString strCurrentScriptPath() override { return programVariables().strCurrentScriptPath; }
    void CheckScriptSyntax() override { commands_.CheckScriptSyntax(); }
    // The compile result is shown in the program's own read-only text view,
    // never handed to the desktop.
    void showReadOnly(const QString& path) override { showFileInTextView(path, {}); }

  private:
    CompileCommands& commands_;
  } host(*this);
  vxa::GetXML(host);
}

void CompileCommands::mnuShowGraph_Click() { ShowGraph(programVariables().strGraphToolPath, programFolder()); }

std::unique_ptr<CompileCommands> installCompileCommands(const Workbench& bench, const CompileParts& parts) {
  auto commands = std::make_unique<CompileCommands>(bench, parts);
  CompileCommands* c = commands.get();
  // A new document takes the phrase tab of the one before away; a script
  // is compiled as it opens, and once its files are in their tabs their
  // functions and states join the lists and word lists.
  parts.documents.phraseServerClosing.listen(c, [c](const QString&) { c->removePhraseTab(); });
  parts.documents.scriptOpening.listen(c, [c](const QString& script) { c->startCompileOfOpeningScript(script); });
  parts.documents.scriptOpened.listen(c, [c](const QString& script) { c->compileOpenedScript(script); });
  parts.documents.includesOpened.listen(c, [c](const QString&) {
    c->LoadFunctionCalls();
    c->AddStateLinks();
  });
  return commands;
}

}  // namespace vxa
