#pragma once
// Where the explorer's controls go when its window is resized (twips).
namespace vxa {

// The window is not made smaller than this, either way.
constexpr double kExplorerMinimumSize = 3110;

struct ExplorerLayoutInput {
  double windowWidth = 0, windowHeight = 0;
  double exitWidth = 0, exitHeight = 0;  // the Cancel button
  double gridTop = 0;
  int layoutAllowance = 0;
};

struct ExplorerLayout {
  double exitLeft = 0;
  double buttonTop = 0;  // every button of the bottom row
  double gridWidth = 0;  // the path box takes the same width
  double gridHeight = 0;
  bool operator==(const ExplorerLayout&) const = default;
};

ExplorerLayout explorerLayout(const ExplorerLayoutInput& in);

}  // namespace vxa
