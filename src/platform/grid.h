#pragma once
// The program's grid control: a table whose columns are found by key and
// whose rows are numbered as the windows number them. With one fixed row
// (the default) row 0 is the heading row, shown as the column headers and
// kept in view; data rows count from 1. With no fixed row the data rows
// count from 0. Cells are not edited in place. The grid owns its cells (a
// GridModel); its view shows the data rows.
//
// The current cell moves by the mouse (left button), the keyboard or the
// program. Before it moves, beforeRowColChange lets a handler cancel the
// move; afterwards afterRowColChange and rowColChange report it. A right
// or middle press does not move it.
#include "platform/gridmodel.h"

#include <QIcon>
#include <QStringList>
#include <QTableView>
#include <QVariant>

namespace vxa {

// A column as a window lays it out: its key, its heading text, its width in
// twips and whether it is hidden.
struct GridColumn {
  QString key;
  QString heading;
  int widthTwips = 960;
  bool hidden = false;
};

class Grid : public QTableView {
  Q_OBJECT
public:
  explicit Grid(QWidget* parent = nullptr);

  // --- Shape (row counts include the fixed heading row) ---------------------
  // Sets the column count, keys, widths and hidden columns at once, and the
  // headings when there is a heading row.
  void setColumns(const QList<GridColumn>& columns);
  int rows() const { return cells_->rows(); }
  // Fewer rows than fixed rows drops the heading row as well (0 empties the
  // grid, heading included).
  void setRows(int rows);
  int cols() const { return cells_->cols(); }
  void setCols(int cols);
  int fixedRows() const { return cells_->fixedRows(); }
  // 0 or 1. Turning the heading row into a data row and back keeps its
  // texts and the row count.
  void setFixedRows(int fixedRows);
  // Appends a row with the given cell texts; returns its number.
  int addRow(const QStringList& cells = {});
  // Appends `count` rows at once: `cells` holds their texts row after row,
  // cols() texts to a row (texts missing at the end are empty); the texts
  // move into the grid. The view hears of the new rows once, not row by
  // row and cell by cell, which is what makes a list of thousands quick to
  // fill. Returns the first new row's number.
  int addRows(int count, QStringList cells);

  // --- Cells. A row or column outside the grid raises vxa::RuntimeError 381.
  QString textMatrix(int row, int col) const;
  void setTextMatrix(int row, int col, const QString& text);
  // The same by column key; an unknown key raises vxa::RuntimeError 381.
  QString text(int row, const QString& key) const;
  void setText(int row, const QString& key, const QString& text);
  QColor cellForeColor(int row, int col) const;  // invalid: the grid's default
  void setCellForeColor(int row, int col, const QColor& colour);
  QColor cellBackColor(int row, int col) const;
  void setCellBackColor(int row, int col, const QColor& colour);
  bool cellFontBold(int row, int col) const;
  void setCellFontBold(int row, int col, bool bold);
  // A check box drawn in the cell; the user's click does not change it (the
  // window's click handling does).
  GridCheck cellChecked(int row, int col) const;
  void setCellChecked(int row, int col, GridCheck check);
  QVariant cellData(int row, int col) const;
  void setCellData(int row, int col, const QVariant& data);
  void setCellPicture(int row, int col, const QIcon& picture);
  QVariant rowData(int row) const;
  void setRowData(int row, const QVariant& data);

  // --- Columns ---------------------------------------------------------------
  void setColKey(int col, const QString& key);
  // The column whose key equals the given one without regard to case, or -1.
  // The one lookup of a column by key.
  int colIndex(const QString& key) const;
  bool colHidden(int col) const { return isColumnHidden(col); }
  void setColHidden(int col, bool hidden);
  int colWidth(int col) const;  // twips
  void setColWidth(int col, int twips);
  Qt::Alignment colAlignment(int col) const;  // 0: the default
  void setColAlignment(int col, Qt::Alignment alignment);
  // Shows whole numbers of the column with thousands separators; the cell
  // texts stay as they are.
  bool colGroupDigits(int col) const;
  void setColGroupDigits(int col, bool on);
  // Sizes columns first..last (last -1: only first) to their contents: to
  // the widest cell of all rows and the heading.
  void autoSize(int firstCol, int lastCol = -1);

  // --- Drawing and order -----------------------------------------------------------
  bool redraw() const { return redraw_; }
  // Off: changes are not drawn until it is switched on again.
  void setRedraw(bool on);
  void refresh();
  // Sorts the data rows (the heading row stays) by the given columns, the
  // first one first. Texts that read as numbers on both sides compare as
  // numbers, others as text without regard to case; equal rows keep their
  // order. Row data, colours and check boxes move with their rows; the
  // current row number stays. Each row's sort keys are worked out once.
  void sort(const QList<int>& cols, Qt::SortOrder order = Qt::AscendingOrder);
  void sort(int col, Qt::SortOrder order = Qt::AscendingOrder) { sort(QList<int>{col}, order); }

  // --- Current cell and mouse ----------------------------------------------------------
  int row() const { return row_; }  // -1 when there is none
  int col() const { return col_; }
  // Moves the current cell (the heading row may be made current, which
  // leaves no data row selected; -1 leaves none current). Returns false
  // when a handler cancelled the move.
  bool select(int row, int col);
  bool setRow(int row);
  // The cell under the mouse at its last press or move: row 0 on the heading
  // row, -1 below the last row or beside the last column.
  int mouseRow() const { return mouseRow_; }
  int mouseCol() const { return mouseCol_; }
  void showCell(int row, int col);

signals:
  void beforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool* cancel);
  void afterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
  void rowColChange();
  // Before the grid acts; button and shift as CodeEditor numbers them, x and
  // y in pixels of the grid's client area.
  void mouseDown(int button, int shift, int x, int y);
  void click();
  void dblClick();

protected:
  // The width the widest cell of the column needs. Cells that look alike
  // (font, picture, check box) are compared by an estimate from the font's
  // character widths, and the few widest of each look are laid out exactly.
  int sizeHintForColumn(int column) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyboardSearch(const QString& search) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A new font or style sets the rows' height anew.
  void changeEvent(QEvent* event) override;

private:
  // Rows as tall as one line of the grid's font needs, with the check box
  // and picture a cell may show: the header's own default is a fixed size
  // that leaves a small font's rows sparse.
  void fitRowHeight();
  void checkCell(int row, int col) const;
  int checkedKey(const QString& key) const;
  // Changes what a cell has besides its text.
  template <typename Change>
  void changeLook(int row, int col, Change change) {
    checkCell(row, col);
    cells_->changeLook(row, col, change);
  }
  int dataRows() const { return cells_->rowCount(); }
  int cellWidth(const QStyleOptionViewItem& option, int viewRow, int col) const;
  bool askToMove(int newRow, int newCol);
  void adoptCurrent(int newRow, int newCol);
  void onViewCurrentChanged(int viewRow, int col);
  void noteMouse(const QPoint& viewportPoint);

  GridModel* cells_;
  QStringList keys_;
  QList<int> alignments_;
  QList<bool> groupDigits_;
  int row_ = -1;
  int col_ = -1;
  int mouseRow_ = -1;
  int mouseCol_ = -1;
  bool redraw_ = true;
  bool syncing_ = false;
  // What the rows' height makes room for besides a line of text.
  bool showsChecks_ = false;
  bool showsPictures_ = false;
};

}  // namespace vxa
