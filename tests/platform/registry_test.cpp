#include "platform/recordset.h"
#include "platform/registry.h"
#include "settings_folder.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace vxa;

namespace {

constexpr quint32 kRoot = 0x80000002;

TEST(RegistryStore, IsPrivateToTheUser) {
  QTemporaryDir scratch;
  test::ScopedStoreFolder folder(scratch.path() + "/config/quarnel");
  registry::createKey(kRoot, "Software\\Secret");
  EXPECT_EQ(registry::storePath(), scratch.path() + "/config/quarnel/registry.db");
  EXPECT_EQ(test::fileMode(scratch.path() + "/config/quarnel"), 0700);
  EXPECT_EQ(test::fileMode(registry::storePath()), 0600);
  for (const char* suffix : {"-wal", "-shm"})
    if (QFileInfo::exists(registry::storePath() + suffix)) EXPECT_EQ(test::fileMode(registry::storePath() + suffix), 0600) << suffix;
}

// A store the user may read but not write is still read; every write is
// refused with the store's folder and cause. One the user may not read at
// all cannot be opened, and says so.
TEST(RegistryStore, ReadOnlyAndUnreadableStoresAreNamed) {
  QTemporaryDir scratch;
  const QString readOnly = scratch.path() + "/readonly", closed = scratch.path() + "/closed";
  for (const QString& folder : {readOnly, closed}) {
    test::ScopedStoreFolder use(folder);
    registry::createKey(kRoot, "Software\\Kept");
    registry::writeValue(kRoot, "Software\\Kept", {"Name", registry::kString, "value"});
  }
  {
    // Another folder: the connection to the two stores is closed.
    test::ScopedStoreFolder other(scratch.path() + "/other");
    registry::keyExists(kRoot, "");
  }
  ASSERT_TRUE(test::giveToNobody(scratch.path(), 0755));
  ASSERT_TRUE(test::giveToNobody(readOnly + "/registry.db", 0400));
  ASSERT_TRUE(test::giveToNobody(readOnly, 0500));
  ASSERT_TRUE(test::giveToNobody(closed + "/registry.db", 0));
  ASSERT_TRUE(test::giveToNobody(closed, 0700));

  EXPECT_TRUE(test::asOrdinaryUser([&]() -> std::string {
    test::ScopedStoreFolder use(readOnly);
    auto value = registry::readValue(kRoot, "Software\\Kept", "Name");
    if (!value || value->data != "value") return "the read-only store was not read";
    if (!registry::createKey(kRoot, "Software\\Kept")) return "an existing key was not found";
    try {
      registry::writeValue(kRoot, "Software\\Kept", {"Name", registry::kString, "new"});
      return "a write was reported as done";
    } catch (const registry::StoreError& error) {
      if (error.access() != registry::StoreError::Access::Write || error.folder() != readOnly)
        return "wrong error: " + error.description().toStdString();
    }
    return "";
  }));
  EXPECT_TRUE(test::asOrdinaryUser([&]() -> std::string {
    test::ScopedStoreFolder use(closed);
    try {
      registry::keyExists(kRoot, "Software\\Kept");
      return "an unreadable store was read";
    } catch (const registry::StoreError& error) {
      if (error.access() != registry::StoreError::Access::Open || error.folder() != closed ||
          error.cause() != "Permission denied")
        return "wrong error: " + error.description().toStdString();
    }
    return "";
  }));
}

TEST(RegistryStore, RootsAreSeparateTrees) {
  registry::createKey(kRoot, "Software\\RootTest");
  EXPECT_FALSE(registry::keyExists(0x80000001, "Software\\RootTest"));
  EXPECT_TRUE(registry::keyExists(kRoot, ""));
  EXPECT_FALSE(registry::deleteKeyTree(kRoot, ""));  // the root itself stays
}

// Two processes writing the same key at the same time must both keep every value.
TEST(RegistryStore, ConcurrentWritersLoseNothing) {
  const QString key = "Software\\Quarnel Systems\\Concurrent";
  registry::deleteKeyTree(kRoot, key);
  registry::createKey(kRoot, key);
  constexpr int kWriters = 3;
  constexpr int kValuesEach = 150;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        for (int i = 0; i < kValuesEach; ++i) {
          QString name = QString("w%1-%2").arg(w).arg(i);
          if (!registry::writeValue(kRoot, key, {name, registry::kString, name.toUtf8()})) status = 2;
          registry::createKey(kRoot, key + QString("\\Sub%1\\Level%2").arg(w).arg(i % 5));
        }
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer failed";
  }
  auto values = registry::values(kRoot, key);
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(values->size(), kWriters * kValuesEach);
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kValuesEach; i += 37) {
      QString name = QString("w%1-%2").arg(w).arg(i);
      auto value = registry::readValue(kRoot, key, name.toUpper());
      ASSERT_TRUE(value.has_value()) << name.toStdString();
      EXPECT_EQ(value->data, name.toUtf8());
    }
    EXPECT_EQ(registry::subkeyNames(kRoot, key + QString("\\Sub%1").arg(w))->size(), 5);
  }
  registry::deleteKeyTree(kRoot, key);
}

}  // namespace

namespace {

// Another process's hold on the store, played by a second connection: with
// exclusive locking nobody else may even read; a write transaction still
// lets others read in the store's log mode.
class StoreHolder {
public:
  enum class Kind { Everything, Writes };
  StoreHolder(const QString& path, Kind kind) : db_(path) {
    if (kind == Kind::Everything) db_.execute("PRAGMA locking_mode=EXCLUSIVE");
    db_.execute(kind == Kind::Everything ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
    // The exclusive mode takes its lock with the first statement that reads.
    db_.query("SELECT count(*) FROM keys");
  }
  ~StoreHolder() { db_.execute("ROLLBACK"); }

private:
  Database db_;
};

// Which failure a call met: "" when none, else "held" or "other", with the
// access the store names.
template <typename Call>
std::string failureOf(Call call, registry::StoreError::Access* access = nullptr) {
  try {
    call();
    return "";
  } catch (const registry::StoreHeld& error) {
    if (access) *access = error.access();
    return error.cause().contains("another process holds the file") ? "held" : "held without saying so";
  } catch (const registry::StoreError& error) {
    if (access) *access = error.access();
    return "other: " + error.description().toStdString();
  }
}

}  // namespace

// A store that another process holds is waited for once. After that it is
// not waited for again in the run, even when the other process has let go:
// each of dozens of settings read at a start would otherwise wait in turn.
TEST(RegistryStore, AHeldStoreIsCheckedOnceLikeAReadOnlyOne) {
  QTemporaryDir scratch;
  const QString everything = scratch.path() + "/everything", writes = scratch.path() + "/writes";
  for (const QString& folder : {everything, writes}) {
    test::ScopedStoreFolder use(folder);
    registry::createKey(kRoot, "Software\\Kept");
    registry::writeValue(kRoot, "Software\\Kept", {"Name", registry::kString, "value"});
  }
  auto closeStoreConnection = [&] {
    test::ScopedStoreFolder other(scratch.path() + "/other");
    registry::keyExists(kRoot, "");
  };
  const auto read = [] { registry::readValue(kRoot, "Software\\Kept", "Name"); };
  const auto write = [] { registry::writeValue(kRoot, "Software\\Kept", {"Name", registry::kString, "new"}); };
  using Access = registry::StoreError::Access;

  {
    // Held before the program comes: nothing can be read, so every call
    // answers at once with the failure of the one check.
    closeStoreConnection();
    test::ScopedStoreFolder use(everything);
    auto holder = std::make_unique<StoreHolder>(everything + "/registry.db", StoreHolder::Kind::Everything);
    Access access = Access::Read;
    EXPECT_EQ(failureOf(read, &access), "held");
    EXPECT_EQ(access, Access::Open);
    holder.reset();
    for (const auto& call : {std::function<void()>(read), std::function<void()>(write)}) {
      EXPECT_EQ(failureOf(call, &access), "held");
      EXPECT_EQ(access, Access::Open);
    }
  }
  {
    // Held for writing while the program runs: reads go on, the first write
    // waits once, and later writes are refused without trying again.
    closeStoreConnection();
    test::ScopedStoreFolder use(writes);
    EXPECT_EQ(failureOf(read), "");
    auto holder = std::make_unique<StoreHolder>(writes + "/registry.db", StoreHolder::Kind::Writes);
    EXPECT_EQ(failureOf(read), "");
    Access access = Access::Read;
    EXPECT_EQ(failureOf(write, &access), "held");
    EXPECT_EQ(access, Access::Write);
    holder.reset();
    EXPECT_EQ(failureOf(write, &access), "held");
    EXPECT_EQ(access, Access::Write);
    EXPECT_EQ(registry::readValue(kRoot, "Software\\Kept", "Name")->data, "value");
  }
  // Another store in the same run is not taken for held.
  test::ScopedStoreFolder use(scratch.path() + "/fresh");
  EXPECT_FALSE(registry::createKey(kRoot, "Software\\Kept"));
  EXPECT_EQ(failureOf(write), "");
  EXPECT_EQ(registry::readValue(kRoot, "Software\\Kept", "Name")->data, "new");
}

// The store keeps its statements and may read a start's values in one read:
// a value another program writes is seen by the next read outside a batch,
// by the first read after this program's own write, and once the batch ends.
// The other program's write never waits for the batch.
TEST(RegistryStore, AnotherProgramsWriteIsSeenThroughKeptStatementsAndBatches) {
  struct Case {
    const char* name;
    bool batch;
    bool ownWriteBetween;
    QByteArray seenInside;
  };
  const Case cases[] = {
      {"each read on its own", false, false, "theirs"},
      {"one read of the store", true, false, "ours"},
      {"own write ends the read", true, true, "theirs"},
  };
  QTemporaryDir scratch;
  const QString key = "Software\\Shared";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedStoreFolder use(scratch.path() + "/" + c.name);
    registry::createKey(kRoot, key);
    registry::writeValue(kRoot, key, {"Name", registry::kString, "ours"});
    {
      std::optional<registry::ReadBatch> batch;
      if (c.batch) batch.emplace();
      EXPECT_EQ(registry::readValue(kRoot, key, "Name")->data, "ours");
      Database other(registry::storePath());
      EXPECT_EQ(other.execute("UPDATE regvalues SET data = ? WHERE fold = 'name'", {QByteArray("theirs")}), 1);
      if (c.ownWriteBetween) EXPECT_TRUE(registry::writeValue(kRoot, key, {"Mine", registry::kString, "mine"}));
      EXPECT_EQ(registry::readValue(kRoot, key, "NAME")->data, c.seenInside);
      if (c.ownWriteBetween) EXPECT_EQ(registry::readValue(kRoot, key, "Mine")->data, "mine");
    }
    EXPECT_EQ(registry::readValue(kRoot, key, "Name")->data, "theirs");
  }
}
