#include "platform/accessibletext.h"

#include <algorithm>

namespace vxa {
namespace {

bool pairAt(QStringView text, qsizetype at) {
  return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
}

}  // namespace

qsizetype utf16Index(QStringView text, qsizetype offset) {
  qsizetype at = 0;
  for (; offset > 0 && at < text.size(); --offset) at += pairAt(text, at) ? 2 : 1;
  return at;
}

qsizetype charactersIn(QStringView text) {
  qsizetype pairs = 0;
  for (qsizetype at = 0; at + 1 < text.size(); ++at)
    if (pairAt(text, at)) {
      ++pairs;
      ++at;
    }
  return text.size() - pairs;
}

std::pair<qsizetype, qsizetype> pieceAround(const QString& text, qsizetype index,
                                            QTextBoundaryFinder::BoundaryType type) {
  QTextBoundaryFinder finder(type, text);
  finder.setPosition(index);
  const qsizetype start = finder.isAtBoundary() ? index : finder.toPreviousBoundary();
  finder.setPosition(index);
  const qsizetype end = finder.toNextBoundary();
  return {std::max<qsizetype>(start, 0), end < 0 ? text.size() : end};
}

}  // namespace vxa
