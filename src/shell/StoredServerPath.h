#pragma once
// A server path as a store (the settings, a database) keeps it: as text when
// its bytes are UTF-8, otherwise as the bytes themselves, so a name that is
// not text comes back with its own bytes, never as its twin spelled with
// U+FFFD or "?".
#include <QString>
#include <QVariant>

namespace vxa {

struct StoredServerPath {
  int type;       // the settings store's type: 1 text, 3 bytes
  QVariant data;  // QString or QByteArray
};
StoredServerPath storedServerPath(const QString& serverPath);
// The server path of what a store gave back (text or bytes; the trailing NUL
// the settings store gives a string read as bytes is no part of it).
QString serverPathOfStored(const QVariant& stored);

}  // namespace vxa
