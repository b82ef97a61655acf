/*
 * Tests the Grid table. Its rows count the heading as row 0 while the model underneath holds only
 * data rows. Columns are found by case-insensitive key and sized in twips. Cell looks and data
 * follow their rows through sorts, and the sort order matches a plain number-or-text rule. Row
 * moves, by program, mouse or keyboard, raise a before signal that can cancel them and an after
 * signal. Helpers lay out columns, catch error numbers, record move signals and send clicks to
 * cell centres.
 */
#include "platform/errorstep.h"
#include "platform/grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "support/qtprinters.h"

using namespace vxa;


namespace {

// The state list's layout: a hidden unnamed first column, then keyed ones.
void layOut(Grid& grid) {
  // Each entry gives two names, a width in twips and whether the column is hidden; columns 0, 3
  // and 4 start hidden.
  grid.setColumns({{"", "", 960, true},
                   {"State", "State", 1200, false},
                   {"Type", "Type", 960, false},
                   {"LineNumber", "LineNumber", 960, true},
                   {"FileName", "FileName", 960, true}});
}

// Returns the number of the RuntimeError the step throws, or 0 when it completes.
int expectError(const std::function<void()>& step) {
  try {
    step();
  } catch (const RuntimeError& error) {
    return error.number();
  }
  return 0;
}

struct Moves {
  explicit Moves(Grid& grid) {
    // Records the row each move asks for and refuses the move while refuse is set.
    QObject::connect(&grid, &Grid::beforeRowColChange, [this](int, int, int newRow, int, bool* cancel) {
      asked << newRow;
      *cancel = refuse;
    });
    QObject::connect(&grid, &Grid::afterRowColChange,
                     [this](int oldRow, int, int newRow, int) { done << QPoint(oldRow, newRow); });
  }
  QList<int> asked;
  QList<QPoint> done;  // (old row, new row)
  bool refuse = false;
};

void click(Grid& grid, int row, int col, Qt::MouseButton button = Qt::LeftButton) {
  // Grid rows count the fixed rows and the model's rows do not, so the fixed rows are subtracted
  // to find the model index.
  const QRect rect = grid.visualRect(grid.model()->index(row - grid.fixedRows(), col));
  const QPointF at = rect.center();
  QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), button, button, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at), button, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &release);
}

}  // namespace

TEST(Grid, ColumnsAreFoundByKeyInAnyCase) {
  Grid grid;
  layOut(grid);
  grid.addRow({"Start", "Start", "PlayPhrase"});
  struct Case {
    const char* key;
    int col;
  } cases[] = {{"State", 1}, {"state", 1}, {"STATE", 1}, {"filename", 4}, {"FileName", 4}, {"", -1}, {"Nope", -1}};
  for (const Case& c : cases) EXPECT_EQ(grid.colIndex(c.key), c.col) << c.key;

  EXPECT_EQ(grid.text(1, "type"), "PlayPhrase");
  grid.setText(1, "LINENUMBER", " 41");
  EXPECT_EQ(grid.textMatrix(1, 3), " 41");
  // An unknown key, a row past the end and a column past the end all raise 381.
  EXPECT_EQ(expectError([&] { grid.text(1, "Gosub"); }), 381);
  EXPECT_EQ(expectError([&] { grid.textMatrix(2, 0); }), 381);
  EXPECT_EQ(expectError([&] { grid.setTextMatrix(0, 5, "x"); }), 381);
}

TEST(Grid, HeadingRowCountsAsRowZero) {
  Grid grid;
  layOut(grid);
  EXPECT_EQ(grid.rows(), 1);
  EXPECT_EQ(grid.fixedRows(), 1);
  EXPECT_EQ(grid.textMatrix(0, 1), "State");
  EXPECT_EQ(grid.addRow({"", "A"}), 1);
  EXPECT_EQ(grid.addRow({"", "B"}), 2);
  EXPECT_EQ(grid.rows(), 3);
  // Three grid rows but two model rows: the heading lives in the header, not the model.
  EXPECT_EQ(grid.model()->rowCount(), 2);  // the view holds the data rows only
  grid.setRows(1);                // cut back to the heading row
  EXPECT_EQ(grid.rows(), 1);
  EXPECT_EQ(grid.text(0, "State"), "State");

  // Emptied completely, heading included: data rows count from 0.
  grid.setRows(0);
  // With no rows at all there are no fixed rows and the header is hidden, so the next row added is
  // numbered 0.
  EXPECT_EQ(grid.fixedRows(), 0);
  EXPECT_FALSE(grid.horizontalHeader()->isVisible());
  EXPECT_EQ(grid.addRow({"", "first message"}), 0);
  EXPECT_EQ(grid.text(0, "State"), "first message");
  EXPECT_EQ(grid.colIndex("FileName"), 4);  // keys survive
}

TEST(Grid, FixedRowTurnsIntoDataRowAndBack) {
  Grid grid;
  grid.setColumns({{"Prop", "Prop"}, {"Value", "Value"}});
  grid.addRow({"Caller", "42"});
  // Looks and row data are set on the heading row itself; they must survive its turning into a
  // data row and back.
  grid.setCellFontBold(0, 0, true);
  grid.setRowData(0, 7);
  // The heading becomes data row 0 and Caller/42 moves to row 1; the row count stays 2.
  grid.setFixedRows(0);
  EXPECT_EQ(grid.rows(), 2);
  EXPECT_EQ(grid.textMatrix(0, 0), "Prop");
  EXPECT_TRUE(grid.cellFontBold(0, 0));
  EXPECT_EQ(grid.rowData(0), QVariant(7));
  EXPECT_EQ(grid.textMatrix(1, 1), "42");
  grid.setFixedRows(1);
  EXPECT_EQ(grid.rows(), 2);
  EXPECT_EQ(grid.textMatrix(0, 1), "Value");
  EXPECT_EQ(grid.rowData(0), QVariant(7));
  EXPECT_EQ(grid.textMatrix(1, 0), "Caller");
}

TEST(Grid, HiddenColumnsAndWidthsInTwips) {
  Grid grid;
  layOut(grid);
  EXPECT_TRUE(grid.colHidden(0));
  EXPECT_FALSE(grid.colHidden(1));
  EXPECT_EQ(grid.colWidth(1), 1200);
  grid.setColHidden(4, false);
  EXPECT_FALSE(grid.isColumnHidden(4));
  // Widths are set and read in twips: 255 in, 255 out.
  grid.setColWidth(2, 255);
  EXPECT_EQ(grid.colWidth(2), 255);

  grid.addRow({"", "AVeryLongStateNameIndeed_AVeryLongStateNameIndeed"});
  const int before = grid.colWidth(1);
  // The long name added at 702 must make the column wider.
  grid.autoSize(1, 2);
  EXPECT_GT(grid.colWidth(1), before);
}

TEST(Grid, RowsAddedAtOnceReadLikeRowsAddedOneByOne) {
  Grid grid;
  layOut(grid);
  grid.addRow({"", "First"});
  int insertions = 0;
  QObject::connect(grid.model(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });

  // Three rows of five columns; the last row's texts stop early.
  const QStringList cells = {"a", "A", "Backend", " 1", "/f/a.vxa",  //
                             "",  "B", "",        "",   "",          //
                             "c", "C"};
  // addRows returns the number of the first row it adds: 2, after the heading and "First". The
  // three rows arrive with one rowsInserted signal.
  EXPECT_EQ(grid.addRows(3, cells), 2);
  EXPECT_EQ(insertions, 1);
  EXPECT_EQ(grid.rows(), 5);
  // Five cells per row: i = 11 lands in row 4, column 1 ("C"), and i = 12 onwards reads empty,
  // because the texts end there.
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(grid.textMatrix(2 + i / 5, i % 5), i < cells.size() ? cells[i] : QString()) << i;
  // An empty cell takes looks and text like any other.
  grid.setCellForeColor(3, 2, QColor(192, 0, 0));
  grid.setTextMatrix(3, 2, "Later");
  EXPECT_EQ(grid.cellForeColor(3, 2), QColor(192, 0, 0));
  EXPECT_EQ(grid.text(3, "Type"), "Later");
  // Adding no rows changes nothing and returns 5, the number the next row would get.
  EXPECT_EQ(grid.addRows(0, {}), 5);

  Grid plain;  // without a heading row, rows count from 0
  plain.setColumns({{"Name", "Name"}});
  plain.setRows(0);
  // With no heading, the first row added is row 0.
  EXPECT_EQ(plain.addRows(2, {"x", "y"}), 0);
  EXPECT_EQ(plain.textMatrix(1, 0), "y");
}

// The view must hear of a new text also in a cell made with its text.
TEST(Grid, ChangedTextsReachTheView) {
  Grid grid;
  layOut(grid);
  grid.addRows(2, {"a", "A", "PlayPhrase", "", "", "b", "B"});
  QList<QModelIndex> changed;
  QObject::connect(grid.model(), &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& from, const QModelIndex&) { changed << from; });
  grid.setText(1, "Type", "Backend");
  grid.setTextMatrix(2, 1, "Bee");
  // Model indexes are one row lower than grid rows: grid (1, Type) is model (0, 2), and grid (2,
  // 1) is model (1, 1).
  EXPECT_EQ(changed, (QList<QModelIndex>{grid.model()->index(0, 2), grid.model()->index(1, 1)}));
  EXPECT_EQ(grid.model()->index(0, 2).data().toString(), "Backend");
  EXPECT_EQ(grid.model()->index(1, 1).data().toString(), "Bee");
}

namespace {
// Qt's own measure of a column when told to lay out every row.
class MeasuredGrid : public Grid {
public:
  int layoutOfEveryRow(int col) {
    // A precision of -1 makes the header measure every row instead of Qt's default sample; the
    // width is the larger of the contents and the heading.
    horizontalHeader()->setResizeContentsPrecision(-1);
    return std::max(QTableView::sizeHintForColumn(col), horizontalHeader()->sectionSizeHint(col));
  }
};
}  // namespace

// A column fits its widest cell wherever it is: far down a long list, in
// bold, with a picture or shown with digit grouping.
TEST(Grid, AutoSizeFitsTheWidestCellOfAllRows) {
  MeasuredGrid grid;
  grid.setColumns({{"Name", "Name"}, {"Type", "Type"}, {"Size", "Size"}, {"Icon", "I"}});
  grid.setColGroupDigits(2, true);
  // More rows than Qt looks at by itself (1000).
  constexpr int kRows = 1200;
  QStringList cells;
  for (int i = 0; i < kRows; ++i)
    cells << QStringLiteral("State%1").arg(i) << QStringLiteral("Backend") << QString::number(i)
          << (i % 2 ? "xxx" : "x");
  // The longest name sits in the last row, so only a measure of every row finds it.
  cells[4 * (kRows - 1)] = QStringLiteral("TheLongestStateNameOfAll");
  // This cell is in grid row kRows - 1, the second-last data row, in the digit-grouped column.
  cells[4 * (kRows - 2) + 2] = QStringLiteral("123456789");  // shown as 123,456,789
  cells[4 * (kRows - 2) + 3] = QStringLiteral("xx");        // with a picture, wider than "xxx"
  grid.addRows(kRows, cells);
  grid.setCellFontBold(kRows / 2, 1, true);
  // Every other cell has a picture, as in a listing of files and folders.
  for (int row = 1; row <= kRows; row += 2)
    grid.setCellPicture(row, 3, QApplication::style()->standardIcon(QStyle::SP_FileIcon));

  for (int col = 0; col < grid.cols(); ++col) {
    const int expected = grid.layoutOfEveryRow(col);
    grid.autoSize(col);
    // autoSize must give exactly the width Qt's full measure gives.
    EXPECT_EQ(grid.columnWidth(col), expected) << col;
  }
}

TEST(Grid, CellLooksAndDataMoveWithTheirRowsWhenSorted) {
  Grid grid;
  grid.setColumns({{"Done", "X"}, {"Name", "Name"}, {"Size", "Size"}});
  grid.addRow({"", "beta", "10"});
  grid.addRow({"", "Alpha", "9"});
  grid.addRow({"", "alpha", "100"});
  grid.addRow({"", "gamma", ""});
  grid.setCellForeColor(1, 1, QColor(192, 0, 0));
  grid.setCellBackColor(1, 1, QColor(255, 255, 200));
  grid.setCellFontBold(1, 1, true);
  grid.setCellChecked(1, 0, GridCheck::Checked);
  grid.setCellChecked(2, 0, GridCheck::Unchecked);
  grid.setRowData(1, QStringLiteral("row of beta"));
  grid.setCellData(1, 2, 10);

  // Sizes compare as numbers, so "100" comes after "10", and the empty text comes first.
  grid.sort(2);  // numbers by value, the empty text first
  QStringList sizes;
  for (int r = 1; r < grid.rows(); ++r) sizes << grid.textMatrix(r, 2);
  EXPECT_EQ(sizes, (QStringList{"", "9", "10", "100"}));
  EXPECT_EQ(grid.textMatrix(0, 1), "Name");  // the heading row stays

  // The names tie when case is ignored, so Alpha and alpha are ordered by size, 9 before 100.
  grid.sort(QList<int>{1, 2});  // by name without regard to case, then size
  QStringList names;
  for (int r = 1; r < grid.rows(); ++r) names << grid.textMatrix(r, 1) + "/" + grid.textMatrix(r, 2);
  EXPECT_EQ(names, (QStringList{"Alpha/9", "alpha/100", "beta/10", "gamma/"}));

  // beta started at row 1 and ends at row 3; its colours, bold, check, row data and cell data
  // moved with it.
  const int beta = 3;
  EXPECT_EQ(grid.cellForeColor(beta, 1), QColor(192, 0, 0));
  EXPECT_EQ(grid.cellBackColor(beta, 1), QColor(255, 255, 200));
  EXPECT_TRUE(grid.cellFontBold(beta, 1));
  EXPECT_EQ(grid.cellChecked(beta, 0), GridCheck::Checked);
  EXPECT_EQ(grid.rowData(beta), QVariant(QStringLiteral("row of beta")));
  EXPECT_EQ(grid.cellData(beta, 2), QVariant(10));
  // Row 4, gamma, never had looks set, so it reports none.
  EXPECT_EQ(grid.cellChecked(1, 0), GridCheck::Unchecked);  // Alpha/9 was row 2
  EXPECT_EQ(grid.cellChecked(4, 0), GridCheck::None);
  EXPECT_FALSE(grid.cellFontBold(4, 1));
  EXPECT_FALSE(grid.cellForeColor(4, 1).isValid());

  // An invalid colour clears the cell's own colour.
  grid.setCellForeColor(beta, 1, QColor());  // back to the default
  EXPECT_FALSE(grid.cellForeColor(beta, 1).isValid());
}

namespace {
// The rule a sort orders by, pair by pair: texts that read as numbers on
// both sides compare as numbers, others as text without regard to case.
int plainRule(const QString& a, const QString& b) {
  bool aNumber = false, bNumber = false;
  // Both sides are trimmed before reading numbers, so " 9" and "9 " count as 9.
  const double x = a.trimmed().toDouble(&aNumber);
  const double y = b.trimmed().toDouble(&bNumber);
  if (aNumber && bNumber) return x < y ? -1 : (x > y ? 1 : 0);
  return QString::compare(a, b, Qt::CaseInsensitive);
}
}  // namespace

// The sort works its keys out once per row; the order must be the one the
// plain rule gives, also for texts that are awkward for quick keys.
TEST(Grid, SortOrdersRowsAsThePlainRuleDoes) {
  // Texts with spaces, signs, exponents, hex, commas, infinities, NaNs, accents, case pairs, a NUL
  // and shared prefixes. Then 400 random texts of up to 10 characters from a fixed seed, so every
  // run uses the same data.
  QStringList texts = {"", " ", "10", " 9", "9 ", "1e3", "-2", "+3", "0x10", "1,5", ".5", "inf", "-Infinity", "nan",
                       "NaN", "abc", "ABC", "Abd", "ab", "a_b", "aZ", "a[", "Ä", "ä", "apfel", "Äpfel", "Zoë",
                       "zoe", "ß", "SS", "İ", "state10", "State9", "statE10", "1a", "2", "State_1", "State-1",
                       "abcdefgh", "ABCDEFGHI", "abcdefgh_", "abcdefg", QStringLiteral("a") + QChar(0) + "b", "a"};
  std::mt19937 random(7);
  const QString alphabet = QStringLiteral("aAbB_12 .é");
  for (int i = 0; i < 400; ++i) {
    QString text;
    for (int n = int(random() % 11); n > 0; --n) text += alphabet[int(random() % alphabet.size())];
    texts << text;
  }
  Grid grid;
  grid.setColumns({{"First", "First"}, {"Second", "Second"}});
  QStringList cells;
  // The second column takes the text at (i * 7) mod n, pairing different texts in each row.
  for (int i = 0; i < texts.size(); ++i) cells << texts[i] << texts[(i * 7) % texts.size()];
  grid.addRows(int(texts.size()), cells);

  struct Case {
    QList<int> cols;
    Qt::SortOrder order;
  } cases[] = {{{0}, Qt::AscendingOrder}, {{0}, Qt::DescendingOrder}, {{1, 0}, Qt::AscendingOrder}};
  for (const Case& c : cases) {
    QList<QStringList> rows;
    for (int r = 1; r < grid.rows(); ++r) rows.append({grid.textMatrix(r, 0), grid.textMatrix(r, 1)});
    // The expected order is a stable sort of the grid's current rows under plainRule. Each case
    // starts from the previous case's result, and ties keep that order, so the grid's sort must
    // keep tied rows in place too.
    std::stable_sort(rows.begin(), rows.end(), [&](const QStringList& a, const QStringList& b) {
      for (const int col : c.cols)
        if (const int cmp = plainRule(a[col], b[col])) return c.order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
      return false;
    });
    grid.sort(c.cols, c.order);
    for (int r = 1; r < grid.rows(); ++r) {
      // ASSERT stops at the first wrong row instead of reporting every row after it.
      ASSERT_EQ(grid.textMatrix(r, 0), rows[r - 1][0]) << "row " << r << " of sort by " << c.cols.first();
      ASSERT_EQ(grid.textMatrix(r, 1), rows[r - 1][1]) << "row " << r;
    }
  }
}

namespace {
QStringList column(const Grid& grid, int col) {
  QStringList texts;
  // Only the rows below the fixed rows, so the heading is left out.
  for (int row = grid.fixedRows(); row < grid.rows(); ++row) texts << grid.textMatrix(row, col);
  return texts;
}
}  // namespace

// A sort reorders the rows' numbers; cutting, adding, widening and turning
// a row into the heading afterwards must see the sorted order.
TEST(Grid, SortedRowsCanBeCutAddedToAndReshaped) {
  Grid grid;
  grid.setColumns({{"Name", "Name"}, {"Size", "Size"}});
  grid.addRows(4, {"c", "3", "a", "1", "b", "2", "d", "4"});
  grid.setCellForeColor(2, 0, QColor(192, 0, 0));
  grid.setRowData(2, QStringLiteral("row of a"));
  grid.sort(0);
  // The cut follows the sorted order: the heading plus a and b stay, and a's red colour and row
  // data, set at its old row 2, are now at row 1.
  grid.setRows(3);
  EXPECT_EQ(column(grid, 0), (QStringList{"a", "b"}));
  EXPECT_EQ(grid.cellForeColor(1, 0), QColor(192, 0, 0));
  EXPECT_EQ(grid.rowData(1), QVariant(QStringLiteral("row of a")));
  // After the cut, the next row added is numbered 3.
  EXPECT_EQ(grid.addRow({"e", "5"}), 3);
  // The added third column starts empty in every row.
  grid.setCols(3);
  grid.setTextMatrix(3, 2, "x");
  EXPECT_EQ(column(grid, 1), (QStringList{"1", "2", "5"}));
  EXPECT_EQ(column(grid, 2), (QStringList{"", "", "x"}));
  EXPECT_EQ(grid.textMatrix(0, 0), "Name");

  grid.setFixedRows(0);  // the heading is sorted with the rest
  // With no heading the "Name" row is sorted too; without regard to case "Name" comes after "e",
  // so descending puts it first.
  grid.sort(0, Qt::DescendingOrder);
  EXPECT_EQ(column(grid, 0), (QStringList{"Name", "e", "b", "a"}));
  grid.setFixedRows(1);
  EXPECT_EQ(grid.textMatrix(0, 0), "Name");
  EXPECT_EQ(column(grid, 0), (QStringList{"e", "b", "a"}));
  EXPECT_EQ(grid.cellForeColor(3, 0), QColor(192, 0, 0));
  // Keeps the heading and one data row, so the model holds a single row.
  grid.setRows(2);
  EXPECT_EQ(column(grid, 0), QStringList{"e"});
  EXPECT_EQ(grid.model()->rowCount(), 1);
}

TEST(Grid, UserCannotTickACheckBoxByItself) {
  Grid grid;
  grid.setColumns({{"Selected", "X"}, {"Name", "Name"}});
  grid.addRow({"", "a"});
  grid.setCellChecked(1, 0, GridCheck::Unchecked);
  const Qt::ItemFlags flags = grid.model()->flags(grid.model()->index(0, 0));
  // The check and the text can be changed only by the program, never by the user.
  EXPECT_FALSE(flags & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(flags & Qt::ItemIsEditable);
}

TEST(Grid, ProgramMovesRaiseBeforeAndAfterAndCanBeCancelled) {
  Grid grid;
  layOut(grid);
  for (const char* name : {"A", "B", "C"}) grid.addRow({"", name});
  Moves moves(grid);
  int rowColChanges = 0;
  QObject::connect(&grid, &Grid::rowColChange, [&] { ++rowColChanges; });

  // There was no current row before, so the after signal reports -1 as the old row; grid row 2 is
  // model row 1.
  EXPECT_TRUE(grid.select(2, 1));
  EXPECT_EQ(grid.row(), 2);
  EXPECT_EQ(grid.currentIndex().row(), 1);
  EXPECT_EQ(moves.done, (QList<QPoint>{{-1, 2}}));

  moves.refuse = true;
  // The refused move returns false, and the row, the view's current index and the after signals
  // stay as they were.
  EXPECT_FALSE(grid.setRow(3));
  EXPECT_EQ(grid.row(), 2);
  EXPECT_EQ(grid.currentIndex().row(), 1);
  EXPECT_EQ(moves.done.size(), 1);

  moves.refuse = false;
  EXPECT_TRUE(grid.setRow(2));  // already current: nothing happens
  EXPECT_EQ(moves.done.size(), 1);
  // Moving to the heading row leaves no data row selected.
  EXPECT_TRUE(grid.setRow(0));  // the heading row: no data row selected
  EXPECT_EQ(grid.row(), 0);
  EXPECT_FALSE(grid.selectionModel()->hasSelection());
  EXPECT_TRUE(grid.setRow(2));
  EXPECT_EQ(moves.done, (QList<QPoint>{{-1, 2}, {2, 0}, {0, 2}}));
  // rowColChange counts each completed move once: three here.
  EXPECT_EQ(rowColChanges, 3);
  EXPECT_EQ(grid.col(), 1);  // setRow keeps the column
}

TEST(Grid, UserMovesCanBeCancelled) {
  Grid grid;
  grid.resize(400, 300);
  layOut(grid);
  for (const char* name : {"A", "B", "C"}) grid.addRow({"", name});
  grid.show();
  QApplication::processEvents();
  grid.select(1, 1);
  Moves moves(grid);
  int clicks = 0;
  QObject::connect(&grid, &Grid::click, [&] { ++clicks; });

  moves.refuse = true;
  // A refused click asks once for row 3 and does not move, yet mouseRow still reports the clicked
  // row.
  click(grid, 3, 1);
  EXPECT_EQ(moves.asked, QList<int>{3});
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(grid.currentIndex().row(), 0);
  EXPECT_EQ(grid.mouseRow(), 3);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&grid, &down);
  EXPECT_EQ(grid.row(), 1);
  EXPECT_TRUE(moves.done.isEmpty());

  moves.refuse = false;
  click(grid, 3, 1);
  EXPECT_EQ(grid.row(), 3);
  // Both clicks raise click, the refused one included.
  EXPECT_EQ(clicks, 2);
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&grid, &up);
  EXPECT_EQ(grid.row(), 2);
  // Only the click to row 3 and the key up from row 3 to 2 completed.
  EXPECT_EQ(moves.done, (QList<QPoint>{{1, 3}, {3, 2}}));
}

TEST(Grid, RightPressReportsWithoutMovingTheCurrentRow) {
  Grid grid;
  grid.resize(400, 300);
  layOut(grid);
  for (const char* name : {"A", "B"}) grid.addRow({"", name});
  grid.show();
  QApplication::processEvents();
  grid.select(1, 1);
  int button = 0, rowWhenPressed = -1;
  QObject::connect(&grid, &Grid::mouseDown, [&](int b, int, int, int) {
    button = b;
    rowWhenPressed = grid.mouseRow();
  });
  click(grid, 2, 2, Qt::RightButton);
  // A right press reports button 2, and mouseRow already holds the pressed row when mouseDown
  // fires.
  EXPECT_EQ(button, 2);
  EXPECT_EQ(rowWhenPressed, 2);
  EXPECT_EQ(grid.mouseCol(), 2);
  // The current row stays where select put it.
  EXPECT_EQ(grid.row(), 1);
}

TEST(Grid, RedrawOffHoldsPainting) {
  Grid grid;
  // Turning redraw off turns the widget's updates off.
  grid.setRedraw(false);
  EXPECT_FALSE(grid.updatesEnabled());
  EXPECT_FALSE(grid.redraw());
  grid.setRedraw(true);
  EXPECT_TRUE(grid.updatesEnabled());
}

namespace {
// Qt's own measure of the height a view row's cells need.
class RowMeasuredGrid : public Grid {
public:
  // Exposes Qt's own height hint for a view row.
  int cellsNeed(int viewRow) const { return QTableView::sizeHintForRow(viewRow); }
};
}  // namespace

// Rows are as tall as their cells need in the grid's font (a line of text,
// a check box, a picture), whatever the font, also after it changes: not
// the header's fixed default, which leaves an 11-pixel font's rows sparse.
TEST(Grid, RowsAreAsTallAsTheirFontAndCellsNeed) {
  enum class Look { Text, Bold, Check, Picture };
  struct Case {
    const char* family;
    int pixels;
    Look look;
  };
  const Case cases[] = {
      {"DejaVu Sans", 11, Look::Text},     {"DejaVu Sans", 11, Look::Bold},      {"DejaVu Sans", 11, Look::Check},
      {"DejaVu Sans", 11, Look::Picture},  {"DejaVu Sans Mono", 11, Look::Text}, {"DejaVu Serif", 24, Look::Text},
      {"DejaVu Sans", 24, Look::Check},    {"DejaVu Sans", 6, Look::Text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << " " << c.pixels << "px look " << int(c.look));
    // The font is applied to the parent window either before the grid is made and filled or
    // afterwards, so row heights must also follow a later font change.
    for (const bool fontSetAfterwards : {false, true}) {
      QFont font(QString::fromLatin1(c.family));
      font.setPixelSize(c.pixels);
      QWidget window;
      if (!fontSetAfterwards) window.setFont(font);
      RowMeasuredGrid grid;
      grid.setParent(&window);
      grid.setColumns({{"Name", "Name"}, {"Kind", "Kind"}});
      grid.addRow({"Backend", "gyp"});
      grid.addRow({"Front", "State"});
      for (int row = 1; row < grid.rows(); ++row)
        for (int col = 0; col < grid.cols(); ++col) {
          if (c.look == Look::Bold) grid.setCellFontBold(row, col, true);
          if (c.look == Look::Check) grid.setCellChecked(row, col, GridCheck::Checked);
          if (c.look == Look::Picture)
            grid.setCellPicture(row, col, QApplication::style()->standardIcon(QStyle::SP_FileIcon));
        }
      if (fontSetAfterwards) window.setFont(font);
      window.show();
      QApplication::processEvents();
      const int line = QFontMetrics(grid.font()).height();
      for (int viewRow = 0; viewRow < 2; ++viewRow) {
        // A row must fit what its cells need, and may exceed the larger of one text line and that
        // need by at most 2 pixels.
        EXPECT_GE(grid.rowHeight(viewRow), grid.cellsNeed(viewRow)) << viewRow << " afterwards " << fontSetAfterwards;
        EXPECT_LE(grid.rowHeight(viewRow), std::max(line, grid.cellsNeed(viewRow)) + 2)
            << viewRow << " afterwards " << fontSetAfterwards << " line " << line;
      }
    }
  }
}
