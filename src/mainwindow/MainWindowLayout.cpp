#include "mainwindow/MainWindowLayout.h"

#include <algorithm>
#include <cmath>

namespace vxa {

using namespace layout;

namespace {

ExplorerPlacement placeExplorerContents(double explorerWidth, double explorerHeight, double headerHeight) {
  ExplorerPlacement p;
  const double innerWidth = explorerWidth - 160;
  const double listTop = headerHeight + 80;
  p.gridList = {80.0, listTop, innerWidth, explorerHeight - listTop - 80};
  p.gridTree = p.gridList;
  p.gridToDo = {80.0, 360.0, innerWidth, explorerHeight - 3300};
  p.cmdToDoAdd.top = explorerHeight - 2895;
  p.cmdToDoPurge.top = explorerHeight - 2895;
  p.txtTodoDescription = {80.0, explorerHeight - 2535, innerWidth, std::nullopt};
  // The file name's caption and the two check boxes each have a line of
  // the pane to themselves: they reach its inner right edge, so their
  // texts show whole in any font the pane has room for.
  const double innerRight = 80 + innerWidth;
  p.lblToDoFileName = {150.0, explorerHeight - 1215, innerRight - 150, std::nullopt};
  p.txtToDoFileName = {80.0, explorerHeight - 975, innerWidth, std::nullopt};
  p.chkToDoShowAll = {90.0, explorerHeight - 615, innerRight - 90, std::nullopt};
  p.chkToDoShowFileNameInGrid = {90.0, explorerHeight - 345, innerRight - 90, std::nullopt};
  p.gridInheritedStates.width = innerWidth;
  p.gridIncludedFiles.width = innerWidth;
  return p;
}

}  // namespace

MainWindowLayout computeMainWindowLayout(const LayoutInputs& in) {
  MainWindowLayout out;
  if (in.minimised) {
    out.skipped = true;
    return out;
  }

  // Minimum outer size; the client area grows with the window.
  out.width = in.width;
  out.height = in.height;
  out.scaleWidth = in.scaleWidth;
  out.scaleHeight = in.scaleHeight;
  if (out.width < kMinimumOuterSize) {
    out.scaleWidth += kMinimumOuterSize - out.width;
    out.width = kMinimumOuterSize;
  }
  if (out.height < kMinimumOuterSize) {
    out.scaleHeight += kMinimumOuterSize - out.height;
    out.height = kMinimumOuterSize;
  }
  const double outerWidth = out.width, outerHeight = out.height;
  const double clientWidth = out.scaleWidth, clientHeight = out.scaleHeight;
  const double allowance = in.layoutAllowance;

  // Back onto the screen; only the top edge is compared with the screen.
  out.left = in.left;
  out.top = in.top;
  if (!in.maximised) {
    if (out.left < 0) out.left = 0;
    if (out.top < 0) out.top = 0;
    if (out.top >= in.screenHeight) out.top = in.screenHeight / 2;
  }

  out.toolbarVisible = in.viewToolbar;
  out.statusBarVisible = in.viewStatusbar;
  const double toolbarSpace = out.toolbarVisible ? in.toolbarHeight : 0;
  const double statusBarSpace = out.statusBarVisible ? in.statusBarHeight : 0;

  // Counted compile errors take the bottom pane and hide the explorer.
  bool navigationEnabled = in.navigationTreeEnabled;
  out.errorGridVisible = in.errorGridVisible;
  if (in.errorCount > 0) {
    out.showErrorFileEnabled = true;
    out.errorGridVisible = true;
    out.navigationTreeEnabled = false;
    navigationEnabled = false;
  }

  out.explorerVisible = navigationEnabled && in.navigationTreeChecked && in.tabCount >= 2;

  double verticalSplitterLeft = in.splitterVertical;
  double horizontalSplitterTop = in.splitterHor;
  const double explorerMinimum = std::max(kVerticalSplitterMinimum, in.explorerCaptionsWidth);
  if (verticalSplitterLeft < explorerMinimum) verticalSplitterLeft = explorerMinimum;
  if (outerWidth - verticalSplitterLeft < kVerticalSplitterRightGap) verticalSplitterLeft = clientWidth - kVerticalSplitterRightGap;
  if (horizontalSplitterTop < kHorizontalSplitterMinimum) horizontalSplitterTop = kHorizontalSplitterMinimum;
  if (outerHeight - horizontalSplitterTop < kHorizontalSplitterBottomGap) horizontalSplitterTop = clientHeight - kHorizontalSplitterBottomGap;
  out.splitterVertical = verticalSplitterLeft;
  out.splitterHor = horizontalSplitterTop;

  out.verticalSplitter = {verticalSplitterLeft, 0, kVerticalSplitterWidth, clientHeight - statusBarSpace};
  const double horizontalSplitterLeft = out.explorerVisible ? verticalSplitterLeft : 0;
  out.horizontalSplitter = {horizontalSplitterLeft, horizontalSplitterTop, clientWidth - horizontalSplitterLeft, kHorizontalSplitterHeight};

  // The macro pane by the macro-expansion options, then the search preview,
  // then the error grid, which always wins the shared place.
  out.viewMacrosOnSeparateFormEnabled = in.showMacroExpansions;
  out.macroPaneVisible = in.showMacroExpansions && !in.viewMacrosOnSeparateForm;
  if (in.searchWindowVisible && in.searchPreviewOnMainForm) out.macroPaneVisible = true;
  out.closeSearchWindow = !in.searchWindowVisible;
  if (out.errorGridVisible) {
    out.macroPaneVisible = false;
    out.selectFirstError =
        in.errorGridRows >= 1 && (in.errorGridRow < 0 || in.errorGridRow > in.errorGridRows);
    out.sizeErrorColumns = true;
  }

  out.horizontalSplitterVisible = out.macroPaneVisible || out.errorGridVisible;
  if (out.horizontalSplitterVisible) {
    out.bottomPane.top = horizontalSplitterTop + kHorizontalSplitterHeight;
    out.bottomPane.height = clientHeight - horizontalSplitterTop - kHorizontalSplitterHeight - toolbarSpace - statusBarSpace - kBottomPaneGap - allowance;
  }

  const double stripTop = out.toolbarVisible ? in.toolbarHeight + 10 : 10;
  const double editorsTop = stripTop + kEditorsBelowTabStrip;
  const double editorsLimit = out.horizontalSplitterVisible ? horizontalSplitterTop : clientHeight - statusBarSpace - allowance;

  if (out.explorerVisible) {
    const double stripLeft = verticalSplitterLeft + kVerticalSplitterWidth;
    out.tabStrip = {stripLeft, stripTop, clientWidth - stripLeft - 20, kTabStripHeight};
    out.bottomPane.left = stripLeft;
    out.bottomPane.width = out.tabStrip.width - 10;
    const double explorerHeight = clientHeight - stripTop - 20 - statusBarSpace - allowance;
    out.explorer = {0, stripTop, verticalSplitterLeft, explorerHeight};
    out.explorerContents = placeExplorerContents(verticalSplitterLeft, explorerHeight, in.explorerHeaderHeight);
  } else {
    out.bottomPane.left = 0;
    out.bottomPane.width = clientWidth - 100;
    out.tabStrip = {0, stripTop, clientWidth, kTabStripHeight};
  }

  // The editors fill the space from below the tab strip down to the limit.
  out.editors = {out.tabStrip.left, editorsTop, out.tabStrip.width, editorsLimit - editorsTop};

  out.toolbar = {0, 0, clientWidth, in.toolbarHeight};
  out.statusBar = {0, clientHeight - in.statusBarHeight, clientWidth, in.statusBarHeight};
  return out;
}

double splitterDragPosition(double position, double outerExtent, double farGap, double mouseOffset) {
  if (position < kDragMinimum) return kDragMinimum;
  if (outerExtent - position < farGap) return std::round(outerExtent - farGap);
  return std::round(position + mouseOffset);
}

}  // namespace vxa
