// Form1: the window's settings, read at set-up and written at exit, and the
// two editor display options that the settings carry.
#include "editor/Editing.h"
#include "compile/PhraseLanguage.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "mainwindow/MainWindowLayout.h"
#include "platform/codeeditor.h"
#include "platform/editorfactory.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/windowplace.h"
#include "shell/EditorDisplaySettings.h"
#include "shell/MainWindowSettings.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "shell/RegistryProfileStore.h"
#include "shell/frmTextView.h"
#include "shell/ProcedureNames.h"

#include <QAction>
#include <QCheckBox>

namespace vxa {
namespace {

const ProcedureName kLoadSettings = startupModuleProcedure(QStringLiteral("LoadSettings"), QStringLiteral("(error):"));
const ProcedureName kSaveSettings = startupModuleProcedure(QStringLiteral("SaveSettings"), QStringLiteral("(error):"));

QString profileKey(const QString& subkey) { return kProductSettingsKey + QLatin1Char('\\') + subkey; }

// A check box takes 0 (unchecked) or 1 (checked); anything else is refused.
void setCheckValue(QCheckBox* box, int value) {
  if (value != 0 && value != 1) throw RuntimeError(errnum::kInvalidPropertyValue);
  box->setChecked(value == 1);
}

}  // namespace

EditorDisplayTargets Form1::displayTargets() const {
  EditorDisplayTargets t;
  t.lineNumbers = &commands_->toggleLineNumbers;
  t.mnuUseBookmarks = mnuUseBookmarks_;
  MainCommands& c = *commands_;
  t.bookmarkButtons = {c.bookmarkSeparator(), &c.setBookmark.button(), &c.clearBookmarks.button(),
                       &c.nextBookmark.button(), &c.previousBookmark.button()};
  t.script = scriptEditor_;
  t.phrase = phraseEditor_;
  t.extras = editing_->extras().extraEditors();
  return t;
}

void Form1::UpdateLineNumberSetting() { vxa::UpdateLineNumberSetting(displayTargets()); }

void Form1::UpdateBookmarkSetting() { vxa::UpdateBookmarkSetting(displayTargets()); }

MainWindowSettings Form1::currentSettings() const {
  MainWindowSettings s;
  const TwipsRect outer = outerGeometryTwips(this);
  s.left = qRound(outer.left);
  s.top = qRound(outer.top);
  s.width = qRound(outer.width);
  s.height = qRound(outer.height);
  s.windowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
  s.splitterVertical = qRound(splitterVertical_);
  s.splitterHor = qRound(splitterHor_);
  s.lineNumbers = viewOptions_->value(ViewOptions::LineNumbers);
  s.useBookmarks = viewOptions_->value(ViewOptions::Bookmarks);
  s.showNavigationTree = viewOptions_->value(ViewOptions::NavigationTree);
  s.viewMacrosOnTooltip = viewOptions_->value(ViewOptions::MacroToolTips);
  s.showMacroExpansionsOnMainForm = viewOptions_->value(ViewOptions::MacroExpansions);
  s.viewMacrosOnSeperateForm = viewOptions_->value(ViewOptions::MacrosOnSeparateForm);
  s.alwaysShowPhraseServerCode = viewOptions_->value(ViewOptions::PhraseCodeAlways);
  s.defaltPhraseServerLanguage = programVariables().strLanguage;
  s.showToolbar = viewOptions_->value(ViewOptions::Toolbar);
  s.lockFileForReadOnly = viewOptions_->value(ViewOptions::LockFile);
  s.showStatusBar = viewOptions_->value(ViewOptions::StatusBar);
  s.tabView = tabExplore_->Tab();
  s.showFullPathInTitle = viewOptions_->value(ViewOptions::FullPathInTitle);
  s.toDoShowAllValues = toDoPage_.widgets.chkToDoShowAll->isChecked() ? 1 : 0;
  s.toDoShowFileNameInGrid = toDoPage_.widgets.chkToDoShowFileNameInGrid->isChecked() ? 1 : 0;
  s.lastOpenFile = programVariables().strCurrentScriptPath;
  return s;
}

void Form1::LoadSettings() {
  ProgramVariables& g = programVariables();
  g.bSettingsLoaded = true;
  // First start: nothing stored, nothing reopened.
  if (!productSettingsKeyExists()) return;

  const MainWindowSettings s = readMainWindowSettings(currentSettings());
  auto step = [](const std::function<void()>& work) { runStep(kLoadSettings, work); };

  // A place off the screen or a size it cannot take (below the least size
  // the layout holds the window at, too) comes back on it.
  setLeastSizeTwips(this, layout::kMinimumOuterSize, layout::kMinimumOuterSize, SizeMeasure::Outside);
  step([&] { restoreOuterGeometryTwips(this, {double(s.left), double(s.top), double(s.width), double(s.height)}); });
  step([&] {
    // Maximised comes back at once, which shows the window already; a
    // stored minimised state is not restored.
    if (s.windowState == 2) showMaximized();
  });
  step([&] {
    splitterVertical_ = s.splitterVertical;
    splitterHor_ = s.splitterHor;
    placeSplitters();
  });
  step([&] {
    viewOptions_->setValue(ViewOptions::LineNumbers, s.lineNumbers);
    viewOptions_->setValue(ViewOptions::Bookmarks, s.useBookmarks);
  });
  UpdateLineNumberSetting();
  UpdateBookmarkSetting();
  step([&] {
    viewOptions_->setValue(ViewOptions::NavigationTree, s.showNavigationTree);
    viewOptions_->setValue(ViewOptions::MacroToolTips, s.viewMacrosOnTooltip);
    viewOptions_->setValue(ViewOptions::MacroExpansions, s.showMacroExpansionsOnMainForm);
    viewOptions_->setValue(ViewOptions::MacrosOnSeparateForm, s.viewMacrosOnSeperateForm);
    viewOptions_->setValue(ViewOptions::PhraseCodeAlways, s.alwaysShowPhraseServerCode);
    // The language names server paths: only a language code is taken.
    g.strLanguage = strPhraseLanguage(s.defaltPhraseServerLanguage);
    viewOptions_->setValue(ViewOptions::Toolbar, s.showToolbar);
    viewOptions_->setValue(ViewOptions::LockFile, s.lockFileForReadOnly);
    viewOptions_->setValue(ViewOptions::StatusBar, s.showStatusBar);
  });
  // A page the pane does not offer (the debug page outside debug mode) is
  // passed over without a word.
  runSilently([&] { tabExplore_->setTab(s.tabView); });
  step([&] { viewOptions_->setValue(ViewOptions::FullPathInTitle, s.showFullPathInTitle); });
  // Changing a box runs its click handling (the to-do list reloads, the
  // file-name column shows or hides).
  step([&] { setCheckValue(toDoPage_.widgets.chkToDoShowAll, s.toDoShowAllValues); });
  step([&] { setCheckValue(toDoPage_.widgets.chkToDoShowFileNameInGrid, s.toDoShowFileNameInGrid); });
  step([&] { tabExplore_Click(0); });
  UpdateBookmarkSetting();
  UpdateLineNumberSetting();

  step([&] { factory_->loadGlobals(RegistryProfileStore(kProductSettingsKey)); });
  step([&] {
    if (!storedProfileUsable(kScriptProfileSubkey)) return;
    const RegistryProfileStore scriptProfile(profileKey(kScriptProfileSubkey));
    // Loading a profile may change display values only; each editor gets
    // its language back right after.
    for (CodeEditor* editor : {scriptEditor_, macroEditor_, textView().macroEditor()}) {
      editor->loadProfile(scriptProfile);
      editor->setLanguage(lang_);
    }
    phraseEditor_->loadProfile(RegistryProfileStore(profileKey(kPhraseProfileSubkey)));
    phraseEditor_->setLanguage(PhraseLang_);
  });
  runSilently([&] { g.strCurrentScriptPath = s.lastOpenFile; });
}

void Form1::SaveSettings() {
  writeMainWindowSettings(currentSettings());
  auto step = [](const std::function<void()>& work) { runStep(kSaveSettings, work); };
  step([&] {
    RegistryProfileStore globals(kProductSettingsKey);
    factory_->saveGlobals(globals);
  });
  step([&] {
    for (const QString& subkey : {kScriptProfileSubkey, kPhraseProfileSubkey})
      if (!bRegKeyExists(HKEY_LOCAL_MACHINE, profileKey(subkey)))
        CreateRegKey(HKEY_LOCAL_MACHINE, profileKey(subkey));
  });
  step([&] {
    RegistryProfileStore scriptProfile(profileKey(kScriptProfileSubkey));
    scriptEditor_->saveProfile(scriptProfile);
  });
  step([&] {
    RegistryProfileStore phraseProfile(profileKey(kPhraseProfileSubkey));
    phraseEditor_->saveProfile(phraseProfile);
  });
  writeLastOpenFile(programVariables().strCurrentScriptPath);
}

}  // namespace vxa
