#include "logviewer/OutputBound.h"

#include <algorithm>

namespace vxa::tailwick {

int cutBeforeAppend(int paneLength) { return paneLength > kPaneLimit ? kPaneCutLength : 0; }

AppendPlan planAppend(int paneLength, qsizetype incoming) {
  // The pane and the incoming text as one stream: the bound cuts its front
  // in whole steps of kPaneCutLength.
  qsizetype length = paneLength;
  qsizetype cut = 0;
  for (qsizetype left = incoming; left > 0;) {
    if (length > kPaneLimit) {
      length -= kPaneCutLength;
      cut += kPaneCutLength;
    }
    const qsizetype piece = std::min<qsizetype>(left, kPaneCutLength);
    length += piece;
    left -= piece;
  }
  AppendPlan plan;
  plan.paneCut = static_cast<int>(std::min<qsizetype>(cut, paneLength));
  plan.skip = cut - plan.paneCut;
  return plan;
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
  QString text;
  text.reserve(piece.size() + 1);
  if (pendingCr_) text += QLatin1Char('\r');
  text += piece;
  pendingCr_ = text.endsWith(QLatin1Char('\r'));
  if (pendingCr_) text.chop(1);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace vxa::tailwick
