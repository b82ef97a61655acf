#include "prompts/InsertPromptLayout.h"

#include <algorithm>

namespace vxa::prompts {

InsertPromptLayout insertPromptLayout(const QSizeF& windowTwips) {
  const QSizeF window(std::max(windowTwips.width(), 500.0), std::max(windowTwips.height(), 500.0));
  // The design leaves no negative size: at 500 x 500 the grid simply has none.
  const QSizeF grid(std::max(0.0, window.width() - 195), std::max(0.0, window.height() - 1140));
  return {window, grid, window.height() - 855, window.width() - 1050};
}

}  // namespace vxa::prompts
