#include "platform/grid.h"

#include "platform/errorstep.h"
#include "platform/forms.h"

#include <QDataStream>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <numeric>

namespace vxa {

namespace {

constexpr int kCellDataRole = Qt::UserRole + 1;
constexpr int kRowDataRole = Qt::UserRole + 2;

[[noreturn]] void outOfRange() { throw RuntimeError(381, QStringLiteral("Subscript out of range")); }

int buttonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

int shiftNumber(Qt::KeyboardModifiers modifiers) {
  int n = 0;
  if (modifiers & Qt::ShiftModifier) n |= 1;
  if (modifiers & Qt::ControlModifier) n |= 2;
  if (modifiers & Qt::AltModifier) n |= 4;
  return n;
}

// Numbers compare as numbers when both sides read as one; anything else
// compares as text without regard to case.
int genericCompare(const QString& a, const QString& b) {
  bool aNumber = false, bNumber = false;
  const double x = a.trimmed().toDouble(&aNumber);
  const double y = b.trimmed().toDouble(&bNumber);
  if (aNumber && bNumber) return x < y ? -1 : (x > y ? 1 : 0);
  return QString::compare(a, b, Qt::CaseInsensitive);
}

// The text a cell shows: in a digit-grouping column a whole number gets
// thousands separators.
QString shownText(const Grid& grid, int col, const QString& text) {
  if (!grid.colGroupDigits(col)) return text;
  bool ok = false;
  const qlonglong n = text.trimmed().toLongLong(&ok);
  return ok ? QLocale().toString(n) : text;
}

// Draws a column's alignment and digit grouping without touching the texts.
class GridDelegate : public QStyledItemDelegate {
public:
  explicit GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const Qt::Alignment alignment = grid_->colAlignment(index.column());
    if (alignment) option->displayAlignment = alignment;
    option->text = shownText(*grid_, index.column(), option->text);
  }

private:
  Grid* grid_;
};

// The grid's cells. A cell made with its text keeps the text in a member of
// its own rather than in the item's list of role values: one allocation less
// for each of the tens of thousands of cells of a large list. Once the cell
// is in the grid, a new text goes the usual way, so that the view hears of
// it. The cell also knows whether anything but text and colours was set on
// it: the width of a text-only cell can be estimated from the text alone.
class GridItem : public QTableWidgetItem {
public:
  static constexpr int kType = QTableWidgetItem::UserType + 1;

  explicit GridItem(QString text = QString())
      : QTableWidgetItem(kType), text_(std::move(text)), ownText_(!text_.isNull()) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  }

  QTableWidgetItem* clone() const override { return new GridItem(*this); }

  // Nothing but text and colours was set on the cell.
  bool textOnly() const { return textOnly_; }
  // The text, without the detour through a QVariant when it is the cell's own.
  QString shown() const { return ownText_ ? text_ : text(); }

  QVariant data(int role) const override {
    if (ownText_ && isTextRole(role)) return text_;
    return QTableWidgetItem::data(role);
  }

  void setData(int role, const QVariant& value) override {
    if (isTextRole(role) && ownText_) {
      if (!tableWidget() && value.typeId() == QMetaType::QString) {
        text_ = value.toString();
        return;
      }
      ownText_ = false;
      text_ = QString();
    }
    if (role == Qt::FontRole || role == Qt::DecorationRole || role == Qt::CheckStateRole || role == Qt::SizeHintRole)
      textOnly_ = false;
    QTableWidgetItem::setData(role, value);
  }

  void read(QDataStream& in) override {
    QTableWidgetItem::read(in);
    ownText_ = false;
    text_ = QString();
    textOnly_ = false;
  }

  void write(QDataStream& out) const override {
    if (!ownText_) return QTableWidgetItem::write(out);
    QTableWidgetItem values(*this);
    values.setData(Qt::DisplayRole, text_);
    values.write(out);
  }

private:
  static bool isTextRole(int role) { return role == Qt::DisplayRole || role == Qt::EditRole; }

  QString text_;
  bool ownText_;
  bool textOnly_ = true;
};

// Text widths in one font estimated as the sum of the characters' advances.
// That leaves out kerning and shaping, which move a width by a pixel or so:
// it serves to pick the widest few texts, which are then laid out exactly.
class TextWidths {
public:
  explicit TextWidths(const QFont& font) : metrics_(font) { ascii_.fill(-1); }
  qreal of(QStringView text) {
    qreal width = 0;
    for (const QChar c : text) width += advance(c);
    return width;
  }

private:
  qreal advance(QChar c) {
    if (c.unicode() < ascii_.size()) {
      qreal& known = ascii_[c.unicode()];
      if (known < 0) known = metrics_.horizontalAdvance(c);
      return known;
    }
    auto known = others_.constFind(c.unicode());
    if (known == others_.constEnd()) known = others_.insert(c.unicode(), metrics_.horizontalAdvance(c));
    return *known;
  }

  QFontMetricsF metrics_;
  std::array<qreal, 128> ascii_;
  QHash<char16_t, qreal> others_;
};

// What besides its text decides how wide a cell is laid out: its font, its
// picture and its check box. Cells that look alike differ in width only as
// their texts do.
struct CellLook {
  std::optional<QFont> font;  // none: the grid's
  qint64 picture = 0;         // the icon's cache key; 0: none
  bool checkBox = false;

  bool operator==(const CellLook& other) const = default;
};

// A cell's look, or nothing when it can only be laid out to be known (a
// size of its own, or a picture that is no icon).
std::optional<CellLook> lookOf(const QTableWidgetItem& cell) {
  if (cell.type() == GridItem::kType && static_cast<const GridItem&>(cell).textOnly()) return CellLook{};
  if (cell.data(Qt::SizeHintRole).isValid()) return std::nullopt;
  CellLook look;
  if (const QVariant font = cell.data(Qt::FontRole); font.isValid()) look.font = qvariant_cast<QFont>(font);
  if (const QVariant picture = cell.data(Qt::DecorationRole); picture.isValid()) {
    if (picture.typeId() != QMetaType::QIcon) return std::nullopt;
    look.picture = qvariant_cast<QIcon>(picture).cacheKey();
  }
  look.checkBox = cell.data(Qt::CheckStateRole).isValid();
  return look;
}

// How many cells of one look are laid out exactly when a column is sized:
// the widest by estimate.
constexpr size_t kCellsLaidOut = 8;

// The widest cells of one look, by estimate.
class WidestOfALook {
public:
  WidestOfALook(const CellLook& look, const QFont& gridFont) : look_(look), widths_(look.font.value_or(gridFont)) {}
  const CellLook& look() const { return look_; }
  const std::vector<int>& rows() const { return rows_; }

  void consider(int row, QStringView text) {
    const qreal estimate = widths_.of(text);
    if (rows_.size() == kCellsLaidOut && estimate <= estimates_.back()) return;
    const auto at = std::upper_bound(estimates_.begin(), estimates_.end(), estimate, std::greater<>());
    rows_.insert(rows_.begin() + (at - estimates_.begin()), row);
    estimates_.insert(at, estimate);
    if (rows_.size() > kCellsLaidOut) {
      rows_.pop_back();
      estimates_.pop_back();
    }
  }

private:
  CellLook look_;
  TextWidths widths_;
  std::vector<qreal> estimates_;  // widest first
  std::vector<int> rows_;
};

}  // namespace

Grid::Grid(QWidget* parent) : QTableWidget(parent) {
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  setEditTriggers(NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setMouseTracking(true);
  setItemDelegate(new GridDelegate(this));
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  // Narrow columns (a check box column of 255 twips) keep their width.
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->viewport()->installEventFilter(this);
  connect(this, &QTableWidget::currentCellChanged, this,
          [this](int viewRow, int col, int, int) { onViewCurrentChanged(viewRow, col); });
}

// --- Shape -----------------------------------------------------------------------------

void Grid::setColumns(const QList<GridColumn>& columns) {
  setCols(int(columns.size()));
  for (int c = 0; c < columns.size(); ++c) {
    setColKey(c, columns[c].key);
    if (fixedRows_ > 0) setTextMatrix(0, c, columns[c].heading);
    setColWidth(c, columns[c].widthTwips);
    setColHidden(c, columns[c].hidden);
  }
}

void Grid::setRows(int rows) {
  rows = std::max(0, rows);
  if (rows < fixedRows_) setFixedRows(rows);
  setRowCount(rows - fixedRows_);
}

void Grid::setCols(int cols) {
  cols = std::max(0, cols);
  const int old = columnCount();
  setColumnCount(cols);
  while (keys_.size() < cols) keys_.append(QString());
  while (keys_.size() > cols) keys_.removeLast();
  alignments_.resize(cols, 0);
  groupDigits_.resize(cols, false);
  // An empty heading item keeps the header from numbering the columns.
  for (int c = old; c < cols; ++c) setHorizontalHeaderItem(c, newItem());
}

void Grid::setFixedRows(int fixedRows) {
  fixedRows = std::clamp(fixedRows, 0, 1);
  fixedRows = std::min(fixedRows, rows());
  if (fixedRows == fixedRows_) return;
  syncing_ = true;
  if (fixedRows == 0) {
    // The heading row becomes data row 0.
    insertRow(0);
    for (int c = 0; c < columnCount(); ++c) {
      QTableWidgetItem* heading = takeHorizontalHeaderItem(c);
      setItem(0, c, heading ? heading : newItem());
      setHorizontalHeaderItem(c, newItem());
    }
    auto* header = new QTableWidgetItem;
    header->setData(kRowDataRole, fixedRowData_);
    setVerticalHeaderItem(0, header);
    fixedRowData_ = QVariant();
  } else {
    // Data row 0 becomes the heading row.
    for (int c = 0; c < columnCount(); ++c) {
      QTableWidgetItem* cell = takeItem(0, c);
      setHorizontalHeaderItem(c, cell ? cell : newItem());
    }
    fixedRowData_ = verticalHeaderItem(0) ? verticalHeaderItem(0)->data(kRowDataRole) : QVariant();
    removeRow(0);
  }
  fixedRows_ = fixedRows;
  horizontalHeader()->setVisible(fixedRows_ > 0);
  syncing_ = false;
  // The data that was current stays current under its new number.
  row_ = currentRow() >= 0 ? currentRow() + fixedRows_ : -1;
  col_ = row_ >= 0 ? currentColumn() : -1;
}

int Grid::addRow(const QStringList& cells) { return addRows(1, cells); }

int Grid::addRows(int count, QStringList cells) {
  const int first = rowCount();
  if (count <= 0) return first + fixedRows_;
  const int columns = columnCount();
  setRowCount(first + count);
  const qsizetype given = std::min(cells.size(), qsizetype(count) * columns);
  if (given > 0) {
    {
      // Each cell placed would report itself; the rows are new, so one
      // report for all of them says the same. A cell without text needs no
      // item until something is set on it: every accessor reads a missing
      // cell as an empty one.
      const QSignalBlocker quiet(model());
      for (qsizetype i = 0; i < given; ++i)
        if (!cells[i].isEmpty()) setItem(first + int(i / columns), int(i % columns), newItem(std::move(cells[i])));
    }
    emit model()->dataChanged(model()->index(first, 0), model()->index(first + count - 1, columns - 1));
  }
  return first + fixedRows_;
}

// --- Cells ---------------------------------------------------------------------------------

QTableWidgetItem* Grid::newItem(QString text) const { return new GridItem(std::move(text)); }

void Grid::checkCell(int row, int col) const {
  if (row < 0 || row >= rows() || col < 0 || col >= columnCount()) outOfRange();
}

QTableWidgetItem* Grid::existingItem(int row, int col) const {
  checkCell(row, col);
  return row < fixedRows_ ? horizontalHeaderItem(col) : item(row - fixedRows_, col);
}

QTableWidgetItem* Grid::cellItem(int row, int col) {
  QTableWidgetItem* cell = existingItem(row, col);
  if (cell) return cell;
  cell = newItem();
  if (row < fixedRows_)
    setHorizontalHeaderItem(col, cell);
  else
    setItem(row - fixedRows_, col, cell);
  return cell;
}

QString Grid::textMatrix(int row, int col) const {
  const QTableWidgetItem* cell = existingItem(row, col);
  return cell ? cell->text() : QString();
}

void Grid::setTextMatrix(int row, int col, const QString& text) { cellItem(row, col)->setText(text); }

QString Grid::text(int row, const QString& key) const { return textMatrix(row, checkedKey(key)); }

void Grid::setText(int row, const QString& key, const QString& text) { setTextMatrix(row, checkedKey(key), text); }

QColor Grid::cellForeColor(int row, int col) const {
  const QTableWidgetItem* cell = existingItem(row, col);
  const QVariant v = cell ? cell->data(Qt::ForegroundRole) : QVariant();
  return v.isValid() ? v.value<QBrush>().color() : QColor();
}

void Grid::setCellForeColor(int row, int col, const QColor& colour) {
  cellItem(row, col)->setData(Qt::ForegroundRole, colour.isValid() ? QVariant(QBrush(colour)) : QVariant());
}

QColor Grid::cellBackColor(int row, int col) const {
  const QTableWidgetItem* cell = existingItem(row, col);
  const QVariant v = cell ? cell->data(Qt::BackgroundRole) : QVariant();
  return v.isValid() ? v.value<QBrush>().color() : QColor();
}

void Grid::setCellBackColor(int row, int col, const QColor& colour) {
  cellItem(row, col)->setData(Qt::BackgroundRole, colour.isValid() ? QVariant(QBrush(colour)) : QVariant());
}

bool Grid::cellFontBold(int row, int col) const {
  const QTableWidgetItem* cell = existingItem(row, col);
  return cell && cell->data(Qt::FontRole).isValid() && cell->font().bold();
}

void Grid::setCellFontBold(int row, int col, bool bold) {
  QTableWidgetItem* cell = cellItem(row, col);
  QFont f = cell->data(Qt::FontRole).isValid() ? cell->font() : font();
  f.setBold(bold);
  cell->setFont(f);
}

GridCheck Grid::cellChecked(int row, int col) const {
  const QTableWidgetItem* cell = existingItem(row, col);
  const QVariant v = cell ? cell->data(Qt::CheckStateRole) : QVariant();
  if (!v.isValid()) return GridCheck::None;
  return v.toInt() == Qt::Checked ? GridCheck::Checked : GridCheck::Unchecked;
}

void Grid::setCellChecked(int row, int col, GridCheck check) {
  QTableWidgetItem* cell = cellItem(row, col);
  switch (check) {
    case GridCheck::None: cell->setData(Qt::CheckStateRole, QVariant()); break;
    case GridCheck::Checked: cell->setData(Qt::CheckStateRole, int(Qt::Checked)); break;
    case GridCheck::Unchecked: cell->setData(Qt::CheckStateRole, int(Qt::Unchecked)); break;
  }
}

QVariant Grid::cellData(int row, int col) const {
  const QTableWidgetItem* cell = existingItem(row, col);
  return cell ? cell->data(kCellDataRole) : QVariant();
}

void Grid::setCellData(int row, int col, const QVariant& data) { cellItem(row, col)->setData(kCellDataRole, data); }

void Grid::setCellPicture(int row, int col, const QIcon& picture) { cellItem(row, col)->setIcon(picture); }

QVariant Grid::rowData(int row) const {
  if (row < 0 || row >= rows()) outOfRange();
  if (row < fixedRows_) return fixedRowData_;
  const QTableWidgetItem* header = verticalHeaderItem(row - fixedRows_);
  return header ? header->data(kRowDataRole) : QVariant();
}

void Grid::setRowData(int row, const QVariant& data) {
  if (row < 0 || row >= rows()) outOfRange();
  if (row < fixedRows_) {
    fixedRowData_ = data;
    return;
  }
  QTableWidgetItem* header = verticalHeaderItem(row - fixedRows_);
  if (!header) {
    header = new QTableWidgetItem;
    setVerticalHeaderItem(row - fixedRows_, header);
  }
  header->setData(kRowDataRole, data);
}

// --- Columns --------------------------------------------------------------------------------

QString Grid::colKey(int col) const {
  if (col < 0 || col >= columnCount()) outOfRange();
  return keys_[col];
}

void Grid::setColKey(int col, const QString& key) {
  if (col < 0 || col >= columnCount()) outOfRange();
  keys_[col] = key;
}

int Grid::colIndex(const QString& key) const {
  if (key.isEmpty()) return -1;
  for (int c = 0; c < keys_.size(); ++c)
    if (keys_[c].compare(key, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

int Grid::checkedKey(const QString& key) const {
  const int col = colIndex(key);
  if (col < 0) throw RuntimeError(381, QStringLiteral("Subscript out of range (column key \"%1\")").arg(key));
  return col;
}

void Grid::setColHidden(int col, bool hidden) {
  if (col < 0 || col >= columnCount()) outOfRange();
  setColumnHidden(col, hidden);
}

int Grid::colWidth(int col) const {
  if (col < 0 || col >= columnCount()) outOfRange();
  return int(pixelsToTwips(columnWidth(col)));
}

void Grid::setColWidth(int col, int twips) {
  if (col < 0 || col >= columnCount()) outOfRange();
  setColumnWidth(col, std::max(0, twipsToPixels(twips)));
}

Qt::Alignment Grid::colAlignment(int col) const {
  return col >= 0 && col < alignments_.size() ? Qt::Alignment(alignments_[col]) : Qt::Alignment();
}

void Grid::setColAlignment(int col, Qt::Alignment alignment) {
  if (col < 0 || col >= columnCount()) outOfRange();
  alignments_[col] = int(alignment);
  viewport()->update();
}

bool Grid::colGroupDigits(int col) const { return col >= 0 && col < groupDigits_.size() && groupDigits_[col]; }

void Grid::setColGroupDigits(int col, bool on) {
  if (col < 0 || col >= columnCount()) outOfRange();
  groupDigits_[col] = on;
  viewport()->update();
}

void Grid::autoSize(int firstCol, int lastCol) {
  if (lastCol < 0) lastCol = firstCol;
  if (firstCol < 0 || lastCol >= columnCount() || firstCol > lastCol) outOfRange();
  for (int c = firstCol; c <= lastCol; ++c) resizeColumnToContents(c);
}

int Grid::cellWidth(const QStyleOptionViewItem& option, int viewRow, int col) const {
  const QModelIndex index = model()->index(viewRow, col);
  return itemDelegateForIndex(index)->sizeHint(option, index).width();
}

int Grid::sizeHintForColumn(int column) const {
  if (column < 0 || column >= columnCount()) return QTableWidget::sizeHintForColumn(column);
  ensurePolished();
  QStyleOptionViewItem option;
  initViewItemOption(&option);

  int hint = 0;
  const auto layOut = [&](int row) { hint = std::max(hint, cellWidth(option, row, column)); };
  bool missingCellLaidOut = false;
  std::vector<WidestOfALook> looks;
  const bool hiddenRows = verticalHeader()->hiddenSectionCount() > 0;
  const bool groupDigits = colGroupDigits(column);
  for (int r = 0; r < rowCount(); ++r) {
    if (hiddenRows && isRowHidden(r)) continue;
    const QTableWidgetItem* cell = item(r, column);
    if (!cell) {
      // All missing cells look alike.
      if (!missingCellLaidOut) layOut(r);
      missingCellLaidOut = true;
      continue;
    }
    std::optional<CellLook> look = lookOf(*cell);
    if (!look) {
      layOut(r);
      continue;
    }
    // A cell's font is the grid's with the cell's own settings on top.
    if (look->font) look->font = look->font->resolve(option.font);
    auto same = std::find_if(looks.begin(), looks.end(), [&](const WidestOfALook& w) { return w.look() == *look; });
    if (same == looks.end()) same = looks.emplace(looks.end(), *look, option.font);
    const QString text = cell->type() == GridItem::kType ? static_cast<const GridItem*>(cell)->shown() : cell->text();
    same->consider(r, groupDigits ? shownText(*this, column, text) : text);
  }
  for (const WidestOfALook& look : looks)
    for (const int r : look.rows()) layOut(r);
  return showGrid() ? hint + 1 : hint;
}

// --- Drawing and order -------------------------------------------------------------------------

void Grid::setRedraw(bool on) {
  redraw_ = on;
  setUpdatesEnabled(on);
  if (on) refresh();
}

void Grid::refresh() {
  viewport()->update();
  horizontalHeader()->viewport()->update();
}

void Grid::sort(const QList<int>& cols, Qt::SortOrder order) {
  for (int c : cols)
    if (c < 0 || c >= columnCount()) outOfRange();
  const int count = rowCount();
  if (count < 2 || cols.isEmpty()) return;
  std::vector<QStringList> keys(static_cast<size_t>(count));
  for (int r = 0; r < count; ++r)
    for (int c : cols) keys[size_t(r)] << (item(r, c) ? item(r, c)->text() : QString());
  std::vector<int> sequence(static_cast<size_t>(count));
  std::iota(sequence.begin(), sequence.end(), 0);
  std::stable_sort(sequence.begin(), sequence.end(), [&](int a, int b) {
    for (int k = 0; k < cols.size(); ++k) {
      const int cmp = genericCompare(keys[size_t(a)][k], keys[size_t(b)][k]);
      if (cmp != 0) return order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
    }
    return false;
  });

  syncing_ = true;
  const int columns = columnCount();
  std::vector<std::vector<QTableWidgetItem*>> cells(static_cast<size_t>(count));
  std::vector<QTableWidgetItem*> headers(static_cast<size_t>(count));
  for (int r = 0; r < count; ++r) {
    for (int c = 0; c < columns; ++c) cells[size_t(r)].push_back(takeItem(r, c));
    headers[size_t(r)] = takeVerticalHeaderItem(r);
  }
  for (int r = 0; r < count; ++r) {
    const size_t from = size_t(sequence[size_t(r)]);
    for (int c = 0; c < columns; ++c)
      if (cells[from][size_t(c)]) setItem(r, c, cells[from][size_t(c)]);
    if (headers[from]) setVerticalHeaderItem(r, headers[from]);
  }
  syncing_ = false;
}

// --- Current cell -------------------------------------------------------------------------------

bool Grid::askToMove(int newRow, int newCol) {
  if (newRow == row_ && newCol == col_) return true;
  bool cancel = false;
  emit beforeRowColChange(row_, col_, newRow, newCol, &cancel);
  return !cancel;
}

void Grid::adoptCurrent(int newRow, int newCol) {
  if (newRow == row_ && newCol == col_) return;
  const int oldRow = row_, oldCol = col_;
  row_ = newRow;
  col_ = newCol;
  emit afterRowColChange(oldRow, oldCol, newRow, newCol);
  emit rowColChange();
}

void Grid::onViewCurrentChanged(int viewRow, int col) {
  if (syncing_) return;
  if (viewRow >= 0)
    adoptCurrent(viewRow + fixedRows_, col);
  else if (row_ >= fixedRows_)  // the current data row went away
    adoptCurrent(-1, -1);
}

bool Grid::select(int row, int col) {
  if (row < -1 || row >= rows() || (row >= 0 && (col < 0 || col >= columnCount()))) outOfRange();
  if (row < 0) col = -1;
  if (!askToMove(row, col)) return false;
  syncing_ = true;
  if (row >= fixedRows_) {
    setCurrentCell(row - fixedRows_, col);
  } else {
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  syncing_ = false;
  adoptCurrent(row, col);
  return true;
}

bool Grid::setRow(int row) {
  int col = col_;
  if (col < 0 || col >= columnCount()) {
    col = 0;
    while (col < columnCount() - 1 && isColumnHidden(col)) ++col;
  }
  return select(row, col);
}

bool Grid::setCol(int col) { return select(row_ < 0 ? fixedRows_ : row_, col); }

void Grid::showCell(int row, int col) {
  checkCell(row, col);
  if (row >= fixedRows_) scrollTo(model()->index(row - fixedRows_, col));
}

// --- Mouse and keys: the signal first, then the grid ------------------------------------------------

void Grid::noteMouse(const QPoint& viewportPoint) {
  const QModelIndex index = indexAt(viewportPoint);
  mouseRow_ = index.isValid() ? index.row() + fixedRows_ : -1;
  mouseCol_ = columnAt(viewportPoint.x());
}

void Grid::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  noteMouse(at);
  QPointer<Grid> self(this);
  emit mouseDown(buttonNumber(event->button()), shiftNumber(event->modifiers()), at.x(), at.y());
  if (!self) return;
  // Only the left button moves the current cell.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  const QModelIndex index = indexAt(at);
  if (index.isValid() && !askToMove(index.row() + fixedRows_, index.column())) {
    event->accept();
    return;
  }
  if (!self) return;
  QTableWidget::mousePressEvent(event);
}

void Grid::mouseMoveEvent(QMouseEvent* event) {
  noteMouse(event->position().toPoint());
  // No drag selection: the current cell moves by presses only.
  if (event->buttons() & Qt::LeftButton) {
    event->accept();
    return;
  }
  QTableWidget::mouseMoveEvent(event);
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
  QPointer<Grid> self(this);
  QTableWidget::mouseReleaseEvent(event);
  if (self && event->button() == Qt::LeftButton) emit click();
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
  noteMouse(event->position().toPoint());
  QPointer<Grid> self(this);
  QTableWidget::mouseDoubleClickEvent(event);
  if (self && event->button() == Qt::LeftButton) emit dblClick();
}

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
  if (next.isValid() && !askToMove(next.row() + fixedRows_, next.column())) return currentIndex();
  return next;
}

void Grid::keyboardSearch(const QString&) {
  // Typing does not jump between rows.
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == horizontalHeader()->viewport()) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint inHeader = mouse->position().toPoint();
      mouseRow_ = fixedRows_ > 0 ? 0 : -1;
      mouseCol_ = horizontalHeader()->logicalIndexAt(inHeader.x());
      const QPoint at = viewport()->mapFromGlobal(horizontalHeader()->viewport()->mapToGlobal(inHeader));
      if (event->type() == QEvent::MouseButtonPress)
        emit mouseDown(buttonNumber(mouse->button()), shiftNumber(mouse->modifiers()), at.x(), at.y());
      else if (mouse->button() == Qt::LeftButton)
        emit dblClick();
    }
  }
  return QTableWidget::eventFilter(watched, event);
}

}  // namespace vxa
