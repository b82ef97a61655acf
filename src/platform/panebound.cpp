#include "platform/panebound.h"

#include <algorithm>

namespace vxa {

namespace {

// The rows a line of this many characters takes when it wraps at `columns`.
qsizetype rowsOf(qsizetype length, qsizetype columns) { return std::max<qsizetype>(1, (length + columns - 1) / columns); }

// Where the line starting at `from` ends (its LF, or the end of the text).
qsizetype lineEnd(QStringView text, qsizetype from) {
  const qsizetype end = text.indexOf(u'\n', from);
  return end < 0 ? text.size() : end;
}

// Whether the text's lines take at most `rows` rows; stops counting there.
bool fits(QStringView text, BoxTextBound bound) {
  qsizetype used = 0;
  for (qsizetype from = 0;; ) {
    const qsizetype end = lineEnd(text, from);
    used += rowsOf(end - from, bound.columns);
    if (used > bound.rows) return false;
    if (end == text.size()) return true;
    from = end + 1;
  }
}

// A cut between the halves of a surrogate pair moves before the pair.
qsizetype cutAt(QStringView text, qsizetype at) {
  return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() ? at - 1 : at;
}

}  // namespace

QString notShownNote(qsizetype count) { return QStringLiteral(" [%1 more characters not shown]").arg(count); }

BoxTextBound boxTextBound(int areaWidth, int areaHeight, int charWidth, int lineHeight) {
  // Beside the text: frame, icon and margins across; title, margins,
  // entry line and buttons down.
  constexpr int kAcross = 140, kDown = 170, kWidest = 1000;
  const int textWidth = std::min(areaWidth, kWidest) - kAcross;
  const int textHeight = areaHeight - kDown;
  return {std::max<qsizetype>(1, textWidth / std::max(1, charWidth)),
          std::max<qsizetype>(1, textHeight / std::max(1, lineHeight))};
}

QString boxText(QStringView text, BoxTextBound bound) {
  bound.columns = std::max<qsizetype>(1, bound.columns);
  bound.rows = std::max<qsizetype>(1, bound.rows);
  if (fits(text, bound)) return text.toString();
  // The note's rows are kept for it; no note is longer than this one.
  const qsizetype budget = bound.rows - rowsOf(notShownNote(text.size()).size(), bound.columns);
  qsizetype used = 0, from = 0;
  for (;;) {
    const qsizetype end = lineEnd(text, from);
    const qsizetype rows = rowsOf(end - from, bound.columns);
    if (used + rows > budget || end == text.size()) {
      const qsizetype left = std::max<qsizetype>(0, budget - used);
      if (left == 0) return text.first(from).toString() + notShownNote(text.size() - from).trimmed();
      const qsizetype shown = cutAt(text, from + std::min(left * bound.columns, end - from));
      return text.first(shown).toString() + notShownNote(text.size() - shown);
    }
    used += rows;
    from = end + 1;
  }
}

QString brokenIntoRows(QStringView text, qsizetype columns) {
  columns = std::max<qsizetype>(1, columns);
  QString broken;
  broken.reserve(text.size() + text.size() / columns + 1);
  for (qsizetype from = 0;;) {
    const qsizetype end = lineEnd(text, from);
    qsizetype start = from;
    while (end - start > columns) {
      // After the last space within the row, when the row has one.
      const qsizetype space = text.sliced(start, columns).lastIndexOf(u' ');
      qsizetype next = space > 0 ? start + space + 1 : cutAt(text, start + columns);
      if (next <= start) next = start + columns;
      broken += text.sliced(start, next - start);
      broken += u'\n';
      start = next;
    }
    broken += text.sliced(start, end - start);
    if (end == text.size()) return broken;
    broken += u'\n';
    from = end + 1;
  }
}

}  // namespace vxa
