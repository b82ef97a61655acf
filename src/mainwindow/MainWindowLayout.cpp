#include "mainwindow/MainWindowLayout.h"

#include <cmath>

namespace vxa {

using namespace layout;

namespace {

ExplorerPlacement placeExplorerContents(double EW, double EH, double headerHeight) {
  ExplorerPlacement p;
  const double innerWidth = EW - 160;
  const double listTop = headerHeight + 80;
  p.gridList = {80.0, listTop, innerWidth, EH - listTop - 80};
  p.gridTree = p.gridList;
  p.gridToDo = {80.0, 360.0, innerWidth, EH - 3300};
  p.cmdToDoAdd.top = EH - 2895;
  p.cmdToDoPurge.top = EH - 2895;
  p.txtTodoDescription = {80.0, EH - 2535, innerWidth, std::nullopt};
  p.lblToDoFileName.top = EH - 1215;
  p.txtToDoFileName = {80.0, EH - 975, innerWidth, std::nullopt};
  p.chkToDoShowAll.top = EH - 615;
  p.chkToDoShowFileNameInGrid.top = EH - 345;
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
  const double W = out.width, H = out.height, SW = out.scaleWidth, SH = out.scaleHeight;
  const double A = in.layoutAllowance;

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
  const double TB = out.toolbarVisible ? in.toolbarHeight : 0;
  const double SB = out.statusBarVisible ? in.statusBarHeight : 0;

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

  double V = in.splitterVertical;
  double HT = in.splitterHor;
  if (V < kVerticalSplitterMinimum) V = kVerticalSplitterMinimum;
  if (W - V < kVerticalSplitterRightGap) V = SW - kVerticalSplitterRightGap;
  if (HT < kHorizontalSplitterMinimum) HT = kHorizontalSplitterMinimum;
  if (H - HT < kHorizontalSplitterBottomGap) HT = SH - kHorizontalSplitterBottomGap;
  out.splitterVertical = V;
  out.splitterHor = HT;

  out.verticalSplitter = {V, 0, kVerticalSplitterWidth, SH - SB};
  const double hLeft = out.explorerVisible ? V : 0;
  out.horizontalSplitter = {hLeft, HT, SW - hLeft, kHorizontalSplitterHeight};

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
    out.bottomPane.top = HT + kHorizontalSplitterHeight;
    out.bottomPane.height = SH - HT - kHorizontalSplitterHeight - TB - SB - kBottomPaneGap - A;
  }

  const double T = out.toolbarVisible ? in.toolbarHeight + 10 : 10;
  const double editorsTop = T + kEditorsBelowTabStrip;
  const double editorsLimit = out.horizontalSplitterVisible ? HT : SH - SB - A;

  if (out.explorerVisible) {
    const double stripLeft = V + kVerticalSplitterWidth;
    out.tabStrip = {stripLeft, T, SW - stripLeft - 20, kTabStripHeight};
    out.bottomPane.left = stripLeft;
    out.bottomPane.width = out.tabStrip.width - 10;
    const double EH = SH - T - 20 - SB - A;
    out.explorer = {0, T, V, EH};
    out.explorerContents = placeExplorerContents(V, EH, in.explorerHeaderHeight);
  } else {
    out.bottomPane.left = 0;
    out.bottomPane.width = SW - 100;
    out.tabStrip = {0, T, SW, kTabStripHeight};
  }

  // The editors fill the space from below the tab strip down to the limit.
  out.editors = {out.tabStrip.left, editorsTop, out.tabStrip.width, editorsLimit - editorsTop};

  out.toolbar = {0, 0, SW, in.toolbarHeight};
  out.statusBar = {0, SH - in.statusBarHeight, SW, in.statusBarHeight};
  return out;
}

double splitterDragPosition(double position, double outerExtent, double farGap, double mouseOffset) {
  if (position < kDragMinimum) return kDragMinimum;
  if (outerExtent - position < farGap) return std::round(outerExtent - farGap);
  return std::round(position + mouseOffset);
}

}  // namespace vxa
