#include "platform/registry.h"
#include "settings_folder.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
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
