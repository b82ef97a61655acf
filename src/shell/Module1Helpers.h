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

}  // namespace vxa
