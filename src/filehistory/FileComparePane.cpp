/*
 * A read-only, scrollable pane that draws compare rows in the system's fixed-width font. Each row
 * shows one line of a shared text, or nothing for a filler row, and changed and filler rows get
 * tinted backgrounds. The selection is an anchor and a caret, each a row and a UTF-16 index
 * clamped to real character boundaries. Keys and the mouse move the caret through setSelection,
 * which scrolls it into view, repaints and reports the change for accessibility. Columns count
 * tabs expanded to stops of eight, so every conversion between a place and pixels goes through the
 * column helpers.
 */
#include "filehistory/FileComparePane.h"

#include "filehistory/FileComparePaneAccessible.h"
#include "shell/Command.h"

#include <QAction>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <utility>

namespace vxa {
namespace {

const QColor kChangedRowColour(255, 228, 181);
const QColor kFillerRowColour(225, 225, 225);
constexpr int kTabColumns = 8;
constexpr int kMargin = 4;

// The column after a character that starts at `column`: a tab reaches the
// next stop of eight.
qsizetype columnAfter(QChar c, qsizetype column) {
  // For example, a tab starting at column 3 ends at column 8, and one starting at column 8 ends at
  // 16.
  return c == u'\t' ? (column / kTabColumns + 1) * kTabColumns : column + 1;
}

// The columns a line takes, its tabs expanded.
qsizetype columnsOf(QStringView line) {
  // A line without tabs takes exactly one column per UTF-16 unit, so no scan is needed.
  if (!line.contains(u'\t')) return line.size();
  qsizetype column = 0;
  for (QChar c : line) column = columnAfter(c, column);
  return column;
}

// The column a line's index starts at, or `limit` when that is at or past
// it: no index lies past its column, so an index past the limit is known
// to be out of view without a scan of the line.
qsizetype columnBefore(QStringView line, qsizetype index, qsizetype limit) {
  // Every character takes at least one column, so index i starts at column i or later. For
  // example, with limit 100, index 120 returns 100 straight away.
  if (index >= limit) return limit;
  return std::min(columnsOf(line.left(index)), limit);
}

// What a line shows from column `first` on, at most `count` columns, its
// tabs expanded; the scan stops at the last column shown.
QString shownColumns(QStringView line, qsizetype first, qsizetype count) {
  QString shown;
  const qsizetype end = first + count;
  qsizetype column = 0;
  for (QChar c : line) {
    if (column >= end) break;
    const qsizetype next = columnAfter(c, column);
    // next > first keeps every character that ends after the view's left edge. A tab cut by either
    // edge gives only its shown spaces: with first 5, a tab from column 3 to 8 adds three spaces.
    if (next > first) {
      if (c == u'\t') shown += QString(std::min(next, end) - std::max(column, first), u' ');
      else shown += c;
    }
    column = next;
  }
  return shown;
}

// The columns of the widest line: its length, unless tabs take a line
// further. Only the lines that hold a tab are scanned for their columns,
// each found by a jump from tab to tab through the text; `lines` are views
// into `text`, in order.
qsizetype widestColumnsOf(QStringView text, const std::vector<QStringView>& lines) {
  qsizetype widest = 0;
  // Plain lengths come first: a line's columns are never fewer than its length, and only lines
  // with tabs can be wider.
  for (QStringView line : lines) widest = std::max(widest, line.size());
  size_t at = 0;
  for (qsizetype tab = text.indexOf(u'\t'); tab >= 0;) {
    const QChar* const tabAt = text.data() + tab;
    while (at < lines.size() && lines[at].data() + lines[at].size() <= tabAt) ++at;
    if (at == lines.size()) break;
    const QStringView line = lines[at++];
    // A line that starts after the tab does not hold it, because the tab sits between lines; only
    // a line that holds the tab is measured.
    if (line.data() <= tabAt) widest = std::max(widest, columnsOf(line));
    // The next search starts past this line's end, so each line is measured at most once however
    // many tabs it holds.
    tab = text.indexOf(u'\t', std::max<qsizetype>(tab + 1, line.data() + line.size() - text.data()));
  }
  return widest;
}

bool insidePair(QStringView line, qsizetype index) {
  // An index between the two halves of a surrogate pair is not a character boundary.
  return index > 0 && index < line.size() && line[index].isLowSurrogate() && line[index - 1].isHighSurrogate();
}

// The index nearest to a column: a tab is left for its far side once the
// column is past its middle.
qsizetype indexAtColumn(QStringView line, qsizetype target) {
  qsizetype column = 0;
  for (qsizetype i = 0; i < line.size(); ++i) {
    // When the target column falls on a boundary and that boundary is inside a pair, the index
    // moves past the pair.
    if (target <= column) return insidePair(line, i) ? i + 1 : i;
    const qsizetype next = columnAfter(line[i], column);
    // The nearer side of the character wins. For example, for a tab spanning columns 0 to 8,
    // target 3 gives (3 * 2 = 6) < 8, so the place is before the tab; target 5 gives 10, so it is
    // after.
    if (target < next) return (target - column) * 2 < next - column ? i : i + 1;
    column = next;
  }
  return line.size();
}

ProcedureName paneCommand(const char* item) {
  // Each command's procedure is its item name plus "_Click", under the form frmArchiveCompare.
  return {QString::fromLatin1(item) + QStringLiteral("_Click"), QStringLiteral("Form"), QStringLiteral("frmArchiveCompare")};
}

}  // namespace

ComparePane::ComparePane(QWidget* parent) : QAbstractScrollArea(parent) {
  installComparePaneAccessibility();
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  // The pane's keys reach its own items (see event()), and its context
  // menu shows them.
  copyAction_ = registerCommand(this, {"mnuCompareCopy", "&Copy", QKeySequence::Copy}, paneCommand("mnuCompareCopy"),
                                [this] { copy(); });
  selectAllAction_ = registerCommand(this, {"mnuCompareSelectAll", "Select &All", QKeySequence::SelectAll},
                                     paneCommand("mnuCompareSelectAll"), [this] { selectAll(); });
  for (QAction* item : {copyAction_, selectAllAction_}) {
    // With WidgetShortcut the keys trigger these items only while the pane has the focus.
    item->setShortcutContext(Qt::WidgetShortcut);
    addAction(item);
  }
  // Copy stays disabled until there is a selection.
  copyAction_->setEnabled(false);
}

void ComparePane::setRows(QString text, std::vector<QStringView> lines, std::vector<int> rowLines, std::vector<Row> kinds) {
  // Moved, not copied: the views keep pointing into the same characters.
  text_ = std::move(text);
  lines_ = std::move(lines);
  rowLines_ = std::move(rowLines);
  kinds_ = std::move(kinds);
  // Counts each replacement of the rows.
  ++rowsVersion_;
  widestColumns_ = widestColumnsOf(text_, lines_);
  // Both ends go back to the start, because places in the old rows may not exist in the new ones.
  anchor_ = caret_ = Place{};
  copyAction_->setEnabled(false);
  updateScrollRanges();
  viewport()->update();
}

QStringView ComparePane::rowView(int row) const {
  // A filler row has a negative line index and shows an empty view, as does any row out of range.
  if (row < 0 || row >= rowCount() || rowLines_[size_t(row)] < 0) return {};
  return lines_[size_t(rowLines_[size_t(row)])];
}

// --- Selection ----------------------------------------------------------------

ComparePane::Place ComparePane::clamped(Place place) const {
  // With no rows, every place becomes the default one.
  if (rowCount() == 0) return {};
  place.row = std::clamp(place.row, 0, rowCount() - 1);
  const QStringView line = rowView(place.row);
  place.index = std::clamp<qsizetype>(place.index, 0, line.size());
  // An index inside a surrogate pair moves back to the pair's start.
  if (insidePair(line, place.index)) --place.index;
  return place;
}

void ComparePane::setSelection(Place anchor, Place caret) {
  const Place anchorBefore = anchor_, caretBefore = caret_;
  anchor_ = clamped(anchor);
  caret_ = clamped(caret);
  // The enabled state and the scroll position are brought up to date even when nothing changes.
  copyAction_->setEnabled(hasSelection());
  ensureVisible(caret_);
  if (anchor_ == anchorBefore && caret_ == caretBefore) return;
  viewport()->update();
  // The second argument says whether the caret itself moved, as distinct from the anchor alone.
  reportComparePaneSelection(this, caret_ != caretBefore);
}

void ComparePane::selectAll() {
  if (rowCount() > 0) setSelection({}, {rowCount() - 1, rowView(rowCount() - 1).size()});
}

QString ComparePane::selectedText() const {
  // Copied text leaves filler rows out entirely rather than giving them empty lines.
  return textBetween(std::min(anchor_, caret_), std::max(anchor_, caret_), Fillers::Left);
}

QString ComparePane::textBetween(Place from, Place to, Fillers fillers) const {
  from = clamped(from);
  to = clamped(to);
  if (to <= from) return {};
  const auto piece = [&](int row) {
    const QStringView line = rowView(row);
    // The first and last rows are cut at the selection's ends; rows in between are taken whole.
    return line.mid(row == from.row ? from.index : 0, (row == to.row ? to.index : line.size()) - (row == from.row ? from.index : 0));
  };
  // With Fillers::Blank, filler rows add empty lines; with any other value they are skipped.
  const auto kept = [&](int row) { return fillers == Fillers::Blank || rowKind(row) != Row::Filler; };
  // The size is counted first so the string is allocated once.
  qsizetype size = 0;
  for (int row = from.row; row <= to.row; ++row)
    if (kept(row)) size += piece(row).size() + (row < to.row ? 1 : 0);
  QString text;
  text.reserve(size);
  for (int row = from.row; row <= to.row; ++row) {
    if (!kept(row)) continue;
    text += piece(row);
    if (row < to.row) text += u'\n';
  }
  return text;
}

void ComparePane::copy() const {
  if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

ComparePane::Place ComparePane::placeAt(QPoint point) const {
  if (rowCount() == 0) return {};
  // A point above the view maps to the row before the first one shown; the row is clamped below.
  const int row = verticalScrollBar()->value() + (point.y() < 0 ? -1 : point.y() / rowHeight());
  const int width = columnWidth();
  // Adding half a column rounds to the nearest boundary. For example, with width 8, x = 9 gives (9
  // - 4 + 4) / 8 = 1, so column 1.
  const qsizetype column = std::max<qsizetype>(0, horizontalScrollBar()->value() + (point.x() - kMargin + width / 2) / width);
  const int clampedRow = std::clamp(row, 0, rowCount() - 1);
  return clamped({clampedRow, indexAtColumn(rowView(clampedRow), column)});
}

QRect ComparePane::placeRect(Place place) const {
  place = clamped(place);
  const QStringView line = rowView(place.row);
  const qsizetype column = columnsOf(line.left(place.index));
  // The box is as wide as the character at the place (a tab's whole span), or one column at the
  // line end.
  const qsizetype next = place.index < line.size() ? columnAfter(line[place.index], column) : column + 1;
  const int width = columnWidth();
  const qsizetype x = kMargin + (column - horizontalScrollBar()->value()) * width;
  // x is clamped so that very long lines still fit an int, with room left for QRect's arithmetic.
  return QRect(int(std::clamp<qsizetype>(x, INT_MIN / 2, INT_MAX / 2)),
               (place.row - verticalScrollBar()->value()) * rowHeight(), int((next - column) * width), rowHeight());
}

void ComparePane::ensureVisible(Place place) {
  place = clamped(place);
  QScrollBar* down = verticalScrollBar();
  const int rowsInView = std::max(1, viewport()->height() / rowHeight());
  // Scrolls as little as needed: the row becomes the top row when it is above the view, and the
  // bottom row when it is below it.
  if (place.row < down->value()) down->setValue(place.row);
  else if (place.row >= down->value() + rowsInView) down->setValue(place.row - rowsInView + 1);
  QScrollBar* across = horizontalScrollBar();
  const qsizetype column = columnsOf(rowView(place.row).left(place.index));
  const int columnsInView = std::max(1, (viewport()->width() - 2 * kMargin) / columnWidth());
  // The caret's column is clamped to what a scroll bar value can hold.
  if (column < across->value()) across->setValue(int(std::min<qsizetype>(column, INT_MAX)));
  else if (column >= across->value() + columnsInView)
    across->setValue(int(std::min<qsizetype>(column - columnsInView + 1, INT_MAX)));
}

void ComparePane::moveCaret(Place to, bool extend) { setSelection(extend ? anchor_ : to, to); }

bool ComparePane::movedByKey(const QKeyEvent& event, Place& to) const {
  const Place at = caret_;
  const QStringView line = rowView(at.row);
  const int rowsInView = std::max(1, viewport()->height() / rowHeight());
  // Up and down keep the column the caret is drawn at, tabs counted.
  const auto sameColumnIn = [&](int row) {
    const int target = std::clamp(row, 0, std::max(0, rowCount() - 1));
    // The column comes from the caret's current line and is mapped to the nearest index in the
    // target row.
    return Place{target, indexAtColumn(rowView(target), columnsOf(line.left(at.index)))};
  };
  const bool control = event.modifiers() & Qt::ControlModifier;
  switch (event.key()) {
    case Qt::Key_Left:
      // Left steps over a whole surrogate pair. From a line's start it goes to the end of the row
      // above, and it stays put at the very start.
      if (at.index > 0) to = {at.row, at.index - (insidePair(line, at.index - 1) ? 2 : 1)};
      else to = at.row > 0 ? Place{at.row - 1, rowView(at.row - 1).size()} : at;
      return true;
    case Qt::Key_Right:
      // Right steps over a whole pair too. At a line's end it goes to the start of the next row,
      // and it stays put on the last row.
      if (at.index < line.size()) to = {at.row, at.index + (insidePair(line, at.index + 1) ? 2 : 1)};
      else to = at.row + 1 < rowCount() ? Place{at.row + 1, 0} : at;
      return true;
    case Qt::Key_Up: to = sameColumnIn(at.row - 1); return true;
    case Qt::Key_Down: to = sameColumnIn(at.row + 1); return true;
    case Qt::Key_PageUp: to = sameColumnIn(at.row - rowsInView); return true;
    case Qt::Key_PageDown: to = sameColumnIn(at.row + rowsInView); return true;
    // Ctrl+Home goes to the start of the first row; Home alone goes to the start of the current
    // row.
    case Qt::Key_Home: to = control ? Place{} : Place{at.row, 0}; return true;
    case Qt::Key_End:
      to = control ? Place{rowCount() - 1, rowView(rowCount() - 1).size()} : Place{at.row, line.size()};
      return true;
    default: return false;
  }
}

// --- Events -------------------------------------------------------------------

bool ComparePane::event(QEvent* event) {
  // Copy and Select All are the pane's own while it has the focus, ahead of
  // any window shortcut on the same keys; keyPressEvent runs their items.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
      // Accepting the override makes Qt deliver these keys as key presses to this pane instead of
      // firing a window shortcut.
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void ComparePane::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copyAction_->trigger();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    selectAllAction_->trigger();
    return;
  }
  Place to;
  // movedByKey reads the caret's row and the last row, so it runs only when there are rows.
  if (rowCount() > 0 && movedByKey(*event, to)) {
    // Shift keeps the anchor and extends the selection; otherwise anchor and caret move together.
    moveCaret(to, event->modifiers() & Qt::ShiftModifier);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void ComparePane::mousePressEvent(QMouseEvent* event) {
  // Only the left button places the caret; other buttons go to the base class.
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  moveCaret(placeAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void ComparePane::mouseMoveEvent(QMouseEvent* event) {
  // Dragging with the left button always extends from the anchor set on press.
  if (event->buttons() & Qt::LeftButton) moveCaret(placeAt(event->position().toPoint()), true);
}

void ComparePane::contextMenuEvent(QContextMenuEvent* event) {
  // The pane's items are the menu, as a read-only editor's would be.
  QMenu menu(this);
  menu.addAction(copyAction_);
  menu.addAction(selectAllAction_);
  menu.exec(event->globalPos());
}

void ComparePane::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The caret is drawn only while the pane has the focus, so focus changes repaint.
  viewport()->update();
}

void ComparePane::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

// Never zero, so the divisions by row height and column width always have a divisor.
int ComparePane::rowHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

int ComparePane::columnWidth() const { return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M'))); }

void ComparePane::updateScrollRanges() {
  const int rowsInView = std::max(1, viewport()->height() / rowHeight());
  // The vertical range ends where the last row sits at the bottom of the view.
  verticalScrollBar()->setRange(0, std::max(0, rowCount() - rowsInView));
  verticalScrollBar()->setPageStep(rowsInView);
  verticalScrollBar()->setSingleStep(1);
  const int columnsInView = std::max(1, (viewport()->width() - 2 * kMargin) / columnWidth());
  // The horizontal range comes from the widest line measured in setRows.
  horizontalScrollBar()->setRange(0, int(std::clamp<qsizetype>(widestColumns_ - columnsInView, 0, INT_MAX)));
  horizontalScrollBar()->setPageStep(columnsInView);
  horizontalScrollBar()->setSingleStep(1);
}

void ComparePane::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRanges();
}

void ComparePane::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // A new font changes the row height and column width, and with them how many rows and columns
  // fit.
  if (event->type() == QEvent::FontChange) updateScrollRanges();
}

void ComparePane::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QFontMetrics metrics = fontMetrics();
  const int height = rowHeight(), width = viewport()->width(), cell = columnWidth();
  const int firstRow = verticalScrollBar()->value();
  const int firstColumn = horizontalScrollBar()->value();
  // Two columns more than fit whole, so partly shown columns at the right edge are still drawn.
  const qsizetype columns = width / cell + 2;
  // Only the rows the update rectangle meets are painted.
  const int lastRow = std::min(rowCount(), firstRow + event->rect().bottom() / height + 1);
  const Place from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  for (int row = firstRow + event->rect().top() / height; row < lastRow; ++row) {
    const int top = (row - firstRow) * height;
    const Row kind = kinds_[size_t(row)];
    if (kind != Row::Same)
      painter.fillRect(QRect(0, top, width, height), kind == Row::Changed ? kChangedRowColour : kFillerRowColour);
    const QStringView line = rowView(row);
    const QString shown = shownColumns(line, firstColumn, columns);
    painter.setPen(palette().color(QPalette::Text));
    if (!shown.isEmpty()) painter.drawText(kMargin, top + metrics.ascent(), shown);
    // Rows outside the selection, and every row when the selection is empty, get no highlight.
    if (row < from.row || row > to.row || from == to) continue;
    // The selected part, its line end one column wide, drawn again in the
    // selection's colours.
    const qsizetype limit = firstColumn + columns;
    const qsizetype startColumn = row == from.row ? columnBefore(line, from.index, limit) : 0;
    // Every selected row but the last gets one extra column for its line end, so a selected empty
    // line still shows.
    const qsizetype endColumn = row == to.row ? columnBefore(line, to.index, limit) : columnBefore(line, line.size(), limit) + 1;
    const qsizetype left = std::clamp<qsizetype>(startColumn - firstColumn, 0, columns);
    const qsizetype right = std::clamp<qsizetype>(endColumn - firstColumn, 0, columns);
    if (right <= left) continue;
    const QRect box(kMargin + int(left) * cell, top, int(right - left) * cell, height);
    painter.save();
    // The same text is drawn again, clipped to the box, so the glyphs keep their places and only
    // the selected columns change colour.
    painter.setClipRect(box);
    painter.fillRect(box, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    if (!shown.isEmpty()) painter.drawText(kMargin, top + metrics.ascent(), shown);
    painter.restore();
  }
  // The caret, where the focus is, when its column is in view.
  const qsizetype caretColumn = columnBefore(rowView(caret_.row), caret_.index, firstColumn + columns);
  if (hasFocus() && caret_.row >= firstRow && caret_.row < lastRow && caretColumn >= firstColumn &&
      caretColumn < firstColumn + columns)
    painter.fillRect(QRect(kMargin + int(caretColumn - firstColumn) * cell, (caret_.row - firstRow) * height, 1, height),
                     palette().color(QPalette::Text));
}

}  // namespace vxa
