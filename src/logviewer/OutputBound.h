#pragma once
// The pure rules of the output pane: its size bound, where a paused reader's
// view goes after the bound has cut old text, and the terminal's line ends.
#include "platform/panebound.h"

#include <QString>

namespace vxa::tailwick {

using vxa::cutBeforeAppend;
using vxa::kPaneCutLength;
using vxa::kPaneLimit;

// What one edit does when `incoming` characters arrive for a pane of
// `paneLength`: the outcome of appending them in pieces of kPaneCutLength,
// each after the bound's cut, but computed first, so text that the bound
// would remove again is never inserted. The pane loses its first `paneCut`
// characters; the incoming text its first `skip`. A fast log thus costs the
// pane one insertion of at most the text it will show.
struct AppendPlan {
  int paneCut = 0;
  qsizetype skip = 0;
  bool operator==(const AppendPlan&) const = default;
};
AppendPlan planAppend(int paneLength, qsizetype incoming);

// Of received text only the newest this many characters can reach the pane
// (a line end joined from CR LF at most halves them); older text is counted
// but neither joined nor inserted.
constexpr qsizetype kIncomingKeep = 2 * (qsizetype(kPaneLimit) + kPaneCutLength);

// The most characters an update of the pane inserts in one turn of the
// event loop: a flood's update, up to a whole pane of text, is made in
// slices with the window's events (an assistive tool's questions, the
// user's keys, painting, the session's reads) answered between them, so
// the window never stops answering for long, also on a busy machine.
constexpr qsizetype kSliceCharacters = 64 * 1024;

// Received text that never reached the pane because newer text would have
// cut it again: how many line ends it held. Any at all means the text that
// follows does not join on to what the pane showed before.
struct PassedOver {
  bool any = false;
  qint64 lineEnds = 0;
};

// Received output reaches the pane at most once a frame, counted from the
// last update, so a line that comes long after it shows at once. While it streams
// in, the pane rests after each update for six times as long as that
// update took (half a second at most), so showing takes at most a seventh
// of the time and receiving keeps up with the rest. Once the output has
// been quiet for kQuietMilliseconds, a rest of twice the cost is enough:
// the end of a burst comes into view soon, and a log that comes in bursts
// still leaves receiving two thirds of the time.
constexpr int kFrameMilliseconds = 16;
constexpr int kRestWhileStreaming = 6;
constexpr int kRestWhenQuiet = 2;
constexpr int kQuietMilliseconds = 25;
constexpr int kLongestRestMilliseconds = 500;

// How long to wait before the next update, when the last one ended
// `sinceLastUpdate` ms ago and took `lastUpdateCost` ms, while output
// streams in or once it has gone quiet.
int nextUpdateDelay(qint64 sinceLastUpdate, qint64 lastUpdateCost, bool streaming);

// What a reader sees: the first visible character and the selection.
struct PaneView {
  int firstVisible = 0;
  int selStart = 0;
  int selLength = 0;
  bool operator==(const PaneView&) const = default;
};

// The same view after the first `cut` characters were deleted: every index
// moves back by the cut, so the reader stays on the same text. A selection
// that lay partly in the cut keeps its remaining part; one that lay wholly in
// it is gone (length 0).
PaneView viewAfterCut(const PaneView& noted, int cut);

// The terminal ends its lines with CR LF; the pane wants LF. A CR that ends
// one piece of output may be the first half of a pair whose LF comes with
// the next piece, so it is held back until then.
class LineEndJoiner {
public:
  QString take(QStringView piece);
  QString take(const QString& piece) { return take(QStringView(piece)); }
  void reset() { pendingCr_ = false; }

private:
  bool pendingCr_ = false;
};

}  // namespace vxa::tailwick
