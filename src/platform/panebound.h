#pragma once
// How much text a pane of output keeps: the log viewer's and the phrase
// tester's alike. A pane holding more than kPaneLimit characters loses its
// oldest kPaneCutLength characters before the next append (the tester's
// pane: the whole lines they lie in), so it never grows without end and is
// not cut again at every append.
//
// How much text a box shows: what fits its rows on the screen. A longer
// text is cut, and the same note as a pane's says how much was left out.
#include <QString>
#include <QStringView>

#include <functional>

namespace vxa {

constexpr int kPaneLimit = 900000;
constexpr int kPaneCutLength = 200000;

// How many characters to cut from the front before appending to a pane of
// this length: kPaneCutLength or 0.
constexpr int cutBeforeAppend(int paneLength) { return paneLength > kPaneLimit ? kPaneCutLength : 0; }

// The note after a cut: " [52418800 more characters not shown]". On a line
// of its own it goes without its leading space.
QString notShownNote(qsizetype count);

// The room a box has for its text: rows of `columns` characters each.
struct BoxTextBound {
  qsizetype columns = 1;
  qsizetype rows = 1;
  bool operator==(const BoxTextBound&) const = default;
};

// The bound of a box on a screen area of this size (pixels), for a font of
// this average character width and line height. What the box needs beside
// its text (frame, title, icon, margins, buttons, an entry line) is left
// over, and no box is wider than a message box keeps: a thousand pixels,
// and on a screen wider than 1024 pixels 480 less than the screen.
BoxTextBound boxTextBound(int areaWidth, int areaHeight, int charWidth, int lineHeight);

// Whether a piece of a line (no LF in it) fits one row of a box: how the
// box measures its rows, in characters or in the pixels of its font.
using RowFits = std::function<bool(QStringView piece)>;

// Rows of `columns` characters.
RowFits fitsColumns(qsizetype columns);

// What a box of `rows` rows shows of a text, one row a line: each line of
// the text broken into rows after its last space within a row (in a row's
// middle where it has none), so the box need not wrap it again. A text
// taking more rows keeps its first rows and its last one, and between them,
// on a row of its own, the note of how many characters were left out: a
// question's closing words, which say what its answers mean, stay in view.
QString boxText(QStringView text, qsizetype rows, const RowFits& fits);

// What a title bar of `columns` characters shows of a title: the whole
// title, or its start and the note: a cut keeps what the title begins with
// and leaves out the end of what it names.
QString boxTitle(QStringView title, qsizetype columns);

}  // namespace vxa
