#include "mainwindow/Form1.h"

#include "compile/CompileRunner.h"
#include "compile/ErrorGrid.h"
#include "compile/GrammarFiles.h"
#include "editor/DocumentRules.h"
#include "editor/EditorTabStrip.h"
#include "editor/Editing.h"
#include "editor/ToolbarCommands.h"
#include "filehistory/FileHistoryCommands.h"
#include "mainwindow/Form1OptionDialogs.h"
#include "prompts/PromptMenuCommands.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/ImageLists.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/SplitterBar.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"
#include "platform/editorfactory.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/menuitems.h"
#include "scriptmodel/RelatedFiles.h"
#include "remote/ServerFiles.h"
#include "scriptmodel/StateJumps.h"
#include "scriptmodel/StateList.h"
#include "scriptmodel/StateTree.h"
#include "shell/HelpCommands.h"
#include "shell/HelpMenu.h"
#include "shell/LogViewerStart.h"
#include "shell/ProgramVariables.h"
#include "shell/Module1.h"
#include "shell/cTooltip.h"
#include "shell/Workbench.h"
#include "shell/frmTextView.h"
#include "worklists/WorkLists.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace vxa {
namespace {

QPointer<Form1> instance;

template <typename W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

Form1::Form1() : Form1(sftpServerFiles(), sshCompileRunner()) {}

Form1::Form1(ServerFiles& files, CompileRunner& compiler)
    : files_(files),
      factory_(new EditorFactory(this)),
      splitterVertical_(layout::kDesignSplitterVertical),
      splitterHor_(layout::kDesignSplitterHor) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kProgramTitle);

  client_ = new QWidget(this);
  setCentralWidget(client_);
  createMenus();
  createToolbarAndStatusBar();
  createPanes();
  // The subsystems bring their own commands; the window hands in what
  // only it has. The order keeps their items where users know them.
  const Workbench bench = workbench();
  editing_ = installFileCommands(bench, editingLinks());
  Editing& e = *editing_;
  auto positionCodeView = [&e](QString& path, int& line, const QString& state, const CodeViewOptions& options) {
    return e.PositionCodeView(path, line, state, options);
  };
  auto setStatus = [&e](int panel, const QString& text) { e.setStatusPanel(panel, text); };
  grammars_ = installGrammarCommands(
      bench, {.extras = e.extras, .saving = e.saving, .related = *related_, .exit = *mnuExit_});
  tester_ = phrasetester::installTesterCommands(
      bench, {.stateList = *gridList_, .model = model_, .phraseLanguage = PhraseLang_});
  compile_ = installCompileCommands(
      bench, {.model = model_, .related = *related_, .stateList = *gridList_, .tree = *gridTree_,
              .compiler = compiler, .extras = e.extras, .saving = e.saving, .grammars = *grammars_,
              .tester = *tester_, .scriptLanguage = lang_, .phraseLanguage = PhraseLang_,
              .showErrorFile = *mnuShowErrorFile_, .showNavigationTree = *mnuShowNavigationTree_,
              .showGraph = *mnuShowGraph_, .stateSplitter = *imgSplitter_Vertical_,
              .relayout = [this] { Form_Resize(); }, .openExtraTabs = [&e] { e.OpenBonusFiles(); },
              .setStatusPanel = setStatus, .positionCodeView = positionCodeView});
  phraseLanguages_ = installPhraseLanguageCommands(
      bench, {.compile = *compile_, .extras = e.extras, .before = *mnuShowErrorFile_,
              .refreshModifiedState = [&e] { e.CheckSave(); e.UpdateUndoRedoButtons(); }});
  navigation_ = installNavigationCommands(
      bench, {.model = model_, .stateList = *gridList_, .tree = *gridTree_,
              .alwaysShowPhraseServerCode = *mnuAlwaysShowPhraseServerCode_, .exportBefore = *compile_->mnuShowXML(),
              .positionCodeView = positionCodeView, .tabCount = [this] { return tabNewCodeView_->tabCount(); },
              .selectTab = [this](int tab) { tabNewCodeView_->selectTab(tab); }, .setStatusPanel = setStatus,
              .stateListShowing = [this] { return tabExplore_->Tab() == ExplorerPane::List; },
              .showTreePage = [this] { tabExplore_->setTab(ExplorerPane::Tree); },
              .anyEditorModified = [&e] { return e.bAnyEditorModified(); },
              .loadUpFile = [&e](const QString& path) { e.opening.LoadUpFile(path); }});
  installEditingCommands(e);
  connectWindowCommands();
  compile_->runOneAtATime(e.busy);
  workLists_ = installWorkListCommands(
      e, {{gridToDo_, txtTodoDescription_, txtToDoFileName_, chkToDoShowAll_, chkToDoShowFileNameInGrid_,
           cmdToDoAdd_, cmdToDoPurge_},
          *navigation_->mnuAddToDoForState(), navigation_->jumps(), [this] { return lang_; },
          [this] { return tabExplore_->showsStates(); }});
  wireOptionDialogs(*this);
  fileHistory_ = installFileHistoryCommands(bench, e, *e.contextMenu.menu().mnuPopupSearchAcrossfiles);
  installPromptCommands(e, model_);

  timeShutdown_ = new QTimer(this);
  timeShutdown_->setObjectName(QStringLiteral("timeShutdown"));
  timeShutdown_->setInterval(500);
  connect(timeShutdown_, &QTimer::timeout, this, &Form1::timeShutdown_Timer);

  // The separate macro window takes the script language of the main window.
  frmTextView::scriptLanguage() = [] { return form1Exists() ? form1().lang() : nullptr; };

  // The design size of the client area, below the menu bar.
  resize(twipsToPixels(layout::kDesignClientWidth),
         twipsToPixels(layout::kDesignClientHeight) + menuBar()->sizeHint().height());
  Form_Load();
}

Form1::~Form1() = default;

QAction* Form1::addCheckItem(QMenu* menu, const char* name, const QString& caption, bool checked,
                             void (Form1::*handler)()) {
  QAction* item = addNamedItem(menu, name, caption);
  item->setCheckable(true);
  item->setChecked(checked);
  // The handlers flip the mark themselves, as their callers in code expect;
  // the flip the menu already made is taken back first.
  connect(item, &QAction::triggered, this, [this, item, handler](bool nowChecked) {
    item->setChecked(!nowChecked);
    (this->*handler)();
  });
  return item;
}

void Form1::createMenus() {
  mnuFile_ = named(menuBar()->addMenu(QStringLiteral("&File")), "mnuFile");
  addConversationEntryPoints(*mnuFile_, [this] { return tabNewCodeView_->tabCount(); });
  mnuFileChangeHistory_ = addNamedItem(mnuFile_, "mnuFileChangeHistory", QStringLiteral("View file change history"));
  mnuFileChangeHistory_->setShortcut(QKeySequence(Qt::Key_F12));
  addLogViewerItem(*mnuFile_);
  mnuShowGraph_ = addNamedItem(mnuFile_, "mnuShowGraph", QStringLiteral("Show graph of current conversation"));
  mnuShowGraph_->setEnabled(false);
  mnuViewArchives_ = addNamedItem(mnuFile_, "mnuViewArchives", QStringLiteral("View archives for current file"));
  connect(mnuViewArchives_, &QAction::triggered, this, &Form1::mnuViewArchives_Click);
  mnuFile_->addSeparator();
  mnuExit_ = addNamedItem(mnuFile_, "mnuExit", QStringLiteral("Exit"));
  connect(mnuExit_, &QAction::triggered, this, &Form1::mnuExit_Click);

  mnuEdit_ = named(menuBar()->addMenu(QStringLiteral("&Edit")), "mnuEdit");

  mnuView_ = named(menuBar()->addMenu(QStringLiteral("&View")), "mnuView");
  mnuViewToolbar_ = addCheckItem(mnuView_, "mnuViewToolbar", QStringLiteral("Toolbar"), true, &Form1::mnuViewToolbar_Click);
  mnuViewStatusbar_ =
      addCheckItem(mnuView_, "mnuViewStatusbar", QStringLiteral("Status bar"), true, &Form1::mnuViewStatusbar_Click);
  mnuView_->addSeparator();
  mnuShowLineNumbers_ = addCheckItem(mnuView_, "mnuShowLineNumbers", QStringLiteral("Line numbers"), false,
                                     &Form1::mnuShowLineNumbers_Click);
  mnuUseBookmarks_ =
      addCheckItem(mnuView_, "mnuUseBookmarks", QStringLiteral("Bookmarks"), true, &Form1::mnuUseBookmarks_Click);
  mnuShowNavigationTree_ = addCheckItem(mnuView_, "mnuShowNavigationTree", QStringLiteral("Navigation tree"), true,
                                        &Form1::mnuShowNavigationTree_Click);
  mnuShowMacroToolTips_ = addCheckItem(mnuView_, "mnuShowMacroToolTips", QStringLiteral("Show macros in tool tip"),
                                       true, &Form1::mnuShowMacroToolTips_Click);
  mnuShowMacroExpansions_ =
      addCheckItem(mnuView_, "mnuShowMacroExpansions", QStringLiteral("Show macro expansions in window"), false,
                   &Form1::mnuShowMacroExpansions_Click);
  mnuViewMacrosOnSeperateForm_ =
      addCheckItem(mnuView_, "mnuViewMacrosOnSeperateForm", QStringLiteral("Show macro expansions on separate form"),
                   false, &Form1::mnuViewMacrosOnSeperateForm_Click);
  mnuViewMacrosOnSeperateForm_->setEnabled(false);
  // Toggled by the state navigation, which owns its handler.
  mnuAlwaysShowPhraseServerCode_ =
      addNamedItem(mnuView_, "mnuAlwaysShowPhraseServerCode", QStringLiteral("Always show phrase code for PlayPhrase states"));
  mnuAlwaysShowPhraseServerCode_->setCheckable(true);
  mnuShowErrorFile_ = addNamedItem(mnuView_, "mnuShowErrorFile", QStringLiteral("Show raw error output file"));
  mnuShowErrorFile_->setEnabled(false);
  mnuView_->addSeparator();
  // The lock command belongs to the file commands; the layout clears its mark.
  mnuLockFile_ = addNamedItem(mnuView_, "mnuLockFile", QStringLiteral("Lock file for changes"));
  mnuLockFile_->setCheckable(true);

  mnuOptions_ = named(menuBar()->addMenu(QStringLiteral("&Options")), "mnuOptions");
  mnuShowFullPathInTitle_ =
      addCheckItem(mnuOptions_, "mnuShowFullPathInTitle", QStringLiteral("Show full path in application title"), true,
                   &Form1::mnuShowFullPathInTitle_Click);
  mnuStayOnTop_ = addCheckItem(mnuOptions_, "mnuStayOnTop", QStringLiteral("Stay on top"), false, &Form1::mnuStayOnTop_Click);

  mnuWindows_ = named(menuBar()->addMenu(QStringLiteral("&Windows")), "mnuWindows");

  mnuHelp_ = named(menuBar()->addMenu(QStringLiteral("&Help")), "mnuHelp");
  buildHelpMenu(mnuHelp_, kProgramTitle);
}

void Form1::createToolbarAndStatusBar() {
  // Both lie inside the client area, where the layout places them.
  Toolbar1_ = named(new QToolBar(client_), "Toolbar1");
  Toolbar1_->setIconSize(QSize(16, 16));
  Toolbar1_->setMovable(false);
  Toolbar1_->setFloatable(false);
  addToolbarButtons(Toolbar1_, &toolbarImage);
  for (const char* key : {"Back", "Save", "Undo", "Redo"}) toolbarButton(*Toolbar1_, key)->setEnabled(false);

  StatusBar1_ = named(new QStatusBar(client_), "StatusBar1");
  StatusBar1_->setSizeGripEnabled(false);
  QLabel* panelLineCol = named(new QLabel(StatusBar1_), "LineCol");
  panelLineCol->setMinimumWidth(140);
  StatusBar1_->addWidget(panelLineCol);
  StatusBar1_->addWidget(named(new QLabel(StatusBar1_), "FullPath"), 1);
}

void Form1::createPanes() {
  tabNewCodeView_ = new EditorTabStrip(client_);
  tabNewCodeView_->setImageList(&ImageListTab);

  EditorSetup scriptSetup;
  scriptEditor_ = factory_->create(QStringLiteral("CodeMaxVXA"), client_, scriptSetup);
  phraseEditor_ = factory_->create(QStringLiteral("CodeMaxPhrase"), client_, scriptSetup);
  phraseEditor_->hide();
  EditorSetup macroSetup;
  macroSetup.undoLimit = 0;
  macroSetup.readOnly = true;
  macroEditor_ = factory_->create(QStringLiteral("CodeMaxMacro"), client_, macroSetup);
  macroEditor_->hide();

  gridError_ = named(new Grid(client_), "gridError");
  // The heading row goes with the first listing: from then on row 0 holds
  // the first message.
  setUpErrorGridColumns(*gridError_);
  gridError_->hide();

  imgSplitter_Vertical_ = new SplitterBar(Qt::Vertical, QStringLiteral("imgSplitter_Vertical"), client_);
  imgSplitter_Hor_ = new SplitterBar(Qt::Horizontal, QStringLiteral("imgSplitter_Hor"), client_);
  connect(imgSplitter_Vertical_, &SplitterBar::mouseDown, this, &Form1::imgSplitter_Vertical_MouseDown);
  connect(imgSplitter_Vertical_, &SplitterBar::mouseMove, this, &Form1::imgSplitter_Vertical_MouseMove);
  connect(imgSplitter_Vertical_, &SplitterBar::mouseUp, this, &Form1::imgSplitter_Vertical_MouseUp);
  connect(imgSplitter_Hor_, &SplitterBar::mouseDown, this, &Form1::imgSplitter_Hor_MouseDown);
  connect(imgSplitter_Hor_, &SplitterBar::mouseMove, this, &Form1::imgSplitter_Hor_MouseMove);
  connect(imgSplitter_Hor_, &SplitterBar::mouseUp, this, &Form1::imgSplitter_Hor_MouseUp);
  imgSplitter_Hor_->hide();

  tabExplore_ = new ExplorerPane(client_);
  tabExplore_->setTabVisible(ExplorerPane::Debug, false);
  connect(tabExplore_, &ExplorerPane::clicked, this, &Form1::tabExplore_Click);
  gridList_ = named(new Grid(tabExplore_), "gridList");
  setUpStateListColumns(*gridList_);
  gridTree_ = new StateTree(model_.xmlDocScript, tabExplore_);
  gridToDo_ = named(new Grid(tabExplore_), "gridToDo");
  cmdToDoAdd_ = named(new QPushButton(QStringLiteral("Add"), tabExplore_), "cmdToDoAdd");
  cmdToDoPurge_ = named(new QPushButton(QStringLiteral("Purge"), tabExplore_), "cmdToDoPurge");
  txtTodoDescription_ = named(new QPlainTextEdit(tabExplore_), "txtTodoDescription");
  txtTodoDescription_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  lblToDoFileName_ = named(new QLabel(QStringLiteral("FileName:"), tabExplore_), "lblToDoFileName");
  txtToDoFileName_ = named(new QLineEdit(tabExplore_), "txtToDoFileName");
  txtToDoFileName_->setReadOnly(true);
  lblToDoFileName_->setBuddy(txtToDoFileName_);
  chkToDoShowAll_ = named(new QCheckBox(QStringLiteral("Show all to-do items"), tabExplore_), "chkToDoShowAll");
  chkToDoShowFileNameInGrid_ =
      named(new QCheckBox(QStringLiteral("Show file name in grid"), tabExplore_), "chkToDoShowFileNameInGrid");
  lblInheritedStates_ = named(new QLabel(QStringLiteral("Inherited States:"), tabExplore_), "lblInheritedStates");
  gridInheritedStates_ = named(new Grid(tabExplore_), "gridInheritedStates");
  lblInheritedStates_->setBuddy(gridInheritedStates_);
  lblIncludedStates_ = named(new QLabel(QStringLiteral("Included States:"), tabExplore_), "lblIncludedStates");
  gridIncludedFiles_ = named(new Grid(tabExplore_), "gridIncludedFiles");
  lblIncludedStates_->setBuddy(gridIncludedFiles_);
  for (Grid* list : {gridInheritedStates_, gridIncludedFiles_}) setUpFileListColumns(*list);
  related_ = std::make_unique<RelatedFiles>(*gridInheritedStates_, *gridIncludedFiles_, serverFiles());

  // Design positions of the explorer's controls that the layout does not set.
  struct Design { QWidget* widget; double left, top, width, height; } design[] = {
      {cmdToDoAdd_, 120, 0, 585, 315},
      {cmdToDoPurge_, 720, 0, 585, 315},
      {txtTodoDescription_, 80, 0, 2240, 1245},
      {lblToDoFileName_, 150, 0, 855, 165},
      {txtToDoFileName_, 80, 0, 2240, 285},
      {chkToDoShowAll_, 90, 0, 1725, 225},
      {chkToDoShowFileNameInGrid_, 90, 0, 1845, 225},
      {lblInheritedStates_, 120, 420, 1500, 195},
      {gridInheritedStates_, 60, 630, 2240, 2475},
      {lblIncludedStates_, 120, 3240, 1500, 195},
      {gridIncludedFiles_, 90, 3480, 2240, 2205},
  };
  for (const Design& d : design) setGeometryTwips(d.widget, {d.left, d.top, d.width, d.height});
  setGeometryTwips(tabExplore_, {0, 660, 2460, 5805});
  setGeometryTwips(tabNewCodeView_, {2520, 420, 10935, layout::kTabStripHeight});

  // The splitters lie under the panes, so the toolbar keeps its clicks.
  imgSplitter_Vertical_->lower();
  imgSplitter_Hor_->lower();
}

Workbench Form1::workbench() {
  return {*this,
          {*mnuFile_, *mnuEdit_, *mnuView_, *mnuOptions_, *mnuWindows_},
          *Toolbar1_,
          *StatusBar1_,
          *tabNewCodeView_,
          *scriptEditor_,
          *phraseEditor_,
          *macroEditor_,
          *gridError_,
          files_,
          [this](const QString& key, std::function<void()> command) {
            editing_->toolbar.setCommand(key, std::move(command));
          }};
}

void Form1::connectWindowCommands() {
  const std::pair<const char*, std::function<void()>> keys[] = {
      {"ToggleLineNumbers", [this] { mnuShowLineNumbers_Click(); }},
      {"StayOnTop", [this] { mnuStayOnTop_Click(); }},
      {"ViewArchives", [this] { mnuViewArchives_Click(); }},
      {"Tailwick", [] { startLogViewer(); }},
  };
  for (const auto& [key, command] : keys) editing_->toolbar.setCommand(QString::fromLatin1(key), command);
  // The archive viewer keeps the toolbar's one-at-a-time rule from its menu item too.
  disconnect(mnuViewArchives_, &QAction::triggered, this, &Form1::mnuViewArchives_Click);
  editing_->guardCommand(mnuViewArchives_, [this] { mnuViewArchives_Click(); });
}

EditingLinks Form1::editingLinks() {
  EditingLinks l{*factory_, model_, *gridIncludedFiles_, *gridInheritedStates_, *gridList_};
  l.tooltip = [this]() -> cTooltip& { return objTooltip(); };
  l.language = [this](LanguageKind kind) { return languageFor(kind); };
  l.relayout = [this] { Form_Resize(); };
  l.updateBookmarkSetting = [this] { UpdateBookmarkSetting(); };
  l.isStateName = [this](const QString& word) { return navigation_->jumps().rowOfState(word) > 0; };
  l.compileCurrentScript = [this] { compile_->CompileCurrentScript(); };
  l.loadFunctionCalls = [this] { compile_->LoadFunctionCalls(); };
  l.addStateLinks = [this] { compile_->AddStateLinks(); };
  l.removePhraseTab = [this] { compile_->removePhraseTab(); };
  l.clearStateTree = [this] { gridTree_->clearTree(); };
  l.hideStateSplitter = [this] { imgSplitter_Vertical_->hide(); };
  l.disablePhraseLanguages = [this] { phraseLanguages_->setEnabled(false); };
  l.includedFileFetched = [this](const QString& local) { includedFileFetched(local); };
  l.jumpToState = [this](const QString& word) { navigation_->jumps().mnuPopupJumpToThisState_Click(word); };
  l.showHorizontalSplitter = [this] { imgSplitter_Hor_->setVisible(true); };
  return l;
}

void Form1::includedFileFetched(const QString& strLocalPath) {
  // A reference that cannot be renewed only costs the automatic recompile.
  runSilently([&] { renewCompareReference(strLocalPath); });
}

EditorLanguage* Form1::languageFor(LanguageKind kind) const {
  switch (kind) {
    case LanguageKind::Phrase: return PhraseLang_;
    case LanguageKind::Xml: return XMLLang_;
    case LanguageKind::Gsl: return GSLLang_;
    case LanguageKind::Script: break;
  }
  return lang_;
}

cTooltip& Form1::objTooltip() {
  if (!objTooltip_) {
    objTooltip_ = std::make_unique<cTooltip>();
    objTooltip_->setObjectName(QStringLiteral("objTooltip"));
  }
  return *objTooltip_;
}

void Form1::setFileChangeHistoryEnabled(bool enabled) { mnuFileChangeHistory_->setEnabled(enabled); }
void Form1::setShowGraphEnabled(bool enabled) { mnuShowGraph_->setEnabled(enabled); }

void Form1::showMainForm() {
  show();
  // Editors switched while the window was hidden are set right now.
  editing_->extras.showEditorOfSelectedTab(true);
}

void Form1::closeEvent(QCloseEvent* event) {
  event->ignore();
  // A close request while one is pending, or while its exit question is
  // open, changes nothing.
  if (!shutdownRunning_ && !timeShutdown_->isActive()) timeShutdown_->start();
}

void Form1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

void Form1::timeShutdown_Timer() {
  timeShutdown_->stop();
  // The exit question runs a nested event loop; no second tick may start
  // while it is open.
  if (shutdownRunning_) return;
  shutdownRunning_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{shutdownRunning_};
  myFinalExit(true);
}

void Form1::mnuExit_Click() { myFinalExit(true); }

Form1& form1() {
  if (!instance) instance = new Form1();
  return *instance;
}

bool form1Exists() { return !instance.isNull(); }

}  // namespace vxa
