// The file change history: rows newest first without the compile stub, the
// fetch of marked files (each under its own server folders) and the clears.
#include "filehistory/frmFileChangeHistory.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "filehistory/recordingstarter.h"
#include "platform/recordset.h"
#include "platform/remotenames.h"
#include "shell/ProgramVariables.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// The history holds one row from three days ago, two from today and a compile-stub path in upper
// case that the window must leave out.
class FileChangeHistoryTest : public testing::Test {
protected:
  void SetUp() override {
    dbPath_ = scratch_.filePath("FileHistory.db");
    Database db(dbPath_, Database::OpenMode::CreateIfMissing);
    db.execute("CREATE TABLE FileHistory (RemotePath TEXT, TimeChanged TEXT)");
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString older = QDate::currentDate().addDays(-3).toString(Qt::ISODate);
    for (const QVariantList& row : QList<QVariantList>{{"/opt/tui/a/Main.vxa", older + "T09:00:00"},
                                                       {"/opt/tui/b/Main.vxa", today + "T08:00:00"},
                                                       {"/OPT/quarnel/sombreline/lib/vxastudiostub", today + "T07:00:00"},
                                                       {"/opt/tui/b/Orders.vxa", today + "T10:00:00"}})
      db.execute("INSERT INTO FileHistory (RemotePath, TimeChanged) VALUES (?, ?)", row);
    // The window reads its database from this program variable, so it is pointed at the scratch
    // file here and restored in TearDown.
    savedConnect_ = programVariables().strFileHistoryConnect;
    programVariables().strFileHistoryConnect = dbPath_;
    // Fetched files from an earlier run would otherwise be counted as arrivals.
    QDir(frmFileChangeHistory::targetFolder()).removeRecursively();
  }
  void TearDown() override {
    programVariables().strFileHistoryConnect = savedConnect_;
    QDir(frmFileChangeHistory::targetFolder()).removeRecursively();
  }
  static QStringList paths(const frmFileChangeHistory& w) {
    QStringList list;
    // Data rows start at 1, so rows() counts one more than the data; a thousand history rows give
    // 1001.
    for (int row = 1; row < w.gridFileChanges()->rows(); ++row) list << w.gridFileChanges()->text(row, "RemotePath");
    return list;
  }

  QTemporaryDir scratch_;
  QString dbPath_, savedConnect_;
  test::ScopedScriptedInteraction seam_;
};

// The Fetch button, as the user presses it: a command of its own.
void fetch(frmFileChangeHistory& window) { window.findChild<QPushButton*>(QStringLiteral("cmdCopy"))->click(); }

}  // namespace

TEST_F(FileChangeHistoryTest, RowsNewestFirstWithoutTheCompileStub) {
  frmFileChangeHistory window;
  // Order is by TimeChanged, newest first: Orders.vxa at 10:00 today, b/Main.vxa at 08:00 today,
  // a/Main.vxa three days ago.
  EXPECT_EQ(paths(window), (QStringList{"/opt/tui/b/Orders.vxa", "/opt/tui/b/Main.vxa", "/opt/tui/a/Main.vxa"}));
  EXPECT_EQ(window.gridFileChanges()->text(1, "FileName"), "Orders.vxa");
  EXPECT_EQ(window.gridFileChanges()->text(1, "EditDate"),
            QDate::currentDate().toString("yyyy/MM/dd") + " - 10:00:00");
  // Only rows 1 and 2 are from today, so row 3 stays unmarked.
  window.cmdSelectToday_Click();
  EXPECT_TRUE(window.marked(1));
  EXPECT_TRUE(window.marked(2));
  EXPECT_FALSE(window.marked(3));
}

// A path whose bytes are no text (kept as its bytes) is its own row, shown
// with escapes beside its twin spelled with U+FFFD, and the row acts on it.
TEST_F(FileChangeHistoryTest, APathThatIsNoTextIsItsOwnRowShownEscaped) {
  // Dated tomorrow, so these two rows come first.
  const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
  // 0xFF is not valid UTF-8; the twin holds the UTF-8 bytes of U+FFFD, the character a lossy
  // decode would put in its place.
  const QByteArray bad = "/opt/tui/c/sel\xFF.vxa";
  const QByteArray twin = "/opt/tui/c/sel\xEF\xBF\xBD.vxa";
  {
    Database db(dbPath_);
    db.execute("INSERT INTO FileHistory (RemotePath, TimeChanged) VALUES (?, ?)", {bad, tomorrow + "T09:00:00"});
    db.execute("INSERT INTO FileHistory (RemotePath, TimeChanged) VALUES (?, ?)",
               {QString::fromUtf8(twin), tomorrow + "T08:00:00"});
  }
  frmFileChangeHistory window;
  const Grid& grid = *window.gridFileChanges();
  // The bad path is shown with its byte escaped, so the two rows do not look alike.
  EXPECT_EQ(paths(window).mid(0, 2), (QStringList{"/opt/tui/c/sel\\xFF.vxa", QString::fromUtf8(twin)}));
  EXPECT_EQ(grid.text(1, "FileName"), "sel\\xFF.vxa");
  // The row data turns back into the exact stored bytes, so acting on the row reaches the right
  // remote file.
  EXPECT_EQ(remoteNameBytes(grid.rowData(1).toString()), bad);
  EXPECT_EQ(remoteNameBytes(grid.rowData(2).toString()), twin);
}

TEST_F(FileChangeHistoryTest, FetchKeepsSameNamesFromTwoFoldersAndCountsOnlyArrivals) {
  auto openings = std::make_shared<test::RecordingStarter>();
  // Openings are recorded instead of performed; the previous starter is put back at the end.
  auto previous = setProcessStarter(openings);
  // The server has both Main.vxa files; Orders.vxa is gone from it.
  const QString server = scratch_.filePath("server");
  test::LocalServerFiles files(server);
  test::writeTextFile(server + "/opt/tui/a/Main.vxa", "a\n");
  test::writeTextFile(server + "/opt/tui/b/Main.vxa", "b\n");
  frmFileChangeHistory window(&files);
  window.cmdSelectAll_Click();
  // Three rows are marked but only two files are on the server; the message gives the count
  // copied, a blank line, then the count of missing files and their paths.
  seam_->answerMessage(Answer::OK, QStringLiteral("2 files copied\r\n\r\n1 marked files are not on the server:\r\n"
                                                  "/opt/tui/b/Orders.vxa"));
  fetch(window);
  EXPECT_EQ(seam_->messages().size(), 1);
  // Downloads follow row order, so the newer b/Main.vxa is fetched before a/Main.vxa.
  EXPECT_EQ(files.fetched, (QStringList{"/opt/tui/b/Main.vxa", "/opt/tui/a/Main.vxa"}));
  const QString target = frmFileChangeHistory::targetFolder();
  // Each file lands under the target plus its full remote path, so the two Main.vxa files do not
  // overwrite each other.
  EXPECT_EQ(test::textOf(target + "/opt/tui/a/Main.vxa"), "a\n") << "fetched byte for byte";
  EXPECT_EQ(test::textOf(target + "/opt/tui/b/Main.vxa"), "b\n");
  EXPECT_EQ(openings->opened, QStringList{target});

  // With nothing marked, the fetch only says so and opens nothing; the count of openings stays at
  // 1.
  window.cmdClearAll_Click();
  seam_->answerMessage(Answer::OK, QStringLiteral("No files selected"));
  fetch(window);
  EXPECT_EQ(openings->opened.size(), 1);
  setProcessStarter(previous);
}

TEST_F(FileChangeHistoryTest, ClearOlderThanTodayThenClearAllEachInOneDelete) {
  frmFileChangeHistory window;
  window.mnuClearHistoryOlderThanToday_Click();
  // Only today's rows remain after the first clear.
  EXPECT_EQ(paths(window), (QStringList{"/opt/tui/b/Orders.vxa", "/opt/tui/b/Main.vxa"}));
  window.mnuClearAllHistory_Click();
  EXPECT_EQ(paths(window), QStringList{});
  // The table itself is emptied, not just the grid.
  EXPECT_EQ(Database(dbPath_).query("SELECT COUNT(*) FROM FileHistory").rows[0][0].toInt(), 0);
  EXPECT_EQ(seam_->messages(), QStringList{});
}

TEST_F(FileChangeHistoryTest, FailedDeleteIsReportedNotRetried) {
  frmFileChangeHistory window;
  // The window is already open, so only the later DELETE meets the missing table.
  Database(dbPath_).execute("DROP TABLE FileHistory");  // the DELETE now fails
  // The database's own description names the scratch file.
  seam_->answerMessageThat(
      Answer::OK, testing::AllOf(testing::StartsWith("Error -2147467259 ("),
                                 testing::EndsWith(") in procedure mnuClearAllHistory_Click of Form frmFileChangeHistory")));
  // One scripted answer means one message; there is no second attempt.
  window.mnuClearAllHistory_Click();
}

namespace {

// The server as it is while the connection is down: every download fails
// without a word of its own, as the SFTP service's do.
struct DownServerFiles : test::LocalServerFiles {
  using LocalServerFiles::LocalServerFiles;
  // Every download and every folder check reports failure.
  bool myCopyFileRemoteToLocal(const QString&, const QString&, bool, bool) override { return false; }
  bool bRemoteFolderExists(const QString&) override { return false; }
};

// A desktop with no program to show folders.
struct NoFolderViewer : test::RecordingStarter {
  // The attempt is recorded, but it reports that nothing could show the folder.
  bool openDocument(const QString& path) override {
    opened << path;
    return false;
  }
};

}  // namespace

// Why a fetch brought fewer files than were marked is said once, in the
// count's own message, naming what is in the way.
TEST_F(FileChangeHistoryTest, FetchSaysOnceWhyMarkedFilesDidNotArrive) {
  auto openings = std::make_shared<test::RecordingStarter>();
  auto previous = setProcessStarter(openings);
  const QString server = scratch_.filePath("server");
  const QString target = frmFileChangeHistory::targetFolder();
  struct Case {
    const char* name;
    bool serverDown;
    std::function<void()> arrange;
    QString message;
    // The number of times the target folder should be opened: only when at least one file arrived.
    int opened;
  } cases[] = {
      {"the server is down", true, [] {},
       "0 files copied: the connection to the server is down, so 3 marked files could not be fetched.", 0},
      {"a file in place of the target folder", false, [&] { test::writeTextFile(target, "in the way"); },
       "0 files copied: " + target + " is a file, not a folder, so 3 marked files could not be put into " + target +
           ".",
       0},
      {"a file in place of a folder below it", false, [&] { test::writeTextFile(target + "/opt/tui/b", "in the way"); },
       "1 files copied: " + target + "/opt/tui/b is a file, not a folder, so 2 marked files could not be put into " +
           target + ".",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have left the target as a folder or as a file.
    QDir(target).removeRecursively();
    QFile::remove(target);
    openings->opened.clear();
    seam_->clear();
    c.arrange();
    DownServerFiles down(server);
    test::LocalServerFiles up(server);
    test::writeTextFile(server + "/opt/tui/a/Main.vxa", "a\n");
    test::writeTextFile(server + "/opt/tui/b/Main.vxa", "b\n");
    test::writeTextFile(server + "/opt/tui/b/Orders.vxa", "o\n");
    frmFileChangeHistory window(c.serverDown ? static_cast<ServerFiles*>(&down) : &up);
    window.cmdSelectAll_Click();
    seam_->answerMessage(Answer::OK, c.message);
    fetch(window);
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_EQ(seam_->messages().size(), 1) << "said once";
    EXPECT_EQ(openings->opened.size(), c.opened);
  }
  QFile::remove(target);
  setProcessStarter(previous);
}

TEST_F(FileChangeHistoryTest, NoProgramToShowFoldersIsSaidWithTheFolder) {
  auto openings = std::make_shared<NoFolderViewer>();
  auto previous = setProcessStarter(openings);
  const QString server = scratch_.filePath("server");
  test::LocalServerFiles files(server);
  test::writeTextFile(server + "/opt/tui/b/Orders.vxa", "o\n");
  frmFileChangeHistory window(&files);
  // Row 1 is the newest row, Orders.vxa, the only file on this server.
  window.toggleMark(1);
  const QString noViewer = "There is no program on this computer to show folders, so the folder was not opened.  "
                           "The fetched files are in " +
                           frmFileChangeHistory::targetFolder();
  // The count comes first, then the attempt to open the folder says that no viewer exists; the
  // menu command later says the same.
  seam_->answerMessage(Answer::OK, "1 files copied");
  seam_->answerMessage(Answer::OK, noViewer);
  fetch(window);
  seam_->answerMessage(Answer::OK, noViewer);
  window.mnuViewTargetFolder_Click();
  EXPECT_TRUE(seam_->allAnswersUsed());
  // Both open attempts were made, one from the fetch and one from the menu.
  EXPECT_EQ(openings->opened.size(), 2);
  EXPECT_EQ(test::textOf(frmFileChangeHistory::targetFolder() + "/opt/tui/b/Orders.vxa"), "o\n");

  // A file in place of the folder is named, and nothing is opened.
  const QString target = frmFileChangeHistory::targetFolder();
  QDir(target).removeRecursively();
  test::writeTextFile(target, "in the way");
  seam_->answerMessage(Answer::OK, "The folder " + target + " could not be made: " + target + " is a file, not a folder.");
  window.mnuViewTargetFolder_Click();
  EXPECT_TRUE(seam_->allAnswersUsed());
  // The count is still 2, so a file in place of the folder stops the command before anything is
  // opened.
  EXPECT_EQ(openings->opened.size(), 2);
  QFile::remove(target);
  setProcessStarter(previous);
}

// A fetch of a thousand marked files, most of them gone from the server and
// one with a path of 3,000 characters: what is there arrives, and what is
// not is listed in the one closing message, cut to a box's worth with the
// count of those not shown.
TEST_F(FileChangeHistoryTest, AFetchOfAThousandFilesListsTheMissingOnesInOneBoundedMessage) {
  auto openings = std::make_shared<test::RecordingStarter>();
  auto previous = setProcessStarter(openings);
  const QString server = scratch_.filePath("server");
  QString longPath = "/opt/tui";
  while (longPath.size() < 3000) longPath += "/" + QString(99, 'x');
  longPath += "/long.vxh";
  {
    Database db(dbPath_);
    db.execute("DELETE FROM FileHistory");
    for (int i = 0; i < 1000; ++i) {
      // Multiples of 43 below 1000 run from 0 to 989, which makes 24 files; 999 is not one of
      // them, so the long path is also missing from the server.
      const bool kept = i % 43 == 0;  // 24 of them
      const QString path = i == 999 ? longPath : QString("/opt/tui/many/%1%2.vxh").arg(kept ? "kept" : "gone").arg(i);
      if (kept) test::writeTextFile(server + path, "k\n");
      db.execute("INSERT INTO FileHistory (RemotePath, TimeChanged) VALUES (?, ?)",
                 {path, QDate::currentDate().toString(Qt::ISODate) + QString("T%1:00:00").arg(i % 24, 2, 10, QChar('0'))});
    }
  }
  test::LocalServerFiles files(server);
  frmFileChangeHistory window(&files);
  ASSERT_EQ(window.gridFileChanges()->rows(), 1001);
  window.cmdSelectAll_Click();
  // 1000 marked minus 24 present leaves 976 missing.
  seam_->answerMessageThat(Answer::OK, testing::StartsWith("24 files copied\r\n\r\n976 marked files are not on the "
                                                           "server:\r\n"));
  fetch(window);
  EXPECT_TRUE(seam_->allAnswersUsed());
  ASSERT_EQ(seam_->messages().size(), 1) << "one message, not one box per file";
  const QStringList lines = seam_->messages().first().split("\r\n");
  // Only 10 missing paths are listed, 976 - 966: with the two header lines, the blank line and the
  // closing line that makes at most 14 lines.
  EXPECT_EQ(lines.last(), "... and 966 more not shown");
  EXPECT_LE(lines.size(), 14);
  // The 3,000-character path must be cut to fit within the 220-character bound.
  for (const QString& line : lines) EXPECT_LE(line.size(), 220) << line.left(80).toStdString();
  EXPECT_EQ(files.fetched.size(), 24);
  setProcessStarter(previous);
}
