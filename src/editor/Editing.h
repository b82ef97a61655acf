#pragma once
// The editing side of the main window: the documents of the editor tabs
// (opening, saving, the extra tabs), the editing commands, the status bar,
// the hover texts, the editors' context menu, Back, bookmarks and every jump
// to code. installFileCommands and installEditingCommands put its menu items
// and toolbar commands into the window's menus; it answers what its parts
// ask itself, and what only other subsystems know (the compile, the state
// list, the languages) comes in as links at install.
#include "editor/BackNavigation.h"
#include "editor/CaretStatus.h"
#include "editor/DocumentOpening.h"
#include "editor/DocumentSaving.h"
#include "editor/EditorCommands.h"
#include "editor/EditorContextMenu.h"
#include "editor/EditorHover.h"
#include "editor/EditorPaneHost.h"
#include "editor/ExtraTabs.h"
#include "editor/FileCommands.h"
#include "editor/JumpHistory.h"
#include "editor/ToolbarCommands.h"
#include "filehistory/FileHistoryCommands.h"
#include "scriptmodel/CodeViewOptions.h"
#include "shell/StartupPorts.h"
#include "shell/Workbench.h"

#include <functional>
#include <memory>

namespace vxa {

class ScriptModel;

// A menu item the window made, found by its name.
QAction* windowItem(QMenu& menu, const char* name);

// What the editing side needs from the window and the subsystems above it.
struct EditingLinks {
  EditorFactory& factory;
  // The compiled documents the hovers and prompt lookups read.
  const ScriptModel& model;
  // The explorer's lists that opening a document fills or empties.
  Grid& includedFiles;
  Grid& inheritedStates;
  Grid& stateList;
  // The window's tooltip wrapper, which shows the editors' hover texts.
  std::function<cTooltip&()> tooltip;
  std::function<EditorLanguage*(LanguageKind)> language;
  // Lays the window out again.
  std::function<void()> relayout;
  // The bookmark margins follow the View option, new editors included.
  std::function<void()> updateBookmarkSetting;
  // Whether a word names a state of the state list, in any case.
  std::function<bool(const QString&)> isStateName;
  // What opening a document asks of the compile, the state views and the
  // phrase languages.
  std::function<void()> compileCurrentScript;
  std::function<void()> loadFunctionCalls;
  std::function<void()> addStateLinks;
  std::function<void()> removePhraseTab;
  std::function<void()> clearStateTree;
  std::function<void()> hideStateSplitter;
  std::function<void()> disablePhraseLanguages;
  // An included file's mirror copy has just been taken from the server.
  std::function<void(const QString&)> includedFileFetched;
  // The context menu's "Jump to this state", with the word under the press.
  std::function<void(const QString&)> jumpToState;
  // The splitter above the macro pane comes into view with it.
  std::function<void()> showHorizontalSplitter;
};

class Editing : public EditorCommandHost,
                public CaretStatusHost,
                public EditorPaneHost,
                public BackNavigationHost,
                public SaveHost,
                public OpenHost,
                public ExtraTabsHost,
                public FileHistoryHost,
                public DocumentsPort {
public:
  Editing(const Workbench& workbench, EditingLinks editingLinks);
  ~Editing() override;

  EditingLinks links;
  Workbench bench;
  JumpHistory jumpHistory;
  // The parts the editors' signals reach come before the extra tabs, whose
  // spare editor is connected as it is made.
  EditorCommands commands{*this};
  CaretStatus status{static_cast<CaretStatusHost&>(*this)};
  EditorHover hover{static_cast<EditorPaneHost&>(*this)};
  EditorContextMenu contextMenu;
  BackNavigation back;
  CommandBusyGuard busy;
  ToolbarDispatch toolbar;
  EditorMenuItems menuItems{};
  FileCommands files;
  ExtraTabs extras;
  DocumentSaving saving;
  DocumentOpening opening;
  // 1 while tab 1 holds a conversation script, 0 for any other document.
  int iCurrentFileKind = 0;
  // Runs after the extra tabs were opened again (the to-do list reloads).
  std::function<void()> extraTabsOpened;

  // Shows a file (or tab options.tab), line and state: see CodeViewPlan for
  // the line conventions. Opens a file that no tab holds in a new extra tab
  // (then returns 0 without positioning), records the position being left
  // in the Back history, and returns the tab it positioned, 0 when none.
  // Both by-reference arguments may be changed for the caller.
  int PositionCodeView(QString& strRemoteFilePath, int& lLineNo, const QString& strStateName = QString(),
                       const CodeViewOptions& options = {});
  // Replaces all extra tabs by the files of the inherited and included lists.
  void OpenBonusFiles();
  // Shows and activates the editor of the selected tab; the marks, buttons
  // and status bar follow it.
  void tabNewCodeView_Switched();
  // The menu item of a one-at-a-time command: it goes through the guard and
  // is off while another such command runs.
  void guardCommand(QAction* item, std::function<void()> command);

  // --- Shared by the hosts ---------------------------------------------------------
  CodeEditor* activeEditor() override;
  CodeEditor* scriptEditor() override { return &bench.script; }
  CodeEditor* phraseEditor() override { return &bench.phrase; }
  int tabCount() override;
  bool bAnyEditorModified() const;
  void CheckSave() override;
  void UpdateUndoRedoButtons() override;
  void setStatusPanel(int panel, const QString& text) override;

  // --- EditorCommandHost -------------------------------------------------------------
  QList<CodeEditor*> allEditors() override { return extras.allTabEditors(); }

  // --- CaretStatusHost -----------------------------------------------------------------
  CodeEditor* extraEditor(int index) override { return extras.codeMaxBonus(index); }
  int extraIndexOf(const CodeEditor* editor) override;
  QString scriptPath() override;
  QString phrasePath() override;

  // --- EditorPaneHost --------------------------------------------------------------------
  int selectedTab() override;
  bool isPhraseTab(int tab) override;
  QString extraTabPath(int tab) override;
  CodeEditor* macroPane() override { return &bench.macro; }
  QString strFetchMacro(const QString& name) override;
  QString strFetchPrompt(const QString& name, QString* wording, bool bGetText) override;
  bool isStateName(const QString& word) override { return links.isStateName(word); }
  bool showMacroToolTips() override;
  bool showMacroExpansions() override;
  bool useBookmarks() override;
  void setToolText(CodeEditor* editor, const QString& text) override;
  void selectionChanged(CodeEditor* editor) override { status.selectionChangedIn(editor); }
  void OpenRemoteFile(const QString& serverPath) override { files.OpenRemoteFile(serverPath); }

  // --- BackNavigationHost ------------------------------------------------------------------
  void showTabLine(int tab, int line) override;
  void setBackEnabled(bool enabled) override;

  // --- SaveHost ----------------------------------------------------------------------------
  void scriptSavedAs(const QString& serverPath, const QString& fileName) override;

  // --- OpenHost ----------------------------------------------------------------------------
  void resetJumpHistory() override { back.Reset(); }
  void closeExtraTabs() override { extras.CloseAllBonusFiles(); }
  void openExtraTabs() override { OpenBonusFiles(); }
  bool fullPathInTitle() override;
  void setDocumentTitle(const QString& title) override;
  void disablePhraseLanguages() override { links.disablePhraseLanguages(); }
  EditorLanguage* languageFor(LanguageKind kind) const override { return links.language(kind); }
  void setNavigationTreeMenuEnabled(bool enabled) override;
  void hideStateSplitter() override { links.hideStateSplitter(); }
  void setCurrentFileKind(int kind) override { iCurrentFileKind = kind; }
  void removePhraseTab() override { links.removePhraseTab(); }
  void clearStateTree() override { links.clearStateTree(); }
  void compileCurrentScript() override { links.compileCurrentScript(); }
  void loadFunctionCalls() override { links.loadFunctionCalls(); }
  void addStateLinks() override { links.addStateLinks(); }
  void relayout() override { links.relayout(); }
  void updateUndoRedoButtons() override { UpdateUndoRedoButtons(); }

  // --- ExtraTabsHost -------------------------------------------------------------------------
  // A new editor joins the window: its changes refresh the marks and
  // buttons, and it takes the lock and the editing commands.
  void connectEditor(CodeEditor* editor) override;
  void UpdateBookmarkSetting() override { links.updateBookmarkSetting(); }
  cTooltip& objTooltip() override { return links.tooltip(); }
  void includedFileFetched(const QString& strLocalPath) override;

  // --- FileHistoryHost ------------------------------------------------------------------------
  QWidget* window() override;
  QStringList openFilePaths() override;
  QString activeFilePath() override;
  void positionCodeView(const QString& serverPath, int lineBefore) override;
  QPoint lastPress() override { return contextMenu.lastPress(); }
  bool openRemoteFile(const QString& serverPath) override;
  CodeEditor* showMacroPane() override;
  void refreshStatusBar() override { status.UpdateStatusBar(); }
  bool saveActiveEditor() override { return saving.SaveFile(true); }
  ServerFiles& serverFiles() override { return bench.files; }

  // --- DocumentsPort ------------------------------------------------------------------------------
  bool anyEditorModified() override { return bAnyEditorModified(); }
  bool saveAll(bool archive) override { return saving.SaveAll(archive); }

};

// Creates the editing side over the window's editors and puts the open,
// save, "Recent" and Back items into its menus.
std::unique_ptr<Editing> installFileCommands(const Workbench& bench, EditingLinks links);
// The editing commands' items in the Edit, View, Options and File menus, the
// context menu's jump and the toolbar's click handler with its document,
// Back and bookmark keys.
void installEditingCommands(Editing& editing);

}  // namespace vxa
