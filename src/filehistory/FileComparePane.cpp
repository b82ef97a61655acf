#include "filehistory/FileComparePane.h"

#include <QFontDatabase>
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

qsizetype nextTabStop(qsizetype column) { return (column / kTabColumns + 1) * kTabColumns; }

// The columns a line takes, its tabs expanded.
qsizetype columnsOf(QStringView line) {
  if (!line.contains(u'\t')) return line.size();
  qsizetype column = 0;
  for (QChar c : line) column = c == u'\t' ? nextTabStop(column) : column + 1;
  return column;
}

// What a line shows from column `first` on, at most `count` columns, its
// tabs expanded; the scan stops at the last column shown.
QString shownColumns(QStringView line, qsizetype first, qsizetype count) {
  QString shown;
  const qsizetype end = first + count;
  qsizetype column = 0;
  for (QChar c : line) {
    if (column >= end) break;
    const qsizetype next = c == u'\t' ? nextTabStop(column) : column + 1;
    if (next > first) {
      if (c == u'\t') shown += QString(std::min(next, end) - std::max(column, first), u' ');
      else shown += c;
    }
    column = next;
  }
  return shown;
}

}  // namespace

ComparePane::ComparePane(QWidget* parent) : QAbstractScrollArea(parent) {
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

void ComparePane::setRows(const QString& text, std::vector<Span> spans, std::vector<Row> kinds) {
  text_ = text;
  spans_ = std::move(spans);
  kinds_ = std::move(kinds);
  widestColumns_ = 0;
  for (const Span& span : spans_)
    if (span.length > 0) widestColumns_ = std::max(widestColumns_, columnsOf(QStringView(text_).mid(span.start, span.length)));
  updateScrollRanges();
  viewport()->update();
}

QString ComparePane::rowText(int row) const {
  if (row < 0 || row >= rowCount() || spans_[size_t(row)].length < 0) return QString();
  return text_.mid(spans_[size_t(row)].start, spans_[size_t(row)].length);
}

int ComparePane::rowHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

int ComparePane::columnWidth() const { return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M'))); }

void ComparePane::updateScrollRanges() {
  const int rowsInView = std::max(1, viewport()->height() / rowHeight());
  verticalScrollBar()->setRange(0, std::max(0, rowCount() - rowsInView));
  verticalScrollBar()->setPageStep(rowsInView);
  verticalScrollBar()->setSingleStep(1);
  const int columnsInView = std::max(1, (viewport()->width() - 2 * kMargin) / columnWidth());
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
  if (event->type() == QEvent::FontChange) updateScrollRanges();
}

void ComparePane::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QFontMetrics metrics = fontMetrics();
  const int height = rowHeight(), width = viewport()->width();
  const int firstRow = verticalScrollBar()->value();
  const int firstColumn = horizontalScrollBar()->value();
  const qsizetype columns = width / columnWidth() + 2;
  const int lastRow = std::min(rowCount(), firstRow + event->rect().bottom() / height + 1);
  painter.setPen(palette().color(QPalette::Text));
  for (int row = firstRow + event->rect().top() / height; row < lastRow; ++row) {
    const int top = (row - firstRow) * height;
    const Row kind = kinds_[size_t(row)];
    if (kind != Row::Same)
      painter.fillRect(QRect(0, top, width, height), kind == Row::Changed ? kChangedRowColour : kFillerRowColour);
    const Span& span = spans_[size_t(row)];
    if (span.length <= 0) continue;
    const QString shown = shownColumns(QStringView(text_).mid(span.start, span.length), firstColumn, columns);
    painter.drawText(kMargin, top + metrics.ascent(), shown);
  }
}

}  // namespace vxa
