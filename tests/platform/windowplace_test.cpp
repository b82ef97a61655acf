// A window's outer rectangle, frame included, through placing and reading
// back. Qt's offscreen platform frames a window when it is first shown
// (2 pixels on every side), as a window manager does some time after a
// window was placed: the frame is known only later.
#include "platform/windowplace.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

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
