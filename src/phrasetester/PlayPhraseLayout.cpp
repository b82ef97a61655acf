#include "phrasetester/PlayPhraseLayout.h"

#include <algorithm>

namespace vxa::phrasetester {

namespace {
// The least room each pane keeps: above and below the horizontal splitter,
// left and right of the vertical one.
constexpr int kLeastAbove = 2000, kLeastBelow = 2400, kLeastLeft = 2900, kLeastRight = 2200;
}  // namespace

SplitterPlaces splittersInRange(int ver, int hor, int roomWidth, int roomHeight) {
  SplitterPlaces places;
  if (ver >= kLeastLeft && ver <= roomWidth - kLeastRight) places.ver = ver;
  if (hor >= kLeastAbove && hor <= roomHeight - kLeastBelow) places.hor = hor;
  return places;
}

PlayPhraseLayout layoutPlayPhrase(const PlayPhraseSizes& sizes) {
  constexpr int kSplitterWidth = 90;
  PlayPhraseLayout layout;
  layout.width = sizes.width;
  layout.height = sizes.height;
  int splitterTop = sizes.horSplitter;
  if (!sizes.maximized) {
    if (layout.width < 9400) layout.width = 9400;
    if (layout.height - splitterTop < 2000) layout.height = splitterTop + 2000;
    if (layout.height < 5000) layout.height = 5000;
  }
  const int windowWidth = layout.width, windowHeight = layout.height, allowance = sizes.allowance;
  layout.horSplitterWidth = windowWidth;
  layout.verSplitterHeight = windowHeight - 1455;
  int splitterLeft = sizes.verSplitter;
  if (splitterLeft < kLeastLeft) splitterLeft = kLeastLeft;
  if (windowWidth - splitterLeft < kLeastRight) splitterLeft = windowWidth - kLeastRight;
  if (splitterTop < kLeastAbove) splitterTop = kLeastAbove;
  if (windowHeight - splitterTop < kLeastBelow) splitterTop = windowHeight - kLeastBelow;
  layout.verSplitter = splitterLeft;
  layout.horSplitter = splitterTop;
  layout.buttonTop = windowHeight - 1050 - allowance;
  const int upperPaneHeight = splitterTop - 75 - sizes.toolbarHeight;
  const int rightPaneLeft = splitterLeft + kSplitterWidth;
  layout.txtOutput = {rightPaneLeft, splitterTop + 90, windowWidth - splitterLeft - kSplitterWidth - 105,
                      windowHeight - splitterTop - 750 - allowance};
  layout.txtCode = {rightPaneLeft, 450, layout.txtOutput.width, upperPaneHeight};
  layout.gridPhrases = {30, 450, splitterLeft - 10, upperPaneHeight};
  layout.gridProps = {30, layout.txtOutput.top, splitterLeft - 10,
                      layout.txtOutput.height - sizes.buttonHeight - 100 - allowance};
  return layout;
}

namespace {
int dragged(int position, int extent, int offset, int keepFromFarEdge) {
  long long moved = position + static_cast<long long>(offset);
  if (position < 2000) moved = 2000;
  else if (extent - position < keepFromFarEdge) moved = extent - keepFromFarEdge;
  return int(std::clamp<long long>(moved, -32768, 32767));
}
}  // namespace

int draggedVerticalSplitter(int left, int windowWidth, int offsetX) { return dragged(left, windowWidth, offsetX, 2500); }

int draggedHorizontalSplitter(int top, int windowHeight, int offsetY) {
  // Lower than 2000 above the bottom, the layout would make the window taller
  // to keep the lower panes, and a drag past the bottom would carry the
  // window off the screen; the splitter stops there instead.
  return std::min(dragged(top, windowHeight, offsetY, 2000), windowHeight - 2000);
}

}  // namespace vxa::phrasetester
