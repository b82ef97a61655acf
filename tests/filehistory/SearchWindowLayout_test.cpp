// The search window's size: where its controls go as it is resized, the
// smallest size it keeps, and captions that show whole at the opening size.
#include "filehistory/SearchSettings.h"
#include "filehistory/SearchWindowLayout.h"
#include "filehistory/fakesearchwindowhost.h"
#include "filehistory/frmSearchFiles.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/captionfit.h"
#include "platform/windowplace.h"
#include "shell/RegistryAPI.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QWindow>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

using namespace vxa;

TEST(SearchWindowLayoutRules, ControlsFollowTheWindowDownToItsSmallestSize) {
  struct Case {
    double width, height;
    SearchWindowLayout out;
    double captionGrowth = 0, browseGrowth = 0;
  };
  const Case cases[] = {
      // The opening size gives the design places.
      {10995, 6990, {9895, 6165, 10050, 10845, 3780, 8595}},
      {15000, 9000, {13900, 8175, 14055, 14850, 5790, 12600}},
      // Exactly the smallest size, and below it in either direction or both.
      {8340, 4125, {7240, 3300, 7395, 8190, 915, 5940}},
      {3000, 6990, {7240, 6165, 7395, 8190, 3780, 5940}},
      {10995, 2250, {9895, 3300, 10050, 10845, 915, 8595}},
      {0, 0, {7240, 3300, 7395, 8190, 915, 5940}},
      // Captions drawn wider than designed: the boxes, which start later,
      // end where they would.
      {10995, 6990, {9895, 6165, 10050, 10845, 3780, 8475}, 120},
      {8340, 4125, {7240, 3300, 7395, 8190, 915, 5820}, 120},
      // A wider Browse button keeps its right edge; the boxes end before it.
      {10995, 6990, {9895, 6165, 9975, 10845, 3780, 8520}, 0, 75},
      {10995, 6990, {9895, 6165, 9975, 10845, 3780, 8400}, 120, 75},
  };
  for (const Case& c : cases)
    EXPECT_EQ(searchWindowLayout(c.width, c.height, c.captionGrowth, c.browseGrowth), c.out)
        << c.width << " x " << c.height << " captions +" << c.captionGrowth << " browse +" << c.browseGrowth;
}

TEST(SearchWindowLayoutRules, ARowMakesRoomForCaptionsThatNeedIt) {
  const QList<RowPlace> design = {{30, 945}, {1050, 945}, {2070, 1905}, {4050, 1515}};
  struct Case {
    const char* name;
    QList<double> needed;
    QList<RowPlace> placed;
  };
  const Case cases[] = {
      {"all fit", {600, 945, 1900, 0}, design},
      {"the third grows, the fourth moves", {0, 0, 2100, 0}, {{30, 945}, {1050, 945}, {2070, 2100}, {4245, 1515}}},
      {"growth adds up", {1000, 1045, 0, 1600}, {{30, 1000}, {1105, 1045}, {2225, 1905}, {4205, 1600}}},
      {"fewer needs than controls", {1000}, {{30, 1000}, {1105, 945}, {2125, 1905}, {4105, 1515}}},
  };
  for (const Case& c : cases) EXPECT_EQ(fitRow(design, c.needed), c.placed) << c.name;
}

namespace {

// The text a control shows, without the "&" of its access key.
QString caption(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text().remove(QLatin1Char('&'));
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text().remove(QLatin1Char('&'));
  return {};
}

// The width the control gives its caption.
int captionRoom(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->contentsRect().width() - 2 * label->margin();
  QStyleOptionButton option;
  option.initFrom(w);
  option.text = qobject_cast<QAbstractButton*>(w)->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<QCheckBox*>(w)) contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<QRadioButton*>(w)) contents = QStyle::SE_RadioButtonContents;
  const int room = w->style()->subElementRect(contents, &option, w).width();
  // A push button's text keeps clear of its frame.
  return qobject_cast<QPushButton*>(w) ? room - 2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, w) : room;
}

}  // namespace

TEST(SearchWindowSize, CaptionsShowWholeAtTheOpeningSize) {
  test::FakeSearchWindowHost host;
  frmSearchFiles window{host};
  window.show();
  int captions = 0;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    const QString text = caption(w);
    if (text.isEmpty()) continue;
    ++captions;
    EXPECT_LE(w->fontMetrics().horizontalAdvance(text), captionRoom(w))
        << w->objectName().toStdString() << " \"" << text.toStdString() << "\" is cut off";
  }
  EXPECT_EQ(captions, 15);
}

TEST(SearchWindowSize, KeepsItsSmallestSizeWithEveryControlInside) {
  test::FakeSearchWindowHost host;
  frmSearchFiles window{host};
  window.show();
  window.resize(200, 150);
  const QSize smallest(twipsToPixels(kSearchWindowMinWidth), twipsToPixels(kSearchWindowMinHeight));
  EXPECT_EQ(window.minimumSize(), smallest);
  EXPECT_EQ(window.size(), smallest);
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (w->parentWidget() != &window) continue;
    EXPECT_TRUE(window.rect().contains(w->geometry())) << w->objectName().toStdString();
  }
  EXPECT_GT(window.gridList()->height(), 0);
  // The bottom row, captions made whole, still leaves room for Exit.
  QList<QPushButton*> row;
  for (const char* name : {"cmdSearch", "cmdPreview", "cmdLoadFile", "cmdShowInNotepad", "cmdEditLocally", "cmdExit"})
    row << window.findChild<QPushButton*>(name);
  for (qsizetype i = 1; i < row.size(); ++i)
    EXPECT_LE(row[i - 1]->geometry().right(), row[i]->geometry().left()) << row[i]->objectName().toStdString();
}

// Without a window manager nothing holds the platform window to the
// minimum size: it can be made smaller from outside the widget, and the
// window raises itself back with every control inside it again.
TEST(SearchWindowSize, RaisesItselfBackToItsSmallestSizeWithoutAWindowManager) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  test::FakeSearchWindowHost host;
  frmSearchFiles window{host};
  window.show();
  const QSize smallest(twipsToPixels(kSearchWindowMinWidth), twipsToPixels(kSearchWindowMinHeight));
  for (const QSize made : {QSize(200, 150), QSize(200, 700), QSize(900, 150)}) {
    window.windowHandle()->resize(made);
    QCoreApplication::processEvents();
    const QSize expected = made.expandedTo(smallest);
    EXPECT_EQ(window.size(), expected) << made.width() << " x " << made.height();
    EXPECT_EQ(window.windowHandle()->size(), expected) << made.width() << " x " << made.height();
    for (QWidget* w : window.findChildren<QWidget*>()) {
      if (w->parentWidget() != &window) continue;
      EXPECT_TRUE(window.rect().contains(w->geometry())) << w->objectName().toStdString();
    }
  }
}

// Closed, the window stores its outer rectangle, size included; the next
// opening puts it back there.
TEST(SearchWindowSize, TheNextOpeningKeepsThePlaceAndTheSize) {
  test::ScopedScriptedInteraction seam;
  test::FakeSearchWindowHost host;
  const QRect place(40, 30, 640, 480);
  QPointer<frmSearchFiles> window = new frmSearchFiles(host);
  window->show();
  QApplication::processEvents();
  setOuterGeometry(window, place);
  QApplication::processEvents();
  window->close();
  delete window.data();
  frmSearchFiles next{host};
  next.show();
  QApplication::processEvents();
  EXPECT_EQ(next.frameGeometry(), place);
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
  DeleteRegKeyTree(HKEY_LOCAL_MACHINE, searchFormKey());
}
