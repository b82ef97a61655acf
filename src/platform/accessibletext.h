#pragma once
// Offsets an assistive client reads text by, shared by the program's own
// accessible texts: one Unicode code point each (an emoji is one, not Qt's
// two UTF-16 units), as the client counts the code points of the UTF-8 text
// it is handed.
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

}  // namespace vxa
