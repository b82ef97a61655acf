/*
 * Tests how each save of a working copy keeps a numbered revision in a folder derived from the
 * copy's path under an archive root, which is read from a registry setting. The fixture points
 * that setting at a scratch folder, clears the revision limit and writes a working copy before
 * each test; TearDown removes both settings again. The tests cover folder naming, root resolution,
 * writing only changed content, pruning and renumbering to a limit, whole-or-nothing writes, and
 * revision reads. Each failure must produce exactly one message through the scripted interaction
 * seam. Older shared folder names and the Quicksort helper are covered last.
 */
#include "filehistory/FileArchive.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "support/qtprinters.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace vxa;

namespace {

// The parent folders are made first, so callers can write straight into revision folders that do
// not exist yet; a failed ASSERT here ends only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// Every file of a folder with its content.
QMap<QString, QByteArray> folderContents(const QString& folder) {
  QMap<QString, QByteArray> contents;
  // Only plain files are listed, so a folder planted where a revision would go never shows up. A
  // missing folder gives an empty map, and keys sort as strings, so "10" comes before "2".
  for (const QString& name : QDir(folder).entryList(QDir::Files)) {
    QFile f(folder + "/" + name);
    f.open(QIODevice::ReadOnly);
    contents[name] = f.readAll();
  }
  return contents;
}

class FileArchiveTest : public testing::Test {
protected:
  void SetUp() override {
    // The key must exist before any value is set under it.
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
    // Kept with its trailing slash, the form strArchiveRoot returns, so folders built from root_
    // match those the code under test builds from the setting.
    root_ = scratch_.filePath("archives/");
    setSetting(kPathToArchivesValue, 1, root_);
    // With no stored limit the default applies, so every test starts from that unless it sets one.
    DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kMaxArchivedFilesValue);
    workingCopy_ = scratch_.filePath("LocalRoot/opt/tui/Main.vxa");
    writeFile(workingCopy_, "saved text\r\n");
  }
  void TearDown() override {
    DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToArchivesValue);
    DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kMaxArchivedFilesValue);
  }
  static void setSetting(const QString& name, int type, const QVariant& value) {
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, type, value);
  }
  // Built from root_, not from the stored setting, so it still names the usual folder after a test
  // points the setting elsewhere.
  QString revisionFolder() const { return strArchiveFolderFor(workingCopy_, root_); }

  QTemporaryDir scratch_;
  QString root_;
  QString workingCopy_;
  // Records every message shown; tests that expect silence compare messages() with an empty list.
  test::ScopedScriptedInteraction seam_;
};

TEST_F(FileArchiveTest, RevisionFolderIsTwoLevelsBelowTheRootAndOwnToEachPath) {
  const QString root = "/arch/";
  struct Case {
    QString workingCopy, folder;
  } cases[] = {
      {"/w/LocalRoot/opt/app/main.ps", "/arch/w_LocalRoot_opt_app/main.ps"},
      {"/w/LocalRoot/opt/app/Main.vxa", "/arch/w_LocalRoot_opt_app/Main.vxa"},
      {"/w/LocalRoot/opt/other/main.ps", "/arch/w_LocalRoot_opt_other/main.ps"},
      {"/main.ps", "/arch/%2F/main.ps"},
      {"/w/./x//main.ps", "/arch/w_x/main.ps"},
      {"/w/x/../../../../etc/passwd", "/arch/etc/passwd"},
      {"/w/x/..", "/arch/%2F/w"},
      {"/w/C:/main.ps", "/arch/w_C%3A/main.ps"},
      {"/w/a b/..hidden", "/arch/w_a b/..hidden"},
      // Each of these shared one folder under the older naming.
      {"/w/a_b/X.vxa", "/arch/w_a%5Fb/X.vxa"},
      {"/w/a/b/X.vxa", "/arch/w_a_b/X.vxa"},
      {"/w/a/_b/X.vxa", "/arch/w_a_%5Fb/X.vxa"},
      {"/w/a_/b/X.vxa", "/arch/w_a%5F_b/X.vxa"},
      {"/w/ab:/X.vxa", "/arch/w_ab%3A/X.vxa"},
      {"/w/a%5Fb/X.vxa", "/arch/w_a%255Fb/X.vxa"},
      {"/w/Grüße/X.vxa", "/arch/w_Grüße/X.vxa"},
  };
  // Each case traces one rule: the leading slash is dropped and parent folders are joined with "_"
  // into one folder name, with the file name as the level below. A literal "_" becomes %5F, ":"
  // %3A and "%" %25, so different paths cannot meet. ".." is resolved and cannot climb above "/",
  // and the bare root parent is "%2F".
  for (const Case& c : cases) EXPECT_EQ(strArchiveFolderFor(c.workingCopy, root), c.folder) << c.workingCopy.toStdString();

  // A relative path is resolved against the current directory before naming.
  EXPECT_EQ(strArchiveFolderFor("sub/../file.txt", root), strArchiveFolderFor(QDir::currentPath() + "/file.txt", root));

  // Each of these cleans to no file name at all, so there is nothing to name a folder after and
  // RuntimeError is thrown.
  for (const QString& noFile : {QString(), QStringLiteral("/"), QStringLiteral("/.."), QStringLiteral("/w/../..")})
    EXPECT_THROW(strArchiveFolderFor(noFile, root), RuntimeError) << noFile.toStdString();

  // A parent too long for one folder name gets a shortened name and a
  // digest of the whole path: still one per path, and one the file system takes.
  const QString deep = "/w/" + QString(60, u'd') + "/" + QString(60, u'_') + "/" + QString(60, u'ü') + "/";
  // The parent here is 60 "d", 60 "_" (180 characters once escaped) and 60 "ü" (120 UTF-8 bytes),
  // far over the 255-byte limit for one name.
  QSet<QString> names;
  for (const QString& tail : {"a/X.vxa", "b/X.vxa", "a_/X.vxa"}) {
    const QString folder = strArchiveFolderFor(deep + tail, root);
    // With root "/arch/" the sections are "", "arch" and then the parent's folder name, so index 2
    // picks that name.
    const QString name = folder.section(u'/', 2, 2);
    EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
    EXPECT_TRUE(name.contains("%~")) << name.toStdString();
    EXPECT_TRUE(folder.endsWith("/X.vxa"));
    names.insert(name);
  }
  // Three tails under the same long parent must give three different shortened names.
  EXPECT_EQ(names.size(), 3);
  // Actually creating the shortened folder shows that the file system accepts the name.
  writeFile(strArchiveFolderFor(scratch_.filePath(deep.mid(1) + "a/X.vxa"), root_) + "/1", "made");
}

// A setting with or without a trailing slash gives exactly one slash; an empty setting falls back
// to a FileArchives folder beside the program.
TEST_F(FileArchiveTest, ArchiveRootFromTheSettingOrBesideTheProgram) {
  for (const QString& setting : {QStringLiteral("/data/arch"), QStringLiteral("/data/arch/")}) {
    setSetting(kPathToArchivesValue, 1, setting);
    EXPECT_EQ(strArchiveRoot(), QStringLiteral("/data/arch/"));
  }
  setSetting(kPathToArchivesValue, 1, QString());
  EXPECT_EQ(strArchiveRoot(), appPath("FileArchives") + "/");
}

// Content is compared byte for byte, so a save whose only change is "\r\n" to "\n" still counts as
// a change and becomes revision 2.
TEST_F(FileArchiveTest, FirstSaveCreatesTheFoldersAndRevisionOneThenOnlyChangesAreKept) {
  UpdateFileArchiveInfo(workingCopy_);
  EXPECT_EQ(folderContents(revisionFolder()), (QMap<QString, QByteArray>{{"1", "saved text\r\n"}}));

  UpdateFileArchiveInfo(workingCopy_);  // same content again
  EXPECT_EQ(folderContents(revisionFolder()).keys(), QStringList{"1"});

  writeFile(workingCopy_, "saved text\n");  // only the line end changed
  UpdateFileArchiveInfo(workingCopy_);
  EXPECT_EQ(folderContents(revisionFolder()),
            (QMap<QString, QByteArray>{{"1", "saved text\r\n"}, {"2", "saved text\n"}}));

  // A file of the same name in another folder has revisions of its own.
  const QString other = scratch_.filePath("LocalRoot/opt/tui/sub/Main.vxa");
  writeFile(other, "other");
  UpdateFileArchiveInfo(other);
  // The same file name in a sibling folder maps to a different parent name, so its numbering
  // starts again at 1.
  EXPECT_NE(strArchiveFolderFor(other, root_), revisionFolder());
  EXPECT_EQ(folderContents(strArchiveFolderFor(other, root_)), (QMap<QString, QByteArray>{{"1", "other"}}));
  EXPECT_EQ(seam_->messages(), QStringList());
}

// Neither an empty path nor a missing file creates anything, not even the archive root.
TEST_F(FileArchiveTest, NothingForAnEmptyOrMissingPath) {
  UpdateFileArchiveInfo(QString());
  UpdateFileArchiveInfo(scratch_.filePath("LocalRoot/opt/tui/Gone.vxa"));
  EXPECT_FALSE(QFileInfo::exists(root_));
  EXPECT_EQ(seam_->messages(), QStringList());
}

TEST_F(FileArchiveTest, ChangedSaveWritesTheNextNumberAndPrunesBeyondTheLimit) {
  struct Case {
    const char* name;
    // Because each file holds its own name as content, the expected map shows which old revision
    // ended up under which number.
    QStringList before;  // each revision file holds its own name as content
    QVariant limit;      // invalid: not stored
    QMap<QString, QByteArray> after;
  };
  auto numbered = [](int from, int to) {
    QStringList names;
    for (int i = from; i <= to; ++i) names << QString::number(i);
    return names;
  };
  // Expected result of pruning: the kept revisions firstKept..lastKept move down to 1, 2, ... and
  // the new content sits at newNumber. For example, shifted(9, 10, 3) gives 9 as "1", 10 as "2"
  // and the new content as "3".
  auto shifted = [](int firstKept, int lastKept, int newNumber) {
    QMap<QString, QByteArray> after;
    int k = 1;
    for (int i = firstKept; i <= lastKept; ++i) after[QString::number(k++)] = QByteArray::number(i);
    after[QString::number(newNumber)] = "new";
    return after;
  };
  // The next number is one above the highest numbered revision (7 gives 8), and names such as
  // "notes", "2.5" or "07" are left untouched. With fifty revisions and the default limit, the new
  // one makes 51: revision 1 goes, 2..50 become 1..49, and the new one is 50.
  const Case cases[] = {
      {"gaps and other files, default limit", {"3", "7", "notes", "07", "2.5", "0"}, {},
       {{"3", "3"}, {"7", "7"}, {"8", "new"}, {"notes", "notes"}, {"07", "07"}, {"2.5", "2.5"}, {"0", "0"}}},
      {"default limit reached: 1 goes, the rest move down", numbered(1, 50), {}, shifted(2, 50, 50)},
      {"limit 3 with ten revisions", numbered(1, 10), 3, shifted(9, 10, 3)},
      {"below the limit nothing goes", numbered(1, 4), 6, shifted(1, 4, 5)},
      {"limit reached by the count before the save", numbered(1, 5), 5, shifted(2, 5, 5)},
      {"limit 1 with one revision", {"1"}, 1, {{"1", "1"}, {"2", "new"}}},
      {"limit 1 with two revisions", {"1", "2"}, 1, {{"1", "new"}}},
      {"limit 0 keeps the revision just written", {"1", "2"}, 0, {{"1", "new"}}},
      {"negative limit counts as the default", numbered(1, 3), -4, shifted(1, 3, 4)},
      {"gaps close up when pruning", {"2", "5", "9"}, 2, {{"1", "9"}, {"2", "new"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty archive, so files left by one case cannot change the next.
    QDir(root_).removeRecursively();
    for (const QString& name : c.before) writeFile(revisionFolder() + "/" + name, name.toUtf8());
    if (c.limit.isValid()) setSetting(kMaxArchivedFilesValue, 4, c.limit);
    else DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kMaxArchivedFilesValue);
    // "new" differs from every planted revision, so every case writes and then prunes.
    writeFile(workingCopy_, "new");

    UpdateFileArchiveInfo(workingCopy_);
    EXPECT_EQ(folderContents(revisionFolder()), c.after);
  }
  EXPECT_EQ(seam_->messages(), QStringList());
}

// The new content equals the latest revision, "10", so nothing is written, and pruning does not
// run either, even though ten revisions exceed the limit of 3.
TEST_F(FileArchiveTest, UnchangedSaveNeitherWritesNorPrunes) {
  setSetting(kMaxArchivedFilesValue, 4, 3);
  QMap<QString, QByteArray> before;
  for (int i = 1; i <= 10; ++i) before[QString::number(i)] = QByteArray::number(i);
  for (auto it = before.cbegin(); it != before.cend(); ++it) writeFile(revisionFolder() + "/" + it.key(), it.value());
  writeFile(workingCopy_, "10");

  UpdateFileArchiveInfo(workingCopy_);
  EXPECT_EQ(folderContents(revisionFolder()), before);
}

// A stored limit outside 0..32767 is the default (50), without a message.
TEST_F(FileArchiveTest, LimitOutsideSixteenBitsIsTheDefaultWithoutAMessage) {
  // Each of these lies outside 0..32767 and must act as the default of 50: the fifty planted
  // revisions plus the new one make 51, so one goes and the folder ends with 50 files, the newest
  // at "50".
  for (const int limit : {40000, -40000, 32768, 2147483647}) {
    SCOPED_TRACE(limit);
    QDir(revisionFolder()).removeRecursively();
    setSetting(kMaxArchivedFilesValue, 4, limit);
    for (int i = 1; i <= 50; ++i) writeFile(revisionFolder() + "/" + QString::number(i), "old");
    // The limit is part of the content, so each pass is a real change and writes a revision.
    writeFile(workingCopy_, "saved text\r\n" + QByteArray::number(limit));
    UpdateFileArchiveInfo(workingCopy_);
    EXPECT_EQ(folderContents(revisionFolder()).size(), 50);
    EXPECT_TRUE(folderContents(revisionFolder()).value("50").startsWith("saved text\r\n"));
    EXPECT_EQ(seam_->messages(), QStringList());
  }
}

// Every way the archive folder can fail names the folder and why, says that
// the file itself was saved, and leaves the revisions as they were.
TEST_F(FileArchiveTest, FolderProblemsNameTheFolderAndLeaveTheRevisionsAlone) {
  const QString tail = ".  The file itself was saved, and it goes to the server as usual.";
  const QString head = "No revision of " + workingCopy_ + " was kept: ";
  const QString folder = revisionFolder();
  // The source folder is the level named after the parent path, one above the revision folder.
  const QString source = QFileInfo(folder).path();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString message;
  } cases[] = {
      {"the root's parent is missing",
       [&] { setSetting(kPathToArchivesValue, 1, scratch_.filePath("no/such/parent")); },
       head + "the archive folder " + scratch_.filePath("no/such/parent") + " could not be made: its parent folder " +
           scratch_.filePath("no/such") + " does not exist" + tail},
      {"a file in place of the root",
       [&] { writeFile(scratch_.filePath("archives"), "a file"); },
       head + "the archive folder " + scratch_.filePath("archives") + " could not be made: " +
           scratch_.filePath("archives") + " is a file, not a folder" + tail},
      {"a file in place of the source folder",
       [&] { writeFile(source, "a file"); },
       head + "the archive folder " + source + " could not be made: " + source + " is a file, not a folder" + tail},
      {"a file in place of the revision folder",
       [&] { writeFile(folder, "a file"); },
       head + "the archive folder " + folder + " could not be made: " + folder + " is a file, not a folder" + tail},
      {"the next revision's name taken by a folder",
       [&] {
         for (int i = 1; i <= 3; ++i) writeFile(folder + "/" + QString::number(i), QByteArray::number(i));
         QDir().mkpath(folder + "/4");
       },
       head + "it could not be written into the archive folder " + folder + ": " + folder +
           "/4 is in the way and is no revision" + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The root is removed as a folder and as a file, and the setting is restored, because earlier
    // cases replace or move it.
    QDir(root_).removeRecursively();
    QFile::remove(scratch_.filePath("archives"));
    setSetting(kPathToArchivesValue, 1, root_);
    setSetting(kMaxArchivedFilesValue, 4, 3);
    c.arrange();
    // Taken after arrange, so the check below shows the failed save changed nothing that was
    // already there.
    const QMap<QString, QByteArray> before = folderContents(folder);
    // The message must match this text exactly; it is answered with OK.
    seam_->answerMessage(Answer::OK, c.message);
    UpdateFileArchiveInfo(workingCopy_);
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_EQ(folderContents(folder), before);
  }
  // The missing-parent case must not create the missing parents on its way to failing.
  EXPECT_FALSE(QFileInfo::exists(scratch_.filePath("no")));
}

// Pruning stops at the first step that fails and says so; the revision
// just written stays.
TEST_F(FileArchiveTest, PruningThatFailsKeepsTheNewRevisionAndSaysWhere) {
  // The new revision is 5, one above the highest. Pruning to 3 removes 2 and then tries to
  // renumber 3 to 1, where the planted folder is in the way. Pruning stops there, so 3, 4 and the
  // new 5 remain.
  setSetting(kMaxArchivedFilesValue, 4, 3);
  for (int i = 2; i <= 4; ++i) writeFile(revisionFolder() + "/" + QString::number(i), QByteArray::number(i));
  QDir().mkpath(revisionFolder() + "/1");  // in the way of the first renumbering
  seam_->answerMessage(Answer::OK, "The revision of " + workingCopy_ +
                                       " was kept, but the older revisions in the archive folder " + revisionFolder() +
                                       " could not all be removed and renumbered: File already exists.");
  UpdateFileArchiveInfo(workingCopy_);
  EXPECT_TRUE(seam_->allAnswersUsed());
  EXPECT_EQ(folderContents(revisionFolder()),
            (QMap<QString, QByteArray>{{"3", "3"}, {"4", "4"}, {"5", "saved text\r\n"}}));
}

// A write that fails part way (the disk full, here a file-size limit)
// leaves no revision at all, not a part of one, and names the folder.
TEST_F(FileArchiveTest, RevisionIsWrittenWholeOrNotAtAll) {
  writeFile(revisionFolder() + "/1", "first");
  writeFile(workingCopy_, QByteArray(256 * 1024, 'x'));
  // The per-process file-size limit is cut to 64 KiB while the revision is 256 KiB, so the write
  // fails part way through.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Ignoring SIGXFSZ turns going past the limit into a failed write instead of a killed test
  // process.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  seam_->answerMessageThat(
      Answer::OK, testing::AllOf(testing::StartsWith("No revision of " + workingCopy_.toStdString() +
                                                     " was kept: it could not be written into the archive folder " +
                                                     revisionFolder().toStdString() + ": "),
                                 testing::EndsWith(".  The file itself was saved, and it goes to the server as usual.")));
  UpdateFileArchiveInfo(workingCopy_);
  // The limit and handler are restored before any check, so a failed expectation cannot leave them
  // in place for later writes.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_TRUE(seam_->allAnswersUsed());
  // Hidden and system entries are listed too, so a leftover temporary file would also fail this
  // check.
  EXPECT_EQ(QDir(revisionFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"1"})
      << "no part of a revision and no temporary file is left";

  // With room again the same save keeps its revision.
  UpdateFileArchiveInfo(workingCopy_);
  // With the limit restored the content still differs from "first", so the same save now writes
  // revision 2 in full.
  EXPECT_EQ(folderContents(revisionFolder()).value("2").size(), 256 * 1024);
}

// A readable file gives its bytes and an empty problem. A 0-byte file is refused with a reason; a
// missing path or a folder gives "cannot be read: " plus the cause, and no bytes.
TEST_F(FileArchiveTest, WholeRevisionsAreReadAndOthersRefusedWithTheirReason) {
  writeFile(scratch_.filePath("whole"), "text\n");
  writeFile(scratch_.filePath("empty"), "");
  QDir().mkpath(scratch_.filePath("folder"));
  EXPECT_EQ(readWholeRevision(scratch_.filePath("whole")).bytes, "text\n");
  EXPECT_EQ(readWholeRevision(scratch_.filePath("whole")).problem, "");
  EXPECT_EQ(readWholeRevision(scratch_.filePath("empty")).problem,
            scratch_.filePath("empty") + " is empty (0 bytes), as a revision whose write failed is left");
  for (const char* unreadable : {"missing", "folder"}) {
    const RevisionContent content = readWholeRevision(scratch_.filePath(unreadable));
    EXPECT_TRUE(content.problem.startsWith(scratch_.filePath(unreadable) + " cannot be read: ")) << unreadable;
    EXPECT_TRUE(content.bytes.isEmpty());
  }
}

// Revisions kept under the older, shared folder names stay reachable and
// stay shared: nothing tells whose they are, whichever of the files that
// map to the folder is saved first, and whether or not another of them is
// on disk (the start empties the mirror, so usually none is).
TEST_F(FileArchiveTest, OlderSharedFoldersStaySharedWhicheverFileComesFirst) {
  const QString mine = scratch_.filePath("LocalRoot/opt/a/b/X.vxa");
  const QString other = scratch_.filePath("LocalRoot/opt/a_b/X.vxa");
  auto sharedOf = [&](const QString& path) { return sharedArchiveFolderFor(path, root_); };
  auto ownOf = [&](const QString& path) { return strArchiveFolderFor(path, root_); };
  // Under the older naming both paths map to one shared folder, while their own folders differ.
  ASSERT_EQ(sharedOf(mine), sharedOf(other));
  ASSERT_NE(ownOf(mine), ownOf(other));

  struct Case {
    const char* name;
    QString first;         // the working copy saved first
    bool otherExists;      // the other working copy is on disk too
    bool ownHasRevisions;  // the first file's own folder was started already
  } cases[] = {
      {"a/b first, alone on disk", mine, false, false},
      {"a_b first, alone on disk", other, false, false},
      {"a/b first, a_b on disk", mine, true, false},
      {"a/b's own folder started already", mine, false, true},
  };
  // Old revisions from both files already sit in the shared folder, and nothing in them says whose
  // they are.
  const QMap<QString, QByteArray> old{{"1", "a_b 1"}, {"2", "a_b 2"}, {"3", "a/b 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(root_).removeRecursively();
    QDir(scratch_.filePath("LocalRoot")).removeRecursively();
    const QString second = c.first == mine ? other : mine;
    writeFile(c.first, "saved now");
    if (c.otherExists) writeFile(second, "the other file");
    for (auto it = old.begin(); it != old.end(); ++it) writeFile(sharedOf(mine) + "/" + it.key(), it.value());
    // A started own folder moves the new revision to number 2.
    if (c.ownHasRevisions) writeFile(ownOf(c.first) + "/1", "own 1");

    UpdateFileArchiveInfo(c.first);
    for (const QString& file : {c.first, second}) {
      // Both files still report the same shared folder and their own folder, whichever was saved
      // and whether or not the other exists.
      const ArchiveFolders folders = archiveFoldersOf(file, root_);
      EXPECT_EQ(folders.own, ownOf(file));
      EXPECT_EQ(folders.shared, sharedOf(mine));
    }
    EXPECT_EQ(folderContents(sharedOf(mine)), old);
    EXPECT_EQ(folderContents(ownOf(c.first)).value(c.ownHasRevisions ? "2" : "1"), "saved now");
    // Saving one file must not create the other file's own folder.
    EXPECT_FALSE(QFileInfo::exists(ownOf(second)));
    // The other file's own revisions never mix with these.
    writeFile(second, "the other file");
    UpdateFileArchiveInfo(second);
    EXPECT_EQ(folderContents(ownOf(second)), (QMap<QString, QByteArray>{{"1", "the other file"}}));
    EXPECT_EQ(folderContents(sharedOf(mine)), old);
  }
  EXPECT_EQ(seam_->messages(), QStringList());
}

// first and last are inclusive indices and only that stretch is sorted; first greater than last,
// as with {2, 1} at 1 and 0 or an empty list at 0 and -1, leaves the list unchanged.
TEST(Quicksort, SortsTheGivenStretchInPlace) {
  struct Case {
    QList<int> list;
    int first, last;
    QList<int> sorted;
  } cases[] = {
      {{5, 3, 9, 1, 3}, 0, 4, {1, 3, 3, 5, 9}},
      {{5, 3, 9, 1, 3}, 1, 3, {5, 1, 3, 9, 3}},
      {{2, 1}, 1, 1, {2, 1}},
      {{2, 1}, 1, 0, {2, 1}},
      {{}, 0, -1, {}},
  };
  for (Case& c : cases) {
    Quicksort(c.list, c.first, c.last);
    EXPECT_EQ(c.list, c.sorted);
  }
}

}  // namespace
