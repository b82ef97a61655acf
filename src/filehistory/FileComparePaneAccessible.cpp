#include "filehistory/FileComparePaneAccessible.h"

#include "filehistory/FileComparePane.h"
#include "platform/accessibletext.h"
#include "platform/codeeditorfont.h"

#include <QAccessibleWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace vxa {
namespace {

using Place = ComparePane::Place;

class ComparePaneAccessible : public QAccessibleWidget, public AccessibleTextPieces {
public:
  // A read-only text as the plain text editor the panes once were: its
  // role stays the one a client knows such a text by.
  explicit ComparePaneAccessible(ComparePane* pane) : QAccessibleWidget(pane, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State st = QAccessibleWidget::state();
    st.multiLine = true;
    st.selectableText = true;
    st.readOnly = true;
    return st;
  }

  // The whole text as the value, as the plain text editor gave it: built
  // only when a client asks for it.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return text(0, characterCount());
    return QAccessibleWidget::text(t);
  }

  // --- Selection and caret ---------------------------------------------------
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !pane().hasSelection()) return;
    *startOffset = offsetOf(std::min(pane().anchor(), pane().caret()));
    *endOffset = offsetOf(std::max(pane().anchor(), pane().caret()));
  }
  int selectionCount() const override { return pane().hasSelection() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) pane().setSelection(pane().caret(), pane().caret());
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) pane().setSelection(placeOf(startOffset), placeOf(endOffset));
  }
  int cursorPosition() const override { return offsetOf(pane().caret()); }
  void setCursorPosition(int position) override {
    const Place place = placeOf(position);
    pane().setSelection(place, place);
  }

  // --- Text -------------------------------------------------------------------
  QString text(int startOffset, int endOffset) const override {
    const int count = characterCount();
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset, 0, count);
    if (endOffset <= startOffset) return {};
    return pane().textBetween(placeOf(startOffset), placeOf(endOffset), ComparePane::Fillers::Blank);
  }
  int characterCount() const override {
    const std::vector<qsizetype>& starts = rowStarts();
    return starts.size() < 2 ? 0 : int(starts.back() - 1);
  }

  // --- Where the text lies ------------------------------------------------------
  QRect characterRect(int offset) const override {
    if (offset < 0 || offset >= characterCount()) return {};
    const QRect box = pane().placeRect(placeOf(offset));
    return QRect(pane().viewport()->mapToGlobal(box.topLeft()), box.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = pane().viewport()->mapFromGlobal(point);
    if (!pane().viewport()->rect().contains(local) || pane().rowCount() == 0) return -1;
    // The character whose box holds the point, not the nearest gap.
    const Place gap = pane().placeAt(local);
    const int offset = offsetOf(gap);
    return gap.index > 0 && pane().placeRect(gap).left() > local.x() ? offset - 1 : offset;
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    pane().ensureVisible(placeOf(endIndex));
    pane().ensureVisible(placeOf(startIndex));
  }
  // The pane draws all its text in one font and colour.
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    const int count = characterCount();
    *startOffset = *endOffset = -1;
    if (offset == -2) offset = cursorPosition();
    if (offset == -1 || offset == count) offset = count - 1;
    if (offset < 0 || offset >= count) return {};
    *startOffset = 0;
    *endOffset = count;
    // A font given in pixels has no point size of its own (it reads -1).
    const QFont font = pointSizedFont(pane().font(), pane().logicalDpiY());
    return QStringLiteral("font-family:\"%1\";font-size:%2pt;")
        .arg(accessibleFontFamily(font.family()), QString::number(font.pointSizeF(), 'g', 4));
  }

private:
  ComparePane& pane() const { return *static_cast<ComparePane*>(widget()); }

  // Each row's first offset, then one past the end of the text and its
  // final "\n": a row takes its code points and one for its line end.
  // Worked out once for each set of rows; a row whose code points are its
  // UTF-16 units maps offsets without reading its text.
  const std::vector<qsizetype>& rowStarts() const {
    if (version_ == pane().rowsVersion()) return starts_;
    version_ = pane().rowsVersion();
    const int rows = pane().rowCount();
    starts_.assign(size_t(rows) + 1, 0);
    for (int row = 0; row < rows; ++row) starts_[size_t(row) + 1] = starts_[size_t(row)] + charactersIn(pane().rowView(row)) + 1;
    if (rows == 0) starts_.clear();
    return starts_;
  }
  bool plainRow(int row) const {
    return rowStarts()[size_t(row) + 1] - rowStarts()[size_t(row)] - 1 == pane().rowView(row).size();
  }
  // The row that holds an offset in [0, characterCount()].
  int rowOf(qsizetype offset) const {
    const std::vector<qsizetype>& starts = rowStarts();
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, offset);
    return std::max(0, int(after - starts.begin()) - 1);
  }
  Place placeOf(int offset) const {
    if (rowStarts().empty()) return {};
    const qsizetype at = std::clamp(offset, 0, characterCount());
    const int row = rowOf(at);
    const qsizetype within = at - rowStarts()[size_t(row)];
    return {row, plainRow(row) ? within : utf16Index(pane().rowView(row), within)};
  }
  int offsetOf(Place place) const {
    if (rowStarts().empty()) return 0;
    const qsizetype within = plainRow(place.row) ? place.index : charactersIn(pane().rowView(place.row).left(place.index));
    return int(rowStarts()[size_t(place.row)] + within);
  }

  // The piece around the offset that the boundary kind delimits; (-1, -1)
  // for an offset outside the text.
  std::pair<int, int> pieceAt(int offset, QAccessible::TextBoundaryType type) const override {
    const int count = characterCount();
    if (offset < 0 || offset > count) return {-1, -1};
    if (type == QAccessible::NoBoundary || rowStarts().empty()) return {0, count};
    const Place place = placeOf(offset);
    const int lineFirst = int(rowStarts()[size_t(place.row)]);
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary)
      return {lineFirst, int(std::min<qsizetype>(rowStarts()[size_t(place.row) + 1], count))};
    // A line end is a piece of its own.
    const QStringView line = pane().rowView(place.row);
    if (place.index >= line.size()) return {offset, std::min(offset + 1, count)};
    const auto [start, end] = pieceAround(line.toString(), place.index, finderKind(type));
    return {offsetOf({place.row, start}), offsetOf({place.row, end})};
  }

  mutable int version_ = -1;
  mutable std::vector<qsizetype> starts_;
};

QAccessibleInterface* comparePaneAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String(ComparePane::staticMetaObject.className())) return nullptr;
  auto* pane = qobject_cast<ComparePane*>(object);
  return pane ? new ComparePaneAccessible(pane) : nullptr;
}

}  // namespace

void installComparePaneAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(comparePaneAccessible);
    return true;
  }();
  (void)installed;
}

void reportComparePaneSelection(ComparePane* pane, bool caretMoved) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(pane);
  QAccessibleTextInterface* text = face ? face->textInterface() : nullptr;
  if (!text) return;
  if (caretMoved) {
    QAccessibleTextCursorEvent moved(pane, text->cursorPosition());
    QAccessible::updateAccessibility(&moved);
  }
  int start = 0, end = 0;
  text->selection(0, &start, &end);
  QAccessibleTextSelectionEvent selected(pane, start, end);
  QAccessible::updateAccessibility(&selected);
}

}  // namespace vxa
