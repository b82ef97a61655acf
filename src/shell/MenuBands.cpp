#include "shell/MenuBands.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace vxa {
namespace {

// The dynamic property holding an appended item's band.
constexpr char kBandProperty[] = "vxaInstallBand";

// The first item of a later band than `band`, or nullptr.
QAction* firstOfLaterBand(const QMenu& menu, int band) {
  for (QAction* other : menu.actions()) {
    const QVariant otherBand = other->property(kBandProperty);
    if (otherBand.isValid() && otherBand.toInt() > band) return other;
  }
  return nullptr;
}

// Puts what an install appended at the end of its band. Items already
// there stay untouched: a menu that lets an item go cuts every connection
// the item had to the menu itself, so installs in band order move nothing.
void placeInBand(QMenu& menu, const QList<QAction*>& tail, int band) {
  QAction* before = firstOfLaterBand(menu, band);
  for (QAction* item : tail) item->setProperty(kBandProperty, band);
  if (before == nullptr) return;  // the tail is the menu's end: its place
  for (QAction* item : tail) {
    menu.removeAction(item);
    menu.insertAction(before, item);
  }
}

}  // namespace

void installInBand(const std::vector<QMenu*>& menus, int band, const std::function<void()>& install) {
  std::vector<QList<QAction*>> before;
  for (QMenu* menu : menus) before.push_back(menu->actions());
  install();
  for (std::size_t m = 0; m < menus.size(); ++m) {
    const QList<QAction*> now = menus[m]->actions();
    // The install's own tail: what follows the last item the menu held before.
    qsizetype tail = now.size();
    while (tail > 0 && !before[m].contains(now[tail - 1])) --tail;
    placeInBand(*menus[m], now.mid(tail), band);
  }
}

}  // namespace vxa
