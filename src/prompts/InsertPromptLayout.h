#pragma once
// Where the insert-prompt window's controls go for a window size, in twips.
#include <QSizeF>

namespace vxa::prompts {

struct InsertPromptLayout {
  QSizeF window;      // held at 500 x 500 at least
  QSizeF grid;        // 195 narrower and 1140 lower than the window
  double buttonsTop;  // all four buttons: the window height less 855
  double exitLeft;    // "Exit": the window width less 1050
  bool operator==(const InsertPromptLayout&) const = default;
};

InsertPromptLayout insertPromptLayout(const QSizeF& windowTwips);

}  // namespace vxa::prompts
