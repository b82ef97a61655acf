// Uploads and downloads with line-end conversion, the file-history stamp and
// what a failed transfer leaves behind, against the test server.
#include "sftpservice_fixture.h"

#include "platform/clock.h"
#include "platform/filesync.h"
#include "platform/recordset.h"
#include "remote/ConnectionDown.h"
#include "remote/LocalMirror.h"
#include "remote/ServerFiles.h"
#include "remote/SftpTransfers.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>

namespace {

using namespace vxa;
using namespace vxa::test;

class Transfers : public SftpServiceTest {
protected:
  void SetUp() override {
    SftpServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    local_ = localDir_.path();
  }
  void TearDown() override {
    setClock(nullptr);
    SftpServiceTest::TearDown();
  }

  // An empty history, open as start-up leaves it, and switched on.
  void openHistory() {
    historyFile_ = localDir_.filePath("FileHistory.mdb");
    QFile schema(QStringLiteral(VXA_SOURCE_DIR "/resources/schemas/FileHistory.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    Database db(historyFile_, Database::OpenMode::CreateIfMissing);
    db.execute(QString::fromUtf8(schema.readAll()));
    programVariables().rsFileHistory = std::make_shared<Recordset>();
    programVariables().rsFileHistory->open(historyFile_, "SELECT * FROM FileHistory");
    programVariables().bFileHistoryEnabled = true;
  }
  QList<QVariantList> historyRows() {
    return Database(historyFile_).query("SELECT RemotePath, TimeChanged FROM FileHistory ORDER BY rowid").rows;
  }

  QTemporaryDir localDir_;
  QString local_;
  QString historyFile_;
};

TEST_F(Transfers, DownloadConvertsToDosAndMakesMissingFolders) {
  writeFile(server("unix.vxa"), "one\ntwo\n");
  const QString target = local_ + "/new/deeper/unix.vxa";
  EXPECT_TRUE(transfers_->myCopyFileRemoteToLocal(server("unix.vxa"), target));
  EXPECT_EQ(readAll(target), "one\r\ntwo\r\n");

  const QString raw = local_ + "/raw.vxa";
  EXPECT_TRUE(transfers_->myCopyFileRemoteToLocal(server("unix.vxa"), raw, false));
  EXPECT_EQ(readAll(raw), "one\ntwo\n");
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(Transfers, DownloadKeepsAnExistingCopyUnlessForced) {
  writeFile(server("a.vxa"), "server\n");
  const QString copy = local_ + "/a.vxa";
  writeFile(copy, "local edits\r\n");
  EXPECT_TRUE(transfers_->myCopyFileRemoteToLocal(server("a.vxa"), copy));
  EXPECT_EQ(readAll(copy), "local edits\r\n");

  ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner));
  EXPECT_TRUE(transfers_->myCopyFileRemoteToLocal(server("a.vxa"), copy, true, true));
  EXPECT_EQ(readAll(copy), "server\r\n");
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(Transfers, AFailedDownloadLeavesTheGoodCopyAndSaysSo) {
  const QString copy = local_ + "/good.vxa";
  writeFile(copy, "good copy\r\n");
  QDir().mkpath(server("a folder"));

  // A server folder exists but cannot be read as a file; a missing file is
  // found missing before any transfer.
  seam_->answerMessage(Answer::OK, "Error 75 (Cannot download " + server("a folder") +
                                       ": the server refused the request) in procedure myCopyRemoteToLocal.\r\n"
                                       "Remote file:" + server("a folder") + "\r\nLocal file:" + copy);
  EXPECT_FALSE(transfers_->myCopyFileRemoteToLocal(server("a folder"), copy, true, true));
  seam_->answerMessage(Answer::OK, "Error - could not find remote file: " + server("missing.vxa"));
  EXPECT_FALSE(transfers_->myCopyFileRemoteToLocal(server("missing.vxa"), copy, true, true));
  EXPECT_EQ(readAll(copy), "good copy\r\n");
  EXPECT_EQ(QDir(local_).entryList(QDir::Files | QDir::Hidden), QStringList{"good.vxa"});
}

TEST_F(Transfers, DownloadRefusals) {
  writeFile(server("a.vxa"), "x");
  seam_->answerMessage(Answer::OK, "no local path provided to CopyRemoteToLocal");
  EXPECT_FALSE(transfers_->myCopyFileRemoteToLocal(server("a.vxa"), ""));

  // Without a session the file is not called missing: the connection is
  // said to be down.
  seam_->clear();
  service_->SftpClient().close();
  seam_->answerMessage(Answer::OK, kConnectionDownText);
  EXPECT_FALSE(transfers_->myCopyFileRemoteToLocal(server("a.vxa"), local_ + "/a.vxa"));
  EXPECT_EQ(seam_->messages(), QStringList{kConnectionDownText});
  EXPECT_FALSE(QFileInfo::exists(local_ + "/a.vxa"));
}

TEST_F(Transfers, UploadConvertsTheLocalFileAndStampsOneRowPerPath) {
  openHistory();
  auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2024, 3, 1), QTime(9, 30, 0)));
  setClock(clock);
  const QString copy = local_ + "/it's.vxa";
  writeFile(copy, "one\r\ntwo\r\n");

  const QString quoted = server("it's here.vxa");
  EXPECT_TRUE(transfers_->myCopyFileLocalToRemote(copy, quoted));
  EXPECT_EQ(readAll(quoted), "one\ntwo\n");
  EXPECT_EQ(readAll(copy), "one\ntwo\n");  // the working copy itself changed

  clock->set(QDateTime(QDate(2024, 3, 2), QTime(10, 0, 0)));
  EXPECT_TRUE(transfers_->myCopyFileLocalToRemote(copy, quoted));
  EXPECT_TRUE(transfers_->myCopyFileLocalToRemote(copy, server("other.vxa"), true, false));

  programVariables().bFileHistoryEnabled = false;
  EXPECT_TRUE(transfers_->myCopyFileLocalToRemote(copy, server("unrecorded.vxa")));

  const auto rows = historyRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][0].toString(), quoted);
  EXPECT_EQ(rows[0][1].toDateTime(), QDateTime(QDate(2024, 3, 2), QTime(10, 0, 0)));
  EXPECT_EQ(rows[1][0].toString(), server("other.vxa"));
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(Transfers, UploadAsksBeforeReplacingAndNeverWritesOverAFolder) {
  openHistory();
  const QString copy = local_ + "/a.vxa";
  writeFile(copy, "new\r\n");
  writeFile(server("a.vxa"), "old\n");
  QDir().mkpath(server("dir.vxa"));
  const QString question = "File exists on the remote machine: " + server("a.vxa") + "\r\nOverwrite remote file?";
  const QString folderText = "That file name exists as a folder on the remote machine - cannot copy";

  seam_->answerMessage(Answer::No, question);
  EXPECT_FALSE(transfers_->myCopyFileLocalToRemote(copy, server("a.vxa"), false));
  EXPECT_EQ(readAll(server("a.vxa")), "old\n");
  EXPECT_EQ(readAll(copy), "new\r\n");

  seam_->answerMessage(Answer::Yes, question);
  EXPECT_TRUE(transfers_->myCopyFileLocalToRemote(copy, server("a.vxa"), false));
  EXPECT_EQ(readAll(server("a.vxa")), "new\n");

  // A folder counts as existing, and is refused even when the user agrees.
  seam_->answerMessage(Answer::Yes,
                       "File exists on the remote machine: " + server("dir.vxa") + "\r\nOverwrite remote file?");
  seam_->answerMessage(Answer::OK, folderText);
  EXPECT_FALSE(transfers_->myCopyFileLocalToRemote(copy, server("dir.vxa"), false));
  seam_->answerMessage(Answer::OK, folderText);
  EXPECT_FALSE(transfers_->myCopyFileLocalToRemote(copy, server("dir.vxa"), true));
  EXPECT_TRUE(QFileInfo(server("dir.vxa")).isDir());
  EXPECT_TRUE(seam_->allAnswersUsed());
  ASSERT_EQ(historyRows().size(), 1);
}

TEST_F(Transfers, AFailedUploadIsReportedAndStampsNothing) {
  openHistory();
  const QString copy = local_ + "/a.vxa";
  writeFile(copy, "text\n");
  const QString where = " in procedure myCopyFileLocalToRemote of Form frmSFTPDebug";
  seam_->answerMessage(Answer::OK, "Error 53 (Cannot upload to " + server("no such folder/a.vxa") +
                                       ": no such file or folder)" + where);
  EXPECT_FALSE(transfers_->myCopyFileLocalToRemote(copy, server("no such folder/a.vxa")));
  seam_->answerMessage(Answer::OK, "Error 53 (File not found)" + where);
  EXPECT_FALSE(transfers_->myCopyFileLocalToRemote(local_ + "/missing.vxa", server("b.vxa")));
  service_->SftpClient().close();
  seam_->answerMessage(Answer::OK, kConnectionDownText);
  EXPECT_FALSE(transfers_->myCopyFileLocalToRemote(copy, server("c.vxa")));

  EXPECT_TRUE(historyRows().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(server("b.vxa")));
  EXPECT_FALSE(QFileInfo::exists(server("c.vxa")));
}

// What is read ahead rides with the next fetch and is then given from
// hand, as it was when it came: a listing once, a file only when a fetch
// asks for it, and nothing of it enters the mirror before; what is never
// taken leaves nothing behind.
// A working copy the user will edit reaches the disk before it takes its
// place, with one sync made off the window's thread however many times it
// was rewritten on the way; a copy fetched anew whenever it is needed (a
// compile's result, a viewing copy) is never synced. Nothing of the
// temporary copies stays beside them.
TEST_F(Transfers, AWorkingCopyIsSyncedOnceOffTheWindowThreadAndOthersNever) {
  writeFile(server("unix.vxa"), "one\ntwo\n");
  writeFile(server("dos.vxa"), "one\r\n");
  writeFile(server("other.ps"), "three\n");
  const auto mirrorOf = [&](const QString& name) { return mirrorPathFromServerPath(mirrorRoot(), server(name)); };
  const struct {
    const char* what;
    std::function<void()> transfer;
    quint64 syncs;
    quint64 onWindowThread;
  } cases[] = {
      {"a working copy, converted",
       [&] { EXPECT_EQ(transfers_->strOpenRemoteFileLocally(server("unix.vxa"), true), mirrorOf("unix.vxa")); }, 1, 0},
      {"a working copy already in DOS form",
       [&] { EXPECT_EQ(transfers_->strOpenRemoteFileLocally(server("dos.vxa"), true), mirrorOf("dos.vxa")); }, 1, 0},
      {"two working copies in one fetch",
       [&] {
         EXPECT_EQ(transfers_->copyFilesRemoteToLocal(
                       {{server("unix.vxa"), mirrorOf("unix.vxa")}, {server("other.ps"), mirrorOf("other.ps")}}),
                   QList<SftpTransfers::CopyOutcome>(2, SftpTransfers::CopyOutcome::Copied));
       },
       2, 0},
      {"a copy outside the mirror",
       [&] { EXPECT_TRUE(transfers_->myCopyFileRemoteToLocal(server("unix.vxa"), local_ + "/result.xml", true, true)); },
       0, 0},
      // The upload rewrites the copy the user edited: that is synced too.
      {"an upload's rewrite of the working copy",
       [&] { EXPECT_TRUE(transfers_->myCopyFileLocalToRemote(mirrorOf("unix.vxa"), server("unix.vxa"))); }, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const quint64 before = fileDataSyncs();
    const quint64 beforeOnWindow = fileDataSyncsOnWindowThread();
    c.transfer();
    EXPECT_EQ(fileDataSyncs() - before, c.syncs);
    EXPECT_EQ(fileDataSyncsOnWindowThread() - beforeOnWindow, c.onWindowThread);
  }
  EXPECT_EQ(readAll(mirrorOf("unix.vxa")), "one\ntwo\n");  // as uploaded
  EXPECT_EQ(readAll(mirrorOf("dos.vxa")), "one\r\n");
  EXPECT_EQ(readAll(mirrorOf("other.ps")), "three\r\n");
  EXPECT_EQ(readAll(local_ + "/result.xml"), "one\r\ntwo\r\n");
  EXPECT_EQ(QDir(QFileInfo(mirrorOf("unix.vxa")).path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"dos.vxa", "other.ps", "unix.vxa"}));
  EXPECT_EQ(QDir(local_).entryList(QDir::Files | QDir::Hidden), QStringList({"result.xml"}));
  EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join(" | ").toStdString();
}

TEST_F(Transfers, ReadAheadRidesWithTheNextFetchAndEntersTheMirrorOnlyWhenAskedFor) {
  ServerFiles& files = sftpServerFiles();
  auto forget = qScopeGuard([&] { files.forgetReadAhead(); });
  for (const char* name : {"a.vxa", "b.ps", "c.ps", "sub/d.ps"}) writeFile(server(name), QByteArray(name) + "\n");
  const auto mirrorOf = [&](const QString& name) { return files.strGetLocalPathFromRemotePath(server(name)); };
  const auto mirrorFolder = [&] {
    return QDir(QFileInfo(mirrorOf("a.vxa")).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  };
  using Fetch = ServerFiles::MirrorFetch;

  files.readAhead({serverDir_}, {server("b.ps"), server("c.ps"), server("none.ps")});
  EXPECT_EQ(files.fetchSeveralIntoMirror({server("a.vxa")}), QList<Fetch>{Fetch::Fetched});
  EXPECT_FALSE(QFileInfo::exists(mirrorOf("b.ps")));
  // Changes on the server after the ride are not in what was read ahead.
  writeFile(server("b.ps"), "b, later\n");
  writeFile(server("c.ps"), "c, later\n");
  writeFile(server("e.ps"), "e\n");
  auto names = [](const QList<SftpEntry>& entries) {
    QStringList list;
    for (const SftpEntry& entry : entries) list << entry.name;
    list.sort();
    return list;
  };
  EXPECT_EQ(names(files.listFolder(serverDir_)), QStringList({".", "..", "a.vxa", "b.ps", "c.ps", "sub"}));
  EXPECT_EQ(names(files.listFolder(serverDir_)), QStringList({".", "..", "a.vxa", "b.ps", "c.ps", "e.ps", "sub"}));

  EXPECT_EQ(files.fetchSeveralIntoMirror({server("b.ps"), server("sub/d.ps")}), QList<Fetch>({Fetch::Fetched, Fetch::Fetched}));
  EXPECT_EQ(readAll(mirrorOf("b.ps")), "b.ps\r\n");
  EXPECT_EQ(readAll(mirrorOf("sub/d.ps")), "sub/d.ps\r\n");
  // c.ps waits, hidden, beside its mirror copy's place.
  EXPECT_FALSE(QFileInfo::exists(mirrorOf("c.ps")));
  EXPECT_EQ(mirrorFolder().size(), 4);
  EXPECT_TRUE(mirrorFolder().value(0).startsWith(".c.ps.")) << mirrorFolder().join(' ').toStdString();

  files.forgetReadAhead();
  EXPECT_EQ(mirrorFolder(), QStringList({"a.vxa", "b.ps", "sub"}));
  EXPECT_EQ(files.fetchSeveralIntoMirror({server("c.ps")}), QList<Fetch>{Fetch::Fetched});
  EXPECT_EQ(readAll(mirrorOf("c.ps")), "c, later\r\n");
  EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join(" | ").toStdString();
}

}  // namespace
