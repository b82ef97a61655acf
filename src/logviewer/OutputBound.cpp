#include "logviewer/OutputBound.h"

#include <algorithm>

namespace vxa::tailwick {

int cutBeforeAppend(int paneLength) { return paneLength > kPaneLimit ? kPaneCutLength : 0; }

PaneView viewAfterCut(const PaneView& noted, int cut) {
  PaneView view;
  view.firstVisible = std::max(0, noted.firstVisible - cut);
  const int selEnd = std::max(0, noted.selStart + noted.selLength - cut);
  view.selStart = std::max(0, noted.selStart - cut);
  view.selLength = selEnd - view.selStart;
  return view;
}

QString LineEndJoiner::take(const QString& piece) {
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
