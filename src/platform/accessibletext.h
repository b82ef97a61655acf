#pragma once
// Offsets an assistive client reads text by, shared by the program's own
// accessible texts: one Unicode code point each (an emoji is one, not Qt's
// two UTF-16 units), as the client counts the code points of the UTF-8 text
// it is handed.
#include <QAccessible>
#include <QString>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <utility>

namespace vxa {

// The UTF-16 index of the character the offset counts to, in code points.
qsizetype utf16Index(QStringView text, qsizetype offset);
// The code points of the text; a surrogate pair is one.
qsizetype charactersIn(QStringView text);
// The piece of text around index that a boundary finder of the given kind
// delimits, as UTF-16 [start, end).
std::pair<qsizetype, qsizetype> pieceAround(const QString& text, qsizetype index, QTextBoundaryFinder::BoundaryType type);

// A font family as a text attribute's value may hold it, its special
// characters escaped.
QString accessibleFontFamily(QString family);

// The finder's kind for a client's piece within a line: a character is a
// grapheme cluster (a letter with its accent, an emoji with its tone).
QTextBoundaryFinder::BoundaryType finderKind(QAccessible::TextBoundaryType type);

// The pieces a client reads a text by (character, word, sentence, line),
// at, before and after an offset, for a text that says which piece holds
// an offset. A piece is [start, end) in offsets; (-1, -1) is none.
class AccessibleTextPieces : public QAccessibleTextInterface {
public:
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                          int* endOffset) const override;

protected:
  // The piece around the offset that the boundary kind delimits; (-1, -1)
  // for an offset outside the text.
  virtual std::pair<int, int> pieceAt(int offset, QAccessible::TextBoundaryType type) const = 0;

private:
  QString pieceText(std::pair<int, int> piece, int* startOffset, int* endOffset) const;
};

}  // namespace vxa
