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
// over, and no box is wider than a thousand pixels, as a message box keeps.
BoxTextBound boxTextBound(int areaWidth, int areaHeight, int charWidth, int lineHeight);

// What a box with this bound shows of a text whose lines (ended by LF) wrap
// at `columns` characters: the whole text when it fits; otherwise its first
// lines and the start of the next, as far as the rows go, then the note of
// the characters not shown, within the rows too.
QString boxText(QStringView text, BoxTextBound bound);

// The text broken into rows of at most `columns` characters, for a box
// whose text does not wrap by itself: a long line breaks after its last
// space within a row, or in the row's middle when it has none there.
QString brokenIntoRows(QStringView text, qsizetype columns);

}  // namespace vxa
