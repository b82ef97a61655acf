#pragma once
// The settings store that stands in for the registry: a tree of keys below a
// few roots, each key holding named, typed values. It is one SQLite file per
// user (mode 0600 in a 0700 folder), shared by both programs: every change is
// one transaction, so two processes writing at once lose nothing.
//
// Key paths separate their levels with "\" ("Software\Quarnel Systems\Kestrune");
// "/" is an ordinary character of a name. An empty path is the root itself.
// Key and value names compare without regard to case and keep the case they
// were created with. Listings come in the order keys and values were first
// written (rewriting a value keeps its place). There is no size limit on
// names or data.
//
// Store failures throw StoreError, which names the folder and the cause. A
// store the user may read but not write (the file or its folder read-only)
// is opened for reading: reads work, and every write throws. A store that
// another process holds locked is treated alike after one wait for the lock:
// every later write throws StoreHeld at once, and reads are tried without
// waiting (or, when it could not be opened at all, throw StoreHeld at once).
#include "platform/errorstep.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vxa::registry {

// Type codes of stored values.
constexpr int kString = 1;  // text
constexpr int kBinary = 3;  // bytes
constexpr int kDWord = 4;   // signed 32-bit number

struct Value {
  QString name;
  int type = kString;
  // kString: UTF-8 text; kBinary: the bytes; kDWord: 4 bytes, little-endian.
  QByteArray data;
};

// The store could not be opened, read or written.
class StoreError : public RuntimeError {
public:
  enum class Access { Open, Read, Write };
  StoreError(Access access, const QString& folder, const QString& cause);
  Access access() const { return access_; }
  const QString& folder() const { return folder_; }
  const QString& cause() const { return cause_; }

private:
  Access access_;
  QString folder_;
  QString cause_;
};

// The store is held locked by another process. After the first such failure
// in a run the store is not waited for again (see registry.cpp).
class StoreHeld : public StoreError {
public:
  using StoreError::StoreError;
};

// A store file found damaged, when it is opened or under the running
// program, is set aside beside it under a new name and a fresh, empty store
// made in its place; the notice, when set, is told the file, where it went
// and why. One that cannot be moved (a read-only folder) fails as StoreError.
using SetAsideNotice = std::function<void(const QString& path, const QString& aside, const QString& why)>;
void onStoreSetAside(SetAsideNotice notice);

// The per-user folder of the store and of the files kept beside it (host
// keys, data-protection key): $VXA_REGISTRY_DIR, else $XDG_CONFIG_HOME/quarnel,
// else ~/.config/quarnel. Created with mode 0700 when missing; throws
// StoreError (Open) when it cannot be.
QString storeFolder();
// storeFolder() + "/registry.db"
QString storePath();

// While one lives, this thread's reads share one read transaction instead of
// locking the store once per statement: a start reads over a hundred values.
// They see the store as it was at the first read; a write of this program
// ends that view, and the next read sees it. Keep it to work that does not
// wait for the user, so another program's writes are not hidden for long.
class ReadBatch {
public:
  ReadBatch();
  ~ReadBatch();
  ReadBatch(const ReadBatch&) = delete;
  ReadBatch& operator=(const ReadBatch&) = delete;
};

bool keyExists(quint32 root, const QString& path);
// Creates every missing level. Returns true when the key already existed
// (nothing is written then, so this works on a read-only store). Throws
// RuntimeError for a path with an empty level ("a\\b"), StoreError for a
// store failure.
bool createKey(quint32 root, const QString& path);
// Deletes a key that has no subkeys, with its values. False when the key is
// missing or still has subkeys.
bool deleteKey(quint32 root, const QString& path);
// Deletes a key with all its subkeys and values in one transaction. False
// when the key is missing. The root itself cannot be deleted.
bool deleteKeyTree(quint32 root, const QString& path);

// nullopt when the key or the value is missing.
std::optional<Value> readValue(quint32 root, const QString& path, const QString& name);
// Creates or replaces a value. False (nothing written) when the key is missing.
bool writeValue(quint32 root, const QString& path, const Value& value);
// False when the key or the value is missing.
bool deleteValue(quint32 root, const QString& path, const QString& name);

// nullopt when the key is missing.
std::optional<QStringList> subkeyNames(quint32 root, const QString& path);
std::optional<QList<Value>> values(quint32 root, const QString& path);

}  // namespace vxa::registry
