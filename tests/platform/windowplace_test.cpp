// A window's outer rectangle, frame included, through placing and reading
// back. Qt's offscreen platform frames a window when it is first shown
// (2 pixels on every side), as a window manager does some time after a
// window was placed: the frame is known only later.
#include "platform/windowplace.h"

#include "platform/captionfit.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using namespace vxa;

namespace {

void showFramed(QWidget& window) {
  window.show();
  QApplication::processEvents();
  ASSERT_NE(window.frameGeometry(), window.geometry()) << "the platform frames no window";
}

}  // namespace

TEST(WindowPlacement, TheSizeInsideIsTheOuterSizeLessTheFrame) {
  struct Case {
    const char* what;
    QRect outer;
    QMargins frame;
    WindowPlacement expected;
  } cases[] = {
      {"no frame yet", {10, 20, 909, 633}, {}, {{10, 20}, {909, 633}}},
      {"thin border and a title", {10, 20, 909, 633}, {1, 24, 1, 1}, {{10, 20}, {907, 608}}},
      {"uneven frame", {-5, 0, 300, 200}, {4, 30, 6, 8}, {{-5, 0}, {290, 162}}},
      {"smaller than its frame", {0, 0, 5, 20}, {4, 30, 4, 4}, {{0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(placementForOuter(c.outer, c.frame), c.expected) << c.what;
}

TEST(WindowPlacement, CentredOnTheOwnerWithinTheFreeArea) {
  const QRectF area(0, 30, 1000, 700);
  struct Case {
    const char* what;
    QSizeF size;
    QRectF owner;
    QPointF expected;
  } cases[] = {
      {"inside", {200, 100}, {100, 100, 600, 400}, {300, 250}},
      {"odd sizes keep the half", {201, 101}, {100, 100, 600, 400}, {299.5, 249.5}},
      {"owner past the left and top", {200, 100}, {-400, -300, 300, 200}, {0, 30}},
      {"owner past the right and bottom", {200, 100}, {900, 650, 400, 300}, {800, 630}},
      {"larger than the area", {1200, 800}, {100, 100, 600, 400}, {0, 30}},
  };
  for (const Case& c : cases) EXPECT_EQ(centredOn(c.size, c.owner, area), c.expected) << c.what;
}

// Placed before it is framed, and read back once framed: the same outer
// rectangle, position and size.
TEST(WindowPlacement, AnOuterRectangleComesBackOnceTheWindowIsFramed) {
  const QRect rects[] = {{40, 30, 600, 400}, {0, 0, 909, 633}, {123, 77, 301, 199}};
  for (const QRect& outer : rects) {
    QWidget window;
    setOuterGeometry(&window, outer);
    EXPECT_EQ(outerGeometry(&window), outer) << "before it is framed";
    showFramed(window);
    EXPECT_EQ(outerGeometry(&window), outer);
    EXPECT_EQ(window.frameGeometry(), outer);
    // Placed again while framed, it takes the new place at once.
    const QRect moved = outer.translated(15, 10).adjusted(0, 0, 20, -10);
    setOuterGeometry(&window, moved);
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry(), moved);
  }
}

// What is stored at each exit is what the next start places: four starts
// leave it as it was.
TEST(WindowPlacement, FourStartsInARowKeepTheStoredPlace) {
  TwipsRect stored{1500, 900, 13635, 9495};
  const TwipsRect first = stored;
  for (int start = 1; start <= 4; ++start) {
    QWidget window;
    setOuterGeometryTwips(&window, stored);
    showFramed(window);
    stored = outerGeometryTwips(&window);
    EXPECT_EQ(stored, first) << "start " << start;
  }
}

TEST(WindowPlacement, AWindowResizedBeforeItIsFramedKeepsThatOuterSize) {
  QWidget window;
  setOuterGeometry(&window, {50, 40, 500, 300});
  window.resize(640, 480);
  showFramed(window);
  EXPECT_EQ(window.frameGeometry(), QRect(50, 40, 640, 480));
}

TEST(WindowPlacement, ADialogIsCentredOnItsOwnerEveryTimeItIsShown) {
  QWidget owner;
  setOuterGeometry(&owner, {100, 80, 500, 400});
  showFramed(owner);
  QDialog dialog(&owner);
  dialog.resize(200, 100);
  dialog.move(0, 0);
  centreOnOwnerWhenShown(&dialog);
  showFramed(dialog);
  EXPECT_EQ(dialog.frameGeometry().center(), owner.frameGeometry().center());
  dialog.hide();
  owner.move(150, 100);
  QApplication::processEvents();
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.frameGeometry().center(), owner.frameGeometry().center());
}

// What a window that keeps its place reads back, on a 1600 x 900 screen
// with a 30-pixel panel at its top, and on a second screen to its right.
// The fresh window opens at (200, 150), 909 x 633 outside.
TEST(WindowPlacement, AStoredPlaceComesBackOnTheScreen) {
  const QRect wide(0, 30, 1600, 870), second(1600, 0, 1280, 1024);
  const QRect fresh(200, 150, 909, 633);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    TwipsRect stored;
    QRect area, expected;
  } cases[] = {
      {"inside: kept", {1500, 900, 10500, 7500}, wide, {100, 60, 700, 500}},
      {"filling the free area: kept", {0, 450, 24000, 13050}, wide, {0, 30, 1600, 870}},
      {"a strip left on the right and bottom: moved in", {22500, 9000, 13635, 9495}, wide, {691, 267, 909, 633}},
      {"title bar under the panel: moved down", {1500, -300, 10500, 7500}, wide, {100, 30, 700, 500}},
      {"wholly right of the screen: the fresh place", {25500, 900, 10500, 7500}, wide, {200, 150, 700, 500}},
      {"hostile width, height and left", {-90000, 900, 2000000000, -5000}, wide, fresh},
      {"one pixel wider than the area", {0, 450, 24015, 7500}, wide, {0, 30, 909, 500}},
      {"no size", {1500, 900, 0, 0}, wide, {100, 60, 909, 633}},
      {"no number", {nan, nan, nan, nan}, wide, fresh},
      {"past any screen", {1e300, -1e300, 1e300, 1e300}, wide, fresh},
      {"on the second screen, partly below it", {27000, 12000, 15000, 7500}, second, {1800, 524, 1000, 500}},
      {"the fresh place off the second screen is moved in", {0, 0, 10500, 7500}, second, {1600, 150, 700, 500}},
  };
  for (const Case& c : cases) EXPECT_EQ(placeOnScreen(c.stored, fresh, {}, c.area).outer, c.expected) << c.what;
  // A fresh window larger than the area is cut to it, as a stored size
  // would be: the tester's design on a 1024 x 768 screen below a panel.
  EXPECT_EQ(placeOnScreen({0, 0, -1, -1}, {50, 50, 1061, 605}, {}, {0, 0, 800, 600}).outer, QRect(0, 0, 800, 600));
  EXPECT_EQ(placeOnScreen({nan, nan, nan, nan}, {0, 90, 1061, 640}, {}, {0, 30, 1024, 738}).outer, QRect(0, 90, 1024, 640));
  EXPECT_EQ(placeOnScreen({nan, nan, nan, nan}, {0, 90, 900, 800}, {}, {0, 30, 1024, 738}).outer, QRect(0, 30, 900, 738));
}

// A stored width or height, each on its own, against a window whose least
// outer size is 434 x 300 and whose design is 909 x 633, on a free area of
// 1600 x 870 below a 30-pixel panel. The stored place is near the area's
// bottom-right corner, so where it ends depends on the size it gets: the
// window is placed by the size it will have, and lies wholly on the area.
TEST(WindowPlacement, AStoredSizeBelowTheLeastSizeIsTheDesignSize) {
  const QRect area(0, 30, 1600, 870), fresh(200, 150, 909, 633);
  const QSize least(434, 300);
  struct Length {
    const char* what;
    double twips;
    bool kept;
  };
  auto lengths = [](int leastPixels, int room) {
    return QList<Length>{{"zero", 0, false},
                         {"negative", -4500, false},
                         {"one pixel", 15, false},
                         {"a pixel below the least", (leastPixels - 1) * 15.0, false},
                         {"half a pixel below the least, rounded up to it", (leastPixels - 0.5) * 15.0, true},
                         {"the least", leastPixels * 15.0, true},
                         {"the area's whole length", room * 15.0, true},
                         {"a pixel past the area", (room + 1) * 15.0, false},
                         {"huge", 2e9, false},
                         {"no number", std::numeric_limits<double>::quiet_NaN(), false}};
  };
  const double nearRight = 1590 * 15.0, nearBottom = 890 * 15.0;
  for (const Length& width : lengths(least.width(), area.width())) {
    SCOPED_TRACE(testing::Message() << "width: " << width.what);
    const ScreenPlace place = placeOnScreen({nearRight, 450, width.twips, 6000}, fresh, least, area);
    const int expected = width.kept ? int(std::lround(width.twips / 15)) : fresh.width();
    EXPECT_EQ(place.outer.size(), QSize(expected, 400));
    EXPECT_EQ(place.outer.right(), area.right()) << "moved in by the size it has";
    EXPECT_TRUE(place.storedPosition);
  }
  for (const Length& height : lengths(least.height(), area.height())) {
    SCOPED_TRACE(testing::Message() << "height: " << height.what);
    const ScreenPlace place = placeOnScreen({1500, nearBottom, 7500, height.twips}, fresh, least, area);
    const int expected = height.kept ? int(std::lround(height.twips / 15)) : fresh.height();
    EXPECT_EQ(place.outer.size(), QSize(500, expected));
    EXPECT_EQ(place.outer.bottom(), area.bottom()) << "moved in by the size it has";
  }
  // A window whose least size is larger than the area takes its design
  // whatever is stored.
  EXPECT_EQ(placeOnScreen({0, 450, 24000, 13050}, fresh, {1700, 900}, area).outer, QRect(0, 30, 909, 633));
  // Off the area at the size it gets: the fresh place, which is not the
  // stored one.
  EXPECT_EQ(placeOnScreen({30000, 450, 15, 15}, fresh, least, area), (ScreenPlace{fresh, false}));
}

// The least outer size of a window: what it declares (inside or outside
// its frame), its minimum size and its layout's minimum, whichever is
// largest, with the frame counted once the window is framed.
TEST(WindowPlacement, AWindowsLeastOuterSizeCountsItsFrame) {
  QWidget declaredInside;
  setLeastSizeTwips(&declaredInside, 6900, 2500, SizeMeasure::Inside);
  EXPECT_EQ(leastOuterSize(&declaredInside), QSize(460, 167)) << "not framed yet, and nothing else shown";
  showFramed(declaredInside);
  const QSize frameSize = declaredInside.frameGeometry().size() - declaredInside.geometry().size();
  EXPECT_EQ(leastOuterSize(&declaredInside), QSize(460, 167) + frameSize);

  QWidget declaredOutside;
  setLeastSizeTwips(&declaredOutside, 6500, 6500, SizeMeasure::Outside);
  declaredOutside.setMinimumSize(100, 500);
  EXPECT_EQ(leastOuterSize(&declaredOutside), QSize(434, 500 + frameSize.height()))
      << "a shown window's frame is the one expected; the larger of the two in each direction";

  QDialog laidOut;
  auto* layout = new QVBoxLayout(&laidOut);
  auto* wide = new QWidget;
  wide->setMinimumSize(300, 40);
  layout->addWidget(wide);
  const QSize byLayout = layout->totalMinimumSize();
  EXPECT_EQ(leastOuterSize(&laidOut), byLayout + frameSize);
}

// A window that opens below the main window's menus is placed when it is
// shown, from the main window's place then: made before the main window is
// shown, it does not lie over the menus. A stored place of its own
// replaces that; one wholly off the screen does not.
TEST(WindowPlacement, AFreshPlaceBelowTheMenusIsTakenWhenTheWindowIsShown) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* what;
    std::optional<TwipsRect> stored;
    bool belowMenus;
  } cases[] = {
      {"nothing stored", std::nullopt, true},
      {"no number stored", TwipsRect{kNothingStored, kNothingStored, kNothingStored, kNothingStored}, true},
      {"stored wholly off the screen", TwipsRect{90000, 90000, 4500, 3000}, true},
      {"a place of its own", TwipsRect{15 * 5.0, 15 * 5.0, 4500, 3000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("&File"));
    main.setCentralWidget(new QWidget);
    setMainWindowForPlacement(&main);
    QWidget window;
    window.resize(300, 200);
    openBelowMainWindowMenus(&window);
    if (c.stored) restoreOuterGeometryTwips(&window, *c.stored);
    // The main window comes up after the window was made, and is moved.
    setOuterGeometry(&main, {area.left() + 40, area.top() + 20, 600, 500});
    showFramed(main);
    showFramed(window);
    const int menuBottom = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();
    if (c.belowMenus) {
      EXPECT_GE(window.frameGeometry().top(), menuBottom);
      EXPECT_EQ(window.frameGeometry().center().x(), main.frameGeometry().center().x());
    } else {
      EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft() + QPoint(5, 5));
    }
    // Shown again, it keeps where it is.
    window.hide();
    window.move(window.pos() + QPoint(7, 0));
    const QPoint moved = window.pos();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.pos(), moved);
    setMainWindowForPlacement(nullptr);
  }
}

// How far a window widens for its captions: never past the screen's free
// width with its frame, never narrower than it is.
TEST(WindowPlacement, ACaptionFitKeepsTheOuterWidthWithinTheScreen) {
  struct Case {
    const char* what;
    int growth, width, frame, available, expected;
  } cases[] = {
      {"room enough", 100, 600, 8, 1024, 100},
      {"no frame: up to the screen's edge", 600, 600, 0, 1024, 424},
      {"a thin frame counts", 600, 600, 4, 1024, 420},
      {"a thick frame counts", 600, 600, 22, 1024, 402},
      {"a small screen", 300, 600, 8, 800, 192},
      {"a large screen", 300, 600, 8, 1600, 300},
      {"already as wide as the screen with its frame", 50, 1016, 8, 1024, 0},
      {"already wider than the screen: not narrowed", 50, 1100, 8, 1024, 0},
      {"nothing lacking", 0, 600, 8, 1024, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(captionGrowthWithin(c.growth, c.width, c.frame, c.available), c.expected) << c.what;
}

// A window opened for the first time beside the main window leaves the
// main window's menus in reach: main window at (100, 50), 900 x 600, its
// menu bar's bottom edge at 100.
TEST(WindowPlacement, AFirstOpeningLiesBelowTheMainWindowsMenus) {
  const QRect area(0, 30, 1600, 870), main(100, 50, 900, 600);
  struct Case {
    const char* what;
    QSize size;
    QRect main;
    int menuBottom;
    QPoint expected;
  } cases[] = {
      {"small: centred on the main window", {300, 200}, main, 100, {400, 250}},
      {"taller than the room: below the menus", {1061, 605}, main, 100, {19, 100}},
      {"main window maximised", {1061, 605}, {0, 30, 1600, 870}, 80, {269, 162}},
      {"taller than the room below the menus: rises as far as it must", {600, 850}, {0, 30, 1600, 870}, 80, {500, 50}},
      {"main window partly off the left", {300, 200}, {-500, 50, 900, 600}, 100, {0, 250}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(placeBelowMenus(c.size, c.main, c.menuBottom, area), c.expected) << c.what;
}

// Offscreen, on the platform's one screen: a hostile stored place gives the
// fresh size at the fresh place, and the window is framed there.
TEST(WindowPlacement, AHostileStoredPlaceGivesTheFreshWindow) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget window;
  window.resize(400, 300);
  window.move(area.topLeft() + QPoint(30, 40));
  restoreOuterGeometryTwips(&window, {-90000, 900, 2000000000, -5000});
  showFramed(window);
  EXPECT_EQ(window.frameGeometry(), QRect(area.topLeft() + QPoint(30, 40), QSize(400, 300)));
}

TEST(WindowPlacement, AWindowOpenedBesideTheMainWindowLeavesItsMenusInReach) {
  QMainWindow main;
  main.menuBar()->addMenu(QStringLiteral("&File"));
  main.setCentralWidget(new QWidget);
  setOuterGeometry(&main, {20, 10, 700, 500});
  showFramed(main);
  setMainWindowForPlacement(&main);
  QWidget window;
  window.resize(300, 200);
  openBelowMainWindowMenus(&window);
  showFramed(window);
  setMainWindowForPlacement(nullptr);
  const int menuBottom = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();
  EXPECT_GE(window.frameGeometry().top(), menuBottom);
  EXPECT_EQ(window.frameGeometry().center().x(), main.frameGeometry().center().x());
}
