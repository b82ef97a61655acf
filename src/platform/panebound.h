#pragma once
// How much text a pane of output keeps: the log viewer's and the phrase
// tester's alike. A pane holding more than kPaneLimit characters loses its
// oldest kPaneCutLength characters before the next append (the tester's
// pane: the whole lines they lie in), so it never grows without end and is
// not cut again at every append.
namespace vxa {

constexpr int kPaneLimit = 900000;
constexpr int kPaneCutLength = 200000;

// How many characters to cut from the front before appending to a pane of
// this length: kPaneCutLength or 0.
constexpr int cutBeforeAppend(int paneLength) { return paneLength > kPaneLimit ? kPaneCutLength : 0; }

}  // namespace vxa
