#pragma once
// The one road by which both programs read and write their settings keys.
// Nine free functions over the per-user settings store; no state is kept
// between calls. Every caller passes HKEY_LOCAL_MACHINE as the root.
//
// Value types: 1 text (QString), 3 bytes (QByteArray), 4 signed 32-bit number (int).
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vxa {

namespace registry {
class StoreError;
}

constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002;

bool bRegKeyExists(quint32 hKey, const QString& strKeyPath);
// Creates every missing level. True when the key already existed, false when
// it was created. Throws RuntimeError(1001, "Unable to create the registry
// key") for a path the store refuses; a failing store is told instead (see
// below), and the call returns false without the key.
bool CreateRegKey(quint32 hKey, const QString& strKeyPath);
// Deletes a key without subkeys (a key that has some stays); result ignored.
void DeleteRegKey(quint32 hKey, const QString& strKeyPath);
// The value, or vDefault unchanged when the key or value is missing, its data
// does not fit the type asked for, or iType is not 1, 3 or 4. Never throws.
QVariant GetRegValue(quint32 hKey, const QString& strKeyPath, const QString& strValueName, int iType,
                     const QVariant& vDefault);
// True once the value is stored. Writes nothing, silently, when the key does
// not exist or iType is not 1, 3 or 4. Throws RuntimeError(13, "Type
// mismatch") when vValue cannot be taken as the type (text that is no number
// for 4, not bytes for 3) and RuntimeError(6, "Overflow") for a number
// outside 32 bits.
//
// A settings store that cannot be opened, read or written is told to the
// user once per run and cause (storeTroubleText), naming its folder and
// saying that settings are not kept; no function raises an error for it
// after that, so no caller repeats it in an error box of its own. They
// answer as for a missing key or value, and a write that did not happen
// returns false.
bool SetRegValue(quint32 hKey, const QString& strKeyPath, const QString& strValueName, int iType,
                 const QVariant& vValue);
void DeleteRegValue(quint32 hKey, const QString& strKeyPath, const QString& strValueName);
// Names of the direct subkeys in the order they were created. A missing key
// gives an empty list; a key without subkeys gives one element, "".
QStringList EnumRegKeys(quint32 hKey, const QString& strKeyPath);
// Name and data of every value in the order they were written (text as
// QString, type 4 as int, anything else as QByteArray). A missing key gives
// an empty list; a key without values gives one element: empty name, invalid data.
QList<QPair<QString, QVariant>> EnumRegValues(quint32 hKey, const QString& strKeyPath);
// Deletes the key with all its subkeys and values. Throws
// RuntimeError(1002, "The registry key does not exist") for a missing key and
// RuntimeError(1003, "Unable to delete the registry key") when the store
// refuses the key; a failing store is told instead and the key stays.
void DeleteRegKeyTree(quint32 hKey, const QString& strKeyPath);

// The message that tells the user of a failed store: its folder and cause.
QString storeTroubleText(const registry::StoreError& error);
// The message that tells the user a damaged store file was set aside and a
// fresh one made: both names and why.
QString storeSetAsideText(const QString& path, const QString& aside, const QString& why);

}  // namespace vxa
