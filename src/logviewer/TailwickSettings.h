#pragma once
// The log viewer's own settings between runs: its window's place and size,
// whether it stays on top, and the output pane's three colours. Colours are
// kept as colour references: red in the lowest byte, then green, then blue.
#include <QColor>
#include <QString>
#include <optional>

namespace vxa::tailwick {

struct TailwickSettings {
  std::optional<int> left;  // twips; none: the window keeps its own place
  int top = 1000, width = 10000, height = 8500;
  bool topMost = false;
  int foreColor = 0;            // black
  int backColor = 16777215;     // white
  int highlightColor = 255;     // red
  bool operator==(const TailwickSettings&) const = default;
};

// Reads the section; a missing value takes its default. A value that is not
// a number takes its default: reported (as an error of LoadSettings) unless
// it is part of the window's place, which the window checks for range.
TailwickSettings readTailwickSettings();
// Writes every value, in the stored order.
void writeTailwickSettings(const TailwickSettings& settings);

QColor colorFromRef(int colorRef);
int colorRefFromColor(const QColor& color);

}  // namespace vxa::tailwick
