#pragma once
// Small text, folder and INI helpers used all over the program.
#include <QString>

namespace vxa {

// Walks the text: blanks and control characters (codes 0 to 31) are dropped;
// ":" ";" "=" "(" ")" are dropped with bStripSeparators and kept otherwise.
// At the first other character, bLeadingOnly returns the rest of the text
// from there unchanged; without it the character is kept and the walk goes on.
QString strStripWhitespace(const QString& strText, bool bLeadingOnly, bool bStripSeparators);
// Creates the missing folders on the way to a file: every piece of the path
// but the last (a file name, or empty after a trailing "/"). A folder that
// cannot be created is reported and the next one is still tried.
void CreateFullDirectoryPath(const QString& strPath);
// The most characters strReadIniValue gives back: the reader's buffer held
// 12,000 bytes including the terminating NUL.
inline constexpr qsizetype kIniValueLimit = 11999;
// One value of an INI file; "" when the file, section or key is missing.
// At most kIniValueLimit characters.
QString strReadIniValue(const QString& strSection, const QString& strKey, const QString& strFile);

}  // namespace vxa
