#include "shell/MenuBands.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vxa;

namespace {

QStringList captions(const QMenu& menu) {
  QStringList list;
  for (const QAction* item : menu.actions()) list << item->text();
  return list;
}

// Three installs append to a menu that has items of its own; the third also
// places one item before the menu's own anchor. Whatever order they run in,
// the menu comes out the same.
TEST(MenuBands, AnyInstallOrderGivesTheBandsOrder) {
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}};
  for (const std::vector<int>& order : orders) {
    SCOPED_TRACE(testing::PrintToString(order));
    QMenu menu;
    menu.addAction(QStringLiteral("own"));
    QAction* anchor = menu.addAction(QStringLiteral("anchor"));
    const auto install = [&](int band) {
      installInBand({&menu}, band, [&] {
        if (band == 2) menu.insertAction(anchor, new QAction(QStringLiteral("before anchor"), &menu));
        menu.addAction(QStringLiteral("band %1 a").arg(band));
        if (band != 1) menu.addAction(QStringLiteral("band %1 b").arg(band));
      });
    };
    for (int band : order) install(band);
    EXPECT_EQ(captions(menu), QStringList({"own", "before anchor", "anchor", "band 0 a", "band 0 b", "band 1 a",
                                           "band 2 a", "band 2 b"}));
  }
}

// A menu that lets an item go cuts the item's connections to the menu; in
// band order nothing is moved, so those connections hold.
TEST(MenuBands, InstallsInBandOrderMoveNothing) {
  QMenu menu;
  int ran = 0;
  for (int band : {0, 1}) {
    installInBand({&menu}, band, [&] {
      QAction* item = menu.addAction(QStringLiteral("item %1").arg(band));
      QObject::connect(item, &QAction::triggered, &menu, [&ran] { ++ran; });
    });
  }
  for (QAction* item : menu.actions()) item->trigger();
  EXPECT_EQ(ran, 2);
}

}  // namespace
