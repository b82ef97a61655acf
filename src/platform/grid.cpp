/*
 * A table widget whose cells, per-cell looks and row data live in a GridModel and are addressed by
 * grid row, where row 0 holds the headings when one fixed row is set and a view row is the grid
 * row minus fixedRows. Column keys, alignments and digit grouping are kept in vectors that setCols
 * sizes in step with the model. The current cell lives in row_ and col_: a move from the mouse,
 * the keys or select first emits beforeRowColChange, which may cancel it, and is then adopted with
 * afterRowColChange and rowColChange. syncing_ silences the view's own current-change notice while
 * the grid moves the view itself. Column sizing estimates text widths so that only the widest
 * cells are laid out exactly.
 */
#include "platform/grid.h"

#include "platform/errorstep.h"
#include "platform/forms.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <functional>

namespace vxa {

namespace {

// Every range failure in the grid raises the same subscript error.
[[noreturn]] void outOfRange() { throw RuntimeError(errnum::kGridSubscript); }

// Qt buttons map to the classic numbers 1, 2 and 4; any other button gives 0.
int buttonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// The bits combine: Shift with Ctrl gives 1 | 2 = 3.
int shiftNumber(Qt::KeyboardModifiers modifiers) {
  int n = 0;
  if (modifiers & Qt::ShiftModifier) n |= 1;
  if (modifiers & Qt::ControlModifier) n |= 2;
  if (modifiers & Qt::AltModifier) n |= 4;
  return n;
}

// The text a cell shows: in a digit-grouping column a whole number gets
// thousands separators.
QString shownText(const Grid& grid, int col, const QString& text) {
  if (!grid.colGroupDigits(col)) return text;
  bool ok = false;
  // Only text that parses whole as an integer after trimming is grouped. For example, "1234" shows
  // as "1,234" in a locale that groups with commas, while "12.5" or "abc" stays as it is.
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
    // A zero alignment means none was set for the column, which leaves the style's own alignment.
    if (alignment) option->displayAlignment = alignment;
    // Only the drawn text changes: the model keeps "1234", and textMatrix returns that.
    option->text = shownText(*grid_, index.column(), option->text);
  }

private:
  Grid* grid_;
};

// Text widths in one font estimated as the sum of the characters' advances.
// That leaves out kerning and shaping, which move a width by a pixel or so:
// it serves to pick the widest few texts, which are then laid out exactly.
class TextWidths {
public:
  // -1 marks an ASCII advance not measured yet.
  explicit TextWidths(const QFont& font) : metrics_(font) { ascii_.fill(-1); }
  qreal of(QStringView text) {
    qreal width = 0;
    for (const QChar c : text) width += advance(c);
    return width;
  }

private:
  qreal advance(QChar c) {
    // ASCII advances are cached in the array and the others in the hash, so each character is
    // measured once for this font.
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

// What besides its text decides how wide a cell is laid out: its weight, its
// picture and its check box. Cells that look alike differ in width only as
// their texts do.
struct CellLook {
  bool bold = false;
  qint64 picture = 0;  // the icon's cache key; 0: none
  bool checkBox = false;

  bool operator==(const CellLook& other) const = default;
};

CellLook lookOf(const GridCellLook* cell) {
  if (!cell) return {};
  // The icon's cacheKey stands for its picture, so cells sharing one icon count as alike.
  return {cell->bold, cell->picture.isNull() ? 0 : cell->picture.cacheKey(), cell->check != GridCheck::None};
}

// How many cells of one look are laid out exactly when a column is sized:
// the widest by estimate.
constexpr size_t kCellsLaidOut = 8;

// The widest cells of one look, by estimate.
class WidestOfALook {
public:
  WidestOfALook(const CellLook& look, const QFont& font) : look_(look), widths_(font) {}
  const CellLook& look() const { return look_; }
  const std::vector<int>& rows() const { return rows_; }

  // Keeps at most kCellsLaidOut rows, with estimates sorted widest first.
  void consider(int row, QStringView text) {
    const qreal estimate = widths_.of(text);
    // Once the list is full, a text no wider than the narrowest kept is dropped at once, so a tie
    // keeps the earlier row.
    if (rows_.size() == kCellsLaidOut && estimate <= estimates_.back()) return;
    // upper_bound with greater<> finds the slot after every estimate greater than or equal to the
    // new one. With [30, 20, 20], a new 20 goes to index 3, behind the equal ones.
    const auto at = std::upper_bound(estimates_.begin(), estimates_.end(), estimate, std::greater<>());
    rows_.insert(rows_.begin() + (at - estimates_.begin()), row);
    estimates_.insert(at, estimate);
    // Dropping the narrowest keeps the list at 8.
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

// cells_ has the grid as its parent, so it is deleted with the widget.
Grid::Grid(QWidget* parent) : QTableView(parent), cells_(new GridModel(this)) {
  setModel(cells_);
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  setEditTriggers(NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setMouseTracking(true);
  setItemDelegate(new GridDelegate(this));
  verticalHeader()->hide();
  // Header clicks do nothing in the view itself; eventFilter turns presses on the header viewport
  // into mouseDown and dblClick.
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  // Narrow columns (a check box column of 255 twips) keep their width.
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->viewport()->installEventFilter(this);
  // The row height is fitted here, and again when checks or pictures first appear or the font or
  // style changes.
  fitRowHeight();
  // onViewCurrentChanged receives every current-cell change the view makes and ignores those that
  // happen while syncing_ is set.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { onViewCurrentChanged(current.row(), current.column()); });
}

// --- Shape -----------------------------------------------------------------------------

void Grid::setColumns(const QList<GridColumn>& columns) {
  // The columns are sized first, so the per-column setters below are within range.
  setCols(int(columns.size()));
  for (int c = 0; c < columns.size(); ++c) {
    setColKey(c, columns[c].key);
    // A heading is stored only when a fixed row exists to hold it.
    if (fixedRows() > 0) setTextMatrix(0, c, columns[c].heading);
    setColWidth(c, columns[c].widthTwips);
    setColHidden(c, columns[c].hidden);
  }
}

void Grid::setRows(int rows) {
  rows = std::max(0, rows);
  // Shrinking below the fixed rows lowers fixedRows first, so setRows(0) leaves no fixed row.
  if (rows < fixedRows()) setFixedRows(rows);
  cells_->setRows(rows);
}

void Grid::setCols(int cols) {
  cols = std::max(0, cols);
  cells_->setCols(cols);
  keys_.resize(cols);
  // New columns start with no alignment and no grouping; existing columns keep theirs.
  alignments_.resize(cols, 0);
  groupDigits_.resize(cols, false);
}

void Grid::setFixedRows(int fixedRows) {
  // At most one fixed row, and never more than the rows there are: with 0 rows, setFixedRows(1)
  // gives 0.
  fixedRows = std::min(std::clamp(fixedRows, 0, 1), rows());
  if (fixedRows == this->fixedRows()) return;
  // The model's reshaping may move the view's current index; syncing_ keeps that renumbering from
  // raising row-change events.
  syncing_ = true;
  cells_->setFixedRows(fixedRows);
  horizontalHeader()->setVisible(this->fixedRows() > 0);
  syncing_ = false;
  // The data that was current stays current under its new number.
  const QModelIndex current = currentIndex();
  // The view row stays the same, so the grid row shifts. For example, view row 2 is grid row 2
  // with no fixed row and grid row 3 with one.
  row_ = current.isValid() ? current.row() + this->fixedRows() : -1;
  col_ = row_ >= 0 ? current.column() : -1;
}

int Grid::addRow(const QStringList& cells) { return addRows(1, cells); }

int Grid::addRows(int count, QStringList cells) {
  // Returns the grid number of the first new row: with 5 rows, addRows(3) returns 5.
  const int first = rows();
  cells_->addRows(count, std::move(cells));
  return first;
}

// --- Cells ---------------------------------------------------------------------------------

void Grid::checkCell(int row, int col) const {
  // The fixed row is in range: row 0 addresses the headings when fixedRows is 1.
  if (row < 0 || row >= rows() || col < 0 || col >= cols()) outOfRange();
}

QString Grid::textMatrix(int row, int col) const {
  checkCell(row, col);
  return cells_->text(row, col);
}

void Grid::setTextMatrix(int row, int col, const QString& text) {
  checkCell(row, col);
  cells_->setText(row, col, text);
}

// Keys compare without case; an unknown key raises the subscript error with the key named in the
// message.
QString Grid::text(int row, const QString& key) const { return textMatrix(row, checkedKey(key)); }

void Grid::setText(int row, const QString& key, const QString& text) { setTextMatrix(row, checkedKey(key), text); }

QColor Grid::cellForeColor(int row, int col) const {
  checkCell(row, col);
  const GridCellLook* cell = cells_->look(row, col);
  // A cell with no look record gives an invalid QColor.
  return cell ? cell->fore : QColor();
}

void Grid::setCellForeColor(int row, int col, const QColor& colour) {
  changeLook(row, col, [&](GridCellLook& cell) { cell.fore = colour; });
}

QColor Grid::cellBackColor(int row, int col) const {
  checkCell(row, col);
  const GridCellLook* cell = cells_->look(row, col);
  return cell ? cell->back : QColor();
}

void Grid::setCellBackColor(int row, int col, const QColor& colour) {
  changeLook(row, col, [&](GridCellLook& cell) { cell.back = colour; });
}

bool Grid::cellFontBold(int row, int col) const {
  checkCell(row, col);
  const GridCellLook* cell = cells_->look(row, col);
  return cell && cell->bold;
}

void Grid::setCellFontBold(int row, int col, bool bold) {
  changeLook(row, col, [&](GridCellLook& cell) { cell.bold = bold; });
}

GridCheck Grid::cellChecked(int row, int col) const {
  checkCell(row, col);
  const GridCellLook* cell = cells_->look(row, col);
  return cell ? cell->check : GridCheck::None;
}

void Grid::setCellChecked(int row, int col, GridCheck check) {
  changeLook(row, col, [&](GridCellLook& cell) { cell.check = check; });
  // The check indicator is added to the row height once; clearing every check later does not
  // shrink the rows again.
  if (check != GridCheck::None && !showsChecks_) {
    showsChecks_ = true;
    fitRowHeight();
  }
}

QVariant Grid::cellData(int row, int col) const {
  checkCell(row, col);
  const GridCellLook* cell = cells_->look(row, col);
  return cell ? cell->data : QVariant();
}

void Grid::setCellData(int row, int col, const QVariant& data) {
  changeLook(row, col, [&](GridCellLook& cell) { cell.data = data; });
}

void Grid::setCellPicture(int row, int col, const QIcon& picture) {
  changeLook(row, col, [&](GridCellLook& cell) { cell.picture = picture; });
  // As with checks, the first picture enlarges the rows, and removing pictures leaves them that
  // tall.
  if (!picture.isNull() && !showsPictures_) {
    showsPictures_ = true;
    fitRowHeight();
  }
}

QVariant Grid::rowData(int row) const {
  if (row < 0 || row >= rows()) outOfRange();
  return cells_->rowData(row);
}

void Grid::setRowData(int row, const QVariant& data) {
  if (row < 0 || row >= rows()) outOfRange();
  cells_->setRowData(row, data);
}

// --- Columns --------------------------------------------------------------------------------

void Grid::setColKey(int col, const QString& key) {
  if (col < 0 || col >= cols()) outOfRange();
  keys_[col] = key;
}

int Grid::colIndex(const QString& key) const {
  if (key.isEmpty()) return -1;
  // An empty key never matches, even an empty column key, and when keys repeat the first matching
  // column wins.
  for (int c = 0; c < keys_.size(); ++c)
    if (keys_[c].compare(key, Qt::CaseInsensitive) == 0) return c;
  return -1;
}

int Grid::checkedKey(const QString& key) const {
  const int col = colIndex(key);
  // Unlike colIndex, an unknown key here raises instead of returning -1.
  if (col < 0)
    throw RuntimeError(errnum::kGridSubscript, QStringLiteral("Subscript out of range (column key \"%1\")").arg(key));
  return col;
}

void Grid::setColHidden(int col, bool hidden) {
  if (col < 0 || col >= cols()) outOfRange();
  setColumnHidden(col, hidden);
}

int Grid::colWidth(int col) const {
  if (col < 0 || col >= cols()) outOfRange();
  // Widths round-trip through pixels: 1000 twips is set as 67 px and read back as 1005.
  return int(pixelsToTwips(columnWidth(col)));
}

void Grid::setColWidth(int col, int twips) {
  if (col < 0 || col >= cols()) outOfRange();
  setColumnWidth(col, std::max(0, twipsToPixels(twips)));
}

Qt::Alignment Grid::colAlignment(int col) const {
  // An out-of-range column reads as no alignment rather than raising; the delegate calls this
  // while painting.
  return col >= 0 && col < alignments_.size() ? Qt::Alignment(alignments_[col]) : Qt::Alignment();
}

void Grid::setColAlignment(int col, Qt::Alignment alignment) {
  if (col < 0 || col >= cols()) outOfRange();
  alignments_[col] = int(alignment);
  viewport()->update();
}

bool Grid::colGroupDigits(int col) const { return col >= 0 && col < groupDigits_.size() && groupDigits_[col]; }

void Grid::setColGroupDigits(int col, bool on) {
  if (col < 0 || col >= cols()) outOfRange();
  groupDigits_[col] = on;
  viewport()->update();
}

void Grid::autoSize(int firstCol, int lastCol) {
  // A negative lastCol sizes only firstCol.
  if (lastCol < 0) lastCol = firstCol;
  if (firstCol < 0 || lastCol >= cols() || firstCol > lastCol) outOfRange();
  // resizeColumnToContents asks sizeHintForColumn below for each column.
  for (int c = firstCol; c <= lastCol; ++c) resizeColumnToContents(c);
}

int Grid::cellWidth(const QStyleOptionViewItem& option, int viewRow, int col) const {
  const QModelIndex index = model()->index(viewRow, col);
  // The delegate's size hint gives the exact laid-out width, counting GridDelegate's grouping and
  // the style's margins.
  return itemDelegateForIndex(index)->sizeHint(option, index).width();
}

int Grid::sizeHintForColumn(int column) const {
  // An out-of-range column falls back to the view's own measure.
  if (column < 0 || column >= cols()) return QTableView::sizeHintForColumn(column);
  ensurePolished();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  QFont boldFont = option.font;
  boldFont.setBold(true);

  std::vector<WidestOfALook> looks;
  // Hidden rows are tested only when some exist, which saves a call per row otherwise.
  const bool hiddenRows = verticalHeader()->hiddenSectionCount() > 0;
  const bool groupDigits = colGroupDigits(column);
  const int first = fixedRows();
  // Only data rows are measured; the heading row is not part of this loop.
  for (int r = 0; r < dataRows(); ++r) {
    if (hiddenRows && isRowHidden(r)) continue;
    const CellLook look = lookOf(cells_->look(first + r, column));
    // Cells are grouped by look, because bold type, a picture or a check box change a width apart
    // from the text; each group keeps its own widest 8.
    auto same = std::find_if(looks.begin(), looks.end(), [&](const WidestOfALook& w) { return w.look() == look; });
    // A bold group estimates with the bold font, so its estimates match what is drawn.
    if (same == looks.end()) same = looks.emplace(looks.end(), look, look.bold ? boldFont : option.font);
    const QString& text = cells_->text(first + r, column);
    // With grouping on, the estimate uses the shown text, "1,234" rather than "1234".
    same->consider(r, groupDigits ? shownText(*this, column, text) : text);
  }
  int hint = 0;
  // Only the kept rows are laid out exactly, at most 8 per look: 10,000 rows in two looks cost at
  // most 16 exact measurements.
  for (const WidestOfALook& look : looks)
    for (const int r : look.rows()) hint = std::max(hint, cellWidth(option, r, column));
  // One more pixel for the grid line, as fitRowHeight adds for rows.
  return showGrid() ? hint + 1 : hint;
}

// Measures one sample item, "Xg", with the check and picture features the grid has turned on, and
// makes that the default row height.
void Grid::fitRowHeight() {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.features |= QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("Xg");
  if (showsChecks_) option.features |= QStyleOptionViewItem::HasCheckIndicator;
  if (showsPictures_) option.features |= QStyleOptionViewItem::HasDecoration;
  int height = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
  // The grid line is drawn inside the row.
  if (showGrid()) ++height;
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(height);
}

void Grid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // A font or style change alters the sample's height, so the rows are fitted again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitRowHeight();
}

// --- Drawing and order -------------------------------------------------------------------------

void Grid::setRedraw(bool on) {
  redraw_ = on;
  // While updates are off, changes are not drawn; turning redraw back on repaints both the cells
  // and the header through refresh.
  setUpdatesEnabled(on);
  if (on) refresh();
}

void Grid::refresh() {
  viewport()->update();
  horizontalHeader()->viewport()->update();
}

void Grid::sort(const QList<int>& cols, Qt::SortOrder order) {
  // Every column is checked before sorting starts, so a bad column leaves the order untouched.
  for (int c : cols)
    if (c < 0 || c >= this->cols()) outOfRange();
  cells_->sortDataRows(cols, order);
}

// --- Current cell -------------------------------------------------------------------------------

bool Grid::askToMove(int newRow, int newCol) {
  // Staying on the same cell asks no handler and always succeeds.
  if (newRow == row_ && newCol == col_) return true;
  bool cancel = false;
  // A handler that sets cancel keeps the current cell where it is.
  emit beforeRowColChange(row_, col_, newRow, newCol, &cancel);
  return !cancel;
}

void Grid::adoptCurrent(int newRow, int newCol) {
  // Re-adopting the same cell raises no events.
  if (newRow == row_ && newCol == col_) return;
  const int oldRow = row_, oldCol = col_;
  row_ = newRow;
  col_ = newCol;
  // row_ and col_ change before the signals, so a handler reading the current cell already sees
  // the new one.
  emit afterRowColChange(oldRow, oldCol, newRow, newCol);
  emit rowColChange();
}

void Grid::onViewCurrentChanged(int viewRow, int col) {
  // Moves the grid makes itself, in select and setFixedRows, are adopted there and not here.
  if (syncing_) return;
  // A view row becomes a grid row by adding fixedRows. A view index of -1 clears the current cell
  // only when that cell was a data row, so a current heading cell stays current.
  if (viewRow >= 0)
    adoptCurrent(viewRow + fixedRows(), col);
  else if (row_ >= fixedRows())  // the current data row went away
    adoptCurrent(-1, -1);
}

bool Grid::select(int row, int col) {
  // Row -1 means no current cell and accepts any col; otherwise both row and col must be in range,
  // and the heading row counts.
  if (row < -1 || row >= rows() || (row >= 0 && (col < 0 || col >= cols()))) outOfRange();
  if (row < 0) col = -1;
  if (!askToMove(row, col)) return false;
  syncing_ = true;
  // A heading or no-cell target clears the view's current index, because the view has no row for
  // it.
  if (row >= fixedRows()) {
    setCurrentIndex(model()->index(row - fixedRows(), col));
  } else {
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  syncing_ = false;
  // The events fire once, from here, because syncing_ kept the view's notice from firing them as
  // well.
  adoptCurrent(row, col);
  return true;
}

bool Grid::setRow(int row) {
  int col = col_;
  // The current column is kept. With none, the first visible column is used, or the last column
  // when all are hidden.
  if (col < 0 || col >= cols()) {
    col = 0;
    while (col < cols() - 1 && isColumnHidden(col)) ++col;
  }
  return select(row, col);
}

void Grid::showCell(int row, int col) {
  checkCell(row, col);
  // A heading cell sits in the header and needs no scrolling.
  if (row >= fixedRows()) scrollTo(model()->index(row - fixedRows(), col));
}

// --- Mouse and keys: the signal first, then the grid ------------------------------------------------

void Grid::noteMouse(const QPoint& viewportPoint) {
  const QModelIndex index = indexAt(viewportPoint);
  // mouseRow_ is a grid row: with a heading, the first data row reads as 1; outside the cells it
  // reads as -1.
  mouseRow_ = index.isValid() ? index.row() + fixedRows() : -1;
  mouseCol_ = columnAt(viewportPoint.x());
}

void Grid::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  noteMouse(at);
  // A mouseDown handler may delete the grid; QPointer then turns null and the rest is skipped.
  QPointer<Grid> self(this);
  emit mouseDown(buttonNumber(event->button()), shiftNumber(event->modifiers()), at.x(), at.y());
  if (!self) return;
  // Only the left button moves the current cell.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  const QModelIndex index = indexAt(at);
  // When a handler cancels, the press is swallowed, so the view neither moves the current cell nor
  // selects.
  if (index.isValid() && !askToMove(index.row() + fixedRows(), index.column())) {
    event->accept();
    return;
  }
  // askToMove's handlers may also have deleted the grid.
  if (!self) return;
  QTableView::mousePressEvent(event);
}

void Grid::mouseMoveEvent(QMouseEvent* event) {
  noteMouse(event->position().toPoint());
  // No drag selection: the current cell moves by presses only.
  if (event->buttons() & Qt::LeftButton) {
    // A move with the left button held never reaches the view, so dragging cannot change the
    // current cell or the selection.
    event->accept();
    return;
  }
  QTableView::mouseMoveEvent(event);
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
  QPointer<Grid> self(this);
  QTableView::mouseReleaseEvent(event);
  // click fires after the base handling, so its handlers see the current cell the press set.
  if (self && event->button() == Qt::LeftButton) emit click();
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
  noteMouse(event->position().toPoint());
  QPointer<Grid> self(this);
  QTableView::mouseDoubleClickEvent(event);
  // dblClick also fires after the base handling, and only for the left button.
  if (self && event->button() == Qt::LeftButton) emit dblClick();
}

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex next = QTableView::moveCursor(action, modifiers);
  // For a cancelled key move the current index is returned, and the view takes that as no move.
  if (next.isValid() && !askToMove(next.row() + fixedRows(), next.column())) return currentIndex();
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
      // A header press reports row 0, the heading, when there is a fixed row; the column comes
      // from the header's logical index.
      mouseRow_ = fixedRows() > 0 ? 0 : -1;
      mouseCol_ = horizontalHeader()->logicalIndexAt(inHeader.x());
      // The point is mapped into the cell viewport's frame, so header presses report coordinates
      // on the same origin as cell presses, with y negative above the cells.
      const QPoint at = viewport()->mapFromGlobal(horizontalHeader()->viewport()->mapToGlobal(inHeader));
      // A double click on the header emits dblClick only for the left button, as in
      // mouseDoubleClickEvent.
      if (event->type() == QEvent::MouseButtonPress)
        emit mouseDown(buttonNumber(mouse->button()), shiftNumber(mouse->modifiers()), at.x(), at.y());
      else if (mouse->button() == Qt::LeftButton)
        emit dblClick();
    }
  }
  // The event is passed on, so the header still handles it.
  return QTableView::eventFilter(watched, event);
}

}  // namespace vxa
