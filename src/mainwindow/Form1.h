#pragma once
// The main window, also the service object of the whole IDE: the editor tab
// strip with its editors, the explorer pane, the bottom pane shared by the
// macro pane and the error grid, the splitters, menus, toolbar and status
// bar, and the editor languages. Its operations are grouped by the files
// that implement them: set-up (Form1Setup.cpp), layout (Form1Layout.cpp),
// settings (Form1Settings.cpp), view options (Form1View.cpp), the
// compile with its error grid, state list and word lists (Form1Compile.cpp),
// the phrase-language menu (Form1PhraseLanguages.cpp), the grammar compile
// (Form1Grammars.cpp) and the state navigation's menus and popup
// (Form1Navigation.cpp). The documents and the editing commands are the
// editing side's (editor/Editing.h), the work lists and the file history
// bring their own commands too.
#include "compile/CompileHost.h"
#include "compile/CompileRunner.h"
#include "compile/FullSyntaxCheck.h"
#include "compile/GrammarHost.h"
#include "compile/JavaScriptSyntaxCheck.h"
#include "compile/PhraseLanguage.h"
#include "compile/ScriptCompile.h"
#include "editor/EditorTabStrip.h"
#include "editor/ExtraFiles.h"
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
class Editing;
class FileHistoryCommands;
class WorkLists;
class Grid;
class RelatedFiles;
class ServerFiles;
class SplitterBar;
class StateJumps;
class StateNavigationHost;
class StateTree;
class cTooltip;
struct EditingLinks;
struct EditorDisplayTargets;
struct LayoutInputs;
struct MainWindowLayout;
struct MainWindowSettings;
struct PartialRect;
struct Rect;
struct Workbench;

class Form1 : public QMainWindow,
              public MainFormPort,
              public CompileHost,
              public PhraseLanguageHost,
              public GrammarHost,
              public SyntaxCheckHost,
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
  QAction* mnuShowFullPathInTitle() const { return mnuShowFullPathInTitle_; }
  QAction* mnuCheckScriptSyntax() const { return mnuCheckScriptSyntax_; }
  // The View menu's "Phrase Languages"; item i of mnuPhraseLanguageList
  // carries its locale id as the property "Tag" ("" for the initial item).
  QMenu* mnuPhraseLanguages() const { return mnuPhraseLanguages_; }
  const QList<QAction*>& mnuPhraseLanguageList() const { return mnuPhraseLanguageList_; }
  // The error grid's popup, offered while no error is counted.
  QMenu* mnuPopupCloseErrorWindow() const { return mnuPopupCloseErrorWindow_; }
  QTimer* timeShutdown() const { return timeShutdown_; }

  // --- Editors, tabs and panes -----------------------------------------------------
  EditorTabStrip* tabNewCodeView() const { return tabNewCodeView_; }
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
  EditorLanguage* languageFor(LanguageKind kind) const;
  EditorFactory& editorFactory() const { return *factory_; }

  // The main window's tooltip wrapper, created on first use.
  cTooltip& objTooltip();

  int CurrLine = -1;
  // The documents, the editing commands, the status bar, hovers, the
  // editors' context menu, Back, bookmarks and the toolbar's click handler.
  Editing& editing() { return *editing_; }
  // The to-do list, code templates and favorites.
  WorkLists& workLists() { return *workLists_; }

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
  void LoadUpMainForm() override;

  // --- Layout --------------------------------------------------------------------------
  // Lays the whole window out again; also its size-change handler.
  void Form_Resize();
  // Shows the controls of the selected explorer page.
  void tabExplore_Click(int previousTab = 0);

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
  // Server path of the open document with that file name (any case), its
  // tab written to iTab; "" and iTab unchanged when none.
  QString strFindOpenFileByName(const QString& strFileName, int& iTab) const override;
  bool SaveAll(bool bArchive = true) override;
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
  bool bAnyEditorModified() override;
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
  void SaveSettings() override;
  void UpdateLineNumberSetting();
  void UpdateBookmarkSetting();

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
  void showMainForm() override;

protected:
  // Closing is always cancelled at first; the shutdown timer's tick runs
  // the exit procedure, outside the close event.
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void createMenus();
  // The window's shared parts, as the subsystems' commands install into them.
  Workbench workbench();
  void createCompileCommands();
  void createPhraseLanguageMenu();
  void createGrammarCommands();
  void createNavigationCommands();
  void showStatePopup();
  QAction* addPhraseLanguageItem(int index);
  void createToolbarAndStatusBar();
  void createPanes();
  QAction* addCheckItem(QMenu* menu, const char* name, const QString& caption, bool checked,
                        void (Form1::*handler)());
  // The grammar compile compares the common grammar file against its copy.
  void includedFileFetched(const QString& strLocalPath);
  // What the editing side is told of the window and the subsystems above it.
  EditingLinks editingLinks();
  // The toolbar keys and guarded menu items of the window's own commands.
  void connectWindowCommands();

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
  EditorDisplayTargets displayTargets() const;
  MainWindowSettings currentSettings() const;
  void setWindowTwips(double left, double top, double width, double height);

  ServerFiles& files_;
  CompileRunner& compiler_;
  std::unique_ptr<Editing> editing_;
  std::unique_ptr<WorkLists> workLists_;
  std::unique_ptr<FileHistoryCommands> fileHistory_;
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
