#pragma once
// The main window, also the service object of the whole IDE: the editor tab
// strip with its editors, the explorer pane, the bottom pane shared by the
// macro pane and the error grid, the splitters, menus, toolbar and status
// bar, and the editor languages. Its operations are grouped by the files
// that implement them: set-up (Form1Setup.cpp), layout (Form1Layout.cpp),
// tabs and the active editor (Form1Tabs.cpp), settings (Form1Settings.cpp),
// view options (Form1View.cpp), the open commands (Form1Documents.cpp),
// jumps to code (Form1Positioning.cpp), the
// file commands with the recent-files menu (Form1FileCommands.cpp), the
// compile with its error grid, state list and word lists (Form1Compile.cpp),
// the phrase-language menu (Form1PhraseLanguages.cpp), the grammar compile
// (Form1Grammars.cpp), the state navigation's menus and popup
// (Form1Navigation.cpp) and the editor panes: editing commands, status bar,
// hovers, context menu, Back, bookmarks and the toolbar's click handler
// (Form1EditorPanes.cpp).
#include "compile/CompileHost.h"
#include "compile/CompileRunner.h"
#include "compile/FullSyntaxCheck.h"
#include "compile/GrammarHost.h"
#include "compile/JavaScriptSyntaxCheck.h"
#include "compile/PhraseLanguage.h"
#include "compile/ScriptCompile.h"
#include "editor/DocumentOpening.h"
#include "editor/DocumentSaving.h"
#include "editor/EditorTabStrip.h"
#include "editor/ExtraFiles.h"
#include "editor/ExtraTabs.h"
#include "editor/JumpHistory.h"
#include "phrasetester/PhraseProgram.h"
#include "scriptmodel/CodeViewOptions.h"
#include "scriptmodel/ScriptModel.h"
#include "shell/StartupPorts.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;

namespace vxa {

namespace phrasetester {
class frmPlayPhrase;
}

class CodeEditor;
class EditorFactory;
class EditorLanguage;
class EditorTabStrip;
class ExplorerPane;
class Form1EditorPanes;
class Form1WorkLists;
class Form1FileHistory;
class Grid;
class RelatedFiles;
class ServerFiles;
class SplitterBar;
class StateJumps;
class StateNavigationHost;
class StateTree;
class cTooltip;
struct EditorDisplayTargets;
struct LayoutInputs;
struct MainWindowLayout;
struct MainWindowSettings;
struct PartialRect;
struct Rect;

class Form1 : public QMainWindow,
              public MainFormPort,
              public CompileHost,
              public PhraseLanguageHost,
              public GrammarHost,
              public SyntaxCheckHost,
              public SaveHost,
              public OpenHost,
              public ExtraTabsHost,
              public JavaScriptCheckHost {
  Q_OBJECT
public:
  // The program's window works on the SFTP service and compiles through
  // the SSH session; tests hand in a stand-in server and compile.
  Form1();
  Form1(ServerFiles& files, CompileRunner& compiler);
  ~Form1() override;

  // --- Menus ---------------------------------------------------------------------
  QMenu* mnuFile() const { return mnuFile_; }
  QAction* mnuOpenFile() const { return mnuOpenFile_; }
  QAction* mnuSave() const { return mnuSave_; }
  QAction* mnuSaveAll() const { return mnuSaveAll_; }
  // The "Recent" submenu; item i of mnuRecentFileList carries its server
  // path as the property "Tag" ("" for the "(none)" item).
  QMenu* mnuRecent() const { return mnuRecent_; }
  const QList<QAction*>& mnuRecentFileList() const { return mnuRecentFileList_; }
  QAction* mnuBack() const { return mnuBack_; }
  QMenu* mnuEdit() const { return mnuEdit_; }
  QMenu* mnuView() const { return mnuView_; }
  QMenu* mnuOptions() const { return mnuOptions_; }
  QMenu* mnuWindows() const { return mnuWindows_; }
  QAction* mnuFileChangeHistory() const { return mnuFileChangeHistory_; }
  QAction* mnuShowGraph() const { return mnuShowGraph_; }
  QAction* mnuExit() const { return mnuExit_; }
  QAction* mnuViewToolbar() const { return mnuViewToolbar_; }
  QAction* mnuShowLineNumbers() const { return mnuShowLineNumbers_; }
  QAction* mnuUseBookmarks() const { return mnuUseBookmarks_; }
  QAction* mnuShowNavigationTree() const { return mnuShowNavigationTree_; }
  QAction* mnuShowMacroToolTips() const { return mnuShowMacroToolTips_; }
  QAction* mnuShowMacroExpansions() const { return mnuShowMacroExpansions_; }
  QAction* mnuViewMacrosOnSeperateForm() const { return mnuViewMacrosOnSeperateForm_; }
  QAction* mnuAlwaysShowPhraseServerCode() const { return mnuAlwaysShowPhraseServerCode_; }
  QAction* mnuShowErrorFile() const { return mnuShowErrorFile_; }
  QAction* mnuLockFile() const { return mnuLockFile_; }
  QAction* mnuShowFullPathInTitle() const { return mnuShowFullPathInTitle_; }
  QAction* mnuCheckScriptSyntax() const { return mnuCheckScriptSyntax_; }
  // The View menu's "Phrase Languages"; item i of mnuPhraseLanguageList
  // carries its locale id as the property "Tag" ("" for the initial item).
  QMenu* mnuPhraseLanguages() const { return mnuPhraseLanguages_; }
  const QList<QAction*>& mnuPhraseLanguageList() const { return mnuPhraseLanguageList_; }
  // The error grid's popup, offered while no error is counted.
  QMenu* mnuPopupCloseErrorWindow() const { return mnuPopupCloseErrorWindow_; }
  // The Windows menu items, item k - 1 standing for tab k.
  const QList<QAction*>& mnuWindowList() const { return extras_->windowList().items(); }
  QTimer* timeShutdown() const { return timeShutdown_; }

  // --- Toolbar and status bar -------------------------------------------------------
  QToolBar* Toolbar1() const { return Toolbar1_; }
  // A toolbar button by its key ("Save", "Undo", "ToggleLineNumbers", ...);
  // nullptr for a key the toolbar lacks.
  QAction* toolbarButton(const QString& key) const;
  // Panels 1 ("LineCol") and 2 ("FullPath").
  QString statusPanel(int panel) const;
  void setStatusPanel(int panel, const QString& text);

  // --- Editors, tabs and panes -----------------------------------------------------
  EditorTabStrip* tabNewCodeView() const { return tabNewCodeView_; }
  CodeEditor* CodeMaxVXA() const { return CodeMaxVXA_; }
  CodeEditor* CodeMaxPhrase() const { return CodeMaxPhrase_; }
  CodeEditor* CodeMaxMacro() const { return CodeMaxMacro_; }
  // Element i of the extra-editor array (ExtraTabs); nullptr when it does
  // not exist. Element 0 exists from the start and is never destroyed.
  CodeEditor* codeMaxBonus(int index) const { return extras_->codeMaxBonus(index); }
  int codeMaxBonusCount() const { return extras_->codeMaxBonusCount(); }
  // The script and phrase editors, then every extra editor there is.
  QList<CodeEditor*> allTabEditors() const { return extras_->allTabEditors(); }
  ExplorerPane* tabExplore() const { return tabExplore_; }
  Grid* gridList() const { return gridList_; }
  StateTree* gridTree() const { return gridTree_; }
  Grid* gridToDo() const { return gridToDo_; }
  Grid* gridInheritedStates() const { return gridInheritedStates_; }
  Grid* gridIncludedFiles() const { return gridIncludedFiles_; }
  Grid* gridError() const { return gridError_; }
  QPlainTextEdit* txtTodoDescription() const { return txtTodoDescription_; }
  QLineEdit* txtToDoFileName() const { return txtToDoFileName_; }
  QCheckBox* chkToDoShowAll() const { return chkToDoShowAll_; }
  QCheckBox* chkToDoShowFileNameInGrid() const { return chkToDoShowFileNameInGrid_; }
  QPushButton* cmdToDoAdd() const { return cmdToDoAdd_; }
  QPushButton* cmdToDoPurge() const { return cmdToDoPurge_; }
  SplitterBar* imgSplitter_Vertical() const { return imgSplitter_Vertical_; }
  SplitterBar* imgSplitter_Hor() const { return imgSplitter_Hor_; }
  // Split positions in twips: the vertical bar's left edge, the horizontal
  // bar's top edge.
  double splitterVertical() const { return splitterVertical_; }
  double splitterHor() const { return splitterHor_; }

  // --- Editor languages (created by the set-up) -----------------------------------------
  EditorLanguage* lang() const { return lang_; }
  EditorLanguage* PhraseLang() const { return PhraseLang_; }
  EditorLanguage* XMLLang() const { return XMLLang_; }
  EditorLanguage* GSLLang() const { return GSLLang_; }
  EditorLanguage* languageFor(LanguageKind kind) const override;
  EditorFactory& editorFactory() const { return *factory_; }

  // The main window's tooltip wrapper, created on first use.
  cTooltip& objTooltip() override;

  int CurrLine = -1;
  // 1 while tab 1 holds a conversation script, 0 for any other document.
  int iCurrentFileKind = 0;
  // The Back history (arrJumpHistory).
  JumpHistory& jumpHistory() { return arrJumpHistory_; }
  // The editing commands, status bar, hovers, context menu (mnuPopupCodePage),
  // Back, bookmarks and toolbar dispatch (Form1EditorPanes.cpp).
  Form1EditorPanes& editing() { return *editing_; }
  // The to-do list, code templates and favorites (Form1WorkLists.cpp).
  Form1WorkLists& workLists() { return *workLists_; }
  // The search across files, the archives and the file change history
  // (Form1FileHistory.cpp).
  Form1FileHistory& fileHistory() { return *fileHistory_; }
  void Toolbar1_ButtonClick(const QString& key);
  void UpdateStatusBar();
  void JumpToNextBookmark();
  void JumpToPreviousBookmark();

  // --- Script model and compile -------------------------------------------------------
  // The compiled documents (xmlDocScript, xmlDocPhrase, xmlDocCommonPhrase)
  // that the lookups, jumps and the phrase tester read.
  ScriptModel& scriptModel() { return model_; }
  // The inherited and included files of the open conversation.
  RelatedFiles& relatedFiles() { return *related_; }
  // The server files every open, save, compile and list works on.
  ServerFiles& serverFiles() const { return files_; }
  // The phrase-server files the last compile found, in the order found.
  const QStringList& arrPhraseServerFiles() const { return arrPhraseServerFiles_; }
  // What the last compile run came to.
  const ScriptCompileOutcome& lastCompile() const { return lastCompile_; }

  // --- Set-up ------------------------------------------------------------------------
  // The tab strip's first tab; runs when the window is created.
  void Form_Load();
  // Server layout, defaults, languages, editors, settings, the last file,
  // tooltips and menus; called once by start-up after the connection.
  void LoadUpMainForm();

  // --- Layout --------------------------------------------------------------------------
  // Lays the whole window out again; also its size-change handler.
  void Form_Resize();
  // Shows the controls of the selected explorer page.
  void tabExplore_Click(int previousTab = 0);
  // Shows and activates the editor of the selected tab.
  void tabNewCodeView_Switched();

  // --- Extra tabs (ExtraTabs) ---------------------------------------------------------------
  // Replaces all extra tabs by the files of the inherited and included lists.
  void OpenBonusFiles();
  void CloseAllBonusFiles() { extras_->CloseAllBonusFiles(); }
  void OpenNewBonusTab(const QString& strRemoteFilePath, int& lLine, bool bMoveToNewTab = false) {
    extras_->OpenNewBonusTab(strRemoteFilePath, lLine, bMoveToNewTab);
  }
  void UpdateWindowFileList() { extras_->windowList().UpdateWindowFileList(); }
  void mnuWindowList_Click(int index) { extras_->windowList().mnuWindowList_Click(index); }
  // Server path of the open document with that file name (any case), its
  // tab written to iTab; "" and iTab unchanged when none.
  QString strFindOpenFileByName(const QString& strFileName, int& iTab) const override;

  // --- Opening documents (DocumentOpening) ------------------------------------------------------
  // Opens a server file in tab 1 (never asks about unsaved edits: callers
  // do). Closes tab 2 and the extra tabs; a conversation script is compiled.
  void LoadUpFile(const QString& strFileName) { opening_->LoadUpFile(strFileName); }
  // Asks before discarding edits, then opens the path, or the file picked in
  // the remote file picker when the path is empty.
  void OpenRemoteFile(const QString& strFileName);
  // Offers to save (unless bSkipSaveQuestion), lets the user pick a server
  // file starting in the current script's folder, empties the editors and
  // opens it.
  void SelectNewRemoteFile(bool bSkipSaveQuestion);
  // Empties the script and phrase editors and forgets their paths.
  void ClearFile() { opening_->ClearFile(); }
  // --- OpenHost ----------------------------------------------------------------------------
  void resetJumpHistory() override;
  void closeExtraTabs() override { CloseAllBonusFiles(); }
  void openExtraTabs() override { OpenBonusFiles(); }
  bool fullPathInTitle() override;
  void setDocumentTitle(const QString& title) override { setWindowTitle(title); }
  void disablePhraseLanguages() override;
  void setNavigationTreeMenuEnabled(bool enabled) override;
  void hideStateSplitter() override;
  void setCurrentFileKind(int kind) override { iCurrentFileKind = kind; }
  void clearStateTree() override;
  void compileCurrentScript() override { CompileCurrentScript(); }
  void loadFunctionCalls() override { LoadFunctionCalls(); }
  void addStateLinks() override { AddStateLinks(); }
  void updateUndoRedoButtons() override { UpdateUndoRedoButtons(); }

  // --- Jumps to code -------------------------------------------------------------------------
  // Shows a file (or tab iTabNumber), line and state: see CodeViewPlan for
  // the line conventions. Opens a file that no tab holds in a new extra tab
  // (then returns 0 without positioning), records the position being left
  // in the Back history, and returns the tab it positioned, 0 when none.
  // Both by-reference arguments may be changed for the caller.
  int PositionCodeView(QString& strRemoteFilePath, int& lLineNo, const QString& strStateName = QString(),
                       const CodeViewOptions& options = {});
  // Records a Back position and enables Back.
  void AddJump(int iTab, int lLine);
  // Goes back to the newest recorded position.
  void JumpBack();

  // --- Saving (DocumentSaving) -------------------------------------------------------------------
  bool SaveFile(bool bArchiveFile = true) { return saving_->SaveFile(bArchiveFile); }
  bool SaveAll(bool bArchive = true) override { return saving_->SaveAll(bArchive); }
  void scriptSavedAs(const QString& serverPath, const QString& fileName) override;

  // --- File commands and the recent-files menu -----------------------------------------------
  void mnuOpenFile_Click();
  void mnuNewFile_Click();
  void mnuQuickView_Click();
  void mnuRecentFileList_Click(int index);
  void mnuLockFile_Click();
  // Every editor takes the read-only state the "Lock file" mark shows.
  void applyLockFileMark();
  void mnuSave_Click();
  void mnuSaveAll_Click();
  // Rebuilds the "Recent" submenu from the recent-files list.
  void LoadFileHistory();

  // --- Active editor and modified state ------------------------------------------------------
  CodeEditor* activeEditor() const;
  void CheckSave() override;
  void UpdateUndoRedoButtons();
  bool bAnyEditorModified() const;
  QString strGetActiveFilePath() const;
  int lGetActiveLineCount() const;
  void GetActiveSelection(int& lLine, int& lColumn) const;
  void SetActiveSelection(int lLine, int lColumn);

  // --- Compile, state list and error grid (Form1Compile.cpp) ---------------------------------
  // Compiles the script of tab 1 on the server and loads what it gives.
  void CompileCurrentScript();
  // The full check: saves, recompiles, reopens the extra tabs, puts the
  // view back and writes the verdict into the status bar.
  void CheckScriptSyntax();
  void mnuCheckScriptSyntax_Click();
  // The function rows of the editors of the tabs that exist.
  void LoadFunctionCalls();
  // The editors' "States" word lists from the state list.
  void AddStateLinks();
  // Shows the file and line of the error grid's current message.
  void gridError_RowColChange();
  void gridError_MouseDown(int button);
  void mnuCloseWarningWindow_Click();
  void mnuShowErrorFile_Click();
  // Lists one message (the JavaScript check's) unless it is listed, and
  // shows the grid.
  // The connection step's debug view: the explorer's "Debug" page (the
  // included and inherited files) is offered in debug mode only.
  void showDebugPage(bool bDebugMode);
  void AddErrorToGrid(const QString& strDescription, int lLine, const QString& strRemoteFilePath, bool bError,
                      int iTab) override;

  // --- State navigation (Form1Navigation.cpp) ------------------------------------------------
  // The items of the state list's and the tree's popup.
  // Left for the to-do list, which handles it.
  QAction* mnuAddToDoForState() const { return mnuAddToDoForState_; }
  QAction* mnuStartNewTreeWithThisState() const { return mnuStartNewTreeWithThisState_; }
  QAction* mnuViewAllStatesThatReferenceSelectedState() const { return mnuViewAllStatesThatReferenceSelectedState_; }
  QAction* mnuLoadConversation() const { return mnuLoadConversation_; }
  QAction* mnuFindUnusedStates() const { return mnuFindUnusedStates_; }
  QAction* mnuExportTreeViewToFile() const { return mnuExportTreeViewToFile_; }
  QAction* mnuShowXML() const { return mnuShowXML_; }
  // The jumps from states to code, and the state popup's commands.
  StateJumps& stateJumps() { return *jumps_; }
  // A right press on the state list or the tree: the state popup.
  void gridList_MouseDown(int button);
  void gridTree_MouseDown();
  // The editors' "Jump to this state", with the word under their last
  // right-click.
  void mnuPopupJumpToThisState_Click(const QString& strWord);
  void ExportTreeViewToFile();
  // Saves, recompiles and shows the fresh compiled XML read-only.
  void GetXML();
  void mnuShowGraph_Click();

  // --- Phrase languages (Form1PhraseLanguages.cpp) -------------------------------------------
  void ConstructMenuOfAvailablePhraseServerLanguages(const QStringList& arrFiles);
  void mnuPhraseLanguageList_Click(int index);

  // --- CompileHost ---------------------------------------------------------------------------
  void setProgressCaption(const QString& strCaption) override;
  void progress(const QString& strLine) override;
  // Also the JavaScript check's.
  void showErrorGrid(bool bShow) override;
  void setNavigationTreeAvailable(bool bAvailable) override;
  void ConstructNewTree(const QString& strRootState) override;
  void phraseLanguagesFound(const QStringList& arrFiles) override;
  void openPhraseServerTab(const QString& strPhrasePath, const QString& strLocalCopy) override;
  void LoadABNFGrammarFiles() override;

  // --- Grammar compile (Form1Grammars.cpp) -------------------------------------------------
  QAction* mnuCompileABNFFiles() const { return mnuCompileABNFFiles_; }
  void mnuCompileABNFFiles_Click();
  void CompileAllOpenABNFFiles(bool bSilent = false);

  // --- GrammarHost ---------------------------------------------------------------------------
  QList<ExtraTab> extraTabs() override;
  bool bIsExtraTab(int iTab) const override;
  void replaceTabText(int iTab, const QString& strText) override;
  void showProgress() override;
  void hideProgress() override;
  bool upload(const QString& strLocalPath, const QString& strServerPath) override;
  void runServerCommand(const QString& strCommand, int lMaxSeconds) override;
  void showTextFile(const QString& strLocalPath) override;

  // --- SyntaxCheckHost -----------------------------------------------------------------------
  void startProgress(const QString& strStatus) override;
  void endProgress() override;
  EditorPlace currentPlace() override;
  void restorePlace(const EditorPlace& place) override;
  void compileOpenGrammars() override;
  bool saveModifiedFiles() override;
  void closeDocumentTabs() override;
  ScriptCompileOutcome compileScript() override;
  void reopenDocumentTabs() override;
  void relayout() override;
  bool errorGridShowing() override;
  void showVerdict(const CompileVerdict& verdict) override;

  // --- PhraseLanguageHost --------------------------------------------------------------------
  bool bAnyEditorModified() override { return std::as_const(*this).bAnyEditorModified(); }
  // Drops every editor's edits: the script is read again from the server,
  // the other editors are replaced by the recompile.
  void discardPendingEdits() override;
  void checkLanguageItem(int index) override;
  void removePhraseTab() override;
  void FlushLocalFiles() override;
  void recompile() override { mnuCheckScriptSyntax_Click(); }
  void enablePhraseLanguages() override;

  // --- Settings --------------------------------------------------------------------------------
  void LoadSettings();
  void SaveSettings();
  void UpdateLineNumberSetting();
  void UpdateBookmarkSetting() override;

  // --- View options: each flips its check mark, then applies it -------------------------------
  void mnuShowFullPathInTitle_Click();
  void mnuShowLineNumbers_Click();
  void mnuShowMacroExpansions_Click();
  void mnuShowMacroToolTips_Click();
  void mnuShowNavigationTree_Click();
  void mnuViewToolbar_Click();
  void mnuViewStatusbar_Click();
  void mnuUseBookmarks_Click();
  void mnuViewMacrosOnSeperateForm_Click();
  void mnuStayOnTop_Click();
  void mnuViewArchives_Click();
  // "Play Phrase Utility": shows the phrase tester (Form1PhraseTester.cpp).
  void mnuPlayPhrase_Click();
  // Starts the log viewer beside the IDE (Form1Tailwick.cpp).
  void mnuTailwick_Click();
  phrasetester::ProgramInputs phraseProgramInputs();
  // The one tester window, created (not shown) on first use.
  phrasetester::frmPlayPhrase& playPhraseWindow() override;
  // "Check JavaScript syntax " (Form1PhraseTester.cpp).
  void mnuCheckJavaScriptSyntax_Click();
  void createJavaScriptCheckCommand();

  // --- MainFormPort ---------------------------------------------------------------------------------
  QWidget* widget() override { return this; }
  void setFileChangeHistoryEnabled(bool enabled) override;
  void setShowGraphEnabled(bool enabled) override;
  void loadUpMainForm() override { LoadUpMainForm(); }
  void showMainForm() override;
  bool anyEditorModified() override { return bAnyEditorModified(); }
  bool saveAll(bool archive) override;
  void saveSettings() override { SaveSettings(); }

protected:
  // Closing is always cancelled at first; the shutdown timer's tick runs
  // the exit procedure, outside the close event.
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void createMenus();
  void createFileCommands();
  void createCompileCommands();
  // Removes tab 2; the phrase editor's edits and history go with it.
  void closePhraseTab();
  void createPhraseLanguageMenu();
  void createGrammarCommands();
  void createNavigationCommands();
  void showStatePopup();
  QAction* addPhraseLanguageItem(int index);
  // Shows the remote file picker for files; the chosen path, "" when cancelled.
  QString pickRemoteFile(const QString& startFolder);
  bool confirmDiscardForOpen();
  void createToolbarAndStatusBar();
  void createPanes();
  QAction* addCheckItem(QMenu* menu, const char* name, const QString& caption, bool checked,
                        void (Form1::*handler)());
  void connectEditor(CodeEditor* editor) override;
  // The grammar compile compares the common grammar file against its copy.
  void includedFileFetched(const QString& strLocalPath) override;
  void createEditingCommands();

  void timeShutdown_Timer();
  void mnuExit_Click();
  void imgSplitter_Vertical_MouseDown(double x, double y);
  void imgSplitter_Vertical_MouseMove(double x, double y);
  void imgSplitter_Vertical_MouseUp(double x, double y);
  void imgSplitter_Hor_MouseDown(double x, double y);
  void imgSplitter_Hor_MouseMove(double x, double y);
  void imgSplitter_Hor_MouseUp(double x, double y);

  LayoutInputs layoutInputs() const;
  void applyLayout(const MainWindowLayout& layout, const LayoutInputs& in);
  void placeSplitters();
  void showEditorOfSelectedTab(bool takeFocus) { extras_->showEditorOfSelectedTab(takeFocus); }
  void addEditorTool(CodeEditor* editor) { extras_->addEditorTool(editor); }
  EditorDisplayTargets displayTargets() const;
  MainWindowSettings currentSettings() const;
  void setWindowTwips(double left, double top, double width, double height);

  ServerFiles& files_;
  CompileRunner& compiler_;
  std::unique_ptr<Form1EditorPanes> editing_;
  std::unique_ptr<DocumentSaving> saving_;
  std::unique_ptr<DocumentOpening> opening_;
  std::unique_ptr<ExtraTabs> extras_;
  std::unique_ptr<Form1WorkLists> workLists_;
  std::unique_ptr<Form1FileHistory> fileHistory_;
  EditorFactory* factory_;

  ScriptModel model_;
  std::unique_ptr<RelatedFiles> related_;
  std::unique_ptr<phrasetester::frmPlayPhrase> frmPlayPhrase_;
  QStringList arrPhraseServerFiles_;
  ScriptCompileOutcome lastCompile_;
  QAction* mnuCheckScriptSyntax_ = nullptr;
  QAction* mnuCompileABNFFiles_ = nullptr;
  QAction* mnuCheckJavaScriptSyntax_ = nullptr;
  QMenu* mnuPhraseLanguages_ = nullptr;
  QList<QAction*> mnuPhraseLanguageList_;
  QMenu* mnuPopupCloseErrorWindow_ = nullptr;
  QAction* mnuCloseWarningWindow_ = nullptr;
  std::unique_ptr<cTooltip> objTooltip_;
  std::unique_ptr<StateNavigationHost> navigationHost_;
  std::unique_ptr<StateJumps> jumps_;
  QMenu* mnuPopupNewTree_ = nullptr;
  QAction *mnuAddToDoForState_ = nullptr, *mnuStartNewTreeWithThisState_ = nullptr,
          *mnuViewAllStatesThatReferenceSelectedState_ = nullptr, *mnuLoadConversation_ = nullptr,
          *mnuFindUnusedStates_ = nullptr, *mnuExportTreeViewToFile_ = nullptr, *mnuShowXML_ = nullptr;

  QWidget* client_;
  QAction *mnuOpenFile_ = nullptr, *mnuNewFile_ = nullptr, *mnuQuickView_ = nullptr, *mnuSave_ = nullptr,
          *mnuSaveAs_ = nullptr, *mnuSaveAll_ = nullptr, *mnuBack_ = nullptr;
  QMenu* mnuRecent_ = nullptr;
  QList<QAction*> mnuRecentFileList_;
  JumpHistory arrJumpHistory_;
  // True while the shutdown timer's tick runs the exit procedure.
  bool shutdownRunning_ = false;
  QMenu *mnuFile_, *mnuEdit_, *mnuView_, *mnuOptions_, *mnuWindows_, *mnuHelp_;
  QAction *mnuFileChangeHistory_, *mnuShowGraph_, *mnuViewArchives_, *mnuExit_;
  QAction *mnuViewToolbar_, *mnuViewStatusbar_, *mnuShowLineNumbers_, *mnuUseBookmarks_,
      *mnuShowNavigationTree_, *mnuShowMacroToolTips_, *mnuShowMacroExpansions_,
      *mnuViewMacrosOnSeperateForm_, *mnuAlwaysShowPhraseServerCode_, *mnuShowErrorFile_, *mnuLockFile_;
  QAction *mnuShowFullPathInTitle_, *mnuStayOnTop_;
  QTimer* timeShutdown_;

  QToolBar* Toolbar1_;
  QStatusBar* StatusBar1_;
  QLabel* panelLineCol_;
  QLabel* panelFullPath_;

  EditorTabStrip* tabNewCodeView_;
  CodeEditor* CodeMaxVXA_;
  CodeEditor* CodeMaxPhrase_;
  CodeEditor* CodeMaxMacro_;
  ExplorerPane* tabExplore_;
  StateTree* gridTree_;
  Grid *gridList_, *gridToDo_, *gridInheritedStates_, *gridIncludedFiles_, *gridError_;
  QPlainTextEdit* txtTodoDescription_;
  QLineEdit* txtToDoFileName_;
  QLabel *lblToDoFileName_, *lblInheritedStates_, *lblIncludedStates_;
  QCheckBox *chkToDoShowAll_, *chkToDoShowFileNameInGrid_;
  QPushButton *cmdToDoAdd_, *cmdToDoPurge_;
  SplitterBar* imgSplitter_Vertical_;
  SplitterBar* imgSplitter_Hor_;
  double splitterVertical_;
  double splitterHor_;
  bool draggingVertical_ = false;
  bool draggingHor_ = false;

  EditorLanguage* lang_ = nullptr;
  EditorLanguage* PhraseLang_ = nullptr;
  EditorLanguage* XMLLang_ = nullptr;
  EditorLanguage* GSLLang_ = nullptr;
};

// The one main window, created hidden on first use.
Form1& form1();
bool form1Exists();

}  // namespace vxa
