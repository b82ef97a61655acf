/*
 * Clamps the window size up to the minimum, then sets each control's position or extent as a fixed
 * twips offset from the right or bottom edge. For example, a 9000-twip-wide window without growth
 * gives boxWidth 6600.
 */
#include "filehistory/SearchWindowLayout.h"

#include <algorithm>

namespace vxa {

SearchWindowLayout searchWindowLayout(double windowWidth, double windowHeight, double captionGrowth,
                                      double browseGrowth) {
  const double width = std::max(windowWidth, kSearchWindowMinWidth);
  const double height = std::max(windowHeight, kSearchWindowMinHeight);
  SearchWindowLayout out;
  out.exitLeft = width - 1100;
  out.buttonTop = height - 825;
  out.browseLeft = width - 945 - browseGrowth;
  out.gridWidth = width - 150;
  out.gridHeight = height - 3210;
  out.boxWidth = width - 2400 - captionGrowth - browseGrowth;
  return out;
}

}  // namespace vxa
