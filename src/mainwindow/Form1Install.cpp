// Form1: each subsystem installs its commands with the window's parts it
// takes. Items a subsystem puts before an anchor stand in their place by
// themselves; the items it adds at the end of a shared menu (Edit and
// Options take those of several) are moved into its band there, the place
// the window's own install order gives them. So the order the steps run in
// places nothing.
#include "compile/frmCompilerOptions.h"
#include "editor/Editing.h"
#include "filehistory/FileHistoryCommands.h"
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

#include <QAction>
#include <QMenu>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <vector>

namespace vxa {
namespace {

// The dynamic property holding the band of an item a step added at the end
// of a menu: the step's place in the window's install order.
constexpr char kBandProperty[] = "vxaInstallBand";

int bandOf(InstallStep step) {
  return static_cast<int>(std::find(Form1::kInstallOrder.begin(), Form1::kInstallOrder.end(), step) -
                          Form1::kInstallOrder.begin());
}

// The first item of a later band than `band`, or nullptr.
QAction* firstOfLaterBand(const QMenu& menu, int band) {
  for (QAction* other : menu.actions()) {
    const QVariant otherBand = other->property(kBandProperty);
    if (otherBand.isValid() && otherBand.toInt() > band) return other;
  }
  return nullptr;
}

// Puts what a step added at the end of a menu at the end of the step's band:
// after the menu's own items and those of earlier bands, before the first
// item of a later band. Items already there stay untouched: a menu that
// lets an item go cuts every connection the item had to the menu itself,
// so in the window's own order nothing is moved at all.
void placeInBand(QMenu& menu, const QList<QAction*>& tail, int band) {
  QAction* before = firstOfLaterBand(menu, band);
  for (QAction* item : tail) item->setProperty(kBandProperty, band);
  if (before == nullptr) return;  // the tail is the menu's end: its place
  for (QAction* item : tail) {
    menu.removeAction(item);
    menu.insertAction(before, item);
  }
}

// Runs an install step and puts what it added at the end of each menu into
// the step's band, in the order it added them.
void inBands(const std::vector<QMenu*>& menus, InstallStep step, const std::function<void()>& install) {
  std::vector<QList<QAction*>> before;
  for (QMenu* menu : menus) before.push_back(menu->actions());
  install();
  for (std::size_t m = 0; m < menus.size(); ++m) {
    const QList<QAction*> now = menus[m]->actions();
    // The step's own tail: what follows the last item the menu held before.
    qsizetype tail = now.size();
    while (tail > 0 && !before[m].contains(now[tail - 1])) --tail;
    placeInBand(*menus[m], now.mid(tail), bandOf(step));
  }
}

}  // namespace

void Form1::install(InstallStep step, CompileRunner& compiler) {
  inBands({mnuFile_, mnuEdit_, mnuView_, mnuOptions_, mnuWindows_}, step, [&] { installStep(step, compiler); });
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
      grammars_ = installGrammarCommands(bench, {.extras = e.extras, .saving = e.saving, .related = *related_,
                                                 .exit = *mnuExit_, .documents = e.documents});
      break;
    case InstallStep::Tester:
      tester_ = phrasetester::installTesterCommands(
          bench, {.stateList = *gridList_, .model = model_, .phraseLanguage = PhraseLang_});
      break;
    case InstallStep::Compile:
      compile_ = installCompileCommands(
          bench, {.model = model_, .related = *related_, .stateList = *gridList_, .tree = *gridTree_,
                  .compiler = compiler, .extras = e.extras, .saving = e.saving, .grammars = *grammars_,
                  .tester = *tester_, .scriptLanguage = lang_, .phraseLanguage = PhraseLang_,
                  .showErrorFile = *mnuShowErrorFile_,
                  .showGraph = *mnuShowGraph_, .stateSplitter = *imgSplitter_Vertical_,
                  .relayout = [this] { Form_Resize(); }, .openExtraTabs = [&e] { e.OpenBonusFiles(); },
                  .setStatusPanel = setStatus, .positionCodeView = positionCodeView, .documents = e.documents});
      compile_->runOneAtATime(e.busy);
      break;
    case InstallStep::PhraseLanguages:
      phraseLanguages_ = installPhraseLanguageCommands(
          bench, {.compile = *compile_, .extras = e.extras, .before = *mnuShowErrorFile_,
                  .refreshModifiedState = [&e] { e.CheckSave(); e.UpdateUndoRedoButtons(); },
                  .documents = e.documents});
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
                  .anyEditorModified = [&e] { return e.bAnyEditorModified(); },
                  .loadUpFile = [&e](const QString& path) { e.opening.LoadUpFile(path); }});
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
      fileHistory_ =
          installFileHistoryCommands(bench, e.codeJumps, *e.contextMenu.menu().mnuPopupSearchAcrossfiles);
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
