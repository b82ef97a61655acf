#include "platform/panebound.h"

#include <algorithm>
#include <vector>

namespace vxa {

namespace {

// Where the line starting at `from` ends (its LF, or the end of the text).
qsizetype lineEnd(QStringView text, qsizetype from) {
  const qsizetype end = text.indexOf(u'\n', from);
  return end < 0 ? text.size() : end;
}

// A cut between the halves of a surrogate pair moves before the pair.
qsizetype cutAt(QStringView text, qsizetype at) {
  return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() ? at - 1 : at;
}

// The largest count up to `available` that fits, counts that fit lying
// below those that do not. Counts are tried doubling from one, so a long
// line costs what its row costs, not what the line does.
qsizetype longestFitting(qsizetype available, const std::function<bool(qsizetype)>& fitsCount) {
  if (available <= 0) return 0;
  qsizetype fit = 0, over = 0;
  for (qsizetype count = 1;; count = std::min(count * 2, available)) {
    if (!fitsCount(count)) {
      over = count;
      break;
    }
    fit = count;
    if (count == available) return available;
  }
  while (over - fit > 1) {
    const qsizetype middle = fit + (over - fit) / 2;
    (fitsCount(middle) ? fit : over) = middle;
  }
  return fit;
}

// The length of a line's first row: what fits, ended after its last space
// when the line goes on; never less than one whole character.
qsizetype firstRowLength(QStringView line, const RowFits& fits) {
  qsizetype length = longestFitting(line.size(), [&](qsizetype n) { return fits(line.first(n)); });
  if (length >= line.size()) return line.size();
  if (const qsizetype space = line.first(length).lastIndexOf(u' '); space > 0) return space + 1;
  length = cutAt(line, std::max<qsizetype>(1, length));
  return length > 0 ? length : std::min<qsizetype>(2, line.size());
}

// The length of a line's last row: what fits of its end, begun after a
// space where a word would be cut; never half a character.
qsizetype lastRowLength(QStringView line, const RowFits& fits) {
  qsizetype length = longestFitting(line.size(), [&](qsizetype n) { return fits(line.last(n)); });
  if (length >= line.size()) return line.size();
  if (const qsizetype space = line.last(length).indexOf(u' '); space >= 0 && space + 1 < length)
    return length - space - 1;
  if (length > 0 && line[line.size() - length].isLowSurrogate()) --length;
  return length > 0 ? length : std::min<qsizetype>(2, line.size());
}

// A line broken into rows, appended to `out`.
void appendRows(QString& out, QStringView line, const RowFits& fits) {
  for (qsizetype from = 0;;) {
    const qsizetype length = firstRowLength(line.sliced(from), fits);
    out += line.sliced(from, length);
    from += length;
    if (from >= line.size()) return;
    out += u'\n';
  }
}

qsizetype rowsOf(QStringView line, const RowFits& fits) {
  qsizetype rows = 1;
  for (qsizetype from = 0; (from += firstRowLength(line.sliced(from), fits)) < line.size();) ++rows;
  return rows;
}

}  // namespace

QString notShownNote(qsizetype count) { return QStringLiteral(" [%1 more characters not shown]").arg(count); }

BoxTextBound boxTextBound(int areaWidth, int areaHeight, int charWidth, int lineHeight) {
  // Beside the text: frame, icon and margins across; title, margins,
  // entry line and buttons down.
  constexpr int kAcross = 140, kDown = 170, kWidest = 1000;
  const int widest = areaWidth > 1024 ? std::min(areaWidth - 480, kWidest) : areaWidth;
  const int textWidth = widest - kAcross;
  const int textHeight = areaHeight - kDown;
  return {std::max<qsizetype>(1, textWidth / std::max(1, charWidth)),
          std::max<qsizetype>(1, textHeight / std::max(1, lineHeight))};
}

RowFits fitsColumns(qsizetype columns) {
  return [columns](QStringView piece) { return piece.size() <= columns; };
}

QString boxText(QStringView text, qsizetype rows, const RowFits& fits) {
  rows = std::max<qsizetype>(1, rows);
  // The rows from the start, one more than the box holds at most.
  struct Row {
    qsizetype from, to;
  };
  std::vector<Row> head;
  bool whole = false;
  for (qsizetype from = 0; qsizetype(head.size()) <= rows;) {
    const qsizetype end = lineEnd(text, from);
    const qsizetype to = from + firstRowLength(text.sliced(from, end - from), fits);
    head.push_back({from, to});
    from = to;
    if (from == end) {
      if (end == text.size()) {
        whole = true;
        break;
      }
      ++from;
    }
  }
  auto headText = [&](qsizetype count) {
    QString shown;
    for (qsizetype row = 0; row < count; ++row) {
      if (row > 0) shown += u'\n';
      shown += text.sliced(head[row].from, head[row].to - head[row].from);
    }
    return shown;
  };
  if (whole && qsizetype(head.size()) <= rows) return headText(qsizetype(head.size()));

  // The note's rows are kept for it; no note is longer than this one.
  const qsizetype noteRows = rowsOf(notShownNote(text.size()).trimmed(), fits);
  const qsizetype lastLine = text.lastIndexOf(u'\n') + 1;
  qsizetype tailFrom = text.size() - lastRowLength(text.sliced(lastLine), fits);
  qsizetype headRows = rows - noteRows - (tailFrom < text.size() ? 1 : 0);
  if (headRows < 0) {
    // Room for the note alone.
    headRows = 0;
    tailFrom = text.size();
  }
  qsizetype headEnd = 0;
  if (headRows > 0) {
    headEnd = head[headRows - 1].to;
    if (headEnd < text.size() && text[headEnd] == u'\n') ++headEnd;
  }
  tailFrom = std::max(tailFrom, headEnd);

  QString shown = headText(headRows);
  if (headRows > 0) shown += u'\n';
  appendRows(shown, notShownNote(tailFrom - headEnd).trimmed(), fits);
  if (tailFrom < text.size()) {
    shown += u'\n';
    shown += text.sliced(tailFrom);
  }
  return shown;
}

QString boxTitle(QStringView title, qsizetype columns) {
  if (title.size() <= columns) return title.toString();
  const qsizetype room = std::max<qsizetype>(0, columns - notShownNote(title.size()).size());
  const qsizetype kept = cutAt(title, std::min(room, title.size()));
  const QString note = notShownNote(title.size() - kept);
  return kept > 0 ? title.first(kept).toString() + note : note.trimmed();
}

}  // namespace vxa
