#pragma once
// What the IDE says when a file changed on the server since it was fetched
// or saved, as the tests of reopening and saving expect it, at the fixed
// clock those tests run with.
#include <QDateTime>
#include <QString>

namespace vxa::test {

// The clock the tests run with: the questions name the time.
inline const QDateTime kNow(QDate(2026, 12, 16), QTime(9, 30, 0));
inline const QString kFetched = QStringLiteral("fetched at 2026-12-16 09:30:00");

inline QString changedText(const QString& path, const QString& since = kFetched) {
  return path + " has changed on the server since it was opened or last saved here (" + since +
         ").  Overwrite the server's version with the text in the editor?";
}

inline QString goneText(const QString& path, const QString& since = kFetched) {
  return path + " is no longer on the server since it was opened or last saved here (" + since +
         ").  Save the text in the editor there again?";
}

// Told when a reopened copy holds text the server has not got.
inline QString keptChangedText(const QString& path) {
  return path + " has changed on the server since it was " + kFetched +
         ".  The local copy holds text not yet saved there and is opened as it stands; saving it will ask before "
         "the server's version is replaced.";
}

inline QString keptGoneText(const QString& path) {
  return path + " is no longer on the server since it was " + kFetched +
         ".  The local copy holds text not yet saved there and is opened as it stands; saving it will ask before "
         "the file is made there again.";
}

}  // namespace vxa::test
