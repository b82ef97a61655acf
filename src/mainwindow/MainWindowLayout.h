#pragma once
// The main window's arrangement as a pure function of its sizes, in twips.
// Form1 gathers the inputs from its controls, calls computeMainWindowLayout
// and applies the result; nothing here touches a widget, so every rule of
// the layout can be checked with a table of sizes.
#include <optional>

namespace vxa {

// Fixed sizes of the window's design, in twips.
namespace layout {
constexpr double kMinimumOuterSize = 6500;
constexpr double kVerticalSplitterWidth = 50;      // VW
constexpr double kHorizontalSplitterHeight = 75;   // HH
constexpr double kVerticalSplitterMinimum = 2285;
constexpr double kVerticalSplitterRightGap = 2500;
constexpr double kHorizontalSplitterMinimum = 2000;
constexpr double kHorizontalSplitterBottomGap = 2000;
constexpr double kTabStripHeight = 435;
constexpr double kEditorsBelowTabStrip = 420;
constexpr double kBottomPaneGap = 275;
constexpr double kDesignSplitterVertical = 2400;
constexpr double kDesignSplitterHor = 6480;
constexpr double kDesignClientWidth = 13515;
constexpr double kDesignClientHeight = 7725;
constexpr double kDesignToolbarHeight = 420;
constexpr double kDesignStatusBarHeight = 255;
}  // namespace layout

struct Rect {
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// A placement that leaves some properties at their design values.
struct PartialRect {
  std::optional<double> left, top, width, height;
  bool operator==(const PartialRect&) const = default;
};

struct LayoutInputs {
  bool minimised = false;
  bool maximised = false;
  // The window: screen position of its outer frame, outer size (W, H) and
  // client size (SW, SH).
  double left = 0, top = 0;
  double width = 0, height = 0;
  double scaleWidth = 0, scaleHeight = 0;
  double screenHeight = 0;
  double layoutAllowance = 0;  // A
  double toolbarHeight = layout::kDesignToolbarHeight;
  double statusBarHeight = layout::kDesignStatusBarHeight;
  double explorerHeaderHeight = 0;
  // The narrowest explorer pane that shows its captions whole in the font
  // they are drawn in; a wider family than the design's needs more than
  // the splitter's least position.
  double explorerCaptionsWidth = 0;

  bool viewToolbar = true;
  bool viewStatusbar = true;
  bool navigationTreeEnabled = true;
  bool navigationTreeChecked = true;
  bool showMacroExpansions = false;
  bool viewMacrosOnSeparateForm = false;
  bool searchWindowVisible = false;
  bool searchPreviewOnMainForm = false;
  int errorCount = 0;
  bool errorGridVisible = false;
  int errorGridRows = 0;
  int errorGridRow = -1;
  int tabCount = 1;

  double splitterVertical = layout::kDesignSplitterVertical;  // V
  double splitterHor = layout::kDesignSplitterHor;            // HT
};

// Placement of the explorer pane's own controls, relative to the pane.
struct ExplorerPlacement {
  PartialRect gridList, gridTree, gridToDo, cmdToDoAdd, cmdToDoPurge, txtTodoDescription,
      lblToDoFileName, txtToDoFileName, chkToDoShowAll, chkToDoShowFileNameInGrid,
      gridInheritedStates, gridIncludedFiles;
};

struct MainWindowLayout {
  // A minimised window: nothing below applies.
  bool skipped = false;

  // The window after the minimum size and the on-screen correction.
  double left = 0, top = 0, width = 0, height = 0;
  double scaleWidth = 0, scaleHeight = 0;

  bool toolbarVisible = true;
  bool statusBarVisible = true;
  // Menu states; nullopt leaves the item as it is.
  std::optional<bool> showErrorFileEnabled;
  std::optional<bool> navigationTreeEnabled;
  bool viewMacrosOnSeparateFormEnabled = false;

  bool explorerVisible = false;  // and the vertical splitter with it
  bool macroPaneVisible = false;
  bool errorGridVisible = false;
  bool horizontalSplitterVisible = false;
  bool closeSearchWindow = false;
  // The error grid has rows but no current one: row 0 becomes current and
  // its message is shown in the editors.
  bool selectFirstError = false;
  bool sizeErrorColumns = false;

  double splitterVertical = 0, splitterHor = 0;
  Rect verticalSplitter, horizontalSplitter;
  Rect toolbar, statusBar;
  // The macro pane and the error grid share one rectangle. Only its top and
  // height are set while neither is shown.
  PartialRect bottomPane;
  Rect tabStrip;
  Rect editors;
  Rect explorer;
  ExplorerPlacement explorerContents;
};

MainWindowLayout computeMainWindowLayout(const LayoutInputs& in);

// One mouse move over a splitter bar being dragged: the bar's new position
// (whole twips) from its position before the move, the window's outer extent
// along the drag, the gap the bar keeps from the far edge and the mouse
// offset within the bar. The limits are tested against the position before
// the move, so one move may carry the bar past a limit; the next puts it back.
double splitterDragPosition(double position, double outerExtent, double farGap, double mouseOffset);
namespace layout {
constexpr double kDragMinimum = 2000;
constexpr double kVerticalDragFarGap = 2500;
constexpr double kHorizontalDragFarGap = 2000;
}  // namespace layout

}  // namespace vxa
