// Form1: each subsystem installs its commands with the window's parts it
// takes, after the subsystems it takes parts from (mainwindow/InstallSteps).
// Where its items stand is the menus' named groups' business
// (shell/MenuGroups), so the order the steps run in places nothing.
#include "compile/frmCompilerOptions.h"
#include "editor/Editing.h"
#include "filehistory/FileHistoryCommands.h"
#include "mainwindow/EditingFileHistoryHost.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "mainwindow/SplitterBar.h"
#include "platform/grid.h"
#include "prompts/PromptMenuCommands.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/StateTree.h"
#include "shell/Workbench.h"
#include "shell/frmApplicationOptions.h"
#include "worklists/WorkLists.h"

namespace vxa {

void Form1::install(InstallStep step, CompileRunner& compiler) {
  if (installed_.contains(step)) return;
  for (InstallStep need : installNeeds(step)) install(need, compiler);
  installStep(step, compiler);
  installed_.insert(step);
}

void Form1::installStep(InstallStep step, CompileRunner& compiler) {
  const Workbench bench = workbench();
  // The option items need nothing of the documents; every other step works
  // on the editing side the file commands made.
  if (step == InstallStep::FileCommands) {
    editing_ = installFileCommands(bench, editingParts());
    return;
  }
  if (step == InstallStep::ApplicationOptions) {
    // The option dialogs of the shell and the compile follow the templates.
    addApplicationOptionsItem(*menus_, *this);
    return;
  }
  if (step == InstallStep::CompilerOptions) {
    addCompilerOptionsItem(*menus_, *this);
    return;
  }
  Editing& e = *editing_;
  auto positionCodeView = [&e](QString& path, int& line, const QString& state, const CodeViewOptions& options) {
    return e.PositionCodeView(path, line, state, options);
  };
  auto setStatus = [&e](int panel, const QString& text) { e.setStatusPanel(panel, text); };
  switch (step) {
    case InstallStep::Grammars:
      grammars_ = installGrammarCommands(bench, {.extras = e.extras(), .saving = e.saving(), .related = *related_,
                                                 .documents = e.documents()});
      break;
    case InstallStep::Tester:
      tester_ = phrasetester::installTesterCommands(
          bench, {.stateList = *gridList_, .model = model_, .phraseLanguage = PhraseLang_});
      break;
    case InstallStep::Compile:
      compile_ = installCompileCommands(
          bench, {.model = model_, .related = *related_, .stateList = *gridList_, .tree = *gridTree_,
                  .compiler = compiler, .extras = e.extras(), .saving = e.saving(), .grammars = *grammars_,
                  .tester = *tester_, .scriptLanguage = lang_, .phraseLanguage = PhraseLang_,
                  .showErrorFile = *mnuShowErrorFile_,
                  .showGraph = *mnuShowGraph_, .stateSplitter = *imgSplitter_Vertical_,
                  .relayout = [this] { Form_Resize(); }, .openExtraTabs = [&e] { e.OpenBonusFiles(); },
                  .setStatusPanel = setStatus, .positionCodeView = positionCodeView, .documents = e.documents()});
      break;
    case InstallStep::PhraseLanguages:
      phraseLanguages_ = installPhraseLanguageCommands(
          bench, {.compile = *compile_, .extras = e.extras(), .editors = e, .documents = e.documents()});
      break;
    case InstallStep::Navigation:
      navigation_ = installNavigationCommands(
          bench, {.model = model_, .stateList = *gridList_, .tree = *gridTree_,
                  .alwaysShowPhraseServerCode = *mnuAlwaysShowPhraseServerCode_, .editors = e,
                  .stateListShowing = [this] { return tabExplore_->Tab() == ExplorerPane::List; },
                  .showTreePage = [this] { tabExplore_->setTab(ExplorerPane::Tree); }});
      break;
    case InstallStep::EditingCommands:
      installEditingCommands(e);
      followDocuments(e);
      break;
    case InstallStep::WorkLists:
      workLists_ = installWorkListCommands(
          e, {toDoPage_.widgets, *navigation_->mnuAddToDoForState(), navigation_->jumps(), [this] { return lang_; },
              [this] { return tabExplore_->showsStates(); }});
      break;
    case InstallStep::FileHistory:
      // The host is the window's child and goes with it.
      fileHistory_ = installFileHistoryCommands(bench, *new EditingFileHistoryHost(e),
                                                *e.contextMenu().menu().mnuPopupSearchAcrossfiles);
      break;
    case InstallStep::Prompts:
      installPromptCommands(e, model_);
      break;
    case InstallStep::FileCommands:
    case InstallStep::ApplicationOptions:
    case InstallStep::CompilerOptions:
      break;
  }
}

}  // namespace vxa
