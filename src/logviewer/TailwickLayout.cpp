#include "logviewer/TailwickLayout.h"

#include <QWidget>
#include <algorithm>

namespace vxa::tailwick {
namespace {

struct Rule {
  TwipsSize smallest;
  TwipsRect control;  // width and height: what the window's size loses
};

SingleControlLayout apply(const Rule& rule, const TwipsSize& window) {
  const TwipsSize size{std::max(window.width, rule.smallest.width), std::max(window.height, rule.smallest.height)};
  return {size,
          {rule.control.left, rule.control.top, size.width - rule.control.width, size.height - rule.control.height}};
}

}  // namespace

SingleControlLayout mainWindowLayout(const TwipsSize& window) {
  return apply({{6900, 2500}, {0, 60, 85, 690}}, window);
}

SingleControlLayout helpWindowLayout(const TwipsSize& window) {
  return apply({{2500, 2400}, {100, 1, 200, 400}}, window);
}

void applyLayout(QWidget* window, QWidget* control, LayoutRule rule) {
  if (window->isMinimized()) return;
  const TwipsRect now = geometryTwips(window);
  const SingleControlLayout layout = rule({now.width, now.height});
  if (layout.window.width != now.width || layout.window.height != now.height)
    window->resize(twipsToPixels(layout.window.width), twipsToPixels(layout.window.height));
  setGeometryTwips(control, layout.control);
}

}  // namespace vxa::tailwick
