#pragma once
// The main window, also the service object of the whole IDE: the editor tab
// strip with its editors, the explorer pane, the bottom pane shared by the
// macro pane and the error grid, the splitters, menus, toolbar and status
// bar, and the editor languages. Its operations are grouped by the files
// that implement them: set-up (Form1Setup.cpp), layout (Form1Layout.cpp),
// settings (Form1Settings.cpp) and view options (Form1View.cpp). The
// documents and the editing commands (installFileCommands and
// installEditingCommands), the compile, grammars, phrase languages, state
// navigation, the tester, the work lists, the file history and the prompts
// bring their own commands (installCompileCommands and its siblings).
#include "compile/CompileCommands.h"
#include "compile/GrammarCommands.h"
#include "compile/PhraseLanguageCommands.h"
#include "editor/EditorTabStrip.h"
#include "editor/ExtraFiles.h"
#include "mainwindow/InstallSteps.h"
#include "mainwindow/MainWindowLayout.h"
#include "phrasetester/TesterMenuCommands.h"
#include "scriptmodel/CodeViewOptions.h"
#include "scriptmodel/NavigationCommands.h"
#include "scriptmodel/ScriptModel.h"
#include "shell/MainCommands.h"
#include "shell/MenuGroups.h"
#include "shell/StartupPorts.h"
#include "shell/ViewOptions.h"
#include "worklists/ToDoPage.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <span>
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
class Editing;
class FileHistoryCommands;
class WorkLists;
class Grid;
class RelatedFiles;
class ServerFiles;
class SplitterBar;
class StateTree;
class cTooltip;
struct EditingParts;
struct EditorDisplayTargets;
struct MainWindowSettings;

class Form1 : public QMainWindow, public MainFormPort {
  Q_OBJECT
public:
  // The order the window installs the subsystems in.
  static constexpr std::array kInstallOrder = {
      InstallStep::FileCommands,    InstallStep::Grammars,           InstallStep::Tester,
      InstallStep::Compile,         InstallStep::PhraseLanguages,    InstallStep::Navigation,
      InstallStep::EditingCommands, InstallStep::WorkLists,          InstallStep::ApplicationOptions,
      InstallStep::CompilerOptions, InstallStep::FileHistory,        InstallStep::Prompts,
  };

  // The program's window works on the SFTP service and compiles through
  // the SSH session; tests hand in a stand-in server and compile. The
  // install order is open to tests only so that they can show the menus do
  // not depend on it; the program always uses kInstallOrder.
  Form1();
  Form1(ServerFiles& files, CompileRunner& compiler, std::span<const InstallStep> installOrder = kInstallOrder);
  ~Form1() override;

  // --- Menus and commands ---------------------------------------------------------
  QMenu* mnuOptions() const { return mnuOptions_; }
  // The commands the toolbar shows, with their menu items.
  MainCommands& commands() { return *commands_; }

  // --- Editors, tabs and panes -----------------------------------------------------
  // The vertical split bar's left edge, in twips.
  double splitterVertical() const { return splitterVertical_; }
  // The explorer pane's narrowest width that shows its one-line captions
  // whole (twips); the bar stays right of it.
  double explorerCaptionsWidth() const;

  // --- Editor languages (created by the set-up) -----------------------------------------
  EditorLanguage* lang() const { return lang_; }
  EditorLanguage* PhraseLang() const { return PhraseLang_; }
  EditorLanguage* XMLLang() const { return XMLLang_; }
  EditorLanguage* GSLLang() const { return GSLLang_; }
  EditorLanguage* languageFor(LanguageKind kind) const;

  // The main window's tooltip wrapper, created on first use.
  cTooltip& objTooltip();

  int CurrLine = -1;
  // The documents, the editing commands, the status bar, hovers, the
  // editors' context menu, Back and bookmarks.
  Editing& editing() { return *editing_; }
  // The to-do list, code templates and favorites.
  WorkLists& workLists() { return *workLists_; }
  // The search across files, the archives and the file change history.
  FileHistoryCommands& fileHistory() { return *fileHistory_; }

  // --- Script model and compile -------------------------------------------------------
  // The compiled documents (xmlDocScript, xmlDocPhrase, xmlDocCommonPhrase)
  // that the lookups, jumps and the phrase tester read.
  ScriptModel& scriptModel() { return model_; }
  // The server files every open, save, compile and list works on.
  ServerFiles& serverFiles() const { return files_; }
  // The subsystems' commands, each with the state it holds.
  CompileCommands& compile() { return *compile_; }
  GrammarCommands& grammars() { return *grammars_; }
  phrasetester::TesterMenuCommands& tester() { return *tester_; }

  // --- Set-up ------------------------------------------------------------------------
  // The tab strip's first tab; runs when the window is created.
  void Form_Load();
  // Server layout, defaults, languages, editors, settings, the last file,
  // tooltips and menus; called once by start-up after the connection.
  void LoadUpMainForm() override;
  // The part of LoadUpMainForm that needs neither the server nor the
  // settings (defaults, languages, editors): start-up does it while the
  // logins run, and the next LoadUpMainForm then goes on from there.
  void prepareMainForm() override;

  // --- Layout --------------------------------------------------------------------------
  // Lays the whole window out again; also its size-change handler.
  void Form_Resize();
  // Shows the controls of the selected explorer page.
  void tabExplore_Click(int previousTab = 0);

  // The connection step's debug view: the explorer's "Debug" page (the
  // included and inherited files) is offered in debug mode only.
  void showDebugPage(bool bDebugMode);

  // --- Settings --------------------------------------------------------------------------------
  void LoadSettings();
  void SaveSettings() override;
  void UpdateLineNumberSetting();
  void UpdateBookmarkSetting();

  // The switches of the View and Options menus.
  ViewOptions& viewOptions() { return *viewOptions_; }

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
  // The parts every subsystem's commands install into.
  Workbench workbench();
  // Installs one subsystem's commands with the window's parts it takes,
  // after the steps it takes parts from; a step installs once.
  void install(InstallStep step, CompileRunner& compiler);
  void installStep(InstallStep step, CompileRunner& compiler);
  std::set<InstallStep> installed_;
  void createToolbarAndStatusBar();
  void createPanes();
  // A checkable item bound to its option; `apply` makes the window follow
  // the item's change (none when others read the option when they need it).
  QAction* addViewItem(MenuGroup group, const char* name, const QString& caption, ViewOptions::Option option,
                       void (Form1::*apply)());
  void applyFullPathInTitle();
  void applyMacroExpansions();
  void applyNavigationTree();
  void applyMacrosOnSeparateForm();
  void applyStayOnTop();
  // What the editing side works on beside the workbench.
  EditingParts editingParts();
  // The window's own panes follow what happens to the documents.
  void followDocuments(Editing& e);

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
  // An editor made after the window was laid out takes the editor area's
  // place at once: where the last relayout put the other editors.
  void placeEditor(QWidget* editor);
  EditorDisplayTargets displayTargets() const;
  MainWindowSettings currentSettings() const;

  ServerFiles& files_;
  ViewOptions* viewOptions_;
  std::unique_ptr<Editing> editing_;
  std::unique_ptr<WorkLists> workLists_;
  std::unique_ptr<FileHistoryCommands> fileHistory_;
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
  // True while the shutdown timer's tick runs the exit procedure.
  bool shutdownRunning_ = false;
  // Set by prepareMainForm, taken by the LoadUpMainForm that follows it.
  bool preparedAhead_ = false;
  QMenu *mnuFile_, *mnuEdit_, *mnuView_, *mnuOptions_, *mnuWindows_, *mnuHelp_;
  // Where every subsystem's items stand, and the commands the toolbar shows.
  std::unique_ptr<MenuGroups> menus_;
  std::unique_ptr<MainCommands> commands_;
  QAction *mnuShowGraph_, *mnuExit_;
  QAction *mnuViewToolbar_, *mnuViewStatusbar_, *mnuUseBookmarks_,
      *mnuShowNavigationTree_, *mnuShowMacroToolTips_, *mnuShowMacroExpansions_,
      *mnuViewMacrosOnSeperateForm_, *mnuAlwaysShowPhraseServerCode_, *mnuShowErrorFile_;
  QAction* mnuShowFullPathInTitle_;
  QTimer* timeShutdown_;

  QToolBar* Toolbar1_;
  QStatusBar* StatusBar1_;
  QLabel *lblLineCol_, *lblFullPath_;

  EditorTabStrip* tabNewCodeView_;
  CodeEditor* scriptEditor_;
  CodeEditor* phraseEditor_;
  CodeEditor* macroEditor_;
  ExplorerPane* tabExplore_;
  StateTree* gridTree_;
  Grid *gridList_, *gridInheritedStates_, *gridIncludedFiles_, *gridError_;
  // The to-do list makes its page's controls; the window lays them out.
  ToDoPage toDoPage_;
  QLabel *lblInheritedStates_, *lblIncludedStates_;
  SplitterBar* imgSplitter_Vertical_;
  SplitterBar* imgSplitter_Hor_;
  double splitterVertical_;
  double splitterHor_;
  bool draggingVertical_ = false;
  bool draggingHor_ = false;
  // The editor area the last relayout gave the editors, in twips; none
  // before the first.
  std::optional<Rect> editorArea_;

  EditorLanguage* lang_ = nullptr;
  EditorLanguage* PhraseLang_ = nullptr;
  EditorLanguage* XMLLang_ = nullptr;
  EditorLanguage* GSLLang_ = nullptr;
};

// The one main window, created hidden on first use.
Form1& form1();
bool form1Exists();

}  // namespace vxa
