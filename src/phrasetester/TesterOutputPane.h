#pragma once
// The tester's output pane: each piece of output (one myLog, one note of
// the tester) on lines of its own, as plain text in its colour. What one
// piece shows is bounded, so a phrase that logs a huge value costs the
// window no more than it can lay out at once: a long line is cut with a
// note of how many characters were not shown, and so is a long piece.
// The pane as a whole keeps what a log pane keeps (platform/panebound.h),
// losing its oldest lines first.
#include "platform/panebound.h"

#include <QString>
#include <QStringView>

class QColor;
class QTextEdit;

namespace vxa::phrasetester {

// The most characters one line of the pane shows, its note included.
inline constexpr qsizetype kLongestShownLine = 10000;
// The most characters one piece of output shows, its notes included.
inline constexpr qsizetype kLongestShownOutput = 100000;

// The note after a cut, the same as every pane's and box's.
using vxa::notShownNote;

// What the pane shows of one piece of output. A line (ended as the pane
// ends lines: LF, CR, CR LF, U+2029) longer than kLongestShownLine shows
// its start and the note of the rest. A piece whose lines come to more
// than kLongestShownOutput shows its first whole lines and, on a line of
// its own, the note of the rest. What it returns is shown as it stands:
// cutting it again changes nothing, so the runner cuts before it sends and
// the pane before it shows by this one rule.
QString shownOutput(QStringView text);

// Appends to the tester's QTextEdit. Appends and cuts are never undone: an
// undo history would keep every line the bound drops.
class TesterOutputPane {
public:
  explicit TesterOutputPane(QTextEdit& pane);
  // One piece of output in the given colour, then a line end; the pane
  // ends at it, in view.
  void append(const QString& text, const QColor& colour);
  // Characters the pane holds.
  int length() const;

private:
  QTextEdit& pane_;
};

}  // namespace vxa::phrasetester
