// The line diff of the archive compare: only what changed is marked, at any
// size, and the two sides are lined up row by row.
#include "filehistory/FileCompareWindow.h"
#include "filehistory/LineDiff.h"
#include "support/qtprinters.h"
#include "support/rawfiles.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

using namespace vxa;

namespace {

QStringList split(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

// The length of a longest common subsequence, the slow way.
int commonLength(const QStringList& a, const QStringList& b) {
  std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (qsizetype i = a.size() - 1; i >= 0; --i)
    for (qsizetype j = b.size() - 1; j >= 0; --j)
      t[i][j] = a[i] == b[j] ? t[i + 1][j + 1] + 1 : std::max(t[i + 1][j], t[i][j + 1]);
  return t[0][0];
}

// What every diff must be, whatever the texts: each line of each side once
// and in order, an unchanged row holding equal lines, the marks agreeing
// with the rows. Returns the number of unchanged rows.
int checkRows(const QStringList& left, const QStringList& right, const LineDiff& diff) {
  int nextLeft = 0, nextRight = 0, same = 0;
  for (const DiffRow& row : diff.rows) {
    EXPECT_TRUE(row.left >= 0 || row.right >= 0) << "a row of two fillers";
    if (row.left >= 0) EXPECT_EQ(row.left, nextLeft++);
    if (row.right >= 0) EXPECT_EQ(row.right, nextRight++);
    if (!row.changed) {
      ++same;
      EXPECT_TRUE(row.left >= 0 && row.right >= 0);
      if (row.left >= 0 && row.right >= 0) EXPECT_EQ(left[row.left], right[row.right]);
    }
    if (row.left >= 0) EXPECT_EQ(diff.changedLeft.contains(row.left), row.changed);
    if (row.right >= 0) EXPECT_EQ(diff.changedRight.contains(row.right), row.changed);
  }
  EXPECT_EQ(nextLeft, left.size());
  EXPECT_EQ(nextRight, right.size());
  return same;
}

}  // namespace

TEST(LineDiffTest, RowsLineUpBothSidesWithFillersOppositeWhatOnlyOneSideHas) {
  const int _ = -1;
  struct Case {
    const char *left, *right;
    QList<DiffRow> rows;
  } cases[] = {
      {"a b c", "a b c", {{0, 0, false}, {1, 1, false}, {2, 2, false}}},
      {"a b c", "a X c", {{0, 0, false}, {1, 1, true}, {2, 2, false}}},
      {"a c", "a b c", {{0, 0, false}, {_, 1, true}, {1, 2, false}}},
      {"a b c", "a c", {{0, 0, false}, {1, _, true}, {2, 1, false}}},
      {"", "x", {{_, 0, true}}},
      {"x", "", {{0, _, true}}},
      {"", "", {}},
      // Three lines replaced by one: the one pairs with the first, fillers
      // stand opposite the other two.
      {"a p q r z", "a X z", {{0, 0, false}, {1, 1, true}, {2, _, true}, {3, _, true}, {4, 2, false}}},
      // An inserted first line and a changed last line.
      {"new a b c last", "a b c end", {{0, _, true}, {1, 0, false}, {2, 1, false}, {3, 2, false}, {4, 3, true}}},
      // Equal lines that recur: the fewest are marked.
      {"} } x } }", "} } } }", {{0, 0, false}, {1, 1, false}, {2, _, true}, {3, 2, false}, {4, 3, false}}},
      {"a b c d", "b d e", {{0, _, true}, {1, 0, false}, {2, _, true}, {3, 1, false}, {_, 2, true}}},
  };
  for (const Case& c : cases) {
    const QStringList left = split(c.left), right = split(c.right);
    const LineDiff diff = diffLines(left, right);
    EXPECT_EQ(diff.rows, c.rows) << c.left << " | " << c.right;
    checkRows(left, right, diff);
  }
}

// An empty line is the same line in every form it reaches the diff in: a
// view of nothing, an empty view into a text, an empty string. None of them
// has characters to compare (a sanitized build checks that none is handed
// to a byte compare), and each pairs with any other.
TEST(LineDiffTest, EmptyLinesInEveryFormAreEqual) {
  const QString text = QStringLiteral("a\n\nb");
  const QStringView none, intoText = QStringView(text).sliced(2, 0), fromString = QStringView(QStringLiteral(""));
  const QStringView a = QStringView(text).first(1), b = QStringView(text).last(1);
  const struct Case {
    const char* name;
    std::vector<QStringView> left, right;
  } cases[] = {
      {"nothing and nothing", {a, none, b}, {a, none, b}},
      {"nothing and a view into a text", {a, none, b}, {a, intoText, b}},
      {"a view into a text and an empty string", {intoText, a}, {fromString, a}},
      {"only empty lines", {none, intoText, fromString}, {fromString, none, intoText}},
  };
  for (const Case& c : cases) {
    const LineDiff diff = diffLines(c.left, c.right);
    EXPECT_TRUE(diff.changedLeft.isEmpty() && diff.changedRight.isEmpty()) << c.name;
    EXPECT_EQ(diff.rows.size(), qsizetype(c.left.size())) << c.name;
    EXPECT_EQ(diffRows(c.left, c.right), diff.rows) << c.name;
  }
}

// Over many random texts of few distinct lines (the hard case: every line
// recurs on both sides), the common rows are always a longest common part.
TEST(LineDiffTest, MarksTheFewestLinesOnRandomTextsOfRecurringLines) {
  std::mt19937 random(64);
  for (int round = 0; round < 400; ++round) {
    const int alphabet = 1 + round % 5;
    auto text = [&](int lines) {
      QStringList list;
      for (int i = 0; i < lines; ++i) list << QString(QChar(u'a' + int(random() % alphabet)));
      return list;
    };
    const QStringList left = text(int(random() % 40)), right = text(int(random() % 40));
    const LineDiff diff = diffLines(left, right);
    EXPECT_EQ(checkRows(left, right, diff), commonLength(left, right))
        << left.join(u'.').toStdString() << " | " << right.join(u'.').toStdString();
  }
}

// Sizes where the old table of every line pair gave up and marked all.
TEST(LineDiffTest, LargeTextsMarkOnlyTheirChangedLines) {
  for (int size : {2500, 100000}) {
    SCOPED_TRACE(size);
    QStringList archived;
    archived.reserve(size);
    // Recurring lines as code has them (braces, blanks) among unique ones.
    for (int i = 0; i < size; ++i)
      archived << (i % 3 == 0 ? QStringLiteral("}") : i % 3 == 1 ? QString() : QStringLiteral("state %1").arg(i));
    QStringList master = archived;
    master.prepend(QStringLiteral("inserted at the top"));
    master.back() = QStringLiteral("the last line, changed");
    master.insert(size / 2, QStringLiteral("}"));  // a recurring line inserted in the middle
    const LineDiff diff = diffLines(master, archived);
    // One line of the archived text changed: all the others are common.
    EXPECT_EQ(checkRows(master, archived, diff), size - 1);
    EXPECT_EQ(diff.changedLeft.size(), 3);
    EXPECT_TRUE(diff.changedLeft.contains(0) && diff.changedLeft.contains(size + 1));
    EXPECT_EQ(diff.changedRight, QSet<int>{size - 1});
    EXPECT_EQ(diff.rows.size(), size + 2);
  }

  // Nothing in common: every line is marked, side by side.
  QStringList a, b;
  for (int i = 0; i < 100000; ++i) a << QStringLiteral("a%1").arg(i), b << QStringLiteral("b%1").arg(i);
  const LineDiff different = diffLines(a, b);
  EXPECT_EQ(different.changedLeft.size(), 100000);
  EXPECT_EQ(different.rows.size(), 100000);
  EXPECT_EQ(different.rows.back(), (DiffRow{99999, 99999, true}));

  // Many edits among lines that all recur: still a valid diff, quickly.
  QStringList x, y;
  std::mt19937 random(7);
  for (int i = 0; i < 5000; ++i) x << QString::number(random() % 4), y << QString::number(random() % 4);
  const LineDiff hard = diffLines(x, y);
  checkRows(x, y, hard);
}

TEST(LineDiffTest, FilesAreReadAsTheEditorWritesThem) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {"CR LF ends", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF ends, no end on the last line", "one\ntwo", {"one", "two"}},
      {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e\n", {QString::fromUtf8("Grüße")}},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFK\xC3\xB6ln\n", {QString::fromUtf8("Köln")}},
      {"code page 1252", "Gr\xFC\xDF" "e \x80" "5\r\n", {QString::fromUtf8("Grüße €5")}},
      {"an empty line kept", "a\n\nb\n", {"a", "", "b"}},
      {"empty", "", {}},
      {"a lone CR inside a line stays", "a\rb\n", {"a\rb"}},
      {"a lone CR after the last line end is no line", "one\n\r", {"one"}},
      // Line ends at every place in a group of four characters, and after it.
      {"line ends anywhere", "a\nbc\ndef\nghij\n\nk\r\nlm\n", {"a", "bc", "def", "ghij", "", "k", "lm"}},
      // U+010A and U+0A0A share a byte with a line feed; neither ends a line.
      {"characters like a line feed", "\xC4\x8A\xE0\xA8\x8A\n\xC4\x8A", {QString::fromUtf8("\xC4\x8A\xE0\xA8\x8A"), QString::fromUtf8("\xC4\x8A")}},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.name);
    test::putOnDisk(path, c.bytes);
    EXPECT_EQ(compareLinesOf(path), c.lines) << c.name;
  }
}

// The panes scroll across to the end of the widest line, its tabs counted,
// wherever the tabs stand.
TEST(CompareWindowTest, ScrollsAcrossToTheWidestLineWithItsTabs) {
  QTemporaryDir dir;
  const QByteArray plain(3000, 'x'), tabs(300, '\t');  // 300 tabs: 2,400 columns
  struct Case {
    const char* name;
    QByteArray text;
    int columns;
  } cases[] = {
      {"no tab", "a\n" + plain + "\nb\n", 3000},
      {"tabs in a shorter line", "a\n" + plain.left(1000) + "\n" + tabs + "y\n", 2401},
      {"tabs on the first line and the last, no end", tabs + "\n" + plain.left(100) + "\n\tx\r\n" + tabs + tabs, 4800},
      {"a longer line without tabs", tabs + "\r\n" + plain, 3000},
      {"tabs after characters", "ab" + tabs.left(1) + "\n" + plain.left(2399) + "\t\t\n", 2408},
  };
  const QString archived = dir.filePath("archived");
  test::putOnDisk(archived, {});
  for (const Case& c : cases) {
    const QString master = dir.filePath(c.name);
    test::putOnDisk(master, c.text);
    frmArchiveCompare window(master, archived);
    window.show();
    const QScrollBar* across = window.leftPane()->horizontalScrollBar();
    EXPECT_EQ(across->maximum() + across->pageStep(), c.columns) << c.name;
  }
}

TEST(CompareWindowTest, AMegabyteLineIsShownWholeAndCanBeScrolledToItsEnd) {
  QTemporaryDir dir;
  const QByteArray longLine = QByteArray(1000000, 'x') + "\tend";
  const QString master = dir.filePath("master"), archived = dir.filePath("archived");
  for (const auto& [path, bytes] : {std::pair{master, "short\r\n" + longLine + "\r\nlast\r\n"},
                                    std::pair{archived, QByteArray("short\nlast\n")}}) {
    test::putOnDisk(path, bytes);
  }
  frmArchiveCompare window(master, archived);
  window.show();
  ComparePane* left = window.leftPane();
  ASSERT_EQ(left->rowCount(), 3);
  EXPECT_EQ(left->rowText(1), QString::fromLatin1(longLine));
  EXPECT_EQ(left->rowKind(1), ComparePane::Row::Changed);
  EXPECT_EQ(window.rightPane()->rowKind(1), ComparePane::Row::Filler);
  EXPECT_EQ(window.rightPane()->rowText(2), "last");
  // The tab after the millionth column reaches the next stop of eight.
  QScrollBar* across = left->horizontalScrollBar();
  EXPECT_EQ(across->maximum() + across->pageStep(), 1000008 + 3);
}
