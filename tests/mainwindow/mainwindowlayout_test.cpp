// The main window's arrangement as a function of its sizes and options.
#include "mainwindow/MainWindowLayout.h"

#include <gtest/gtest.h>

using namespace vxa;

namespace vxa {
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}
void PrintTo(const PartialRect& r, std::ostream* os) {
  auto one = [&](const std::optional<double>& v) { if (v) *os << *v; else *os << "-"; };
  *os << "{";
  one(r.left); *os << ", "; one(r.top); *os << ", "; one(r.width); *os << ", "; one(r.height);
  *os << "}";
}
}  // namespace vxa

namespace {

// The design window: client 13515 x 7725 twips, a frame of 120 x 690
// (borders, title and menu bar), toolbar and status bar shown.
LayoutInputs designWindow() {
  // Every test starts from this baseline and overrides only the fields it checks. The outer window
  // comes to 13635 x 8415 twips, the client size plus the 120 x 690 frame.
  LayoutInputs in;
  in.left = 1500;
  in.top = 1500;
  in.scaleWidth = layout::kDesignClientWidth;
  in.scaleHeight = layout::kDesignClientHeight;
  in.width = in.scaleWidth + 120;
  in.height = in.scaleHeight + 690;
  // In the placement test, a top at or below this height comes back as 5760, which is half of it.
  in.screenHeight = 11520;
  in.explorerHeaderHeight = 300;
  // The visibility test shows that one tab hides the explorer and two show it, so three keeps the
  // explorer shown in every baseline layout.
  in.tabCount = 3;
  return in;
}

}  // namespace

// A width of 100 is far below the minimum and would be raised if the layout ran. Only the skipped
// flag is checked, because nothing else is computed.
TEST(MainWindowLayout, MinimisedWindowChangesNothing) {
  LayoutInputs in = designWindow();
  in.minimised = true;
  in.width = 100;
  MainWindowLayout out = computeMainWindowLayout(in);
  EXPECT_TRUE(out.skipped);
}

// The cases show 6500 as the least width and height. For example, 5000 x 7000 becomes 6500 x 7000.
// Negative left and top edges go to 0. A top at 11520 or 20000 moves to 5760, while 11505 is kept.
// A maximised window is not moved, and a right edge beyond the screen is not corrected.
TEST(MainWindowLayout, WindowKeepsItsMinimumSizeAndStaysOnScreen) {
  struct Case {
    const char* what;
    double width, height, left, top;
    bool maximised;
    double expWidth, expHeight, expLeft, expTop;
  } cases[] = {
      {"shrunk to 5000 x 7000", 5000, 7000, 100, 100, false, 6500, 7000, 100, 100},
      {"both too small", 3000, 2000, 100, 100, false, 6500, 6500, 100, 100},
      {"exactly the minimum", 6500, 6500, 0, 0, false, 6500, 6500, 0, 0},
      {"negative edges", 9000, 9000, -300, -45, false, 9000, 9000, 0, 0},
      {"top on the screen's bottom edge", 9000, 9000, 200, 11520, false, 9000, 9000, 200, 5760},
      {"top below the screen", 9000, 9000, 200, 20000, false, 9000, 9000, 200, 5760},
      {"top just above the bottom edge", 9000, 9000, 200, 11505, false, 9000, 9000, 200, 11505},
      {"maximised is not moved", 9000, 9000, -60, -60, true, 9000, 9000, -60, -60},
      {"right edge off screen is left alone", 9000, 9000, 90000, 100, false, 9000, 9000, 90000, 100},
  };
  for (const Case& c : cases) {
    LayoutInputs in = designWindow();
    in.width = c.width;
    in.height = c.height;
    // The client size follows the outer size minus the frame, so the resulting client size can be
    // checked as the expected outer size minus 120 and 690.
    in.scaleWidth = c.width - 120;
    in.scaleHeight = c.height - 690;
    in.left = c.left;
    in.top = c.top;
    in.maximised = c.maximised;
    MainWindowLayout out = computeMainWindowLayout(in);
    EXPECT_EQ(out.width, c.expWidth) << c.what;
    EXPECT_EQ(out.height, c.expHeight) << c.what;
    EXPECT_EQ(out.scaleWidth, c.expWidth - 120) << c.what;
    EXPECT_EQ(out.scaleHeight, c.expHeight - 690) << c.what;
    EXPECT_EQ(out.left, c.expLeft) << c.what;
    EXPECT_EQ(out.top, c.expTop) << c.what;
  }
}

// The vertical bar's lower limit is 2285 and the horizontal bar's is 2000. The upper limits keep
// 2500 and 2000 twips from the outer size: 13635 - 2500 = 11135 and 8415 - 2000 = 6415 are
// allowed. One twip past either limit drops the bar to the client size minus the gap, 11015 or
// 5725. The design bar at 6480 is beyond its limit for the same reason.
TEST(MainWindowLayout, SplittersAreKeptWithinTheirLimits) {
  // Outer 13635 x 8415, client 13515 x 7725.
  struct Case {
    double v, ht, expV, expHt;
    // The first seven cases leave this at 0, so they test the limits without any caption width.
    double captions = 0;
  } cases[] = {
      {2400, 5000, 2400, 5000},
      {2400, 6480, 2400, 5725},      // the design bar ends too close to the bottom
      {1000, 1500, 2285, 2000},      // too far left / up
      {2285, 2000, 2285, 2000},      // on the lower limits
      {11135, 6415, 11135, 6415},    // W - V = 2500, H - HT = 2000: allowed
      {11136, 6416, 11015, 5725},    // one twip more: client size - gap
      {20000, 9000, 11015, 5725},    // beyond the window
      // Captions wider than the design's keep the pane wide enough for
      // them, but the editors keep their least width.
      {2400, 5000, 2550, 5000, 2550},
      {1000, 5000, 2550, 5000, 2550},
      {3000, 5000, 3000, 5000, 2550},
      {2400, 5000, 2400, 5000, 2000},
      {2400, 5000, 11015, 5000, 12000},
  };
  for (const Case& c : cases) {
    LayoutInputs in = designWindow();
    in.explorerCaptionsWidth = c.captions;
    in.splitterVertical = c.v;
    in.splitterHor = c.ht;
    MainWindowLayout out = computeMainWindowLayout(in);
    EXPECT_EQ(out.splitterVertical, c.expV) << c.v;
    EXPECT_EQ(out.splitterHor, c.expHt) << c.ht;
  }
}

// The explorer is shown only when the tree is enabled and checked, there are at least two tabs and
// there are no errors. The horizontal splitter starts at the vertical bar when the explorer is
// shown, and at 0 when it is not.
TEST(MainWindowLayout, ExplorerPaneVisibility) {
  struct Case {
    bool enabled, checked;
    int tabs, errors;
    bool visible;
  } cases[] = {
      {true, true, 2, 0, true},   {true, true, 5, 0, true},   {true, true, 1, 0, false},
      {true, false, 3, 0, false}, {false, true, 3, 0, false}, {true, true, 3, 1, false},
  };
  for (const Case& c : cases) {
    LayoutInputs in = designWindow();
    in.navigationTreeEnabled = c.enabled;
    in.navigationTreeChecked = c.checked;
    in.tabCount = c.tabs;
    in.errorCount = c.errors;
    MainWindowLayout out = computeMainWindowLayout(in);
    EXPECT_EQ(out.explorerVisible, c.visible)
        << c.enabled << c.checked << " tabs " << c.tabs << " errors " << c.errors;
    EXPECT_EQ(out.horizontalSplitter.left, c.visible ? out.splitterVertical : 0);
  }
}

// The macro pane appears for expansions shown on the main form, or for a visible search whose
// preview is on the main form. An error count or a visible grid shows the grid instead, even when
// the macro pane would qualify. The splitter is shown whenever either pane is. In every case,
// closeSearchWindow is the opposite of searchVisible.
TEST(MainWindowLayout, BottomPaneBetweenMacroPaneSearchPreviewAndErrorGrid) {
  struct Case {
    bool expansions, separate, searchVisible, preview, gridVisible;
    int errors;
    bool macro, grid, splitter, closeSearch;
  } cases[] = {
      {false, false, false, false, false, 0, false, false, false, true},
      {true, false, false, false, false, 0, true, false, true, true},
      {true, true, false, false, false, 0, false, false, false, true},
      {true, true, true, true, false, 0, true, false, true, false},
      {false, false, true, true, false, 0, true, false, true, false},
      {false, false, true, false, false, 0, false, false, false, false},
      {true, false, false, false, true, 0, false, true, true, true},
      {true, false, true, true, false, 2, false, true, true, false},
      {false, false, false, false, false, 1, false, true, true, true},
  };
  for (const Case& c : cases) {
    LayoutInputs in = designWindow();
    in.showMacroExpansions = c.expansions;
    in.viewMacrosOnSeparateForm = c.separate;
    in.searchWindowVisible = c.searchVisible;
    in.searchPreviewOnMainForm = c.preview;
    in.errorGridVisible = c.gridVisible;
    in.errorCount = c.errors;
    MainWindowLayout out = computeMainWindowLayout(in);
    // The case's index in the array is found by pointer difference and labels any failure.
    std::string what = std::to_string(&c - cases);
    EXPECT_EQ(out.macroPaneVisible, c.macro) << what;
    EXPECT_EQ(out.errorGridVisible, c.grid) << what;
    EXPECT_EQ(out.horizontalSplitterVisible, c.splitter) << what;
    EXPECT_EQ(out.closeSearchWindow, c.closeSearch) << what;
    EXPECT_EQ(out.viewMacrosOnSeparateFormEnabled, c.expansions) << what;
  }
}

// With errors, the explorer and the macro pane are both hidden. The tab strip and the editors
// therefore start at 0 and span the full 13515-twip client.
TEST(MainWindowLayout, CompileErrorsTakeTheFullWidth) {
  LayoutInputs in = designWindow();
  in.errorCount = 3;
  in.showMacroExpansions = true;
  MainWindowLayout out = computeMainWindowLayout(in);
  EXPECT_EQ(out.showErrorFileEnabled, std::optional<bool>(true));
  EXPECT_EQ(out.navigationTreeEnabled, std::optional<bool>(false));
  EXPECT_FALSE(out.explorerVisible);
  EXPECT_FALSE(out.macroPaneVisible);
  EXPECT_TRUE(out.errorGridVisible);
  EXPECT_EQ(out.tabStrip, (Rect{0, 430, 13515, 435}));
  EXPECT_EQ(out.editors.left, 0);
  EXPECT_EQ(out.editors.width, 13515);
  // Bottom pane: SW - 100 wide, from below the splitter; toolbar height,
  // status bar and the fixed gap are taken off its height.
  EXPECT_EQ(out.bottomPane, (PartialRect{0.0, 5800.0, 13415.0, 7725.0 - 5725 - 75 - 420 - 255 - 275}));

  // Without counted errors nothing is enabled or re-shown by the layout.
  in.errorCount = 0;
  // The same inputs with no errors are laid out again to show that both optional flags stay unset.
  out = computeMainWindowLayout(in);
  EXPECT_FALSE(out.showErrorFileEnabled.has_value());
  EXPECT_FALSE(out.navigationTreeEnabled.has_value());
}

// With three rows, the first error is selected for row -1 and row 4, but not for rows 0, 2 or 3.
// With no rows it is never selected.
TEST(MainWindowLayout, FirstErrorIsSelectedOnlyWithoutACurrentRow) {
  struct Case { int rows, row; bool select; } cases[] = {
      {3, -1, true}, {3, 0, false}, {3, 2, false}, {3, 3, false}, {3, 4, true}, {0, -1, false},
  };
  for (const Case& c : cases) {
    LayoutInputs in = designWindow();
    in.errorGridVisible = true;
    in.errorGridRows = c.rows;
    in.errorGridRow = c.row;
    EXPECT_EQ(computeMainWindowLayout(in).selectFirstError, c.select) << c.rows << "/" << c.row;
  }
}

// With the bar at 2400, the tab strip and the editors start at 2450, past the 50-twip bar, and are
// 11045 wide. The tab strip sits at 430 with the toolbar and at 10 without it. The editors begin
// 420 below the strip. Their bottom is the client height less 255 for the status bar, or less the
// allowance when there is no status bar. With the macro pane shown, they end at the splitter,
// 5725.
TEST(MainWindowLayout, DesignWindowPlacement) {
  struct Case {
    const char* what;
    bool toolbar, statusBar, expansions;
    double allowance;
    Rect tabStrip, editors, explorer;
  } cases[] = {
      {"toolbar, status bar, no bottom pane", true, true, false, 0,
       {2450, 430, 11045, 435}, {2450, 850, 11045, 7725 - 255 - 850}, {0, 430, 2400, 7725 - 430 - 20 - 255}},
      {"no toolbar", false, true, false, 0,
       {2450, 10, 11045, 435}, {2450, 430, 11045, 7725 - 255 - 430}, {0, 10, 2400, 7725 - 10 - 20 - 255}},
      {"no status bar, allowance", true, false, false, 125,
       {2450, 430, 11045, 435}, {2450, 850, 11045, 7725 - 125 - 850}, {0, 430, 2400, 7725 - 430 - 20 - 125}},
      {"macro pane below the splitter", true, true, true, 0,
       {2450, 430, 11045, 435}, {2450, 850, 11045, 5725 - 850}, {0, 430, 2400, 7725 - 430 - 20 - 255}},
  };
  for (const Case& c : cases) {
    LayoutInputs in = designWindow();
    in.viewToolbar = c.toolbar;
    in.viewStatusbar = c.statusBar;
    in.showMacroExpansions = c.expansions;
    in.layoutAllowance = c.allowance;
    MainWindowLayout out = computeMainWindowLayout(in);
    EXPECT_EQ(out.tabStrip, c.tabStrip) << c.what;
    EXPECT_EQ(out.editors, c.editors) << c.what;
    EXPECT_EQ(out.explorer, c.explorer) << c.what;
    // The vertical bar is 50 twips wide and runs from the top of the client down to the status
    // bar, when one is shown.
    EXPECT_EQ(out.verticalSplitter, (Rect{2400, 0, 50, 7725.0 - (c.statusBar ? 255 : 0)})) << c.what;
    EXPECT_EQ(out.bottomPane.left, std::optional<double>(2450)) << c.what;
    EXPECT_EQ(out.bottomPane.width, std::optional<double>(11035)) << c.what;
  }
}

TEST(MainWindowLayout, ExplorerContentsFollowThePaneSize) {
  LayoutInputs in = designWindow();
  MainWindowLayout out = computeMainWindowLayout(in);
  // The explorer's height from the design placement: 7725 - 430 - 20 - 255 = 7020.
  const double EH = 7725 - 430 - 20 - 255;
  const ExplorerPlacement& p = out.explorerContents;
  // The list is inset 80 from the left and sides of the 2400-wide pane, giving 2240. Its height is
  // 7020 - 460 = 6560.
  EXPECT_EQ(p.gridList, (PartialRect{80.0, 380.0, 2240.0, EH - 380 - 80}));
  EXPECT_EQ(p.gridTree, p.gridList);
  // This grid's height shrinks with the pane: 7020 - 3300 = 3720. The controls below it are placed
  // at fixed offsets up from the pane's bottom.
  EXPECT_EQ(p.gridToDo, (PartialRect{80.0, 360.0, 2240.0, EH - 3300}));
  EXPECT_EQ(p.cmdToDoAdd, (PartialRect{std::nullopt, EH - 2895, std::nullopt, std::nullopt}));
  EXPECT_EQ(p.txtToDoFileName, (PartialRect{80.0, EH - 975, 2240.0, std::nullopt}));
  // The file name's caption and the check boxes reach the pane's inner
  // right edge (80 + 2240), however wide the pane is.
  EXPECT_EQ(p.lblToDoFileName, (PartialRect{150.0, EH - 1215, 2170.0, std::nullopt}));
  EXPECT_EQ(p.chkToDoShowAll, (PartialRect{90.0, EH - 615, 2230.0, std::nullopt}));
  EXPECT_EQ(p.chkToDoShowFileNameInGrid, (PartialRect{90.0, EH - 345, 2230.0, std::nullopt}));
  // Only the width of the included-files grid is set; its other fields are left to the form.
  EXPECT_EQ(p.gridIncludedFiles, (PartialRect{std::nullopt, std::nullopt, 2240.0, std::nullopt}));
  // A bar 1000 twips further right widens the check box by the same 1000, from 2230 to 3230.
  in.splitterVertical = 3400;
  EXPECT_EQ(computeMainWindowLayout(in).explorerContents.chkToDoShowAll.width, std::optional<double>(3230));
}

TEST(MainWindowLayout, SplitterDrag) {
  struct Case {
    double position, extent, gap, mouse, expected;
  } cases[] = {
      {1999, 13635, 2500, 40, 2000},      // left of the limit: back onto it
      {2000, 13635, 2500, -40, 1960},     // on the limit: the move may pass it
      {5000, 13635, 2500, 12.4, 5012},    // rounded to whole twips
      {11200, 13635, 2500, 30, 11135},    // too close to the far edge
      {6500, 8415, 2000, 30, 6415},       // horizontal bar near the bottom
      {3000, 8415, 2000, -30, 2970},
  };
  for (const Case& c : cases)
    EXPECT_EQ(splitterDragPosition(c.position, c.extent, c.gap, c.mouse), c.expected) << c.position;
}
