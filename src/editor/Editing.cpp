#include "editor/Editing.h"

#include "editor/ActiveEditor.h"
#include "editor/BookmarkNavigation.h"
#include "editor/EditorPaneSignals.h"
#include "editor/EditorTabStrip.h"
#include "editor/MainWindowSteps.h"
#include "editor/OpenFileLookup.h"
#include "filehistory/frmFileChangeHistory.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/RelatedFiles.h"
#include "shell/ProgramVariables.h"
#include "shell/cTooltip.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace vxa {
namespace {

bool checked(QMenu& menu, const char* name) {
  const QAction* item = windowItem(menu, name);
  return item && item->isChecked();
}

ExtraTabsParts extraTabsParts(const Workbench& bench, const EditingLinks& links) {
  return {bench.tabs, bench.script, bench.phrase, *bench.script.parentWidget(), bench.menus.windows, links.factory,
          bench.files};
}

}  // namespace

QAction* windowItem(QMenu& menu, const char* name) { return menu.findChild<QAction*>(QString::fromLatin1(name)); }

Editing::Editing(const Workbench& workbench, EditingLinks editingLinks)
    : links(std::move(editingLinks)),
      bench(workbench),
      contextMenu(static_cast<EditorPaneHost&>(*this), hover, &bench.window),
      back(jumpHistory, *this),
      busy(&bench.window),
      toolbar(commands, busy),
      files(*this),
      extras(extraTabsParts(bench, links), *this),
      saving(bench.tabs, bench.script, bench.phrase, bench.files, *this),
      opening(OpeningViews{bench.tabs, bench.script, bench.phrase, links.includedFiles, links.inheritedStates,
                           links.stateList},
              bench.files, *this) {
  QObject::connect(&bench.tabs, &EditorTabStrip::switched, &bench.window, [this] { tabNewCodeView_Switched(); });
  // The spare extra editor was connected as the extra tabs made it.
  connectEditor(&bench.script);
  connectEditor(&bench.phrase);
  const CodePageMenu& m = contextMenu.menu();
  QObject::connect(m.mnuPopupToggleBookmark, &QAction::triggered, &bench.window,
                   [this] { commands.mnuPopupToggleBookmark_Click(); });
  QObject::connect(m.mnuPopupPaste, &QAction::triggered, &bench.window, [this] { commands.mnuPopupPaste_Click(); });
}

Editing::~Editing() = default;

void Editing::connectEditor(CodeEditor* editor) {
  // An editor made after a lock is locked too.
  editor->setReadOnly(checked(bench.menus.view, "mnuLockFile"));
  // Every change of a main-window editor refreshes the marks and buttons.
  QObject::connect(editor, &CodeEditor::changed, &bench.window, [this] {
    CheckSave();
    UpdateUndoRedoButtons();
  });
  connectEditorPane(editor, {*this, status, contextMenu, hover, &bench.window});
}

void Editing::guardCommand(QAction* item, std::function<void()> command) {
  QObject::connect(item, &QAction::triggered, &bench.window,
                   [this, command = std::move(command)] { busy.runOneAtATime(command); });
  busy.guard(item);
}

// --- Tabs and the active editor ---------------------------------------------------------

CodeEditor* Editing::activeEditor() { return vxa::activeEditor(bench.tabs); }
int Editing::tabCount() { return bench.tabs.tabCount(); }
int Editing::selectedTab() { return bench.tabs.selectedTab(); }

bool Editing::bAnyEditorModified() const {
  return vxa::bAnyEditorModified(bench.tabs, &bench.script, &bench.phrase);
}

void Editing::CheckSave() { vxa::CheckSave(bench.tabs, toolbarButton(bench.toolbar, QStringLiteral("Save"))); }

void Editing::UpdateUndoRedoButtons() {
  vxa::UpdateUndoRedoButtons(bench.tabs, toolbarButton(bench.toolbar, QStringLiteral("Undo")),
                             toolbarButton(bench.toolbar, QStringLiteral("Redo")));
}

void Editing::setStatusPanel(int panel, const QString& text) { vxa::setStatusPanel(bench.statusBar, panel, text); }

void Editing::tabNewCodeView_Switched() {
  // Before the window is shown at start-up nothing is switched.
  if (!bench.window.isVisible()) return;
  runStep(mainWindowProcedure(QStringLiteral("tabNewCodeView_Switched"), QStringLiteral("Error ")),
          [&] { extras.showEditorOfSelectedTab(true); });
  UpdateUndoRedoButtons();
  CheckSave();
  status.UpdateStatusBar();
}

void Editing::OpenBonusFiles() {
  extras.OpenBonusFiles(listedPathsOf(links.inheritedStates), listedPathsOf(links.includedFiles));
  if (extraTabsOpened) extraTabsOpened();
}

// --- Status bar -------------------------------------------------------------------------------

int Editing::extraIndexOf(const CodeEditor* editor) {
  for (int i = 0; i < extras.codeMaxBonusCount(); ++i)
    if (extras.codeMaxBonus(i) == editor) return i;
  return -1;
}

QString Editing::scriptPath() { return programVariables().strCurrentScriptPath; }
QString Editing::phrasePath() { return programVariables().strCurrentPhrasePath; }

// --- Hovers and the context menu ------------------------------------------------------------------

bool Editing::isPhraseTab(int tab) { return tab >= 1 && tab == bench.tabs.phraseTab(); }

QString Editing::extraTabPath(int tab) {
  const EditorTabStrip& tabs = bench.tabs;
  if (tab < 1 || tab > tabs.tabCount() || tabs.document(tab) != TabDocument::Extra) return QString();
  return tabs.serverPath(tab);
}

QString Editing::strFetchMacro(const QString& name) { return vxa::strFetchMacro(links.model, name); }

QString Editing::strFetchPrompt(const QString& name, QString* wording, bool bGetText) {
  return vxa::strFetchPrompt(links.model, bench.files, name, wording, nullptr, bGetText);
}

bool Editing::showMacroToolTips() { return checked(bench.menus.view, "mnuShowMacroToolTips"); }
bool Editing::showMacroExpansions() { return checked(bench.menus.view, "mnuShowMacroExpansions"); }
bool Editing::useBookmarks() { return checked(bench.menus.view, "mnuUseBookmarks"); }

void Editing::setToolText(CodeEditor* editor, const QString& text) { links.tooltip().setToolText(editor, text); }

// --- Back ----------------------------------------------------------------------------------------

void Editing::showTabLine(int tab, int line) {
  // The line before the target is passed, so the first line is reached by -1.
  QString noPath;
  int lineBefore = line - 1;
  PositionCodeView(noPath, lineBefore, QString(), {.tab = tab, .addJumpHistory = false});
}

void Editing::setBackEnabled(bool enabled) {
  if (files.mnuBack) files.mnuBack->setEnabled(enabled);
  if (QAction* button = toolbarButton(bench.toolbar, QStringLiteral("Back"))) button->setEnabled(enabled);
}

// --- Saving and opening ---------------------------------------------------------------------------------

void Editing::scriptSavedAs(const QString& serverPath, const QString& fileName) {
  bench.tabs.setCaption(1, fileName);
  bench.window.setWindowTitle(openedFileTitle(fullPathInTitle(), serverPath, fileName));
}

bool Editing::fullPathInTitle() { return checked(bench.menus.options, "mnuShowFullPathInTitle"); }

void Editing::setDocumentTitle(const QString& title) { bench.window.setWindowTitle(title); }

void Editing::setNavigationTreeMenuEnabled(bool enabled) {
  if (QAction* item = windowItem(bench.menus.view, "mnuShowNavigationTree")) item->setEnabled(enabled);
}

void Editing::includedFileFetched(const QString& strLocalPath) {
  if (links.includedFileFetched) links.includedFileFetched(strLocalPath);
}

// --- The search across files, the archives and the history -------------------------------------------------

QWidget* Editing::window() { return &bench.window; }
QStringList Editing::openFilePaths() { return openServerPaths(bench.tabs); }
QString Editing::activeFilePath() { return strGetActiveFilePath(bench.tabs); }

void Editing::positionCodeView(const QString& serverPath, int lineBefore) {
  QString path = serverPath;
  PositionCodeView(path, lineBefore);
}

// The open replaces every edited document or, when the user cancels its
// question, leaves them all as they were, still marked.
bool Editing::openRemoteFile(const QString& serverPath) {
  files.OpenRemoteFile(serverPath);
  return !bAnyEditorModified();
}

CodeEditor* Editing::showMacroPane() {
  bench.macro.setVisible(true);
  links.showHorizontalSplitter();
  links.relayout();
  return &bench.macro;
}

// --- Install ---------------------------------------------------------------------------------------

std::unique_ptr<Editing> installFileCommands(const Workbench& bench, EditingLinks links) {
  auto editing = std::make_unique<Editing>(bench, std::move(links));
  QAction* exitItem = windowItem(bench.menus.file, "mnuExit");
  editing->files.addMenuItems(*exitItem);
  return editing;
}

void installEditingCommands(Editing& editing) {
  Workbench& bench = editing.bench;
  // The jump takes the word under the right press that opened the menu.
  QObject::connect(editing.contextMenu.menu().mnuPopupJumpToThisState, &QAction::triggered, &bench.window,
                   [&editing] { editing.links.jumpToState(editing.contextMenu.pressedWord()); });

  // Print stands before the "Recent" submenu, the other items at the end of
  // their menus.
  editing.menuItems =
      editing.commands.addMenuItems(&bench.menus.edit, &bench.menus.view, &bench.menus.options, nullptr, &bench.window);
  bench.menus.file.insertAction(editing.files.mnuRecent->menuAction(), editing.menuItems.mnuPrint);
  bench.menus.file.insertSeparator(editing.files.mnuRecent->menuAction());

  // Every toolbar button goes through the one click handler; a checkable
  // button's own flip is taken back first, as its command sets it.
  QObject::connect(&bench.toolbar, &QToolBar::actionTriggered, &bench.window, [&editing](QAction* button) {
    if (button->isCheckable()) button->setChecked(!button->isChecked());
    editing.toolbar.Toolbar1_ButtonClick(button->objectName());
  });
  for (const ToolbarButton& b : toolbarButtons())
    if (b.oneAtATime) editing.busy.guard(toolbarButton(bench.toolbar, QString::fromLatin1(b.key)));

  FileCommands& f = editing.files;
  EditorTabStrip& tabs = bench.tabs;
  const std::pair<const char*, std::function<void()>> keys[] = {
      {"OpenFile", [&f] { f.mnuOpenFile_Click(); }},
      {"NewFile", [&f] { f.mnuNewFile_Click(); }},
      {"QuickOpen", [&f] { f.mnuQuickView_Click(); }},
      {"Save", [&editing] { editing.saving.SaveFile(true); }},
      {"SaveAll", [&editing] { editing.saving.SaveAll(true); }},
      {"Back", [&editing] { editing.back.JumpBack(); }},
      {"NextBookmark", [&tabs] { JumpToNextBookmark(tabs); }},
      {"PreviousBookmark", [&tabs] { JumpToPreviousBookmark(tabs); }},
  };
  for (const auto& [key, command] : keys) editing.toolbar.setCommand(QString::fromLatin1(key), command);
}

}  // namespace vxa
