#pragma once
// The SSH console keeps only the end of a long session.
#include <QString>

namespace vxa {

constexpr qsizetype kConsoleMaxLength = 50000;
constexpr qsizetype kConsoleKeptLength = 25000;

// The console's text after a log write: the old text and the value, cut to
// its last kConsoleKeptLength characters once it is longer than
// kConsoleMaxLength.
QString consoleTextAfterLog(const QString& oldText, const QString& value);

// A received piece as the console shows it: blanks trimmed at both ends,
// line ends kept.
QString trimBlanks(const QString& piece);

}  // namespace vxa
