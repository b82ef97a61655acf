#pragma once
// The main window, also the service object of the whole IDE: the editor tab
// strip with its editors, the explorer pane, the bottom pane shared by the
// macro pane and the error grid, the splitters, menus, toolbar and status
// bar, and the editor languages. Its operations are grouped by the files
// that implement them: set-up (Form1Setup.cpp), layout (Form1Layout.cpp),
// tabs and the active editor (Form1Tabs.cpp), settings (Form1Settings.cpp),
// view options (Form1View.cpp), the open commands (Form1Documents.cpp),
// jumps to code (Form1Positioning.cpp), the
// file commands with the recent-files menu (Form1FileCommands.cpp) and the
// editor panes: editing commands, status bar, hovers, context menu, Back,
// bookmarks and the toolbar's click handler (Form1EditorPanes.cpp). The
// compile, grammars, phrase languages, state navigation and the tester
// bring their own commands (installCompileCommands and its siblings).
#include "compile/CompileCommands.h"
#include "compile/GrammarCommands.h"
#include "compile/PhraseLanguageCommands.h"
#include "editor/DocumentOpening.h"
#include "editor/DocumentSaving.h"
#include "editor/EditorTabStrip.h"
#include "editor/ExtraFiles.h"
#include "editor/ExtraTabs.h"
#include "editor/JumpHistory.h"
#include "phrasetester/TesterMenuCommands.h"
#include "scriptmodel/CodeViewOptions.h"
#include "scriptmodel/NavigationCommands.h"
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

class CodeEditor;
class CompileRunner;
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
              public SaveHost,
              public OpenHost,
              public ExtraTabsHost {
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
  QAction* mnuExit() const { return mnuExit_; }
  QAction* mnuViewToolbar() const { return mnuViewToolbar_; }
  QAction* mnuShowLineNumbers() const { return mnuShowLineNumbers_; }
  QAction* mnuUseBookmarks() const { return mnuUseBookmarks_; }
  QAction* mnuShowNavigationTree() const { return mnuShowNavigationTree_; }
  QAction* mnuShowMacroToolTips() const { return mnuShowMacroToolTips_; }
  QAction* mnuShowMacroExpansions() const { return mnuShowMacroExpansions_; }
  QAction* mnuViewMacrosOnSeperateForm() const { return mnuViewMacrosOnSeperateForm_; }
  QAction* mnuAlwaysShowPhraseServerCode() const { return mnuAlwaysShowPhraseServerCode_; }
  QAction* mnuLockFile() const { return mnuLockFile_; }
  QAction* mnuShowFullPathInTitle() const { return mnuShowFullPathInTitle_; }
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
  // The subsystems' commands, each with the state it holds.
  CompileCommands& compile() { return *compile_; }
  GrammarCommands& grammars() { return *grammars_; }
  NavigationCommands& navigation() { return *navigation_; }
  phrasetester::TesterMenuCommands& tester() { return *tester_; }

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
  void compileCurrentScript() override { compile_->CompileCurrentScript(); }
  void loadFunctionCalls() override { compile_->LoadFunctionCalls(); }
  void addStateLinks() override { compile_->AddStateLinks(); }
  void removePhraseTab() override { compile_->removePhraseTab(); }
  void relayout() override { Form_Resize(); }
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
  bool SaveAll(bool bArchive = true) { return saving_->SaveAll(bArchive); }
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

  // The connection step's debug view: the explorer's "Debug" page (the
  // included and inherited files) is offered in debug mode only.
  void showDebugPage(bool bDebugMode);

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
  // The parts every subsystem's commands install into.
  Workbench workbench();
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
  std::unique_ptr<Form1EditorPanes> editing_;
  std::unique_ptr<DocumentSaving> saving_;
  std::unique_ptr<DocumentOpening> opening_;
  std::unique_ptr<ExtraTabs> extras_;
  std::unique_ptr<Form1WorkLists> workLists_;
  std::unique_ptr<Form1FileHistory> fileHistory_;
  EditorFactory* factory_;

  ScriptModel model_;
  std::unique_ptr<RelatedFiles> related_;
  std::unique_ptr<cTooltip> objTooltip_;
  std::unique_ptr<GrammarCommands> grammars_;
  std::unique_ptr<phrasetester::TesterMenuCommands> tester_;
  std::unique_ptr<CompileCommands> compile_;
  std::unique_ptr<PhraseLanguageCommands> phraseLanguages_;
  std::unique_ptr<NavigationCommands> navigation_;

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
