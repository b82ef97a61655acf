#pragma once
// The phrase tester's layout as a function of its sizes, in twips: the
// window's minimum size, where the two splitters may stand and where every
// pane goes.
namespace vxa::phrasetester {

struct PlayPhraseSizes {
  int width = 0, height = 0;
  int verSplitter = 2790;  // left of the vertical splitter
  int horSplitter = 3960;  // top of the horizontal splitter
  int allowance = 0;       // the layout allowance
  int toolbarHeight = 420;
  int buttonHeight = 315;
  bool maximized = false;
};

struct PaneRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const PaneRect&) const = default;
};

struct PlayPhraseLayout {
  int width = 0, height = 0;  // the window, after its minimum
  int verSplitter = 0, horSplitter = 0;
  int verSplitterHeight = 0, horSplitterWidth = 0;
  int buttonTop = 0;
  PaneRect gridPhrases, txtCode, txtOutput, gridProps;
};

PlayPhraseLayout layoutPlayPhrase(const PlayPhraseSizes& sizes);

// Where a dragged splitter goes before the layout's own limits: from its
// position, the window's extent across it (width for the vertical
// splitter, height for the horizontal one) and the pointer's offset inside
// the splitter. Held to a signed 16-bit number; the horizontal splitter
// also to 2000 above the bottom, so a drag never makes the window taller.
int draggedVerticalSplitter(int left, int windowWidth, int offsetX);
int draggedHorizontalSplitter(int top, int windowHeight, int offsetY);

}  // namespace vxa::phrasetester
