#pragma once
// The connection settings key that both programs share, the pure rules of
// its values (the bookmark list, the port number, the stored password) and
// the notice both give when the server refuses the login.
#include <QString>
#include <QStringList>

namespace vxa {

// Below HKEY_LOCAL_MACHINE.
inline const QString kConnectionSettingsKey = QStringLiteral("Software\\Quarnel Systems\\Kestrune");

inline const QString kLoginFailedText =
    QStringLiteral("Login failed - could be invalid credentials or a timing problem with the remote server");

// The explorer's bookmark list as the stored "Bookmarks" value describes it.
struct BookmarkList {
  QStringList items;
  // Whether the path box's text changes: not when the first stored entry is
  // empty.
  bool setsText = false;
  QString text;
};
// The stored value separates the folders by commas; a comma inside a folder
// is escaped, so every folder comes back as it was.
BookmarkList bookmarksFromSetting(const QString& value);
QString bookmarksSetting(const QStringList& items);

// The port a port box's text names: the whole text read as a number from 1
// to 65535; 0 when it names none ("1e3", "22.9", "65536", "-1" name none).
int portNumber(const QString& text);

inline const QString kNoPortText = QStringLiteral("You must supply a port");
inline const QString kPortNotNumberText = QStringLiteral("Only numbers are allowed for the port");
inline const QString kPortZeroText =
    QStringLiteral("You must provide a port number on the remote Sombreline server to use.");
inline const QString kPortRangeText = QStringLiteral("A port is a number from 1 to 65535.");
// Why a port box's text names no port, in the dialog's words; "" when it
// names one. An empty box is kNoPortText, 0 (or -0) kPortZeroText.
QString portRefusal(const QString& text);

// "PWHash": written only in the protected form; the older scrambled form is
// still read, so settings of earlier versions keep working. A protected value
// that cannot be read back (another user's, or altered) raises RuntimeError
// rather than being taken for the older form.
QString pwHashFromPassword(const QString& password);
QString passwordFromPWHash(const QString& stored);

}  // namespace vxa
