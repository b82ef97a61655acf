/*
 * Pure string helpers for the console text, keeping no state between calls.
 */
#include "remote/SshConsoleText.h"

namespace vxa {

QString consoleTextAfterLog(const QString& oldText, const QString& value) {
  QString text = oldText + value;
  // A text of 50001 characters drops to its last 25000, so cuts stay rare.
  if (text.size() > kConsoleMaxLength) text = text.right(kConsoleKeptLength);
  return text;
}

QString trimBlanks(const QString& piece) {
  qsizetype start = 0;
  qsizetype end = piece.size();
  while (start < end && piece.at(start) == QLatin1Char(' ')) ++start;
  while (end > start && piece.at(end - 1) == QLatin1Char(' ')) --end;
  return piece.mid(start, end - start);
}

}  // namespace vxa
