// Form1: applying the layout, the explorer pages and the splitter drags.
#include "editor/EditorTabStrip.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "editor/Editing.h"
#include "filehistory/FileHistoryCommands.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/SplitterBar.h"
#include "platform/codeeditor.h"
#include "platform/captionfit.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/windowplace.h"
#include "scriptmodel/StateTree.h"
#include "shell/ProgramVariables.h"
#include "shell/ProcedureNames.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace vxa {
namespace {

// Every `runStep` in the layout code reports under this one procedure name, so a failure in any
// placement step is reported as coming from `Form_Resize`.
const ProcedureName kFormResize = mainWindowProcedure(QStringLiteral("Form_Resize"), QStringLiteral("(error):"));

double twips(int pixels) { return pixelsToTwips(pixels); }

// Whole pixels covering at least the given twips, so a minimum holds.
int pixelsCovering(double twipsValue) {
  // If the conversion yields a pixel count worth fewer twips than asked, one pixel is added. With
  // 15 twips a pixel, 100 twips converts to 6 pixels, which is 90 twips, so the result becomes 7.
  int pixels = twipsToPixels(twipsValue);
  if (pixelsToTwips(pixels) < twipsValue) ++pixels;
  return pixels;
}

// A control refuses a negative size, as the classic controls did, and keeps
// what it had.
void placeTwips(QWidget* widget, const Rect& rect) {
  if (rect.width < 0 || rect.height < 0) throw RuntimeError(errnum::kInvalidPropertyValue);
  setGeometryTwips(widget, {rect.left, rect.top, rect.width, rect.height});
}

// Fields the layout leaves unset keep the widget's current geometry. The merged rectangle then
// goes through the same negative-size check as a full one.
void placeTwips(QWidget* widget, const PartialRect& part) {
  const TwipsRect now = geometryTwips(widget);
  placeTwips(widget, Rect{part.left.value_or(now.left), part.top.value_or(now.top),
                          part.width.value_or(now.width), part.height.value_or(now.height)});
}

}  // namespace

// Returns the rightmost edge any explorer caption needs: its left plus the width its text needs
// plus the margin. A caption at 120 twips needing 1500 gives 1700, and the widest such edge over
// the five captions wins.
double Form1::explorerCaptionsWidth() const {
  // The pane keeps 80 twips right of its contents.
  constexpr double kPaneRightMargin = 80;
  double widest = 0;
  for (QWidget* caption : std::initializer_list<QWidget*>{toDoPage_.lblToDoFileName, toDoPage_.widgets.chkToDoShowAll,
                                                          toDoPage_.widgets.chkToDoShowFileNameInGrid,
                                                          lblInheritedStates_, lblIncludedStates_})
    widest = std::max(widest, geometryTwips(caption).left + captionNeedTwips(caption) + kPaneRightMargin);
  return widest;
}

// Snapshots the window's state, in twips, as the only input to `computeMainWindowLayout`. The file
// history may not be installed yet; while it is null, the search window counts as hidden and its
// preview as not on the main form.
LayoutInputs Form1::layoutInputs() const {
  LayoutInputs in;
  in.minimised = isMinimized();
  in.maximised = isMaximized();
  const QRect frame = frameGeometry();
  in.left = twips(frame.x());
  in.top = twips(frame.y());
  in.width = twips(frame.width());
  in.height = twips(frame.height());
  in.scaleWidth = twips(client_->width());
  in.scaleHeight = twips(client_->height());
  if (const QScreen* s = screen()) in.screenHeight = twips(s->geometry().height());
  in.layoutAllowance = programVariables().iLayoutAllowance;
  in.toolbarHeight = twips(Toolbar1_->sizeHint().height());
  in.statusBarHeight = twips(StatusBar1_->sizeHint().height());
  in.explorerHeaderHeight = tabExplore_->headerHeightTwips();
  in.explorerCaptionsWidth = explorerCaptionsWidth();
  in.viewToolbar = viewOptions_->value(ViewOptions::Toolbar);
  in.viewStatusbar = viewOptions_->value(ViewOptions::StatusBar);
  in.navigationTreeEnabled = viewOptions_->offered(ViewOptions::NavigationTree);
  in.navigationTreeChecked = viewOptions_->value(ViewOptions::NavigationTree);
  in.showMacroExpansions = viewOptions_->value(ViewOptions::MacroExpansions);
  in.viewMacrosOnSeparateForm = viewOptions_->value(ViewOptions::MacrosOnSeparateForm);
  in.searchWindowVisible = fileHistory_ && fileHistory_->searchWindowVisible();
  in.searchPreviewOnMainForm = fileHistory_ && fileHistory_->searchPreviewOnMainForm();
  in.errorCount = programVariables().iErrorCount;
  in.errorGridVisible = !gridError_->isHidden();
  in.errorGridRows = gridError_->rows();
  in.errorGridRow = gridError_->row();
  in.tabCount = tabNewCodeView_->tabCount();
  in.splitterVertical = splitterVertical_;
  in.splitterHor = splitterHor_;
  return in;
}

void Form1::Form_Resize() {
  // The client area's size is read below; make it current first.
  if (layout()) layout()->activate();
  const LayoutInputs in = layoutInputs();
  // When the computed layout is marked skipped, nothing is moved and the stored splitter positions
  // and editor area stay as they were.
  const MainWindowLayout out = computeMainWindowLayout(in);
  if (!out.skipped) applyLayout(out, in);
}

void Form1::placeEditor(QWidget* editor) {
  // Before the first relayout there is no area yet; that relayout places
  // every editor.
  if (editorArea_) runStep(kFormResize, [&] { placeTwips(editor, *editorArea_); });
}

// Each placement runs in its own `runStep`, so an error in one, such as a negative size refused by
// `placeTwips`, is handled by `runStep` apart from the steps around it.
void Form1::applyLayout(const MainWindowLayout& out, const LayoutInputs& in) {
  auto step = [](const std::function<void()>& work) { runStep(kFormResize, work); };

  step([&] {
    // `resize` sets the client size, so the frame's extra width and height are subtracted from the
    // computed outer size. Rounding up with `pixelsCovering` keeps the window from coming out
    // smaller than computed, and the resize happens only when the size actually changed.
    if (out.width != in.width || out.height != in.height) {
      const QSize frameExtra = frameGeometry().size() - size();
      resize(pixelsCovering(out.width) - frameExtra.width(), pixelsCovering(out.height) - frameExtra.height());
    }
  });
  step([&] {
    if (out.left != in.left || out.top != in.top) move(twipsToPixels(out.left), twipsToPixels(out.top));
  });
  step([&] {
    Toolbar1_->setVisible(out.toolbarVisible);
    StatusBar1_->setVisible(out.statusBarVisible);
  });
  step([&] {
    if (out.showErrorFileEnabled) mnuShowErrorFile_->setEnabled(*out.showErrorFileEnabled);
    if (out.navigationTreeEnabled) viewOptions_->setOffered(ViewOptions::NavigationTree, *out.navigationTreeEnabled);
  });
  step([&] {
    tabExplore_->setVisible(out.explorerVisible);
    imgSplitter_Vertical_->setVisible(out.explorerVisible);
  });
  // The splitter positions are stored outside any step, so they are kept even if placing a bar
  // fails.
  splitterVertical_ = out.splitterVertical;
  splitterHor_ = out.splitterHor;
  step([&] { placeTwips(imgSplitter_Vertical_, out.verticalSplitter); });
  step([&] { placeTwips(imgSplitter_Hor_, out.horizontalSplitter); });
  step([&] { viewOptions_->setOffered(ViewOptions::MacrosOnSeparateForm, out.viewMacrosOnSeparateFormEnabled); });
  step([&] {
    macroEditor_->setVisible(out.macroPaneVisible);
    gridError_->setVisible(out.errorGridVisible);
    imgSplitter_Hor_->setVisible(out.horizontalSplitterVisible);
  });
  step([&] {
    if (out.closeSearchWindow && fileHistory_) fileHistory_->closeSearchWindow();
  });
  step([&] {
    if (out.selectFirstError) gridError_->setRow(0);
  });
  step([&] {
    // Sizes columns 0 through 2, or fewer when the grid has fewer columns: with 2 columns it sizes
    // columns 0 and 1. The column check keeps an empty grid from being asked to size column -1.
    if (out.sizeErrorColumns && gridError_->cols() > 0) gridError_->autoSize(0, std::min(2, gridError_->cols() - 1));
  });
  step([&] { placeTwips(macroEditor_, out.bottomPane); });
  step([&] { placeTwips(gridError_, out.bottomPane); });
  step([&] { placeTwips(Toolbar1_, out.toolbar); });
  step([&] { placeTwips(StatusBar1_, out.statusBar); });
  step([&] { placeTwips(tabNewCodeView_, out.tabStrip); });
  if (out.explorerVisible) {
    step([&] { placeTwips(tabExplore_, out.explorer); });
    // Both grids are hidden before the explorer contents are placed. The `tabExplore_Click` call
    // at the end shows only the one that belongs to the current page.
    step([&] {
      gridList_->hide();
      gridTree_->hide();
    });
    const ExplorerPlacement& p = out.explorerContents;
    const std::pair<QWidget*, const PartialRect*> contents[] = {
        {gridList_, &p.gridList},
        {gridTree_, &p.gridTree},
        {toDoPage_.widgets.gridToDo, &p.gridToDo},
        {toDoPage_.widgets.cmdToDoAdd, &p.cmdToDoAdd},
        {toDoPage_.widgets.cmdToDoPurge, &p.cmdToDoPurge},
        {toDoPage_.widgets.txtTodoDescription, &p.txtTodoDescription},
        {toDoPage_.lblToDoFileName, &p.lblToDoFileName},
        {toDoPage_.widgets.txtToDoFileName, &p.txtToDoFileName},
        {toDoPage_.widgets.chkToDoShowAll, &p.chkToDoShowAll},
        {toDoPage_.widgets.chkToDoShowFileNameInGrid, &p.chkToDoShowFileNameInGrid},
        {gridInheritedStates_, &p.gridInheritedStates},
        {gridIncludedFiles_, &p.gridIncludedFiles},
    };
    // Capturing `content` by reference is sound here because `step` runs the work at once, inside
    // the loop iteration.
    for (const auto& content : contents) step([&] { placeTwips(content.first, *content.second); });
    step([&] { tabExplore_Click(0); });
  }
  // The editor area is stored before the editors are placed, because `placeEditor` reads it.
  editorArea_ = out.editors;
  // Every tab editor gets the same area; only the selected tab's editor is expected to show.
  for (CodeEditor* editor : editing_->extras().allTabEditors()) placeEditor(editor);
  // The toolbar and the status bar stay above the splitters and panes.
  Toolbar1_->raise();
  StatusBar1_->raise();
  // The status bar is refreshed last, after every size and visibility above has been applied.
  step([&] { editing_->status().UpdateStatusBar(); });
}

void Form1::tabExplore_Click(int) {
  const int page = tabExplore_->Tab();
  QWidget* const list[] = {gridList_};
  QWidget* const tree[] = {gridTree_};
  QWidget* const debug[] = {gridIncludedFiles_, gridInheritedStates_, lblIncludedStates_, lblInheritedStates_};
  auto setAll = [](auto& widgets, bool visible) {
    for (QWidget* w : widgets) w->setVisible(visible);
  };
  setAll(list, page == ExplorerPane::List);
  setAll(tree, page == ExplorerPane::Tree);
  toDoPage_.setShown(page == ExplorerPane::ToDo);
  setAll(debug, page != ExplorerPane::List && page != ExplorerPane::Tree && page != ExplorerPane::ToDo);
}

// Moves each bar along its own drag axis only, keeping the rest of its geometry, while a drag is
// in progress and before the full relayout.
void Form1::placeSplitters() {
  runStep(kFormResize, [&] {
    TwipsRect v = geometryTwips(imgSplitter_Vertical_);
    v.left = splitterVertical_;
    setGeometryTwips(imgSplitter_Vertical_, v);
    TwipsRect h = geometryTwips(imgSplitter_Hor_);
    h.top = splitterHor_;
    setGeometryTwips(imgSplitter_Hor_, h);
  });
}

// The drag flags are set on press and cleared on release; the move handlers below act only while
// their flag is set.
void Form1::imgSplitter_Vertical_MouseDown(double, double) { draggingVertical_ = true; }
void Form1::imgSplitter_Vertical_MouseUp(double, double) { draggingVertical_ = false; }
void Form1::imgSplitter_Hor_MouseDown(double, double) { draggingHor_ = true; }
void Form1::imgSplitter_Hor_MouseUp(double, double) { draggingHor_ = false; }

// The old position is rounded before the drag moves the bar, so a relayout follows only when the
// new position differs from that whole value. For example, an old position of 2400.4 rounds to
// 2400; a new position of 2400 then compares equal and the window is not laid out again.
void Form1::imgSplitter_Vertical_MouseMove(double x, double) {
  const ProcedureName where = mainWindowProcedure(QStringLiteral("imgSplitter_Vertical_MouseMove"));
  runStep(where, [&] {
    // A hidden bar goes with the hidden navigation tree.
    if (imgSplitter_Vertical_->isHidden()) return;
    const double before = std::round(splitterVertical_);
    if (!draggingVertical_) return;
    splitterVertical_ = splitterDragPosition(splitterVertical_, twips(frameGeometry().width()),
                                             layout::kVerticalDragFarGap, x);
    placeSplitters();
    if (splitterVertical_ != before) Form_Resize();
  });
}

// Mirrors the vertical bar's handling with the frame height, the horizontal far gap and `y`.
void Form1::imgSplitter_Hor_MouseMove(double, double y) {
  const ProcedureName where = mainWindowProcedure(QStringLiteral("imgSplitter_Hor_MouseMove"));
  runStep(where, [&] {
    if (imgSplitter_Hor_->isHidden()) return;
    const double before = std::round(splitterHor_);
    if (!draggingHor_) return;
    splitterHor_ = splitterDragPosition(splitterHor_, twips(frameGeometry().height()),
                                        layout::kHorizontalDragFarGap, y);
    placeSplitters();
    if (splitterHor_ != before) Form_Resize();
  });
}

// The Debug page's tab is offered only in debug mode; the other explorer pages are unaffected.
void Form1::showDebugPage(bool bDebugMode) {
  tabExplore_->setTabVisible(ExplorerPane::Debug, bDebugMode);
}

}  // namespace vxa
