#pragma once
// Server file names are bytes, not text: most are UTF-8, but a name may hold
// any byte but "/" and NUL. A name travels through the program as a QString
// that keeps its bytes: each byte that is no part of valid UTF-8 is held as
// the lone surrogate U+DC00 + byte (no valid UTF-8 text can hold one), so
// two names that differ in bytes always differ as strings, and the exact
// bytes go back to the server. Valid UTF-8 names are plain QStrings.
#include <QByteArray>
#include <QString>

namespace vxa {

// The name or path the server sent, as such a QString.
QString remoteNameFromBytes(const QByteArray& bytes);
// The bytes of such a QString, as the server is to receive them.
QByteArray remoteNameBytes(const QString& name);
// The name as a user sees it: every byte that is no valid UTF-8 and every
// control character shown as an escape "\xFF", and a backslash as "\\", so
// a name that cannot be shown faithfully says so, and two different names
// never look alike (a real backslash, x, F, F shows as "\\xFF").
QString shownRemoteName(const QString& name);
// The name a text the user typed or read means: the inverse of
// shownRemoteName, so remoteNameFromShown(shownRemoteName(n)) == n for
// every name. "\xHH" is the byte HH and "\\" one backslash; any other
// backslash is taken as it stands, so a typed "a\b" is "a", "\", "b".
QString remoteNameFromShown(const QString& shown);
// Whether the name shows as it is (no escape in its shown form).
bool remoteNameShowsFaithfully(const QString& name);

// A local file name that may be no UTF-8 (a file dropped from the local
// disk) travels the same way, so the exact local file is read.
inline QString localNameFromBytes(const QByteArray& bytes) { return remoteNameFromBytes(bytes); }
inline QByteArray localNameBytes(const QString& name) { return remoteNameBytes(name); }

}  // namespace vxa
