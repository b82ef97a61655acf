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
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// Every file of a folder with its content.
QMap<QString, QByteArray> folderContents(const QString& folder) {
  QMap<QString, QByteArray> contents;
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
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
    root_ = scratch_.filePath("archives/");
    setSetting(kPathToArchivesValue, 1, root_);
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
  QString revisionFolder() const { return strArchiveFolderFor(workingCopy_, root_); }

  QTemporaryDir scratch_;
  QString root_;
  QString workingCopy_;
  test::ScopedScriptedInteraction seam_;
};

TEST_F(FileArchiveTest, RevisionFolderIsTwoLevelsBelowTheRootWhateverThePath) {
  const QString root = "/arch/";
  struct Case {
    QString workingCopy, folder;
  } cases[] = {
      {"/w/LocalRoot/opt/app/main.ps", "/arch/_w_LocalRoot_opt_app/main.ps"},
      {"/w/LocalRoot/opt/app/Main.vxa", "/arch/_w_LocalRoot_opt_app/Main.vxa"},
      {"/w/LocalRoot/opt/other/main.ps", "/arch/_w_LocalRoot_opt_other/main.ps"},
      {"/main.ps", "/arch/_/main.ps"},
      {"/w/./x//main.ps", "/arch/_w_x/main.ps"},
      {"/w/x/../../../../etc/passwd", "/arch/_etc/passwd"},
      {"/w/x/..", "/arch/_/w"},
      {"/w/C:/main.ps", "/arch/_w_C/main.ps"},
      {"/w/a b/..hidden", "/arch/_w_a b/..hidden"},
  };
  for (const Case& c : cases) EXPECT_EQ(strArchiveFolderFor(c.workingCopy, root), c.folder) << c.workingCopy.toStdString();

  const QString relative = strArchiveFolderFor("sub/../file.txt", root);
  EXPECT_EQ(relative, root + QDir::cleanPath(QDir::currentPath()).replace('/', '_') + "/file.txt");

  for (const QString& noFile : {QString(), QStringLiteral("/"), QStringLiteral("/.."), QStringLiteral("/w/../..")})
    EXPECT_THROW(strArchiveFolderFor(noFile, root), RuntimeError) << noFile.toStdString();
}

TEST_F(FileArchiveTest, ArchiveRootFromTheSettingOrBesideTheProgram) {
  for (const QString& setting : {QStringLiteral("/data/arch"), QStringLiteral("/data/arch/")}) {
    setSetting(kPathToArchivesValue, 1, setting);
    EXPECT_EQ(strArchiveRoot(), QStringLiteral("/data/arch/"));
  }
  setSetting(kPathToArchivesValue, 1, QString());
  EXPECT_EQ(strArchiveRoot(), appPath("FileArchives") + "/");
}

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
  EXPECT_NE(strArchiveFolderFor(other, root_), revisionFolder());
  EXPECT_EQ(folderContents(strArchiveFolderFor(other, root_)), (QMap<QString, QByteArray>{{"1", "other"}}));
  EXPECT_EQ(seam_->messages(), QStringList());
}

TEST_F(FileArchiveTest, NothingForAnEmptyOrMissingPath) {
  UpdateFileArchiveInfo(QString());
  UpdateFileArchiveInfo(scratch_.filePath("LocalRoot/opt/tui/Gone.vxa"));
  EXPECT_FALSE(QFileInfo::exists(root_));
  EXPECT_EQ(seam_->messages(), QStringList());
}

TEST_F(FileArchiveTest, ChangedSaveWritesTheNextNumberAndPrunesBeyondTheLimit) {
  struct Case {
    const char* name;
    QStringList before;  // each revision file holds its own name as content
    QVariant limit;      // invalid: not stored
    QMap<QString, QByteArray> after;
  };
  auto numbered = [](int from, int to) {
    QStringList names;
    for (int i = from; i <= to; ++i) names << QString::number(i);
    return names;
  };
  auto shifted = [](int firstKept, int lastKept, int newNumber) {
    QMap<QString, QByteArray> after;
    int k = 1;
    for (int i = firstKept; i <= lastKept; ++i) after[QString::number(k++)] = QByteArray::number(i);
    after[QString::number(newNumber)] = "new";
    return after;
  };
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
    QDir(root_).removeRecursively();
    for (const QString& name : c.before) writeFile(revisionFolder() + "/" + name, name.toUtf8());
    if (c.limit.isValid()) setSetting(kMaxArchivedFilesValue, 4, c.limit);
    else DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kMaxArchivedFilesValue);
    writeFile(workingCopy_, "new");

    UpdateFileArchiveInfo(workingCopy_);
    EXPECT_EQ(folderContents(revisionFolder()), c.after);
  }
  EXPECT_EQ(seam_->messages(), QStringList());
}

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
  for (const int limit : {40000, -40000, 32768, 2147483647}) {
    SCOPED_TRACE(limit);
    QDir(revisionFolder()).removeRecursively();
    setSetting(kMaxArchivedFilesValue, 4, limit);
    for (int i = 1; i <= 50; ++i) writeFile(revisionFolder() + "/" + QString::number(i), "old");
    writeFile(workingCopy_, "saved text\r\n" + QByteArray::number(limit));
    UpdateFileArchiveInfo(workingCopy_);
    EXPECT_EQ(folderContents(revisionFolder()).size(), 50);
    EXPECT_TRUE(folderContents(revisionFolder()).value("50").startsWith("saved text\r\n"));
    EXPECT_EQ(seam_->messages(), QStringList());
  }
}

TEST_F(FileArchiveTest, FailedCopyRemovesNoOldRevision) {
  setSetting(kMaxArchivedFilesValue, 4, 3);
  for (int i = 1; i <= 3; ++i) writeFile(revisionFolder() + "/" + QString::number(i), QByteArray::number(i));
  QDir().mkpath(revisionFolder() + "/4");  // the new revision's name is taken by a folder
  seam_->answerMessage(
      Answer::OK,
      QStringLiteral("(error):75 (Path/File access error) in procedure UpdateFileArchiveInfo of Module Module1"));
  UpdateFileArchiveInfo(workingCopy_);
  EXPECT_EQ(folderContents(revisionFolder()),
            (QMap<QString, QByteArray>{{"1", "1"}, {"2", "2"}, {"3", "3"}}));
}

TEST_F(FileArchiveTest, RootThatCannotBeCreatedGivesOneMessageAndNoRevision) {
  setSetting(kPathToArchivesValue, 1, scratch_.filePath("no/such/parent"));
  seam_->answerMessage(Answer::OK,
                       QStringLiteral("(error):76 (Path not found) in procedure UpdateFileArchiveInfo of Module Module1"));
  UpdateFileArchiveInfo(workingCopy_);
  EXPECT_FALSE(QFileInfo::exists(scratch_.filePath("no")));
}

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
