/*
 * Builds and owns the main window. The constructor makes the menus first, then the toolbar and
 * status bar that use the menu commands, then the editors, grids, splitters and explorer pane. It
 * then runs the install steps that add each subsystem's commands and calls Form_Load last.
 * Subsystems receive the window's parts as bundles of references from workbench and editingParts.
 * A close request goes through a timer and a guard flag so that a second request does not start a
 * second exit, and form1 creates the one window on first use.
 */
#include "mainwindow/Form1.h"

#include "shell/Command.h"
#include "compile/CompileRunner.h"
#include "compile/ErrorGrid.h"
#include "compile/GrammarFiles.h"
#include "editor/DocumentRules.h"
#include "editor/EditorTabStrip.h"
#include "editor/Editing.h"
#include "filehistory/FileHistoryCommands.h"
#include "compile/frmCompilerOptions.h"
#include "prompts/PromptMenuCommands.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/ImageLists.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/SplitterBar.h"
#include "platform/windowplace.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"
#include "platform/editorfactory.h"
#include "platform/captionfit.h"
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
#include "shell/frmApplicationOptions.h"
#include "shell/ViewOptions.h"
#include "shell/Workbench.h"
#include "shell/frmTextView.h"
#include "worklists/ToDoPage.h"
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

// Guarded pointer: it turns null when the window is destroyed, so form1 then builds a new window
// and form1Exists returns false.
QPointer<Form1> instance;

template <typename W>
W* named(W* widget, const char* name) {
  // Sets the object name and returns the same pointer, so a widget can be created, named and
  // stored in one expression.
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

Form1::Form1() : Form1(sftpServerFiles(), sshCompileRunner()) {}

Form1::Form1(ServerFiles& files, CompileRunner& compiler, std::span<const InstallStep> installOrder)
    : files_(files),
      factory_(new EditorFactory(this)),
      splitterVertical_(layout::kDesignSplitterVertical),
      splitterHor_(layout::kDesignSplitterHor) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kProgramTitle);
  // The windows that keep their place open below these menus the first time.
  setMainWindowForPlacement(this);

  // The client widget is the parent of every pane, the toolbar and the status bar; the layout
  // places them all inside it.
  client_ = new QWidget(this);
  setCentralWidget(client_);
  // Made before the menus, because addViewItem binds each view item to it.
  viewOptions_ = new ViewOptions(this);
  viewOptions_->setObjectName(QStringLiteral("viewOptions"));
  createMenus();
  // Must follow createMenus, because the toolbar buttons come from commands_, which createMenus
  // makes.
  createToolbarAndStatusBar();
  // The panes use factory_, which the initializer list already set.
  createPanes();
  // The subsystems bring their own commands; the window hands in what
  // only it has.
  for (InstallStep step : installOrder) install(step, compiler);
  // Every editor of the tab strip shows line numbers while the option is on,
  // whether the menu item, the toolbar button or the settings set it.
  connect(viewOptions_, &ViewOptions::changed, this, [this](ViewOptions::Option option) {
    if (option == ViewOptions::LineNumbers) UpdateLineNumberSetting();
  });

  // The handler stops the timer at once, so each close request gives one tick 500 ms later,
  // outside the close event.
  timeShutdown_ = new QTimer(this);
  timeShutdown_->setObjectName(QStringLiteral("timeShutdown"));
  timeShutdown_->setInterval(500);
  connect(timeShutdown_, &QTimer::timeout, this, &Form1::timeShutdown_Timer);

  // The separate macro window takes the script language of the main window.
  frmTextView::scriptLanguage() = [] { return form1Exists() ? form1().lang() : nullptr; };

  // The design size of the client area, below the menu bar.
  resize(twipsToPixels(layout::kDesignClientWidth),
         twipsToPixels(layout::kDesignClientHeight) + menuBar()->sizeHint().height());
  // Runs last, once every part and installed subsystem exists.
  Form_Load();
}

Form1::~Form1() = default;

QAction* Form1::addViewItem(MenuGroup group, const char* name, const QString& caption, ViewOptions::Option option,
                            void (Form1::*apply)()) {
  // Creates the item, adds it to its group and ties it to the option. apply may be null, as for
  // the macro tool tip and phrase code items, whose effect another part handles.
  QAction* item = newNamedItem(this, name, caption);
  menus_->add(group, item);
  viewOptions_->bind(option, *item);
  // The item has set the option by the time it is triggered; the window
  // follows it.
  if (apply) connectCommand(*item, mainWindowClick(name), [this, apply] { (this->*apply)(); }, nullptr, this);
  return item;
}

void Form1::createMenus() {
  mnuFile_ = named(menuBar()->addMenu(QStringLiteral("&File")), "mnuFile");
  mnuEdit_ = named(menuBar()->addMenu(QStringLiteral("&Edit")), "mnuEdit");
  mnuView_ = named(menuBar()->addMenu(QStringLiteral("&View")), "mnuView");
  mnuOptions_ = named(menuBar()->addMenu(QStringLiteral("&Options")), "mnuOptions");
  mnuWindows_ = named(menuBar()->addMenu(QStringLiteral("&Windows")), "mnuWindows");
  mnuHelp_ = named(menuBar()->addMenu(QStringLiteral("&Help")), "mnuHelp");
  // The groups cover File, Edit, View and Options only. Help is built at the end of this method,
  // and the Windows menu is handed out through workbench.
  menus_ = std::make_unique<MenuGroups>(*mnuFile_, *mnuEdit_, *mnuView_, *mnuOptions_);
  // Made here, before any item that places one of its commands and before the toolbar that shows
  // the same commands.
  commands_ = std::make_unique<MainCommands>(this);
  using G = MenuGroup;
  // Plain items: created, named and added to a group, with no option binding.
  auto item = [this](G group, const char* name, const QString& caption) {
    QAction* action = newNamedItem(this, name, caption);
    menus_->add(group, action);
    return action;
  };

  // The tab count is read through a lambda each time it is asked for; the tab strip itself is made
  // later, in createPanes.
  addConversationEntryPoints(*menus_, *this, [this] { return tabNewCodeView_->tabCount(); });
  commands_->tailwick.placeMenuItem(*menus_);
  commands_->tailwick.setHandler([] { startLogViewer(); });
  // Starts disabled; setShowGraphEnabled switches it on and off.
  mnuShowGraph_ = item(G::FileGraph, "mnuShowGraph", QStringLiteral("Show graph of current conversation"));
  mnuShowGraph_->setEnabled(false);
  mnuExit_ = item(G::FileExit, "mnuExit", QStringLiteral("Exit"));
  connectCommand(*mnuExit_, mainWindowClick("mnuExit"), [this] { mnuExit_Click(); }, nullptr, this);

  using O = ViewOptions;
  mnuViewToolbar_ = addViewItem(G::ViewBars, "mnuViewToolbar", QStringLiteral("Toolbar"), O::Toolbar, &Form1::Form_Resize);
  mnuViewStatusbar_ =
      addViewItem(G::ViewBars, "mnuViewStatusbar", QStringLiteral("Status bar"), O::StatusBar, &Form1::Form_Resize);
  // The editors follow the option itself (see the constructor), whoever
  // sets it; the item and the toolbar button are one command.
  commands_->toggleLineNumbers.placeMenuItem(*menus_);
  viewOptions_->bind(O::LineNumbers, commands_->toggleLineNumbers);
  commands_->toggleLineNumbers.setHandler([] {});
  mnuUseBookmarks_ = addViewItem(G::ViewDisplay, "mnuUseBookmarks", QStringLiteral("Bookmarks"), O::Bookmarks,
                                 &Form1::UpdateBookmarkSetting);
  mnuShowNavigationTree_ = addViewItem(G::ViewDisplay, "mnuShowNavigationTree", QStringLiteral("Navigation tree"),
                                       O::NavigationTree, &Form1::applyNavigationTree);
  mnuShowMacroToolTips_ = addViewItem(G::ViewDisplay, "mnuShowMacroToolTips", QStringLiteral("Show macros in tool tip"),
                                      O::MacroToolTips, nullptr);
  mnuShowMacroExpansions_ =
      addViewItem(G::ViewDisplay, "mnuShowMacroExpansions", QStringLiteral("Show macro expansions in window"),
                  O::MacroExpansions, &Form1::applyMacroExpansions);
  mnuViewMacrosOnSeperateForm_ = addViewItem(G::ViewDisplay, "mnuViewMacrosOnSeperateForm",
                                             QStringLiteral("Show macro expansions on separate form"),
                                             O::MacrosOnSeparateForm, &Form1::applyMacrosOnSeparateForm);
  // The state navigation owns what the item does.
  mnuAlwaysShowPhraseServerCode_ = addViewItem(G::ViewDisplay, "mnuAlwaysShowPhraseServerCode",
                                               QStringLiteral("Always show phrase code for PlayPhrase states"),
                                               O::PhraseCodeAlways, nullptr);
  mnuShowErrorFile_ = item(G::ViewErrorFile, "mnuShowErrorFile", QStringLiteral("Show raw error output file"));
  mnuShowErrorFile_->setEnabled(false);

  mnuShowFullPathInTitle_ = addViewItem(G::OptionsWindow, "mnuShowFullPathInTitle",
                                        QStringLiteral("Show full path in application title"), O::FullPathInTitle,
                                        &Form1::applyFullPathInTitle);
  commands_->stayOnTop.placeMenuItem(*menus_);
  viewOptions_->bind(O::StayOnTop, commands_->stayOnTop);
  // Unlike the line-number command, stay-on-top is applied by the window itself through
  // applyStayOnTop.
  commands_->stayOnTop.setHandler([this] { applyStayOnTop(); });

  buildHelpMenu(mnuHelp_, kProgramTitle);
}

void Form1::createToolbarAndStatusBar() {
  // Both lie inside the client area, where the layout places them.
  Toolbar1_ = named(new QToolBar(client_), "Toolbar1");
  // 16 by 16 icons. The bar cannot be moved or floated, because the layout positions it inside the
  // client area.
  Toolbar1_->setIconSize(QSize(16, 16));
  Toolbar1_->setMovable(false);
  Toolbar1_->setFloatable(false);
  commands_->addToolbarButtons(*Toolbar1_, &toolbarImage);

  StatusBar1_ = named(new QStatusBar(client_), "StatusBar1");
  StatusBar1_->setSizeGripEnabled(false);
  // At least 140 px wide; the path label added after it takes stretch 1, so it gets the rest of
  // the bar.
  lblLineCol_ = named(new QLabel(StatusBar1_), "LineCol");
  lblLineCol_->setMinimumWidth(140);
  StatusBar1_->addWidget(lblLineCol_);
  lblFullPath_ = named(new QLabel(StatusBar1_), "FullPath");
  StatusBar1_->addWidget(lblFullPath_, 1);
}

void Form1::createPanes() {
  tabNewCodeView_ = new EditorTabStrip(client_);
  tabNewCodeView_->setImageList(&ImageListTab);

  EditorSetup scriptSetup;
  // The script and phrase editors share one default setup; of the two, only the script editor
  // starts visible.
  scriptEditor_ = factory_->create(QStringLiteral("CodeMaxVXA"), client_, scriptSetup);
  phraseEditor_ = factory_->create(QStringLiteral("CodeMaxPhrase"), client_, scriptSetup);
  phraseEditor_->hide();
  EditorSetup macroSetup;
  // The macro pane gets undoLimit 0 and is read-only; it starts hidden like the phrase editor.
  macroSetup.undoLimit = 0;
  macroSetup.readOnly = true;
  macroEditor_ = factory_->create(QStringLiteral("CodeMaxMacro"), client_, macroSetup);
  macroEditor_->hide();

  gridError_ = named(new Grid(client_), "gridError");
  // The heading row goes with the first listing: from then on row 0 holds
  // the first message.
  setUpErrorGridColumns(*gridError_);
  gridError_->hide();

  // The mouse down, move and up events of each bar go to a matching Form1 handler; the horizontal
  // bar starts hidden.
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
  // The Debug page starts hidden, so ExplorerPane::setTab(Debug) raises until the page is shown.
  tabExplore_->setTabVisible(ExplorerPane::Debug, false);
  connect(tabExplore_, &ExplorerPane::clicked, this, &Form1::tabExplore_Click);
  // The page controls are children of tabExplore_; tabExplore_Click decides which of them show.
  gridList_ = named(new Grid(tabExplore_), "gridList");
  setUpStateListColumns(*gridList_);
  gridTree_ = new StateTree(model_.xmlDocScript, tabExplore_);
  toDoPage_ = createToDoPage(tabExplore_);
  lblInheritedStates_ = named(new QLabel(QStringLiteral("Inherited States:"), tabExplore_), "lblInheritedStates");
  gridInheritedStates_ = named(new Grid(tabExplore_), "gridInheritedStates");
  lblInheritedStates_->setBuddy(gridInheritedStates_);
  lblIncludedStates_ = named(new QLabel(QStringLiteral("Included States:"), tabExplore_), "lblIncludedStates");
  gridIncludedFiles_ = named(new Grid(tabExplore_), "gridIncludedFiles");
  lblIncludedStates_->setBuddy(gridIncludedFiles_);
  // Both file lists get the same column setup before RelatedFiles takes them over.
  for (Grid* list : {gridInheritedStates_, gridIncludedFiles_}) setUpFileListColumns(*list);
  related_ = std::make_unique<RelatedFiles>(*gridInheritedStates_, *gridIncludedFiles_, serverFiles());

  // Design positions of the explorer's controls that the layout does not set.
  struct Design { QWidget* widget; double left, top, width, height; } design[] = {
      {lblInheritedStates_, 120, 420, 1500, 195},
      {gridInheritedStates_, 60, 630, 2240, 2475},
      {lblIncludedStates_, 120, 3240, 1500, 195},
      {gridIncludedFiles_, 90, 3480, 2240, 2205},
  };
  for (const Design& d : design) setGeometryTwips(d.widget, {d.left, d.top, d.width, d.height});
  // Each caption keeps its left, top and height, but its width is trimmed to fit its text.
  for (QLabel* caption : {lblInheritedStates_, lblIncludedStates_}) {
    TwipsRect place = geometryTwips(caption);
    place.width = captionWidthTwips(caption);
    setGeometryTwips(caption, place);
  }
  // The explorer sits at the left edge and ends at 2460 twips; the tab strip starts at 2520, 60
  // twips to its right.
  setGeometryTwips(tabExplore_, {0, 660, 2460, 5805});
  setGeometryTwips(tabNewCodeView_, {2520, 420, 10935, layout::kTabStripHeight});

  // The splitters lie under the panes, so the toolbar keeps its clicks.
  imgSplitter_Vertical_->lower();
  imgSplitter_Hor_->lower();
}

Workbench Form1::workbench() {
  // Built fresh on each call: references to this window's parts, plus Form_Resize as the relayout
  // callback. The window must outlive anything that keeps the bundle.
  return {*this,
          *menus_,
          *mnuWindows_,
          *commands_,
          {*lblLineCol_, *lblFullPath_},
          *tabNewCodeView_,
          *scriptEditor_,
          *phraseEditor_,
          *macroEditor_,
          *imgSplitter_Hor_,
          *gridError_,
          files_,
          *viewOptions_,
          [this] { Form_Resize(); }};
}

EditingParts Form1::editingParts() {
  // Like workbench, a bundle of references to the parts the editing side uses; objTooltip()
  // creates the tool tip if it does not exist yet.
  return {*factory_,           model_,       *gridIncludedFiles_, *gridInheritedStates_, *gridList_, objTooltip(),
          {lang_, PhraseLang_, XMLLang_, GSLLang_}};
}

// Subscribes this window's own widgets to the document events and wires the context menu's jump
// command. That command captures e by reference, so the Editing must live as long as the
// connection.
void Form1::followDocuments(Editing& e) {
  Documents& d = e.documents();
  d.statesCleared.listen(gridTree_, [tree = gridTree_](const QString&) { tree->clearTree(); });
  d.statesHidden.listen(imgSplitter_Vertical_,
                        [splitter = imgSplitter_Vertical_](const QString&) { splitter->hide(); });
  d.openFinished.listen(this, [this](const QString&) { Form_Resize(); });
  d.extraEditorsAdded.listen(this, [this](const QList<CodeEditor*>&) { UpdateBookmarkSetting(); });
  d.editorMade.listen(this, [this](CodeEditor* editor) { placeEditor(editor); });
  // The context menu's "Jump to this state" takes the word under the right
  // press that opened the menu.
  connectCommand(
      *e.contextMenu().menu().mnuPopupJumpToThisState, mainWindowClick("mnuPopupJumpToThisState"),
      [this, &e] { navigation_->jumps().mnuPopupJumpToThisState_Click(e.contextMenu().pressedWord()); }, nullptr, this);
}

EditorLanguage* Form1::languageFor(LanguageKind kind) const {
  // Builds a temporary EditorLanguages from the four language members on each call and picks the
  // language for kind.
  return EditorLanguages{lang_, PhraseLang_, XMLLang_, GSLLang_}.of(kind);
}

cTooltip& Form1::objTooltip() {
  // Created on the first call; later calls return the same object.
  if (!objTooltip_) {
    objTooltip_ = std::make_unique<cTooltip>();
    objTooltip_->setObjectName(QStringLiteral("objTooltip"));
  }
  return *objTooltip_;
}

void Form1::setFileChangeHistoryEnabled(bool enabled) { fileHistory_->setHistoryEnabled(enabled); }
void Form1::setShowGraphEnabled(bool enabled) { mnuShowGraph_->setEnabled(enabled); }

void Form1::showMainForm() {
  show();
  // Editors switched while the window was hidden are set right now.
  editing_->extras().showEditorOfSelectedTab(true);
}

void Form1::closeEvent(QCloseEvent* event) {
  // The window never closes from the event itself; the timer's tick runs the exit path instead.
  event->ignore();
  // A close request while one is pending, or while its exit question is
  // open, changes nothing.
  if (!shutdownRunning_ && !timeShutdown_->isActive()) timeShutdown_->start();
}

void Form1::resizeEvent(QResizeEvent* event) {
  // Base handling first, then the window's own layout of its panes.
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

void Form1::timeShutdown_Timer() {
  // Stopped at once, so each start of the timer gives a single tick.
  timeShutdown_->stop();
  // The exit question runs a nested event loop; no second tick may start
  // while it is open.
  if (shutdownRunning_) return;
  shutdownRunning_ = true;
  // Clears the flag whenever the function leaves, even if myFinalExit throws.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{shutdownRunning_};
  myFinalExit(true);
}

// The menu item calls the exit path directly, without the timer or the guard flag.
void Form1::mnuExit_Click() { myFinalExit(true); }

Form1& form1() {
  // The first call builds the window with the default constructor; after that window is destroyed,
  // the next call builds a new one.
  if (!instance) instance = new Form1();
  return *instance;
}

// Never creates the window, unlike form1.
bool form1Exists() { return !instance.isNull(); }

}  // namespace vxa
