#pragma once
// Three small helpers of the start-up module: path clean-up, identifier test
// and preparing compiled XML for loading.
#include <QString>

namespace vxa {

// Drops one trailing control character (code below 20) from strPath itself;
// for an existing file returns the path as the file system gives it, trimmed,
// otherwise the path as it now stands. "" for "".
QString strNormalizeFilePath(QString& strPath);
// True when the text, without "_" and blanks, holds only digits and the
// letters A to Z (either case); false for "".
bool myisalphanumericField(const QString& strText);
// "" for 9 characters or fewer; otherwise one XML declaration, CR LF, and the
// text with every plain declaration inside it turned into a comment.
QString stripBadStuffFromXML(const QString& strXML);

// The room stripBadStuffFromXMLInPlace needs in front of the text: the
// declaration it puts there and CR LF.
inline constexpr qsizetype kStripXmlHeadroom = 41;
// stripBadStuffFromXML for the bytes of a UTF-8 file, without decoding them:
// the result is that of stripBadStuffFromXML(QString::fromUtf8(bytes)),
// encoded in UTF-8. The bytes start kStripXmlHeadroom bytes into the buffer
// and run for `size` bytes; the result is written from the buffer's start
// (it is never longer than the room and the bytes). Returns its length, or
// -1 for bytes that are not well-formed UTF-8: decoding repairs those, so
// they take the decoding road.
qsizetype stripBadStuffFromXMLInPlace(char* buffer, qsizetype size);

}  // namespace vxa
