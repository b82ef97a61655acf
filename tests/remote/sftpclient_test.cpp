#include "platform/errorstep.h"
#include "platform/sftpclient.h"
#include "platform/sftpclient_diskwriter.h"
#include "remote/testserver_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace vxa;

namespace {
// A disk that loses a write-back is reported by the sync alone; no test
// disk here can do that, so this executable's own fdatasync stands in for
// the system's and fails with this error while it is set.
std::atomic<int> failingSyncError = 0;
}  // namespace

extern "C" int fdatasync(int fd) {
  if (const int error = failingSyncError.load()) {
    errno = error;
    return -1;
  }
  return int(::syscall(SYS_fdatasync, fd));
}

namespace {

QByteArray randomBytes(qsizetype size, quint32 seed) {
  // Whole words at a time: the largest files are tens of MiB.
  std::vector<quint32> words(size_t(size / 4 + 1));
  QRandomGenerator(seed).fillRange(words.data(), qsizetype(words.size()));
  return QByteArray(reinterpret_cast<const char*>(words.data()), size);
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

unsigned modeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

int errorNumber(const std::function<void()>& request) {
  try {
    request();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

// A session on the server and a scratch folder under /opt, which the test
// server mounts privately; this process runs beside it and sees the same
// files, so results are checked without going through the client.
class SftpClientTest : public test::RemoteTest {
protected:
  void SetUp() override {
    RemoteTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(sftp.open(endpoint(), test::trustFirstContact)) << sftp.lastError().toStdString();
    base = QStringLiteral("/opt/vxa-sftp-test-%1").arg(QRandomGenerator::global()->generate());
    ASSERT_NO_THROW(sftp.mkdir(base));
    ASSERT_TRUE(local.isValid());
  }
  void TearDown() override {
    if (!base.isEmpty()) QDir(base).removeRecursively();
    RemoteTest::TearDown();
  }
  QString localPath(const QString& name) const { return local.path() + "/" + name; }

  SftpClient sftp;
  QString base;
  QTemporaryDir local;
};

}  // namespace

TEST_F(SftpClientTest, FileAndFolderPrimitives) {
  const QString folder = base + "/sub";
  const QString file = base + "/a.txt";
  sftp.mkdir(folder);
  sftp.createFile(file);
  sftp.chmod(file, 0640);
  ASSERT_TRUE(QFile::link(file, base + "/link"));

  SftpEntry entry = sftp.stat(file);
  EXPECT_EQ(entry.name, "a.txt");
  EXPECT_EQ(entry.size, 0);
  EXPECT_FALSE(entry.isFolder);
  EXPECT_EQ(entry.permissions & 0777, 0640u);
  EXPECT_TRUE(entry.modified.isValid());
  EXPECT_TRUE(sftp.stat(folder).isFolder);
  EXPECT_TRUE(sftp.stat(base + "/link", false).isLink);
  EXPECT_FALSE(sftp.stat(base + "/link").isLink);

  struct Case { QString path; bool exists; bool folder; } cases[] = {
      {file, true, false}, {folder, true, true}, {base + "/missing", false, false}, {"", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(sftp.exists(c.path), c.exists) << c.path.toStdString();
    EXPECT_EQ(sftp.folderExists(c.path), c.folder) << c.path.toStdString();
  }

  QStringList names;
  for (const SftpEntry& e : sftp.list(base)) {
    names << e.name;
    if (e.name == "sub") EXPECT_TRUE(e.isFolder);
    if (e.name == "link") EXPECT_TRUE(e.isLink);
  }
  names.sort();
  EXPECT_EQ(names, QStringList({".", "..", "a.txt", "link", "sub"}));

  sftp.rename(file, folder + "/b.txt");
  EXPECT_FALSE(sftp.exists(file));
  // The server resolves a path whatever it names; only a folder is listed.
  EXPECT_EQ(sftp.listWithAbsolutePath(base + "/sub/../sub/./b.txt").absolutePath, folder + "/b.txt");
  // A folder's absolute path asked for with its listing.
  const SftpListing resolved = sftp.listWithAbsolutePath(base + "/sub/../sub/.");
  EXPECT_EQ(resolved.absolutePath, folder);
  EXPECT_EQ(resolved.entries.size(), 3);  // ".", "..", "b.txt"
  const SftpListing missing = sftp.listWithAbsolutePath(base + "/none");
  EXPECT_EQ(missing.error, sftperror::kNotFound);
  EXPECT_TRUE(missing.entries.isEmpty());
  sftp.remove(folder + "/b.txt");
  sftp.rmdir(folder);
  EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(SftpClientTest, FailuresCarryANumberAndThePath) {
  sftp.mkdir(base + "/full");
  sftp.createFile(base + "/full/x");
  writeAll(base + "/full/x", "kept");
  struct Case { const char* what; std::function<void()> request; int number; } cases[] = {
      // Creating never empties a file that is there (one that appeared
      // after the caller looked included).
      {"create existing", [&] { sftp.createFile(base + "/full/x"); }, sftperror::kAlreadyExists},
      {"remove missing", [&] { sftp.remove(base + "/nope"); }, sftperror::kNotFound},
      {"stat missing", [&] { sftp.stat(base + "/nope"); }, sftperror::kNotFound},
      {"download missing", [&] { sftp.download(base + "/nope", localPath("n")); }, sftperror::kNotFound},
      {"upload missing local", [&] { sftp.upload(localPath("nope"), base + "/n"); }, sftperror::kNotFound},
      {"rmdir not empty", [&] { sftp.rmdir(base + "/full"); }, sftperror::kFailed},
  };
  for (const Case& c : cases) {
    try {
      c.request();
      ADD_FAILURE() << c.what << " did not fail";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), c.number) << c.what << ": " << e.description().toStdString();
      EXPECT_TRUE(e.description().contains("nope") || e.description().contains("full"))
          << c.what << ": " << e.description().toStdString();
    }
  }
  EXPECT_EQ(readAll(base + "/full/x"), "kept");
  EXPECT_TRUE(sftp.isActive());
}

// An upload's writes are as large as the server says it takes, within what
// a request is built for; about the same bytes stay on the way whatever the
// size, without a flood of tiny writes.
TEST(SftpWriteSize, FollowsWhatTheServerSaysItTakes) {
  struct Case {
    const char* name;
    std::optional<quint64> serverLargestWrite;
    int block;
    int writesInFlight;
  };
  const Case cases[] = {
      {"a server that does not say", std::nullopt, 64 * 1024, 32},
      {"no limit", 0, SftpClient::kLargestWriteBlock, 8},
      {"OpenSSH's own", 261120, 261120, 8},
      {"more than a request holds", 1 << 20, SftpClient::kLargestWriteBlock, 8},
      {"small writes", 16 * 1024, 16 * 1024, 64},
      {"one byte", 1, 1, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SftpClient::writeBlockFor(c.serverLargestWrite), c.block);
    EXPECT_EQ(SftpClient::writesInFlightFor(c.block), c.writesInFlight);
  }
}

TEST_F(SftpClientTest, TransfersKeepEveryByte) {
  const qsizetype sizes[] = {0,
                             1,
                             64 * 1024 - 1,
                             64 * 1024,
                             64 * 1024 + 1,
                             SftpClient::kReadBlock - 1,
                             SftpClient::kReadBlock,
                             SftpClient::kReadBlock + 1,
                             SftpClient::kLargestWriteBlock + 3,
                             SftpClient::kLargestWriteBlock *
                                     SftpClient::writesInFlightFor(SftpClient::kLargestWriteBlock) + 1,
                             3 * 1024 * 1024 + 17,
                             SftpClient::kReadBlock * SftpClient::kReadsInFlight * 4 + 4097,
                             qsizetype(2 * SftpDiskWriter::kDurableStep + 5)};
  quint32 seed = 1;
  for (qsizetype size : sizes) {
    const QByteArray data = randomBytes(size, seed++);
    const QString name = QStringLiteral("f%1.bin").arg(size);
    writeAll(localPath(name), data);
    qint64 lastDone = -1, lastTotal = -2;
    auto progress = [&](qint64 done, qint64 total) { lastDone = done, lastTotal = total; };

    sftp.upload(localPath(name), base + "/" + name, progress);
    EXPECT_EQ(readAll(base + "/" + name), data) << "upload of " << size;
    if (size > 0) EXPECT_EQ(lastDone, size);

    lastDone = -1;
    sftp.download(base + "/" + name, localPath("back-" + name), progress);
    EXPECT_EQ(readAll(localPath("back-" + name)), data) << "download of " << size;
    if (size > 0) EXPECT_EQ(lastDone, size);
    if (size > 0) EXPECT_EQ(lastTotal, size);
  }
  // Replacing: a shorter upload leaves no tail of the longer file behind.
  writeAll(localPath("short"), "short");
  sftp.upload(localPath("short"), base + QStringLiteral("/f%1.bin").arg(3 * 1024 * 1024 + 17));
  EXPECT_EQ(readAll(base + QStringLiteral("/f%1.bin").arg(3 * 1024 * 1024 + 17)), "short");
}

TEST_F(SftpClientTest, FailedDownloadKeepsTheLocalCopy) {
  writeAll(localPath("copy.txt"), "good copy");
  EXPECT_EQ(errorNumber([&] { sftp.download(base + "/missing", localPath("copy.txt")); }),
            sftperror::kNotFound);
  EXPECT_EQ(readAll(localPath("copy.txt")), "good copy");

  // A local disk that fills up half way: the download fails, alone among
  // several, and leaves the old copy and no part of the new one; the
  // session is still in step for the next request.
  writeAll(base + "/big", randomBytes(4 * 1024 * 1024, 7));
  const QString disk = local.path() + "/small";
  ASSERT_TRUE(test::mountSmallDisk(disk, 1024));
  {
    auto unmount = qScopeGuard([&] { test::unmountDisk(disk); });
    writeAll(disk + "/copy.bin", "good copy");
    EXPECT_EQ(errorNumber([&] { sftp.download(base + "/big", disk + "/copy.bin"); }), sftperror::kFailed);
    writeAll(base + "/small.txt", "small");
    const QList<SftpFetchResult> results =
        sftp.downloadAll({{base + "/big", disk + "/copy.bin"}, {base + "/small.txt", localPath("small.txt")}});
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].error, sftperror::kFailed);
    EXPECT_TRUE(results[0].description.contains(disk + "/copy.bin")) << results[0].description.toStdString();
    EXPECT_TRUE(results[1].ok());
    EXPECT_EQ(readAll(localPath("small.txt")), "small");
    EXPECT_EQ(readAll(disk + "/copy.bin"), "good copy");
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList({"copy.bin"}));
    EXPECT_EQ(sftp.list(base).size(), 4);  // ".", "..", big, small.txt
  }
  QFile::remove(localPath("small.txt"));
  QDir(disk).removeRecursively();

  // Closed half way: the transfer stops, the local copy is still the old one.
  EXPECT_EQ(errorNumber([&] {
              sftp.download(base + "/big", localPath("copy.txt"), [&](qint64, qint64) { sftp.close(); });
            }),
            sftperror::kNotConnected);
  EXPECT_FALSE(sftp.isActive());
  EXPECT_EQ(readAll(localPath("copy.txt")), "good copy");
  EXPECT_EQ(QDir(local.path()).entryList(QDir::Files), QStringList({"copy.txt"}));
}

// Bytes that never reached the disk are no download: the old copy stays,
// nothing is left beside it, and the report gives the system's reason.
TEST_F(SftpClientTest, ASyncThatFailsFailsTheDownloadAndKeepsTheOldCopy) {
  writeAll(base + "/new.txt", "new copy");
  writeAll(localPath("copy.txt"), "good copy");
  {
    failingSyncError = EIO;
    auto restore = qScopeGuard([] { failingSyncError = 0; });
    const QList<SftpFetchResult> results = sftp.downloadAll({{base + "/new.txt", localPath("copy.txt")}});
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].error, sftperror::kFailed);
    EXPECT_TRUE(results[0].description.contains(QString::fromLocal8Bit(std::strerror(EIO))))
        << results[0].description.toStdString();
  }
  EXPECT_EQ(readAll(localPath("copy.txt")), "good copy");
  EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"copy.txt"}));
  sftp.download(base + "/new.txt", localPath("copy.txt"));
  EXPECT_EQ(readAll(localPath("copy.txt")), "new copy");
}

// Many files at once, every size around the read blocks, with a missing
// file, a folder and an unwritable local path among them: each good file
// arrives whole, each bad one fails alone with download()'s number and
// leaves its local copy, and the session serves the next request.
TEST_F(SftpClientTest, FetchOfSeveralFilesKeepsEveryByteAndFailsEachAlone) {
  const qsizetype sizes[] = {0,
                             1,
                             SftpClient::kReadBlock - 1,
                             SftpClient::kReadBlock,
                             SftpClient::kReadBlock + 1,
                             2 * SftpClient::kReadBlock,
                             2 * SftpClient::kReadBlock + 1,
                             SftpClient::kReadBlock * SftpClient::kReadsInFlight * 3 + 4097};
  QList<SftpFetch> fetches;
  QList<QByteArray> contents;
  quint32 seed = 11;
  for (qsizetype size : sizes) {
    const QString name = QStringLiteral("m%1.bin").arg(size);
    contents << randomBytes(size, seed++);
    writeAll(base + "/" + name, contents.last());
    fetches << SftpFetch{base + "/" + name, localPath(name)};
  }
  writeAll(localPath("kept.txt"), "good copy");
  sftp.mkdir(base + "/folder");
  const QList<SftpFetch> bad = {{base + "/missing", localPath("kept.txt")},
                                {base + "/folder", localPath("folder-copy")},
                                {base + "/m1.bin", localPath("no-such-folder/m1.bin")}};
  fetches.insert(2, bad[0]);
  fetches.insert(5, bad[1]);
  fetches << bad[2];

  qint64 lastDone = -1;
  const QList<SftpFetchResult> results = sftp.downloadAll(fetches, [&](qint64 done, qint64) { lastDone = done; });
  ASSERT_EQ(results.size(), fetches.size());
  qint64 total = 0;
  for (qsizetype i = 0, good = 0; i < fetches.size(); ++i) {
    if (bad.contains(fetches[i])) continue;
    EXPECT_TRUE(results[i].ok()) << results[i].description.toStdString();
    EXPECT_EQ(readAll(fetches[i].localPath), contents[good]) << "fetch of " << sizes[good];
    total += contents[good++].size();
  }
  EXPECT_EQ(lastDone, total);
  EXPECT_EQ(results[2].error, sftperror::kNotFound);
  EXPECT_TRUE(results[2].description.contains(base + "/missing"));
  EXPECT_FALSE(results[5].ok());
  EXPECT_FALSE(results.last().ok());
  EXPECT_EQ(readAll(localPath("kept.txt")), "good copy");
  EXPECT_FALSE(QFileInfo::exists(localPath("folder-copy")));
  EXPECT_EQ(sftp.list(base + "/folder").size(), 2);  // ".", "..": the session is still in step
  EXPECT_TRUE(sftp.downloadAll({}).isEmpty());

  // Closed half way: the fetch stops and the local copy is still the old one.
  EXPECT_EQ(errorNumber([&] {
              const QString biggest = base + QStringLiteral("/m%1.bin").arg(sizes[std::size(sizes) - 1]);
              sftp.downloadAll({{biggest, localPath("kept.txt")}}, [&](qint64, qint64) { sftp.close(); });
            }),
            sftperror::kNotConnected);
  EXPECT_EQ(readAll(localPath("kept.txt")), "good copy");
}

// Folders listed in the same batch as files: each listing is what list()
// gives (a folder of several name replies included), each folder that
// cannot be listed fails alone with list()'s error, the files arrive as
// downloadAll brings them, and the session is in step afterwards.
TEST_F(SftpClientTest, BatchListsFoldersBesideItsFetchesAsListAndDownloadDo) {
  sftp.mkdir(base + "/many");
  sftp.mkdir(base + "/empty");
  for (int i = 0; i < 250; ++i) writeAll(base + QStringLiteral("/many/n%1.ps").arg(i, 3, 10, QChar('0')), "x");
  writeAll(base + "/a.txt", "text of a");
  const QStringList folders = {base + "/many", base + "/none", base + "/empty", base + "/a.txt"};

  const SftpBatchResult batch = sftp.fetchAndList(
      {{base + "/a.txt", localPath("a.txt")}, {base + "/missing", localPath("missing")}}, folders);
  ASSERT_EQ(batch.files.size(), 2);
  EXPECT_TRUE(batch.files[0].ok()) << batch.files[0].description.toStdString();
  EXPECT_EQ(readAll(localPath("a.txt")), "text of a");
  EXPECT_EQ(batch.files[1].error, sftperror::kNotFound);
  ASSERT_EQ(batch.folders.size(), folders.size());
  for (qsizetype i = 0; i < folders.size(); ++i) {
    const SftpListing& listing = batch.folders[i];
    RuntimeError thrown(0, QString());
    QList<SftpEntry> listed;
    try {
      listed = sftp.list(folders[i]);
    } catch (const RuntimeError& e) {
      thrown = e;
    }
    EXPECT_EQ(listing.error, thrown.number()) << folders[i].toStdString();
    EXPECT_EQ(listing.description, thrown.description()) << folders[i].toStdString();
    QStringList names, namesListed;
    for (const SftpEntry& entry : listing.entries) names << entry.name + (entry.isFolder ? "/" : "");
    for (const SftpEntry& entry : listed) namesListed << entry.name + (entry.isFolder ? "/" : "");
    EXPECT_EQ(names, namesListed) << folders[i].toStdString();
  }
  QStringList many;
  for (const SftpEntry& entry : batch.folders[0].entries) many << entry.name;
  many.sort();
  EXPECT_EQ(many, QDir(base + "/many").entryList(QDir::AllEntries | QDir::Hidden, QDir::Name));
  EXPECT_EQ(many.size(), 252);
  EXPECT_EQ(batch.folders[1].error, sftperror::kNotFound);
  EXPECT_TRUE(batch.folders[1].description.contains(base + "/none"));
  EXPECT_EQ(batch.folders[2].entries.size(), 2);
  EXPECT_FALSE(batch.folders[3].ok());
  EXPECT_EQ(sftp.list(base + "/empty").size(), 2);  // the session is still in step
}

TEST_F(SftpClientTest, SecondRequestDuringATransferIsRefused) {
  const QByteArray data = randomBytes(2 * 1024 * 1024 + 5, 3);
  writeAll(base + "/big", data);
  int refused = 0;
  sftp.download(base + "/big", localPath("big"), [&](qint64, qint64) {
    if (errorNumber([&] { sftp.list(base); }) == sftperror::kFailed) ++refused;
  });
  EXPECT_GT(refused, 0);
  EXPECT_EQ(readAll(localPath("big")), data);
  EXPECT_EQ(sftp.list(base).size(), 3);  // ".", "..", "big": the session still serves
}

TEST_F(SftpClientTest, DroppedConnectionIsNoticedAndTheNextRequestReconnects) {
  QStringList reasons;
  QObject::connect(&sftp, &SftpClient::closed, [&](const QString& reason) { reasons << reason; });
  ASSERT_TRUE(test::controlTestServer("restart"));
  ASSERT_TRUE(test::waitFor([&] { return !reasons.isEmpty(); }));
  EXPECT_FALSE(sftp.isActive());
  EXPECT_GE(sftp.list(base).size(), 2);  // ".", "..": opened again, same login
  EXPECT_TRUE(sftp.isActive());

  // A session its owner closed stays closed.
  sftp.close();
  EXPECT_EQ(errorNumber([&] { sftp.list(base); }), sftperror::kNotConnected);
  EXPECT_FALSE(sftp.exists("/opt"));
}

// What a directory holds besides the given names: an upload must leave no
// file of its own behind.
QStringList othersIn(const QString& folder, const QStringList& expected) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : expected) names.removeAll(name);
  return names;
}

TEST_F(SftpClientTest, UploadReplacesTheTargetWholeKeepingItsModeAndLinks) {
  writeAll(base + "/script.vxa", "old text\n");
  ASSERT_TRUE(QFile::setPermissions(base + "/script.vxa", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  ASSERT_TRUE(QFile::link(base + "/script.vxa", base + "/link.vxa"));
  writeAll(localPath("new"), "new text\n");

  sftp.upload(localPath("new"), base + "/link.vxa");
  EXPECT_EQ(readAll(base + "/script.vxa"), "new text\n");
  EXPECT_TRUE(QFileInfo(base + "/link.vxa").isSymLink());
  EXPECT_EQ(modeOf(base + "/script.vxa"), 0640u);

  sftp.upload(localPath("new"), base + "/fresh.vxa");
  EXPECT_EQ(readAll(base + "/fresh.vxa"), "new text\n");
  EXPECT_EQ(othersIn(base, {"script.vxa", "link.vxa", "fresh.vxa"}), QStringList{});

  // Without the server's POSIX rename the old file steps aside first.
  sftp.setUsePosixRename(false);
  writeAll(localPath("newer"), "newer text\n");
  sftp.upload(localPath("newer"), base + "/link.vxa");
  sftp.upload(localPath("newer"), base + "/fresher.vxa");
  EXPECT_EQ(readAll(base + "/script.vxa"), "newer text\n");
  EXPECT_EQ(readAll(base + "/fresher.vxa"), "newer text\n");
  EXPECT_EQ(modeOf(base + "/script.vxa"), 0640u);
  EXPECT_EQ(othersIn(base, {"script.vxa", "link.vxa", "fresh.vxa", "fresher.vxa"}), QStringList{});
}

TEST_F(SftpClientTest, AReconnectAppliesTheHostKeyRule) {
  ASSERT_TRUE(test::controlTestServer("rekey"));
  auto restore = qScopeGuard([] { test::controlTestServer("restore-key"); });
  ASSERT_TRUE(test::waitFor([&] { return !sftp.isActive(); }));
  EXPECT_EQ(errorNumber([&] { sftp.list(base); }), sftperror::kNotConnected);
  EXPECT_EQ(sftp.lastHostKeyCheck().verdict, HostKeyVerdict::Changed);

  ASSERT_TRUE(test::controlTestServer("restore-key"));
  ASSERT_TRUE(test::waitFor([&] { return sftp.exists(base); }, 10000));
  EXPECT_EQ(sftp.lastHostKeyCheck().verdict, HostKeyVerdict::Known);
}

TEST_F(SftpClientTest, AFullDiskLeavesTheOldFileAndNoNewOne) {
  const QString disk = base + "/full";
  ASSERT_TRUE(test::mountSmallDisk(disk));
  auto unmount = qScopeGuard([&] { test::unmountDisk(disk); });
  writeAll(disk + "/script.vxa", "old text\n");
  ASSERT_TRUE(test::fillDisk(disk));
  // A large upload and a small one, which the server could hold in its
  // cache until the file is closed.
  for (const QByteArray& bytes : {randomBytes(300 * 1024, 9), QByteArray("x\n")}) {
    writeAll(localPath("new"), bytes);
    EXPECT_NE(errorNumber([&] { sftp.upload(localPath("new"), disk + "/script.vxa"); }), 0) << bytes.size();
    EXPECT_EQ(readAll(disk + "/script.vxa"), "old text\n");
    EXPECT_EQ(othersIn(disk, {"script.vxa", "filler"}), QStringList{});
  }
  EXPECT_TRUE(sftp.isActive());
}

TEST_F(SftpClientTest, AServerStoppedMidUploadLeavesTheOldFileAndTheReconnectClearsUp) {
  writeAll(base + "/script.vxa", "old text\n");
  // Several windows of writes in flight, so the stop meets writes still unsent.
  writeAll(localPath("new"), randomBytes(3 * SftpClient::kWriteBytesInFlight, 5));
  bool stopped = false;
  auto stopServer = qScopeGuard([&] { test::controlTestServer("start"); });
  const int number = errorNumber([&] {
    sftp.upload(localPath("new"), base + "/script.vxa", [&](qint64, qint64) {
      if (!stopped) stopped = test::controlTestServer("stop");
    });
  });
  ASSERT_TRUE(stopped);
  EXPECT_EQ(number, sftperror::kNotConnected);
  EXPECT_EQ(readAll(base + "/script.vxa"), "old text\n");
  // The new file is left while the server is away ...
  EXPECT_EQ(othersIn(base, {"script.vxa"}).size(), 1);

  // ... and removed by the reconnect of the next request.
  ASSERT_TRUE(test::controlTestServer("start"));
  EXPECT_TRUE(sftp.exists(base + "/script.vxa"));
  EXPECT_EQ(othersIn(base, {"script.vxa"}), QStringList{});
  EXPECT_EQ(readAll(base + "/script.vxa"), "old text\n");
}


// Listings ask for the next names before the ones ahead arrive, and closes
// are not waited for: every request after them, whoever reads its reply,
// must still find the session in step.
TEST_F(SftpClientTest, ListingsAndFetchesLeaveTheSessionInStep) {
  const QString many = base + "/many";
  ASSERT_TRUE(QDir().mkpath(many));
  constexpr int kFiles = 450;  // several batches of names
  for (int i = 0; i < kFiles; ++i)
    writeAll(QStringLiteral("%1/file-with-a-long-name-%2.txt").arg(many).arg(i), QByteArray(i, 'x'));
  writeAll(base + "/one.txt", "one");

  for (int round = 0; round < 3; ++round) {
    const QList<SftpEntry> entries = sftp.list(many);
    ASSERT_EQ(entries.size(), kFiles + 2) << round;
    int sized = 0;
    for (const SftpEntry& e : entries)
      if (e.name.startsWith("file-") && e.size == e.name.section('-', -1).section('.', 0, 0).toInt() &&
          e.modified.isValid() && !e.isFolder)
        ++sized;
    EXPECT_EQ(sized, kFiles);
    // A fetch's close is owed while the next requests go out: one framed
    // here, then one libssh reads, then an upload and a listing.
    ASSERT_TRUE(sftp.downloadAll({{base + "/one.txt", localPath("a")}}).value(0).ok());
    ASSERT_TRUE(sftp.downloadAll({{base + "/one.txt", localPath("b")}}).value(0).ok());
    EXPECT_EQ(sftp.stat(base + "/one.txt").size, 3);
    sftp.download(base + "/one.txt", localPath("c"));
    sftp.upload(localPath("c"), base + "/two.txt");
    EXPECT_EQ(readAll(base + "/two.txt"), "one");
    sftp.download(base + "/one.txt", localPath("d"));
    EXPECT_EQ(sftp.list(base).size(), 5);  // ".", "..", many, one.txt, two.txt
  }

  try {
    sftp.list(base + "/nope");
    ADD_FAILURE() << "listing a missing folder did not fail";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), sftperror::kNotFound);
    EXPECT_EQ(e.description(), "Cannot list " + base + "/nope: no such file or folder");
  }
  // Nothing is left owed in the session: it closes and opens cleanly.
  sftp.download(base + "/one.txt", localPath("e"));
  EXPECT_TRUE(sftp.folderExists(many));
  EXPECT_EQ(readAll(localPath("e")), "one");
}
