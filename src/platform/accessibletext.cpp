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

QString accessibleFontFamily(QString family) {
  for (const char* special : {"\\", ":", ",", "=", ";", "\""})
    family.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
  return family;
}

QTextBoundaryFinder::BoundaryType finderKind(QAccessible::TextBoundaryType type) {
  return type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
         : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                             : QTextBoundaryFinder::Sentence;
}

QString AccessibleTextPieces::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                           int* endOffset) const {
  return pieceText(pieceAt(offset, type), startOffset, endOffset);
}

QString AccessibleTextPieces::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                               int* endOffset) const {
  const auto [start, end] = pieceAt(offset, type);
  return pieceText(start > 0 ? pieceAt(start - 1, type) : std::pair{-1, -1}, startOffset, endOffset);
}

QString AccessibleTextPieces::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                              int* endOffset) const {
  const auto [start, end] = pieceAt(offset, type);
  const bool last = start < 0 || end >= characterCount();
  return pieceText(last ? std::pair{-1, -1} : pieceAt(end, type), startOffset, endOffset);
}

QString AccessibleTextPieces::pieceText(std::pair<int, int> piece, int* startOffset, int* endOffset) const {
  *startOffset = piece.first;
  *endOffset = piece.second;
  return piece.first < 0 ? QString() : text(piece.first, piece.second);
}

}  // namespace vxa
