// What a box shows of a text: no more than its rows hold, cut with the same
// note of what was left out as the output panes give.
#include "platform/panebound.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

QString xs(qsizetype n) { return QString(n, u'x'); }

// The rows a text takes in a box whose lines wrap at `columns`.
qsizetype rowsTaken(const QString& text, qsizetype columns) {
  qsizetype rows = 0;
  for (const QString& line : text.split(u'\n')) rows += std::max<qsizetype>(1, (line.size() + columns - 1) / columns);
  return rows;
}

TEST(BoxText, ShowsWhatTheRowsHoldAndNotesTheRest) {
  const BoxTextBound bound{40, 4};  // the note takes one row, three are left
  const QString smile = QStringLiteral("\U0001F600");
  const struct {
    const char* name;
    QString text, shown;
  } cases[] = {
      {"empty", "", ""},
      {"short", "hello", "hello"},
      {"four full rows", (xs(40) + "\n").repeated(3) + xs(40), (xs(40) + "\n").repeated(3) + xs(40)},
      {"one line wrapped into every row", xs(160), xs(160)},
      {"one character more", xs(161), xs(120) + " [41 more characters not shown]"},
      {"the 900,000-character line", xs(900000), xs(120) + " [899880 more characters not shown]"},
      {"180,000 lines", QString("a\n").repeated(180000), "a\na\na\n[359994 more characters not shown]"},
      {"one line too many", "1\n2\n3\n4\n5", "1\n2\n3\n[3 more characters not shown]"},
      {"a long line after a short one", "ab\n" + xs(200), "ab\n" + xs(80) + " [120 more characters not shown]"},
      {"never half a character", "a" + smile.repeated(100), "a" + smile.repeated(59) + " [82 more characters not shown]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString shown = boxText(c.text, bound);
    EXPECT_EQ(shown.size(), c.shown.size());
    EXPECT_TRUE(shown == c.shown) << shown.right(60).toStdString();
    EXPECT_LE(rowsTaken(shown, bound.columns), bound.rows);
  }
  // The note is the output pane's.
  EXPECT_TRUE(boxText(xs(900000), bound).endsWith(notShownNote(899880)));
}

TEST(BoxText, BreaksLongLinesIntoRowsAfterTheirLastSpace) {
  const struct {
    const char* name;
    QString text, broken;
  } cases[] = {
      {"short", "short", "short"},
      {"a row exactly", xs(10), xs(10)},
      {"no space", xs(25), xs(10) + "\n" + xs(10) + "\n" + xs(5)},
      {"after the last space in the row", "one two three four", "one two \nthree four"},
      {"each line by itself", "ab\n" + QString(12, u'c'), "ab\n" + QString(10, u'c') + "\ncc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(brokenIntoRows(c.text, 10), c.broken);
  }
}

TEST(BoxText, TheBoundLeavesRoomForTheRestOfTheBox) {
  const struct {
    int width, height, charWidth, lineHeight;
    BoxTextBound bound;
  } cases[] = {
      {1920, 1040, 7, 17, {122, 51}},  // no wider than a message box gets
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
