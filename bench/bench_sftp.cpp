// SFTP transfer rates over loopback: our client against OpenSSH's sftp
// program, the same 50 MiB file each way, against the same server.
//
//   testserver/with-server build/bench/bench_sftp [--rounds=N]
//
// Both sides transfer on a session that is already open: our client on its
// own session, OpenSSH's sftp on a multiplexed connection whose master logged
// in before the first run (bench/opensshsftp.h), with the cipher our client
// negotiates. The four runs alternate and each is reported as the median of
// its rounds.
#include "alternating.h"
#include "testserverendpoint.h"
#include "opensshsftp.h"
#include "platform/hostkeys.h"
#include "platform/sftpclient.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr qint64 kFileSize = 50 * 1024 * 1024;
// libssh's first choice, which the test server accepts: our client uses it.
const QString kCipher = QStringLiteral("chacha20-poly1305@openssh.com");

bool writeRandomFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray block(1024 * 1024, Qt::Uninitialized);
  for (qint64 written = 0; written < kFileSize; written += block.size()) {
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
    if (file.write(block) != block.size()) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int roundCount = bench::roundsArgument(argc, argv, 7);
  benchmark::Initialize(&argc, argv);
  const vxa::SshEndpoint endpoint = bench::testServerOrSayWhy();
  if (endpoint.host.isEmpty()) return 1;
  QTemporaryDir scratch;
  // A throwaway registry folder, so the benchmark records no host key of ours.
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(scratch.path()));
  const QString localFile = scratch.path() + "/source.bin";
  if (!writeRandomFile(localFile)) return 1;

  vxa::SftpClient client;
  if (!client.open(endpoint, [](const vxa::HostKeyCheck&) { return true; })) {
    std::fprintf(stderr, "login failed: %s\n", qPrintable(client.lastError()));
    return 1;
  }
  const QString remoteFolder = QStringLiteral("/opt/vxa-bench-%1").arg(QCoreApplication::applicationPid());
  client.mkdir(remoteFolder);
  client.upload(localFile, remoteFolder + "/source.bin");

  bench::OpenSshSftp openssh(endpoint, scratch.path(), kCipher);
  if (!openssh.start()) return 1;

  const QString oursUp = remoteFolder + "/ours-up.bin", opensshUp = remoteFolder + "/openssh-up.bin";
  const QString oursDown = scratch.path() + "/ours-down.bin", opensshDown = scratch.path() + "/openssh-down.bin";
  auto opensshRun = [&](const QString& command) {
    return [&, command] {
      bool ok = false;
      const double seconds = bench::timed([&] { ok = openssh.run(command); });
      return ok ? seconds : -1;
    };
  };
  std::vector<bench::Contender> uploads = {
      {"sftp_upload/ours", [&] { return bench::timed([&] { client.upload(localFile, oursUp); }); }, {}},
      {"sftp_upload/openssh", opensshRun("put " + localFile + " " + opensshUp), {}},
  };
  std::vector<bench::Contender> downloads = {
      {"sftp_download/ours",
       [&] { return bench::timed([&] { client.download(remoteFolder + "/source.bin", oursDown); }); }, {}},
      {"sftp_download/openssh", opensshRun("get " + remoteFolder + "/source.bin " + opensshDown), {}},
  };
  int status = 0;
  try {
    if (!bench::runAlternating(uploads, roundCount) || !bench::runAlternating(downloads, roundCount)) status = 1;
    for (const QString& remote : {oursUp, opensshUp})
      if (client.stat(remote).size != kFileSize) {
        std::fprintf(stderr, "%s has the wrong size\n", qPrintable(remote));
        status = 1;
      }
    for (const QString& local : {oursDown, opensshDown})
      if (QFileInfo(local).size() != kFileSize) {
        std::fprintf(stderr, "%s has the wrong size\n", qPrintable(local));
        status = 1;
      }
    for (const QString& name : {"source.bin", "ours-up.bin", "openssh-up.bin"}) client.remove(remoteFolder + "/" + name);
    client.rmdir(remoteFolder);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  if (status != 0) return status;
  bench::registerTimes(uploads, kFileSize);
  bench::registerTimes(downloads, kFileSize);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
