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
