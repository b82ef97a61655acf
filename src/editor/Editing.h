#pragma once
// The editing side of the main window: the documents of the editor tabs
// (opening, saving, the extra tabs), the editing commands, the status bar,
// the hover texts, the editors' context menu, Back, bookmarks and every jump
// to code. installFileCommands and installEditingCommands put its menu items
// and toolbar commands into the window's menus. The rest of the program
// asks it what an EditorManager answers and installs against the parts it
// hands out; its parts' own questions it answers itself, through the panes'
// host and the documents' host, from the tabs, the view options and the
// compiled documents it keeps.
#include "editor/BackNavigation.h"
#include "editor/CaretStatus.h"
#include "editor/DocumentOpening.h"
#include "editor/DocumentSaving.h"
#include "editor/Documents.h"
#include "editor/EditorCommands.h"
#include "editor/EditorContextMenu.h"
#include "editor/EditorHover.h"
#include "editor/EditorManager.h"
#include "editor/EditorPaneHost.h"
#include "editor/ExtraTabs.h"
#include "editor/FileCommands.h"
#include "editor/JumpHistory.h"
#include "editor/ToolbarCommands.h"
#include "shell/Workbench.h"

#include <functional>
#include <memory>

namespace vxa {

class ScriptModel;

// The window's four editor languages, made by its set-up after install.
struct EditorLanguages {
  EditorLanguage* const& script;
  EditorLanguage* const& phrase;
  EditorLanguage* const& xml;
  EditorLanguage* const& gsl;
  EditorLanguage* of(LanguageKind kind) const;
};

// What the editing side works on beside the workbench.
struct EditingParts {
  EditorFactory& factory;
  // The compiled documents the hovers and prompt lookups read.
  const ScriptModel& model;
  // The explorer's lists that opening a document fills or empties; a word
  // of the state list names a state.
  Grid& includedFiles;
  Grid& inheritedStates;
  Grid& stateList;
  // The window's tooltip wrapper, which shows the editors' hover texts.
  cTooltip& tooltip;
  EditorLanguages languages;
};

// What the document parts (opening, saving, the extra tabs) ask, answered
// together by the editing side.
class DocumentHost : public OpenHost, public SaveHost, public ExtraTabsHost {};

class Editing : public EditorManager, private EditorPaneHost, private DocumentHost {
public:
  Editing(const Workbench& workbench, const EditingParts& editingParts);
  ~Editing() override;

  // --- EditorManager ------------------------------------------------------------------------------
  CodeEditor* activeEditor() override;
  CodeEditor* scriptEditor() override;
  QList<CodeEditor*> allEditors() override;
  int PositionCodeView(QString& strRemoteFilePath, int& lLineNo, const QString& strStateName = QString(),
                       const CodeViewOptions& options = {}) override;
  Documents& documents() override { return documents_; }
  bool anyEditorModified() override;
  int tabCount() override;
  void selectTab(int tab) override;
  void LoadUpFile(const QString& strServerPath) override { opening_.LoadUpFile(strServerPath); }
  bool saveAll(bool archive) override { return saving_.SaveAll(archive); }
  // The tab marks and the Save button follow the editors again.
  void CheckSave() override;
  // Undo and Redo follow the active editor.
  void UpdateUndoRedoButtons() override;

  // --- The parts others install against --------------------------------------------------------
  const Workbench& bench() const { return bench_; }
  ExtraTabs& extras() { return extras_; }
  DocumentSaving& saving() { return saving_; }
  DocumentOpening& opening() { return opening_; }
  FileCommands& files() { return files_; }
  EditorContextMenu& contextMenu() { return contextMenu_; }
  EditorHover& hover() { return hover_; }
  CaretStatus& status() { return status_; }
  BackNavigation& back() { return back_; }
  JumpHistory& jumpHistory() { return jumpHistory_; }
  const EditorMenuItems& menuItems() const { return menuItems_; }
  // 1 while tab 1 holds a conversation script, 0 for any other document.
  int currentFileKind() const { return iCurrentFileKind_; }

  // Replaces all extra tabs by the files of the inherited and included lists.
  void OpenBonusFiles();
  // Shows the macro pane with its splitter, for a preview.
  CodeEditor* showMacroPane();
  void setStatusPanel(int panel, const QString& text) override;
  // The prompt's wave-file path; its wording into *wording when bGetText.
  QString strFetchPrompt(const QString& name, QString* wording, bool bGetText) override;

private:
  friend void installEditingCommands(Editing& editing);

  // Shows and activates the editor of the selected tab; the marks, buttons
  // and status bar follow it.
  void tabNewCodeView_Switched();

  // --- The editor panes' questions (caret status, hovers, context menu) ------------------------
  CodeEditor* phraseEditor() override;
  CodeEditor* extraEditor(int index) override;
  int extraIndexOf(const CodeEditor* editor) override;
  QString scriptPath() override;
  QString phrasePath() override;
  int selectedTab() override;
  bool isPhraseTab(int tab) override;
  QString extraTabPath(int tab) override;
  CodeEditor* macroPane() override;
  QString strFetchMacro(const QString& name) override;
  bool isStateName(const QString& word) override;
  bool showMacroToolTips() override;
  bool showMacroExpansions() override;
  bool useBookmarks() override;
  void setToolText(CodeEditor* editor, const QString& text) override;
  void selectionChanged(CodeEditor* editor) override;
  void OpenRemoteFile(const QString& serverPath) override;

  // --- The documents' questions (opening, saving, the extra tabs) -------------------------------
  void resetJumpHistory() override;
  void closeExtraTabs() override;
  void openExtraTabs() override;
  bool fullPathInTitle() override;
  void setDocumentTitle(const QString& title) override;
  EditorLanguage* languageFor(LanguageKind kind) const override;
  void setNavigationTreeMenuEnabled(bool enabled) override;
  void setCurrentFileKind(int kind) override;
  void scriptSavedAs(const QString& serverPath, const QString& fileName) override;
  // A new editor joins the window: its changes refresh the marks and
  // buttons, and it takes the lock and the editing commands.
  void connectEditor(CodeEditor* editor) override;
  void placeEditor(CodeEditor* editor) override;
  void UpdateBookmarkSetting() override;
  cTooltip& objTooltip() override;
  void includedFileFetched(const QString& strLocalPath) override;

  // --- Back's questions -----------------------------------------------------------------------------
  void showTabLine(int tab, int line) override;
  void setBackEnabled(bool enabled) override;

  EditingParts parts_;
  Workbench bench_;
  Documents documents_;
  JumpHistory jumpHistory_;
  // The parts the editors' signals reach come before the extra tabs, whose
  // spare editor is connected as it is made.
  EditorCommands commands_;
  CaretStatus status_;
  EditorHover hover_;
  EditorContextMenu contextMenu_;
  BackNavigation back_;
  EditorMenuItems menuItems_{};
  FileCommands files_;
  ExtraTabs extras_;
  DocumentSaving saving_;
  DocumentOpening opening_;
  int iCurrentFileKind_ = 0;
};

// Creates the editing side over the window's editors and puts the open,
// save, "Recent", lock and Back items into its menus.
std::unique_ptr<Editing> installFileCommands(const Workbench& bench, const EditingParts& parts);
// The editing commands' items in the Edit, View, Options and File menus and
// the handlers of the editing and bookmark commands.
void installEditingCommands(Editing& editing);

}  // namespace vxa
