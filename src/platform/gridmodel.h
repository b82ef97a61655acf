#pragma once
// The cells of a Grid. Rows are numbered as the grid numbers them: with a
// heading row, row 0 is the heading (the view shows it as its column
// headers) and the view's rows are the rows after it.
//
// The data rows' texts sit in one flat array, a row's texts side by side,
// so that a list of tens of thousands of rows is filled and dropped as a few
// large blocks rather than a heap object per cell: the texts a filler
// gathered are taken over as they are. A sort reorders the numbers of the
// rows, not their texts. Whatever a cell has besides its text (colours,
// bold, a check box, a picture, a value) is kept apart, for the few rows
// that have any.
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

  // Starts with the heading row alone.
  explicit GridModel(QObject* parent = nullptr);
  ~GridModel() override;

  // --- The view's side: data rows only ---------------------------------------------
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // --- The grid's side: rows counted with the heading row -------------------------
  int rows() const { return fixedRows_ + dataRows(); }
  int cols() const { return cols_; }
  int fixedRows() const { return fixedRows_; }
  // Cuts rows off the end or appends empty ones; never below fixedRows
  // (the grid lowers fixedRows first).
  void setRows(int rows);
  void setCols(int cols);
  // 0 or 1, at most rows(): turns the first row into the heading or back
  // into a data row. Its texts and looks stay.
  void setFixedRows(int fixedRows);
  // Appends `count` rows whose texts are `cells`, cols() to a row; missing
  // texts at the end are empty. The texts are taken over, and the view
  // hears of the rows once.
  void addRows(int count, QStringList cells);

  // Row and column inside the grid; the callers check.
  const QString& text(int row, int col) const;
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

  int dataRows() const { return int(order_.size()); }
  // Where a grid row's texts and extras are kept: -1 for the heading row,
  // else its place in texts_ (in cells, cols_ to a place) and extras_.
  int placeOf(int row) const { return row < fixedRows_ ? -1 : order_[size_t(row - fixedRows_)]; }
  QString* textsOf(int place) { return place < 0 ? headingTexts_.data() : texts_.data() + qsizetype(place) * cols_; }
  const QString* textsOf(int place) const {
    return place < 0 ? headingTexts_.constData() : texts_.constData() + qsizetype(place) * cols_;
  }
  std::unique_ptr<RowExtras>& extrasOf(int place) { return place < 0 ? headingExtras_ : extras_[size_t(place)]; }
  const RowExtras* extrasOf(int place) const { return place < 0 ? headingExtras_.get() : extras_[size_t(place)].get(); }
  // Keeps the first `count` data rows and drops the rest.
  void keepDataRows(int count);
  GridCellLook& lookToChange(int row, int col);
  RowExtras& extrasToChange(int row);
  void cellChanged(int row, int col);
  QVariant cellRole(int row, int col, int role) const;

  int cols_ = 0;
  int fixedRows_ = 0;
  QStringList headingTexts_;  // cols_ texts while there is a heading row
  std::unique_ptr<RowExtras> headingExtras_;
  // The data rows' texts, cols_ to a place, and each place's extras (none
  // for a row whose cells hold only texts).
  QStringList texts_;
  std::vector<std::unique_ptr<RowExtras>> extras_;
  // Data row -> place.
  std::vector<int> order_;
};

}  // namespace vxa
