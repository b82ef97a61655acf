// Replacing a file's bytes in one step, and the one counted sync.
#include "platform/filesync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace vxa;

QByteArray readAll(const QString& path) {
  QFile file(path);
  // An unreadable file yields "<missing>", which no expected content equals, so a missing file
  // fails the comparison instead of reading as empty.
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
    // The expected growth of the fileDataSyncs counter during one replacement.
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

    // The counter is measured as a difference, because its value before the call is not fixed.
    const quint64 before = fileDataSyncs();
    ASSERT_TRUE(replaceFileBytes(named, "new\r\n", c.durability));
    EXPECT_EQ(fileDataSyncs() - before, c.syncs);
    EXPECT_EQ(readAll(file), "new\r\n");
    // Only the nine owner, group and other bits are compared, since QFileInfo's permissions also
    // carry the bits for the current user.
    const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                        QFile::ExeOther;
    EXPECT_EQ(QFileInfo(file).permissions() & modeBits, c.permissions);
    EXPECT_EQ(QFileInfo(named).isSymLink(), c.throughLink);
    // One entry means no temporary file is left behind; with a link there are two, the file and
    // the link.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), c.throughLink ? 2 : 1);
  }
}

TEST(FileSync, AMissingFileIsNotCreated) {
  QTemporaryDir dir;
  // replaceFileBytes returns false for a missing file, and the empty directory shows that nothing
  // was created.
  EXPECT_FALSE(replaceFileBytes(dir.filePath("missing.vxa"), "x", Durability::Synced));
  EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

}  // namespace

namespace {

using vxa::WholeFileWrite;
using vxa::WriteTarget;
using vxa::writeWholeFile;

QStringList entriesIn(const QString& folder) {
  // Every entry except "." and "..", hidden and system ones included, so leftover temporary files
  // are caught.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// What the one checked writer does with each kind of target: a regular
// file or nothing is written whole; whatever else is there is refused and
// left as it was, and nothing is left beside it.
TEST(FileSync, TheCheckedWriterWritesWholeOrRefusesAndLeavesNothingBeside) {
  enum class There { Nothing, File, Folder, Pipe, LinkToFile, LinkToNothing };
  const struct {
    const char* what;
    There there;
    WriteTarget target;
    // A piece of text that writeWholeFile's message must contain; since every text contains "",
    // the check at 432 is what tells success apart.
    const char* said;  // "" when written
  } cases[] = {
      {"a new file", There::Nothing, WriteTarget::ExistingOrNew, ""},
      {"a file replaced", There::File, WriteTarget::ExistingOrNew, ""},
      {"a file only when there", There::Nothing, WriteTarget::Existing, "No such file or directory"},
      {"a new file only, one is there", There::File, WriteTarget::New, "is there already"},
      {"a new file only, none there", There::Nothing, WriteTarget::New, ""},
      {"a folder in its place", There::Folder, WriteTarget::ExistingOrNew, "is not a regular file"},
      {"a pipe in its place", There::Pipe, WriteTarget::ExistingOrNew, "is not a regular file"},
      {"a link to a file", There::LinkToFile, WriteTarget::ExistingOrNew, ""},
      {"a link to nothing", There::LinkToNothing, WriteTarget::ExistingOrNew, "is a link to nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath("target.txt");
    const QString linked = dir.filePath("linked.txt");
    switch (c.there) {
      case There::Nothing: break;
      case There::File: {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        break;
      }
      case There::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
      // Makes a named pipe, with owner read and write, at the target path.
      case There::Pipe: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
      case There::LinkToFile: {
        QFile old(linked);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        ASSERT_TRUE(QFile::link(linked, path));
        break;
      }
      // linked.txt is never created, so the link points at nothing.
      case There::LinkToNothing: ASSERT_TRUE(QFile::link(linked, path)); break;
    }
    const QStringList before = entriesIn(dir.path());
    const QString said = writeWholeFile(path, "new bytes", Durability::NotSynced, c.target);
    EXPECT_TRUE(said.contains(QString::fromLatin1(c.said))) << said.toStdString();
    // The message must be empty exactly when the case expects the write to succeed.
    EXPECT_EQ(said.isEmpty(), QByteArray(c.said).isEmpty()) << said.toStdString();
    QStringList after = entriesIn(dir.path());
    // A successful write to a new target adds target.txt; it is dropped so that only unexpected
    // leftovers make the lists differ.
    if (said.isEmpty() && c.there == There::Nothing) after.removeAll("target.txt");
    EXPECT_EQ(after, before);
    if (said.isEmpty()) {
      // Through a link the bytes land in the link's target, and the path itself stays a link.
      EXPECT_EQ(readAll(c.there == There::LinkToFile ? linked : path), "new bytes");
      EXPECT_EQ(QFileInfo(path).isSymLink(), c.there == There::LinkToFile);
    } else if (c.there == There::File) {
      // A refused write must leave the old content in place.
      EXPECT_EQ(readAll(path), "old");
    }
  }
}

// Bytes handed over in pieces arrive whole; a writer dropped before its
// commit leaves the old file and nothing beside it.
TEST(FileSync, PiecesArriveWholeAndAnUncommittedWriteLeavesTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("pieces.txt");
  {
    // Three 70000-byte pieces ('a', 'b' and 'c') are appended and committed together, which gives
    // 210000 bytes in order.
    WholeFileWrite write(path);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(write.append(QByteArray(70000, char('a' + i))));
    ASSERT_TRUE(write.commit(Durability::Synced));
  }
  EXPECT_EQ(readAll(path), QByteArray(70000, 'a') + QByteArray(70000, 'b') + QByteArray(70000, 'c'));
  {
    // This writer is destroyed without a commit, so the 210000 committed bytes stay and only
    // pieces.txt remains.
    WholeFileWrite write(path);
    ASSERT_TRUE(write.append("never committed"));
  }
  EXPECT_EQ(readAll(path).size(), 210000);
  EXPECT_EQ(entriesIn(dir.path()), QStringList{"pieces.txt"});
}

}  // namespace
