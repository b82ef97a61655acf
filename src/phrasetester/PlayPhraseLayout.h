#pragma once
// The phrase tester's layout as a function of its sizes, in twips: the
// window's minimum size, where the two splitters may stand and where every
// pane goes.
namespace vxa::phrasetester {

// Where the splitters stand in a fresh window.
inline constexpr int kDesignVerSplitter = 2790, kDesignHorSplitter = 3960;

struct PlayPhraseSizes {
  int width = 0, height = 0;
  int verSplitter = kDesignVerSplitter;  // left of the vertical splitter
  int horSplitter = kDesignHorSplitter;  // top of the horizontal splitter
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

// Stored splitters the window can hold, checked against the room a window
// has inside on the screen (twips, below its menu bar): one that would
// leave a pane below its least size, or make the window grow past that
// room to keep its panes, gets its design place. So a splitter kept on a
// taller screen never carries the window's buttons off a smaller one.
struct SplitterPlaces {
  int ver = kDesignVerSplitter, hor = kDesignHorSplitter;
  bool operator==(const SplitterPlaces&) const = default;
};
SplitterPlaces splittersInRange(int ver, int hor, int roomWidth, int roomHeight);

// Where a dragged splitter goes before the layout's own limits: from its
// position, the window's extent across it (width for the vertical
// splitter, height for the horizontal one) and the pointer's offset inside
// the splitter. Held to a signed 16-bit number; the horizontal splitter
// also to 2000 above the bottom, so a drag never makes the window taller.
int draggedVerticalSplitter(int left, int windowWidth, int offsetX);
int draggedHorizontalSplitter(int top, int windowHeight, int offsetY);

}  // namespace vxa::phrasetester
