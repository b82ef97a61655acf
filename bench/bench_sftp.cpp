// SFTP transfer rates over loopback: our client against OpenSSH's sftp
// program, 50 MiB and 500 MiB, each way, against the same server.
//
//   testserver/with-server build/bench/bench_sftp [--rounds=N]
//
// Each timed transfer is the first one of a fresh process on a connection
// of its own, as a user meets it: ours in a child process of this bench
// (a warm process would hide what the allocator costs the first time),
// OpenSSH's sftp started anew without a multiplexed master, as a user runs
// a transfer with it at its best: the command in a batch file (`sftp -b`),
// its output into a file. Only the transfer is timed, not the login. The
// contenders alternate; each is reported with the min, median and max of
// its rounds, and every file that arrived is compared byte for byte with
// its source afterwards.
#include "alternating.h"
#include "testserverendpoint.h"
#include "opensshlogin.h"
#include "platform/hostkeys.h"
#include "platform/sftpclient.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// libssh's first choice, which the test server accepts: our client uses it.
const QString kCipher = QStringLiteral("chacha20-poly1305@openssh.com");
constexpr int kChildTimeoutMs = 600000;
const char kChildSwitch[] = "--one-transfer=";

bool writeRandomFile(const QString& path, qint64 size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray block(1024 * 1024, Qt::Uninitialized);
  for (qint64 written = 0; written < size; written += block.size()) {
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
    if (file.write(block) != block.size()) return false;
  }
  return true;
}

QByteArray sha256Of(const QString& path) {
  QFile file(path);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return {};
  return hash.result();
}

// The child: logs in, makes one transfer ("get FROM TO" or "put FROM TO")
// and prints its seconds.
int oneTransfer(const char* direction, const char* from, const char* to) {
  const vxa::SshEndpoint endpoint = bench::testServerOrSayWhy();
  if (endpoint.host.isEmpty()) return 1;
  vxa::SftpClient client;
  if (!client.open(endpoint, [](const vxa::HostKeyCheck&) { return true; })) {
    std::fprintf(stderr, "login failed: %s\n", qPrintable(client.lastError()));
    return 1;
  }
  try {
    const double seconds = bench::timed([&] {
      if (std::strcmp(direction, "get") == 0) client.download(QString::fromLocal8Bit(from), QString::fromLocal8Bit(to));
      else client.upload(QString::fromLocal8Bit(from), QString::fromLocal8Bit(to));
    });
    std::printf("%.9f\n", seconds);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

double oursInFreshProcess(const QString& direction, const QString& from, const QString& to) {
  return bench::secondsInFreshChild({kChildSwitch + direction, from, to}, kChildTimeoutMs);
}

// OpenSSH's sftp started anew for one command in a batch file, its output
// into a file: the seconds of the command alone, or -1 after a message. The
// batch stamps the clock just before the command, just after it and once
// more, each stamp a local shell that sftp starts; the command's time is
// the first gap less the second, what a stamp itself costs. Batch mode
// would refuse a password login, so the login alone is left to the askpass
// helper (`-o BatchMode=no` comes first, and the first value of an option
// holds).
double opensshBatch(const vxa::SshEndpoint& endpoint, const QString& scratch, const QString& command) {
  const QString batchPath = scratch + "/openssh.batch", outputPath = scratch + "/openssh.out";
  const QByteArray stamp = "!date +%s.%N\n";
  QFile batch(batchPath);
  if (!batch.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      batch.write(stamp + command.toUtf8() + '\n' + stamp + stamp) < 0)
    return -1;
  batch.close();
  QProcess sftp;
  sftp.setProcessEnvironment(bench::askpassEnvironment(scratch, endpoint.password));
  sftp.setStandardOutputFile(outputPath, QIODevice::Truncate);
  sftp.start("sftp", bench::connectionOptions(endpoint, scratch, kCipher) +
                         QStringList{"-o", "BatchMode=no", "-b", batchPath, endpoint.user + "@" + endpoint.host});
  const bool ran = sftp.waitForFinished(kChildTimeoutMs) && sftp.exitStatus() == QProcess::NormalExit &&
                   sftp.exitCode() == 0;
  QFile output(outputPath);
  QList<double> stamps;
  if (ran && output.open(QIODevice::ReadOnly))
    for (const QByteArray& line : output.readAll().split('\n')) {
      // The stamps' own lines; sftp's echo of each command starts "sftp>".
      bool isNumber = false;
      const double seconds = line.toDouble(&isNumber);
      if (isNumber) stamps << seconds;
    }
  if (stamps.size() != 3) {
    std::fprintf(stderr, "sftp -b %s failed: %s\n", qPrintable(command), sftp.readAllStandardError().constData());
    return -1;
  }
  return std::max(0.0, (stamps[1] - stamps[0]) - (stamps[2] - stamps[1]));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strncmp(argv[1], kChildSwitch, std::strlen(kChildSwitch)) == 0) {
    QCoreApplication app(argc, argv);
    return oneTransfer(argv[1] + std::strlen(kChildSwitch), argv[2], argv[3]);
  }
  QCoreApplication app(argc, argv);
  const int roundCount = bench::roundsArgument(argc, argv, 5);
  benchmark::Initialize(&argc, argv);
  const vxa::SshEndpoint endpoint = bench::testServerOrSayWhy();
  if (endpoint.host.isEmpty()) return 1;
  QTemporaryDir scratch;
  // A throwaway registry folder, so the benchmark records no host key of
  // ours; the child processes inherit it.
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(scratch.path()));

  vxa::SftpClient client;
  if (!client.open(endpoint, [](const vxa::HostKeyCheck&) { return true; })) {
    std::fprintf(stderr, "login failed: %s\n", qPrintable(client.lastError()));
    return 1;
  }
  if (!bench::prepareOpenSsh(scratch.path(), endpoint)) return 1;
  // OpenSSH's sftp started anew for one command, which alone is timed.
  auto openssh = [&](const QString& command) { return opensshBatch(endpoint, scratch.path(), command); };
  const QString remoteFolder = QStringLiteral("/opt/vxa-bench-%1").arg(QCoreApplication::applicationPid());

  struct Size {
    const char* label;
    qint64 bytes;
  };
  int status = 0;
  // Each size's uploads and downloads, ours first, for the closing lines.
  std::vector<std::vector<bench::Contender>> sideBySide;
  try {
    client.mkdir(remoteFolder);
    for (const Size size : {Size{"50MiB", 50 << 20}, Size{"500MiB", qint64(500) << 20}}) {
      const QString label = QString::fromLatin1(size.label);
      const QString source = scratch.path() + "/source-" + label;
      const QString remoteSource = remoteFolder + "/source-" + label;
      if (!writeRandomFile(source, size.bytes)) return 1;
      const QByteArray expected = sha256Of(source);
      client.upload(source, remoteSource);

      const QString oursUp = remoteFolder + "/ours-up", opensshUp = remoteFolder + "/openssh-up";
      const QString oursDown = scratch.path() + "/ours-down", opensshDown = scratch.path() + "/openssh-down";
      std::vector<bench::Contender> uploads = {
          {"sftp_upload_" + label + "/ours", [&] { return oursInFreshProcess("put", source, oursUp); }, {}},
          {"sftp_upload_" + label + "/openssh_sftp_-b",
           [&] { return openssh("put " + source + " " + opensshUp); }, {}},
      };
      std::vector<bench::Contender> downloads = {
          {"sftp_download_" + label + "/ours", [&] { return oursInFreshProcess("get", remoteSource, oursDown); }, {}},
          {"sftp_download_" + label + "/openssh_sftp_-b",
           [&] { return openssh("get " + remoteSource + " " + opensshDown); }, {}},
      };
      if (!bench::runAlternating(uploads, roundCount) || !bench::runAlternating(downloads, roundCount)) return 1;

      // Every copy byte for byte: the uploads are fetched back with
      // OpenSSH's client, so neither direction of ours checks the other.
      const QString fetchedBack = scratch.path() + "/fetched-back";
      QStringList wrong;
      for (const QString& local : {oursDown, opensshDown})
        if (sha256Of(local) != expected) wrong << local;
      for (const QString& remote : {oursUp, opensshUp}) {
        QFile::remove(fetchedBack);
        openssh("get " + remote + " " + fetchedBack);
        if (sha256Of(fetchedBack) != expected) wrong << remote;
      }
      for (const QString& path : wrong) std::fprintf(stderr, "%s differs from its source\n", qPrintable(path));
      if (!wrong.isEmpty()) status = 1;

      for (const QString& remote : {remoteSource, oursUp, opensshUp}) client.remove(remote);
      for (const QString& local : {source, oursDown, opensshDown, fetchedBack}) QFile::remove(local);
      bench::registerTimes(uploads, size.bytes);
      bench::registerTimes(downloads, size.bytes);
      sideBySide.push_back(uploads);
      sideBySide.push_back(downloads);
    }
    client.rmdir(remoteFolder);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  if (status != 0) return status;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%d alternating rounds, each transfer the first of a fresh process on its own connection:\n",
              roundCount);
  for (const std::vector<bench::Contender>& pair : sideBySide) bench::printSpreads(pair);
  return 0;
}
