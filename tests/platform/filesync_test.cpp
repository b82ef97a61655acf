// Replacing a file's bytes in one step, and the one counted sync.
#include "platform/filesync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace vxa;

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The new bytes take the file's place with its permissions, through a link
// to its target; a synced replacement makes exactly one sync, an unsynced
// one none; nothing is left beside the file.
TEST(FileSync, ReplacingKeepsTheFilesPermissionsAndLinksAndSyncsOnlyWhenAsked) {
  const struct {
    const char* what;
    Durability durability;
    bool throughLink;
    QFile::Permissions permissions;
    quint64 syncs;
  } cases[] = {
      {"synced", Durability::Synced, false, QFile::ReadOwner | QFile::WriteOwner, 1},
      {"not synced", Durability::NotSynced, false, QFile::ReadOwner | QFile::WriteOwner, 0},
      {"read-only", Durability::Synced, false, QFile::ReadOwner, 1},
      {"through a link", Durability::NotSynced, true, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString file = dir.filePath("copy.vxa");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    ASSERT_TRUE(QFile::setPermissions(file, c.permissions));
    const QString named = c.throughLink ? dir.filePath("link.vxa") : file;
    if (c.throughLink) ASSERT_TRUE(QFile::link(file, named));

    const quint64 before = fileDataSyncs();
    ASSERT_TRUE(replaceFileBytes(named, "new\r\n", c.durability));
    EXPECT_EQ(fileDataSyncs() - before, c.syncs);
    EXPECT_EQ(readAll(file), "new\r\n");
    const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                        QFile::ExeOther;
    EXPECT_EQ(QFileInfo(file).permissions() & modeBits, c.permissions);
    EXPECT_EQ(QFileInfo(named).isSymLink(), c.throughLink);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), c.throughLink ? 2 : 1);
  }
}

TEST(FileSync, AMissingFileIsNotCreated) {
  QTemporaryDir dir;
  EXPECT_FALSE(replaceFileBytes(dir.filePath("missing.vxa"), "x", Durability::Synced));
  EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

}  // namespace
