/*
 * Converts the stored connection values to and from what the dialog uses. Bookmark folders are
 * escaped on write and split on read. Port text is read as a whole number from 1 to 65535.
 * Passwords are written protected, while older scrambled values are still read.
 */
#include "remote/ConnectionSettings.h"

#include "platform/dataprotect.h"
#include "platform/errorstep.h"
#include "platform/wholenumber.h"
#include "shell/PasswordScrambler.h"

#include <limits>

namespace vxa {

namespace {

bool escapesNext(const QString& text, qsizetype i) {
  return i + 1 < text.size() && (text.at(i + 1) == u',' || text.at(i + 1) == u'\\');
}

// A comma in a folder is written "\,", and a backslash before a comma,
// another backslash or the end as "\\"; any other backslash stays as it
// is, so lists stored before folders were escaped read back the same.
QString escapedBookmark(const QString& folder) {
  QString escaped;
  for (qsizetype i = 0; i < folder.size(); ++i) {
    const QChar c = folder.at(i);
    // So "a,b" becomes "a\,b", a trailing "d\" becomes "d\\" so it cannot swallow the separating
    // comma, and "c\x" stays as it is.
    if (c == u',' || (c == u'\\' && (i + 1 == folder.size() || escapesNext(folder, i)))) escaped += u'\\';
    escaped += c;
  }
  return escaped;
}

QStringList splitBookmarks(const QString& value) {
  QStringList entries;
  QString entry;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    // An escaping backslash is dropped and the next character is taken literally, so "a\,b,c"
    // splits into "a,b" and "c".
    if (c == u'\\' && escapesNext(value, i)) {
      entry += value.at(++i);
    } else if (c == u',') {
      entries << entry;
      entry.clear();
    } else {
      entry += c;
    }
  }
  entries << entry;
  return entries;
}

}  // namespace

BookmarkList bookmarksFromSetting(const QString& value) {
  BookmarkList list;
  // An empty setting stands for the root bookmark alone, which also fills the path box.
  if (value.isEmpty()) {
    list.items << QStringLiteral("/");
    list.setsText = true;
    list.text = QStringLiteral("/");
    return list;
  }
  const QStringList entries = splitBookmarks(value);
  for (const QString& entry : entries)
    if (!entry.isEmpty()) list.items << entry;
  // Empty entries are left out of the list, yet an empty first entry still keeps the path box's
  // text unchanged.
  if (!entries.first().isEmpty()) {
    list.setsText = true;
    list.text = entries.first();
  }
  return list;
}

QString bookmarksSetting(const QStringList& items) {
  QStringList escaped;
  for (const QString& item : items) escaped << escapedBookmark(item);
  return escaped.join(QLatin1Char(','));
}

namespace {
constexpr int kLeastPort = 1, kMostPort = 65535;
}  // namespace

int portNumber(const QString& text) {
  const WholeNumber port = readWholeNumber(text, kLeastPort, kMostPort);
  return port.reading == NumberReading::Number ? int(port.value) : 0;
}

QString portRefusal(const QString& text) {
  switch (readWholeNumber(text, kLeastPort, kMostPort).reading) {
    case NumberReading::Number:
      return QString();
    case NumberReading::Empty:
      return kNoPortText;
    case NumberReading::NotANumber:
      return kPortNotNumberText;
    case NumberReading::OutOfRange:
      break;
  }
  // Out of range is split in two: text that reads as 0 within 0..0 (such as "0" or "-0") gets
  // kPortZeroText, and anything else, such as "65536", gets kPortRangeText.
  return readWholeNumber(text, 0, 0).reading == NumberReading::Number ? kPortZeroText : kPortRangeText;
}

QString pwHashFromPassword(const QString& password) { return protectText(password); }

QString passwordFromPWHash(const QString& stored) {
  if (stored.isEmpty()) return QString();
  if (isProtected(stored)) {
    if (std::optional<QString> password = unprotectText(stored)) return *password;
    throw RuntimeError(errnum::kInvalidCall, QStringLiteral("The stored password cannot be read back by this user"));
  }
  return strUnscramble(stored, scramblerSettings().keyNumber, false);
}

}  // namespace vxa
