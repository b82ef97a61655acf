// Form1: each subsystem installs its commands with the window's parts it
// takes, each step in its band of the shared menus (shell/MenuBands), so
// the order the steps run in places nothing.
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
#include "shell/MenuBands.h"
#include "shell/Workbench.h"
#include "shell/frmApplicationOptions.h"
#include "worklists/WorkLists.h"

#include <algorithm>

namespace vxa {

void Form1::install(InstallStep step, CompileRunner& compiler) {
  // A step's band is its place in the window's own order.
  const int band = static_cast<int>(std::find(kInstallOrder.begin(), kInstallOrder.end(), step) - kInstallOrder.begin());
  installInBand({mnuFile_, mnuEdit_, mnuView_, mnuOptions_, mnuWindows_}, band, [&] { installStep(step, compiler); });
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
    addApplicationOptionsItem(*mnuOptions_, *this);
    return;
  }
  if (step == InstallStep::CompilerOptions) {
    addCompilerOptionsItem(*mnuOptions_, *this);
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
                                                 .exit = *mnuExit_, .documents = e.documents()});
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
      compile_->runOneAtATime(e.busy());
      break;
    case InstallStep::PhraseLanguages:
      phraseLanguages_ = installPhraseLanguageCommands(
          bench, {.compile = *compile_, .extras = e.extras(), .before = *mnuShowErrorFile_,
                  .refreshModifiedState = [&e] { e.CheckSave(); e.UpdateUndoRedoButtons(); },
                  .documents = e.documents()});
      break;
    case InstallStep::Navigation:
      navigation_ = installNavigationCommands(
          bench, {.model = model_, .stateList = *gridList_, .tree = *gridTree_,
                  .alwaysShowPhraseServerCode = *mnuAlwaysShowPhraseServerCode_,
                  .exportBefore = *compile_->mnuShowXML(), .positionCodeView = positionCodeView,
                  .tabCount = [this] { return tabNewCodeView_->tabCount(); },
                  .selectTab = [this](int tab) { tabNewCodeView_->selectTab(tab); }, .setStatusPanel = setStatus,
                  .stateListShowing = [this] { return tabExplore_->Tab() == ExplorerPane::List; },
                  .showTreePage = [this] { tabExplore_->setTab(ExplorerPane::Tree); },
                  .anyEditorModified = [&e] { return e.anyEditorModified(); },
                  .loadUpFile = [&e](const QString& path) { e.opening().LoadUpFile(path); }});
      break;
    case InstallStep::EditingCommands:
      installEditingCommands(e);
      followDocuments(e);
      connectWindowCommands();
      break;
    case InstallStep::WorkLists:
      workLists_ = installWorkListCommands(
          e, {toDoPage_.widgets, *navigation_->mnuAddToDoForState(), navigation_->jumps(), [this] { return lang_; },
              [this] { return tabExplore_->showsStates(); }});
      break;
    case InstallStep::FileHistory: {
      // The host is the window's child and goes with it.
      fileHistory_ = installFileHistoryCommands(bench, *new EditingFileHistoryHost(e),
                                                *e.contextMenu().menu().mnuPopupSearchAcrossfiles);
      // The archive viewer keeps the toolbar's one-at-a-time rule from its menu item too.
      FileHistoryCommands& history = *fileHistory_;
      e.guardCommand(history.mnuViewArchives(), [&history] { history.mnuViewArchives_Click(); });
      break;
    }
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
