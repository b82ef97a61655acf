#pragma once
// Where the search window's controls go when it is resized (twips).
#include <QList>

namespace vxa {

// The window is not made smaller than this: below it the grid and the
// bottom row of buttons would no longer show.
constexpr double kSearchWindowMinWidth = 8340;
constexpr double kSearchWindowMinHeight = 4125;

struct SearchWindowLayout {
  double exitLeft = 0;
  double buttonTop = 0;  // every button of the bottom row
  double browseLeft = 0;
  double gridWidth = 0;
  double gridHeight = 0;
  double boxWidth = 0;  // the search box and the folder box
  bool operator==(const SearchWindowLayout&) const = default;
};

// captionGrowth is how much wider than designed the captions left of the
// boxes are drawn: the boxes start later by as much and the stretching
// ones end where they would. browseGrowth is how much wider the Browse
// button is: it keeps its right edge and the stretching boxes end earlier
// by as much.
SearchWindowLayout searchWindowLayout(double windowWidth, double windowHeight, double captionGrowth = 0,
                                      double browseGrowth = 0);

}  // namespace vxa
