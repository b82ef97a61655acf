#include "platform/registry.h"

#include "platform/errorstep.h"
#include "platform/recordset.h"
#include "platform/storefile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa::registry {
namespace {

// Roots are not stored: the root with handle h has the key id -h, so the
// top-level keys below it have parent -h and can never clash with a stored key.
qint64 rootId(quint32 root) { return -static_cast<qint64>(root); }

QString fold(const QString& name) { return name.toCaseFolded(); }

QString systemCause(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString folderOf(const QString& path) { return QFileInfo(path).path(); }

void makePrivateFolder(const QString& folder) {
  if (QFileInfo(folder).isDir()) return;
  QDir().mkpath(QFileInfo(folder).absolutePath());
  if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
    throw StoreError(StoreError::Access::Open, folder, systemCause(errno));
}

// Creates the file when missing. False (errno set) when it exists but may
// not be written, or cannot be made.
bool openPrivateFile(const QString& path) {
  QByteArray name = QFile::encodeName(path);
  int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);  // it holds the protected password: never readable by others
  ::close(fd);
  return true;
}

// Both programs write the store at once now and then: the first lock met
// is waited for this long (the store is taken for held after that).
constexpr int kSharedStoreFirstWaitMs = 5000;

// Why a held store is not used: said in every message about it.
QString heldCause(const QString& sqliteText) {
  return QStringLiteral("another process holds the file (") + sqliteText + QLatin1Char(')');
}

// The user may look at the store but not change it: it is read as it stands.
std::unique_ptr<Database> openReadOnlyStore(const QString& path, const QString& whyNotWritable) {
  if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
    throw StoreError(StoreError::Access::Open, folderOf(path), systemCause(errno));
  try {
    return std::make_unique<Database>(path, Database::OpenMode::ReadOnly, kSharedStoreFirstWaitMs);
  } catch (const DatabaseBusyError& error) {
    throw StoreHeld(StoreError::Access::Open, folderOf(path), heldCause(error.description()));
  } catch (const RuntimeError& error) {
    throw StoreError(StoreError::Access::Open, folderOf(path),
                     error.description() + QStringLiteral("; ") + whyNotWritable);
  }
}

bool tablesExist(Database& db) {
  return db.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                 "('keys', 'regvalues')"))
             .rows.first()
             .first()
             .toInt() == 2;
}

// The store file is no database (found while it is opened for writing).
class StoreDamaged : public StoreError {
public:
  using StoreError::StoreError;
};

SetAsideNotice& setAsideNotice() {
  static SetAsideNotice notice;
  return notice;
}

// Sets a damaged store file aside so a fresh store can take its name, and
// tells whoever listens. Throws StoreError when it cannot be moved.
void setDamagedStoreAside(const QString& path, StoreError::Access access, const QString& why) {
  QString aside;
  if (const QString failure = setStoreFileAside(path, aside); !failure.isEmpty())
    throw StoreError(access, folderOf(path), why + QStringLiteral("; ") + failure);
  if (setAsideNotice()) setAsideNotice()(path, aside, why);
}

std::unique_ptr<Database> openStoreAsFound(const QString& path) {
  if (!openPrivateFile(path)) {
    const int error = errno;
    if (!QFileInfo::exists(path)) throw StoreError(StoreError::Access::Open, folderOf(path), systemCause(error));
    return openReadOnlyStore(path, systemCause(error));
  }
  // The folder takes the journal beside the file: a folder closed to writing
  // leaves the store to be read only.
  if (::access(QFile::encodeName(folderOf(path)).constData(), W_OK) != 0)
    return openReadOnlyStore(path, systemCause(errno));
  std::unique_ptr<Database> db;
  try {
    db = std::make_unique<Database>(path, Database::OpenMode::CreateIfMissing, kSharedStoreFirstWaitMs);
  } catch (const DatabaseBusyError& error) {
    throw StoreHeld(StoreError::Access::Open, folderOf(path), heldCause(error.description()));
  } catch (const DatabaseDamagedError& error) {
    throw StoreDamaged(StoreError::Access::Open, folderOf(path), error.description());
  } catch (const RuntimeError& error) {
    throw StoreError(StoreError::Access::Open, folderOf(path), error.description());
  }
  try {
    // Readers and a writer in another process do not block each other.
    db->query(QStringLiteral("PRAGMA journal_mode=WAL"));
    // With the log, a commit need not wait for the disk: a crash still
    // leaves the store whole, and a start stores dozens of values.
    db->query(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // Only a new store is written here, so one that another process holds
    // for writing can still be read.
    if (!tablesExist(*db))
      db->transaction([&] {
        db->execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS keys (id INTEGER PRIMARY KEY, parent INTEGER NOT NULL,"
            " name TEXT NOT NULL, fold TEXT NOT NULL, UNIQUE (parent, fold))"));
        db->execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS regvalues (id INTEGER PRIMARY KEY, keyid INTEGER NOT NULL,"
            " name TEXT NOT NULL, fold TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
            " UNIQUE (keyid, fold))"));
      });
  } catch (const DatabaseBusyError& error) {
    throw StoreHeld(StoreError::Access::Open, folderOf(path), heldCause(error.description()));
  } catch (const DatabaseDamagedError& error) {
    throw StoreDamaged(StoreError::Access::Open, folderOf(path), error.description());
  } catch (const RuntimeError& error) {
    throw StoreError(StoreError::Access::Open, folderOf(path), error.description());
  }
  return db;
}

// A damaged store that may be written is set aside and made afresh.
std::unique_ptr<Database> openStore(const QString& path) {
  try {
    return openStoreAsFound(path);
  } catch (const StoreDamaged& damaged) {
    setDamagedStoreAside(path, StoreError::Access::Open, damaged.cause());
    return openStoreAsFound(path);
  }
}

// One connection per thread and process. A child made by fork must not use
// (or close) its parent's connection, so it opens its own.
//
// A store that another process holds locked is checked once: the first
// operation that meets the lock waits the database's usual time for it, and
// from then on the store is treated like a read-only one for the rest of the
// run. Writes are refused at once; reads are tried without waiting, and a
// store that could not even be opened answers every call at once with the
// same failure. So a held store costs one wait, not one wait per setting.
struct CachedStore {
  pid_t pid = 0;
  QString path;
  std::unique_ptr<Database> db;
  // The failure that marked the store held; nullopt while it is not.
  std::optional<StoreHeld> held;
};

// The store's folder as the environment names it, without touching the disk.
QString storeFolderName() {
  QString folder = qEnvironmentVariable("VXA_REGISTRY_DIR");
  if (folder.isEmpty()) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
    folder = config + QStringLiteral("/quarnel");
  }
  return QDir::cleanPath(folder);
}

QString storeFileIn(const QString& folder) { return folder + QStringLiteral("/registry.db"); }

// Read batches open in this thread (see ReadBatch).
thread_local int readBatchDepth = 0;

// The folder is made when the store is opened, not at every call: a start
// reads well over a hundred values.
CachedStore& cachedStore() {
  thread_local CachedStore cached;
  const QString path = storeFileIn(storeFolderName());
  if (cached.pid != ::getpid()) {
    (void)cached.db.release();
    cached = CachedStore{};
  }
  if (cached.path != path) {
    cached.db.reset();
    cached.held.reset();
    cached.path = path;
  }
  cached.pid = ::getpid();
  return cached;
}

Database& store() {
  CachedStore& cached = cachedStore();
  if (!cached.db && cached.held) throw *cached.held;
  if (!cached.db) {
    try {
      makePrivateFolder(folderOf(cached.path));
      cached.db = openStore(cached.path);
      // A start runs the same few statements a hundred times and more.
      cached.db->keepPreparedStatements();
    } catch (const StoreHeld& error) {
      cached.held = error;
      throw;
    }
  }
  return *cached.db;
}

std::optional<QStringList> levels(const QString& path) {
  if (path.isEmpty()) return QStringList();
  QStringList parts = path.split(QLatin1Char('\\'));
  for (const QString& part : parts)
    if (part.isEmpty()) return std::nullopt;
  return parts;
}

std::optional<qint64> childId(Database& db, qint64 parent, const QString& name) {
  SqlRows found = db.query(QStringLiteral("SELECT id FROM keys WHERE parent = ? AND fold = ?"), {parent, fold(name)});
  if (found.rows.isEmpty()) return std::nullopt;
  return found.rows.first().first().toLongLong();
}

std::optional<qint64> resolve(Database& db, quint32 root, const QString& path) {
  auto parts = levels(path);
  if (!parts) return std::nullopt;
  qint64 id = rootId(root);
  for (const QString& part : *parts) {
    auto child = childId(db, id, part);
    if (!child) return std::nullopt;
    id = *child;
  }
  return id;
}

bool hasSubkeys(Database& db, qint64 id) {
  return !db.query(QStringLiteral("SELECT 1 FROM keys WHERE parent = ? LIMIT 1"), {id}).rows.isEmpty();
}

// Runs work on the store; a failure of the database becomes the store's
// error, naming its folder and what went wrong. A lock another process
// holds past the wait marks the store held (see CachedStore).
template <typename Work>
auto onStore(StoreError::Access access, Work work) -> decltype(work(std::declval<Database&>())) {
  Database& db = store();
  CachedStore& cached = cachedStore();
  if (cached.held && access == StoreError::Access::Write)
    throw StoreHeld(access, cached.held->folder(), cached.held->cause());
  try {
    // A write ends the batch's read transaction (it takes its own); the
    // batch's next read begins another, which sees the write.
    if (access == StoreError::Access::Write && db.inTransaction()) db.execute(QStringLiteral("COMMIT"));
    if (access == StoreError::Access::Read && readBatchDepth > 0 && !db.inTransaction())
      db.execute(QStringLiteral("BEGIN"));
    return work(db);
  } catch (const StoreError&) {
    throw;
  } catch (const DatabaseDamagedError& error) {
    // Damaged under the running program (overwritten in place): set aside
    // and made afresh, and the work done on the fresh store.
    if (cached.held) throw StoreError(access, storeFolder(), error.description());
    cached.db.reset();
    setDamagedStoreAside(cached.path, access, error.description());
    return work(store());
  } catch (const DatabaseBusyError& error) {
    const StoreHeld held(access, storeFolder(), heldCause(error.description()));
    if (!cached.held) {
      cached.held = held;
      db.setBusyTimeout(0);
    }
    throw held;
  } catch (const RuntimeError& error) {
    throw StoreError(access, storeFolder(), error.description());
  }
}

template <typename Work>
auto reading(Work work) {
  return onStore(StoreError::Access::Read, work);
}
template <typename Work>
auto writing(Work work) {
  return onStore(StoreError::Access::Write, work);
}

}  // namespace

void onStoreSetAside(SetAsideNotice notice) { setAsideNotice() = std::move(notice); }

StoreError::StoreError(Access access, const QString& folder, const QString& cause)
    : RuntimeError(kDatabaseError,
                   QStringLiteral("The settings store in ") + folder + QStringLiteral(" failed: ") + cause),
      access_(access),
      folder_(folder),
      cause_(cause) {}

QString storeFolder() {
  const QString folder = storeFolderName();
  makePrivateFolder(folder);
  return folder;
}

QString storePath() { return storeFileIn(storeFolder()); }

ReadBatch::ReadBatch() { ++readBatchDepth; }

ReadBatch::~ReadBatch() {
  if (--readBatchDepth > 0) return;
  CachedStore& cached = cachedStore();
  if (!cached.db || !cached.db->inTransaction()) return;
  try {
    cached.db->execute(QStringLiteral("COMMIT"));
  } catch (const RuntimeError&) {
    // A read transaction holds nothing to keep: dropping it is as good.
    try {
      cached.db->execute(QStringLiteral("ROLLBACK"));
    } catch (const RuntimeError&) {
    }
  }
}

bool keyExists(quint32 root, const QString& path) {
  return reading([&](Database& db) { return resolve(db, root, path).has_value(); });
}

bool createKey(quint32 root, const QString& path) {
  auto parts = levels(path);
  if (!parts) throw RuntimeError(kDatabaseError, QStringLiteral("Invalid key path: ") + path);
  if (reading([&](Database& db) { return resolve(db, root, path).has_value(); })) return true;
  return writing([&](Database& db) {
    bool existed = true;
    db.transaction([&] {
      qint64 id = rootId(root);
      for (const QString& part : *parts) {
        if (auto child = childId(db, id, part)) {
          id = *child;
          continue;
        }
        db.execute(QStringLiteral("INSERT INTO keys (parent, name, fold) VALUES (?, ?, ?)"), {id, part, fold(part)});
        id = db.lastInsertRowId();
        existed = false;
      }
    });
    return existed;
  });
}

bool deleteKey(quint32 root, const QString& path) {
  return writing([&](Database& db) {
    bool deleted = false;
    db.transaction([&] {
      auto id = resolve(db, root, path);
      if (!id || *id == rootId(root) || hasSubkeys(db, *id)) return;
      db.execute(QStringLiteral("DELETE FROM regvalues WHERE keyid = ?"), {*id});
      db.execute(QStringLiteral("DELETE FROM keys WHERE id = ?"), {*id});
      deleted = true;
    });
    return deleted;
  });
}

bool deleteKeyTree(quint32 root, const QString& path) {
  return writing([&](Database& db) {
    bool deleted = false;
    db.transaction([&] {
      auto id = resolve(db, root, path);
      if (!id || *id == rootId(root)) return;
      const QString tree = QStringLiteral(
          "WITH RECURSIVE tree(id) AS (SELECT ? UNION ALL SELECT k.id FROM "
          "keys k JOIN tree t ON k.parent = t.id) ");
      db.execute(tree + QStringLiteral("DELETE FROM regvalues WHERE keyid IN (SELECT id FROM tree)"), {*id});
      db.execute(tree + QStringLiteral("DELETE FROM keys WHERE id IN (SELECT id FROM tree)"), {*id});
      deleted = true;
    });
    return deleted;
  });
}

std::optional<Value> readValue(quint32 root, const QString& path, const QString& name) {
  return reading([&](Database& db) -> std::optional<Value> {
    auto id = resolve(db, root, path);
    if (!id) return std::nullopt;
    SqlRows found = db.query(QStringLiteral("SELECT name, type, data FROM regvalues WHERE "
                                            "keyid = ? AND fold = ?"),
                             {*id, fold(name)});
    if (found.rows.isEmpty()) return std::nullopt;
    const QVariantList& row = found.rows.first();
    return Value{row[0].toString(), row[1].toInt(), row[2].toByteArray()};
  });
}

bool writeValue(quint32 root, const QString& path, const Value& value) {
  return writing([&](Database& db) {
    bool written = false;
    db.transaction([&] {
      auto id = resolve(db, root, path);
      if (!id) return;
      // A rewritten value keeps its place in listings and the case of its name.
      db.execute(QStringLiteral("INSERT INTO regvalues (keyid, name, fold, "
                                "type, data) VALUES (?, ?, ?, ?, ?)"
                                " ON CONFLICT (keyid, fold) DO UPDATE SET type "
                                "= excluded.type, data = excluded.data"),
                 {*id, value.name, fold(value.name), value.type, value.data});
      written = true;
    });
    return written;
  });
}

bool deleteValue(quint32 root, const QString& path, const QString& name) {
  return writing([&](Database& db) {
    bool deleted = false;
    db.transaction([&] {
      auto id = resolve(db, root, path);
      if (!id) return;
      deleted = db.execute(QStringLiteral("DELETE FROM regvalues WHERE keyid = ? AND fold = ?"), {*id, fold(name)}) > 0;
    });
    return deleted;
  });
}

std::optional<QStringList> subkeyNames(quint32 root, const QString& path) {
  return reading([&](Database& db) -> std::optional<QStringList> {
    auto id = resolve(db, root, path);
    if (!id) return std::nullopt;
    QStringList names;
    for (const QVariantList& row :
         db.query(QStringLiteral("SELECT name FROM keys WHERE parent = ? ORDER BY id"), {*id}).rows)
      names << row[0].toString();
    return names;
  });
}

std::optional<QList<Value>> values(quint32 root, const QString& path) {
  return reading([&](Database& db) -> std::optional<QList<Value>> {
    auto id = resolve(db, root, path);
    if (!id) return std::nullopt;
    QList<Value> list;
    for (const QVariantList& row : db.query(QStringLiteral("SELECT name, type, data FROM regvalues WHERE "
                                                           "keyid = ? ORDER BY id"),
                                            {*id})
                                       .rows)
      list << Value{row[0].toString(), row[1].toInt(), row[2].toByteArray()};
    return list;
  });
}

}  // namespace vxa::registry
