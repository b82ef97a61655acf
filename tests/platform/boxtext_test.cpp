// What a box shows of a text: its lines broken into the rows it has, no
// more rows than it holds, cut with the same note of what was left out as
// the output panes give; the cut keeps the text's last row and the title's
// start in view.
#include "platform/panebound.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

QString xs(qsizetype n) { return QString(n, u'x'); }
QString note(qsizetype n) { return notShownNote(n).trimmed(); }

TEST(BoxText, ShowsWhatTheRowsHoldWithItsLastRowAndNotesTheRest) {
  const qsizetype rows = 4, columns = 40;
  const QString smile = QStringLiteral("\U0001F600");
  const QString hint = QStringLiteral(": Yes=TRUE, No=False");
  const struct {
    const char* name;
    QString text, shown;
  } cases[] = {
      {"empty", "", ""},
      {"short", "hello", "hello"},
      {"four full rows", (xs(40) + "\n").repeated(3) + xs(40), (xs(40) + "\n").repeated(3) + xs(40)},
      {"one line wrapped into every row", xs(160), (xs(40) + "\n").repeated(3) + xs(40)},
      {"one character more", xs(161), xs(40) + "\n" + xs(40) + "\n" + note(41) + "\n" + xs(40)},
      {"the 900,000-character line", xs(900000), xs(40) + "\n" + xs(40) + "\n" + note(899880) + "\n" + xs(40)},
      {"180,000 lines", QString("a\n").repeated(180000), "a\na\na\n" + note(359994)},
      {"one line too many", "1\n2\n3\n4\n5", "1\n2\n" + note(4) + "\n5"},
      {"a long line after a short one", "ab\n" + xs(200), "ab\n" + xs(40) + "\n" + note(120) + "\n" + xs(40)},
      {"a question's hint stays", xs(3000) + hint,
       xs(40) + "\n" + xs(40) + "\n" + note(2922) + "\n" + "Yes=TRUE, No=False"},
      {"never half a character", "a" + smile.repeated(100),
       "a" + smile.repeated(19) + "\n" + smile.repeated(20) + "\n" + note(82) + "\n" + smile.repeated(20)},
      // Rows break after their last space, or where they are full.
      {"after the last space in the row", "one two three " + xs(30), "one two three \n" + xs(30)},
      {"no space", xs(90), xs(40) + "\n" + xs(40) + "\n" + xs(10)},
      {"each line by itself", "ab\n" + xs(50), "ab\n" + xs(40) + "\n" + xs(10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString shown = boxText(c.text, rows, fitsColumns(columns));
    EXPECT_EQ(shown.size(), c.shown.size());
    EXPECT_TRUE(shown == c.shown) << shown.right(80).toStdString();
    const QStringList shownRows = shown.split(u'\n');
    EXPECT_LE(shownRows.size(), rows);
    for (const QString& row : shownRows) EXPECT_LE(row.size(), columns) << row.toStdString();
  }
}

TEST(BoxText, RowsAreMeasuredAsTheBoxMeasuresThem) {
  // A box whose characters are not all alike wide: here a 'W' takes three
  // columns of forty.
  const RowFits fits = [](QStringView piece) { return piece.size() + 2 * piece.count(u'W') <= 40; };
  const QString w13(13, u'W');
  EXPECT_EQ(boxText(QString(30, u'W'), 4, fits), w13 + "\n" + w13 + "\nWWWW");
  EXPECT_EQ(boxText(QString(60, u'W'), 4, fits), w13 + "\n" + w13 + "\n" + note(21) + "\n" + w13);
  // The note breaks into rows of its own, which the box keeps for it.
  EXPECT_EQ(boxText(xs(100), 4, fitsColumns(20)), "[80 more characters \nnot shown]\n" + xs(20));
}

TEST(BoxText, ATitleKeepsItsStartAndTheNote) {
  const struct {
    const char* name;
    QString title, shown;
  } cases[] = {
      {"short", "GetPropBool - Shipped", "GetPropBool - Shipped"},
      {"a row exactly", "GetPropBool - " + xs(46), "GetPropBool - " + xs(46)},
      {"one character more", "GetPropBool - " + xs(47), "GetPropBool - " + xs(15) + notShownNote(32)},
      {"2,000,000 characters", "Get date time: " + xs(2000000), "Get date time: " + xs(9) + notShownNote(1999991)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(boxTitle(c.title, 60), c.shown);
    EXPECT_LE(boxTitle(c.title, 60).size(), 60);
  }
  EXPECT_EQ(boxTitle(xs(100), 20), note(100));
}

TEST(BoxText, TheBoundLeavesRoomForTheRestOfTheBox) {
  const struct {
    int width, height, charWidth, lineHeight;
    BoxTextBound bound;
  } cases[] = {
      {1920, 1040, 7, 17, {122, 51}},  // no wider than a message box gets
      {1280, 1024, 7, 17, {94, 50}},   // nor 480 pixels short of a wide screen
      {800, 600, 7, 17, {94, 25}},
      {100, 100, 7, 17, {1, 1}},  // a screen too small still shows a note
      {800, 600, 0, 0, {660, 430}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const BoxTextBound bound = boxTextBound(c.width, c.height, c.charWidth, c.lineHeight);
    EXPECT_EQ(bound.columns, c.bound.columns);
    EXPECT_EQ(bound.rows, c.bound.rows);
  }
}

}  // namespace
