#include "phrasetester/TesterOutputPane.h"

#include "platform/panebound.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace vxa::phrasetester {

namespace {

// Room kept for the note after a piece's last whole line: longer than any
// note can be.
constexpr qsizetype kNoteRoom = 64;

// The characters at which the pane's document starts a new line.
bool endsLine(QChar c) {
  return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Where the line starting at `from` ends, and where the next one starts
// (after CR LF, LF, ...).
struct LineSpan {
  qsizetype end, next;
};
LineSpan lineAt(QStringView text, qsizetype from) {
  qsizetype end = from;
  while (end < text.size() && !endsLine(text[end])) ++end;
  if (end == text.size()) return {end, end};
  const bool crLf = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n';
  return {end, end + (crLf ? 2 : 1)};
}

// One line as the pane shows it: whole, or its start and the note of the
// rest, together at most kLongestShownLine characters.
QString shownLine(QStringView line) {
  if (line.size() <= kLongestShownLine) return line.toString();
  // The note's length depends on the count it gives: settle both.
  qsizetype notShown = line.size() - kLongestShownLine;
  QString note = notShownNote(notShown);
  while (line.size() - (kLongestShownLine - note.size()) != notShown) {
    notShown = line.size() - (kLongestShownLine - note.size());
    note = notShownNote(notShown);
  }
  return line.first(line.size() - notShown).toString() + note;
}

}  // namespace

QString shownOutput(QStringView text) {
  // Short enough to hold no line that needs cutting.
  if (text.size() <= kLongestShownLine) return text.toString();
  QString shown;
  // The shown text and the place in `text` after the last whole line that
  // still leaves room for the note.
  qsizetype keptLength = 0, keptUpTo = 0;
  for (qsizetype from = 0;;) {
    const LineSpan span = lineAt(text, from);
    const QString line = shownLine(text.sliced(from, span.end - from));
    const QStringView lineEnd = text.sliced(span.end, span.next - span.end);
    if (shown.size() + line.size() + lineEnd.size() > kLongestShownOutput) {
      shown.truncate(keptLength);
      return shown + notShownNote(text.size() - keptUpTo).trimmed();
    }
    shown += line;
    shown += lineEnd;
    if (shown.size() <= kLongestShownOutput - kNoteRoom) {
      keptLength = shown.size();
      keptUpTo = span.next;
    }
    if (span.next >= text.size()) return shown;
    from = span.next;
  }
}

TesterOutputPane::TesterOutputPane(QTextEdit& pane) : pane_(pane) { pane_.setUndoRedoEnabled(false); }

int TesterOutputPane::length() const { return pane_.document()->characterCount() - 1; }

void TesterOutputPane::append(const QString& text, const QColor& colour) {
  // The pane's plain text only: phrase data is never read as markup.
  const QString shown = shownOutput(text) + QStringLiteral("\r\n");
  // Over the bound, the oldest lines go: those the cut reaches into, whole.
  if (const int cut = cutBeforeAppend(length())) {
    const QTextBlock last = pane_.document()->findBlock(cut - 1);
    QTextCursor front(pane_.document());
    front.setPosition(std::min(last.position() + last.length(), length()), QTextCursor::KeepAnchor);
    front.removeSelectedText();
  }
  QTextCursor end(pane_.document());
  end.movePosition(QTextCursor::End);
  QTextCharFormat format;
  format.setForeground(colour);
  end.insertText(shown, format);
  pane_.setTextCursor(end);
  pane_.ensureCursorVisible();
}

}  // namespace vxa::phrasetester
