#include "platform/captionfit.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include "support/qtprinters.h"

using namespace vxa;

// A caption that needs more room widens its control to the right; what
// lies beside it at the same height moves along, what lies above or below
// stays, and the window widens by how far the rightmost edge moved.
TEST(CaptionFit, PlacedControlsMakeRoomForTheirCaptions) {
  // A caption and its box on one line, a button to their right, a check
  // box on the next line.
  const QList<TwipsRect> design = {
      {0, 60, 1275, 255}, {1380, 0, 8685, 315}, {10140, 0, 825, 315}, {60, 420, 6015, 255}};
  struct Case {
    const char* name;
    QList<double> needed;
    FittedPlaces fitted;
  };
  const Case cases[] = {
      {"all fit", {1200, 0, 800, 6000}, {design, 0}},
      {"the caption pushes its box and the button",
       {1395, 0, 0, 0},
       {{{0, 60, 1395, 255}, {1500, 0, 8685, 315}, {10260, 0, 825, 315}, {60, 420, 6015, 255}}, 120}},
      {"caption and button both grow",
       {1395, 0, 900, 0},
       {{{0, 60, 1395, 255}, {1500, 0, 8685, 315}, {10260, 0, 900, 315}, {60, 420, 6015, 255}}, 195}},
      {"a line of its own",
       {0, 0, 0, 7000},
       {{{0, 60, 1275, 255}, {1380, 0, 8685, 315}, {10140, 0, 825, 315}, {60, 420, 7000, 255}}, 0}},
      {"a line of its own past the window's widest line",
       {0, 0, 0, 11000},
       {{{0, 60, 1275, 255}, {1380, 0, 8685, 315}, {10140, 0, 825, 315}, {60, 420, 11000, 255}}, 95}},
  };
  for (const Case& c : cases) EXPECT_EQ(fitPlacesToCaptions(design, c.needed), c.fitted) << c.name;
}

// A window widened for captions wider than the screen stops where its outer
// width, the window manager's frame included, meets the screen's free
// width: the frame is known from a window already shown, before this one
// is framed.
TEST(CaptionFit, AWindowWidenedForItsCaptionsStaysWithinTheScreenWithItsFrame) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget shown;
  shown.resize(200, 100);
  shown.show();
  QApplication::processEvents();
  ASSERT_NE(shown.frameGeometry(), shown.geometry()) << "the platform frames no window";
  for (int designWidth : {300, 600, area.width() - 20}) {
    SCOPED_TRACE(designWidth);
    QDialog dialog;
    dialog.resize(designWidth, 200);
    auto* wide = new QPushButton(QString(400, QLatin1Char('W')), &dialog);
    wide->setGeometry(10, 10, designWidth - 20, 30);
    fitCaptions(&dialog);
    dialog.show();
    QApplication::processEvents();
    EXPECT_GE(dialog.width(), designWidth) << "never narrower than designed";
    EXPECT_EQ(dialog.frameGeometry().width(), area.width());
  }
}
