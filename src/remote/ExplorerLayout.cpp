/*
 * Places the explorer's controls from the window size, each side first raised to the minimum.
 */
#include "remote/ExplorerLayout.h"

#include <algorithm>

namespace vxa {

ExplorerLayout explorerLayout(const ExplorerLayoutInput& in) {
  const double width = std::max(in.windowWidth, kExplorerMinimumSize);
  const double height = std::max(in.windowHeight, kExplorerMinimumSize);
  ExplorerLayout out;
  // A 2000-wide window counts as 3110, so an 800-wide Cancel button sits at 2190.
  out.exitLeft = width - in.exitWidth - 120;
  out.buttonTop = height - in.exitHeight - 400 - in.layoutAllowance;
  out.gridWidth = width - 200;
  out.gridHeight = height - in.gridTop - 1000 - in.layoutAllowance;
  return out;
}

}  // namespace vxa
