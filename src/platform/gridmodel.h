#pragma once
// The cells of a Grid. Rows are numbered as the grid numbers them: with a
// heading row, row 0 is the heading (the view shows it as its column
// headers) and the view's rows are the rows after it.
//
// A row's texts sit in one flat array of all cells, row after row, so that a
// list of tens of thousands of rows is filled, sorted and dropped as a few
// large moves rather than a heap object per cell. Whatever a cell has besides
// its text (colours, bold, a check box, a picture, a value) is kept apart,
// for the few rows that have any.
#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace vxa {

enum class GridCheck { None, Checked, Unchecked };

// What a cell shows or holds besides its text.
struct GridCellLook {
  QColor fore;  // invalid: the grid's
  QColor back;
  bool bold = false;
  GridCheck check = GridCheck::None;
  QIcon picture;
  QVariant data;
};

class GridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  // The role under which a cell's own value (cellData) is read.
  static constexpr int kCellDataRole = Qt::UserRole + 1;

  explicit GridModel(QObject* parent = nullptr);
  ~GridModel() override;

  // --- The view's side: data rows only ---------------------------------------------
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // --- The grid's side: rows counted with the heading row -------------------------
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int fixedRows() const { return fixedRows_; }
  // Cuts rows off the end or appends empty ones; rows below fixedRows are
  // not asked for (the grid lowers fixedRows first).
  void setRows(int rows);
  void setCols(int cols);
  // 0 or 1, at most rows(): turns the first row into the heading or back
  // into a data row. Its texts and looks stay.
  void setFixedRows(int fixedRows);
  // Appends `count` rows whose texts are `cells`, cols() to a row; missing
  // texts at the end are empty. The view hears of them once.
  void addRows(int count, QStringList cells);

  // Row and column inside the grid; the callers check.
  const QString& text(int row, int col) const { return texts_[cellAt(row, col)]; }
  void setText(int row, int col, const QString& text);
  // nullptr for a cell with nothing but its text.
  const GridCellLook* look(int row, int col) const;
  // Changes what a cell has besides its text and tells the view.
  template <typename Change>
  void changeLook(int row, int col, Change change) {
    change(lookToChange(row, col));
    cellChanged(row, col);
  }
  QVariant rowData(int row) const;
  void setRowData(int row, const QVariant& data);

  // Orders the data rows by the given columns, the first one first; texts
  // that read as numbers on both sides compare as numbers, others as text
  // without regard to case; equal rows keep their order. Each row's sort
  // keys are worked out once. The view's current cell keeps its number.
  void sortDataRows(const QList<int>& cols, Qt::SortOrder order);

private:
  struct RowExtras;
  size_t cellAt(int row, int col) const { return size_t(row) * size_t(cols_) + size_t(col); }
  GridCellLook& lookToChange(int row, int col);
  RowExtras& extrasToChange(int row);
  void cellChanged(int row, int col);
  QVariant cellRole(int row, int col, int role) const;

  int rows_ = 0;
  int cols_ = 0;
  int fixedRows_ = 0;
  // Every cell's text, row after row.
  std::vector<QString> texts_;
  // One entry per row: none for a row whose cells hold only texts.
  std::vector<std::unique_ptr<RowExtras>> extras_;
};

}  // namespace vxa
