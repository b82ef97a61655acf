#include "logviewer/OutputBound.h"

#include <algorithm>

namespace vxa::tailwick {

AppendPlan planAppend(int paneLength, qsizetype incoming) {
  // The pane and the incoming text as one stream: the bound cuts its front
  // in whole steps of kPaneCutLength.
  qsizetype length = paneLength;
  qsizetype cut = 0;
  for (qsizetype left = incoming; left > 0;) {
    const int stepCut = cutBeforeAppend(static_cast<int>(length));
    length -= stepCut;
    cut += stepCut;
    const qsizetype piece = std::min<qsizetype>(left, kPaneCutLength);
    length += piece;
    left -= piece;
  }
  AppendPlan plan;
  plan.paneCut = static_cast<int>(std::min<qsizetype>(cut, paneLength));
  plan.skip = cut - plan.paneCut;
  return plan;
}

int nextUpdateDelay(qint64 sinceLastUpdate, qint64 lastUpdateCost, bool streaming) {
  const qint64 restPerUpdate = streaming ? kRestWhileStreaming : kRestWhenQuiet;
  const qint64 rest = std::min<qint64>(restPerUpdate * lastUpdateCost, kLongestRestMilliseconds);
  // A frame is counted from the last update: a line of a slow log, long
  // after it, shows at once.
  return static_cast<int>(std::max<qint64>({0, kFrameMilliseconds - sinceLastUpdate, rest - sinceLastUpdate}));
}

PaneView viewAfterCut(const PaneView& noted, int cut) {
  PaneView view;
  view.firstVisible = std::max(0, noted.firstVisible - cut);
  const int selEnd = std::max(0, noted.selStart + noted.selLength - cut);
  view.selStart = std::max(0, noted.selStart - cut);
  view.selLength = selEnd - view.selStart;
  return view;
}

QString LineEndJoiner::take(QStringView piece) {
  // One pass: a CR is written only once the character after it shows it
  // does not start a line end.
  QString text(piece.size() + 1, Qt::Uninitialized);
  QChar* out = text.data();
  bool pendingCr = pendingCr_;
  for (const QChar c : piece) {
    if (pendingCr && c != QLatin1Char('\n')) *out++ = QLatin1Char('\r');
    pendingCr = c == QLatin1Char('\r');
    if (!pendingCr) *out++ = c;
  }
  pendingCr_ = pendingCr;
  text.truncate(out - text.data());
  return text;
}

}  // namespace vxa::tailwick
