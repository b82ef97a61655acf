// SFTP transfer rates over loopback: our client against OpenSSH's sftp
// program, a 50 MB file each way, in the same run against the same server.
//
//   testserver/with-server build/bench/bench_sftp
//
// Our client keeps one session open and each iteration times the transfer
// alone. The sftp program logs in anew for every run, so its time is the
// run's wall time less the time of a run that only logs in and quits
// (measured at the start, best of several).
#include "platform/hostkeys.h"
#include "platform/sftpclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr qint64 kFileSize = 50 * 1024 * 1024;

struct Setup {
  vxa::SshEndpoint endpoint;
  QTemporaryDir scratch;
  QString localFile;
  QString remoteFolder;
  double loginSeconds = 0;
  std::unique_ptr<vxa::SftpClient> client;
};
Setup* setup = nullptr;

QString scratchPath(const QString& name) { return setup->scratch.path() + "/" + name; }

// Runs OpenSSH's sftp with commands on its standard input; the password
// comes from an askpass helper, the host key goes to a throwaway file.
double runOpenSsh(const QString& commands) {
  QProcess sftp;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SSH_ASKPASS", scratchPath("askpass"));
  env.insert("SSH_ASKPASS_REQUIRE", "force");
  env.insert("VXA_BENCH_PASSWORD", setup->endpoint.password);
  sftp.setProcessEnvironment(env);
  const QStringList arguments = {
      "-q", "-P", QString::number(setup->endpoint.port),
      "-o", "UserKnownHostsFile=" + scratchPath("openssh_known_hosts"),
      "-o", "GlobalKnownHostsFile=/dev/null",
      "-o", "StrictHostKeyChecking=accept-new",
      "-o", "PubkeyAuthentication=no",
      "-o", "PreferredAuthentications=password",
      setup->endpoint.user + "@" + setup->endpoint.host};
  QElapsedTimer clock;
  clock.start();
  sftp.start("sftp", arguments);
  sftp.write(commands.toUtf8() + "\nquit\n");
  sftp.closeWriteChannel();
  if (!sftp.waitForFinished(600000) || sftp.exitCode() != 0) {
    std::fprintf(stderr, "sftp failed: %s\n", sftp.readAllStandardError().constData());
    return -1;
  }
  return clock.nsecsElapsed() / 1e9;
}

bool sameSize(const QString& path) { return QFileInfo(path).size() == kFileSize; }

void OurUpload(benchmark::State& state) {
  const QString remote = setup->remoteFolder + "/ours-up.bin";
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    setup->client->upload(setup->localFile, remote);
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
  }
  if (!sameSize(remote)) state.SkipWithError("the uploaded file has the wrong size");
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

void OurDownload(benchmark::State& state) {
  const QString remote = setup->remoteFolder + "/source.bin";
  const QString local = scratchPath("ours-down.bin");
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    setup->client->download(remote, local);
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
  }
  if (!sameSize(local)) state.SkipWithError("the downloaded file has the wrong size");
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

void OpenSshUpload(benchmark::State& state) {
  const QString remote = setup->remoteFolder + "/openssh-up.bin";
  for (auto _ : state) {
    double seconds = runOpenSsh("put " + setup->localFile + " " + remote);
    if (seconds < 0) return state.SkipWithError("sftp failed");
    state.SetIterationTime(std::max(seconds - setup->loginSeconds, 1e-6));
  }
  if (!sameSize(remote)) state.SkipWithError("the uploaded file has the wrong size");
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

void OpenSshDownload(benchmark::State& state) {
  const QString remote = setup->remoteFolder + "/source.bin";
  const QString local = scratchPath("openssh-down.bin");
  for (auto _ : state) {
    double seconds = runOpenSsh("get " + remote + " " + local);
    if (seconds < 0) return state.SkipWithError("sftp failed");
    state.SetIterationTime(std::max(seconds - setup->loginSeconds, 1e-6));
  }
  if (!sameSize(local)) state.SkipWithError("the downloaded file has the wrong size");
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

bool prepare() {
  setup->endpoint.host = qEnvironmentVariable("VXA_TEST_SSH_HOST");
  setup->endpoint.port = qEnvironmentVariableIntValue("VXA_TEST_SSH_PORT");
  if (setup->endpoint.port == 0) setup->endpoint.port = 22;
  setup->endpoint.user = qEnvironmentVariable("VXA_TEST_SSH_USER");
  setup->endpoint.password = qEnvironmentVariable("VXA_TEST_SSH_PASSWORD");
  if (setup->endpoint.host.isEmpty()) {
    std::fprintf(stderr, "VXA_TEST_SSH_HOST is not set: run inside testserver/with-server\n");
    return false;
  }
  // A throwaway registry folder, so the benchmark records no host key of ours.
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(setup->scratch.path()));

  QFile askpass(scratchPath("askpass"));
  if (!askpass.open(QIODevice::WriteOnly)) return false;
  askpass.write("#!/bin/sh\nprintf '%s\\n' \"$VXA_BENCH_PASSWORD\"\n");
  askpass.close();
  askpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  setup->localFile = scratchPath("source.bin");
  QFile source(setup->localFile);
  if (!source.open(QIODevice::WriteOnly)) return false;
  QByteArray block(1024 * 1024, Qt::Uninitialized);
  for (qint64 written = 0; written < kFileSize; written += block.size()) {
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
    source.write(block);
  }
  source.close();

  setup->client = std::make_unique<vxa::SftpClient>();
  if (!setup->client->open(setup->endpoint, [](const vxa::HostKeyCheck&) { return true; })) {
    std::fprintf(stderr, "login failed: %s\n", qPrintable(setup->client->lastError()));
    return false;
  }
  setup->remoteFolder = QStringLiteral("/opt/vxa-bench-%1").arg(QCoreApplication::applicationPid());
  setup->client->mkdir(setup->remoteFolder);
  setup->client->upload(setup->localFile, setup->remoteFolder + "/source.bin");

  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    double seconds = runOpenSsh("pwd");
    if (seconds < 0) return false;
    best = std::min(best, seconds);
  }
  setup->loginSeconds = best;
  std::fprintf(stderr, "OpenSSH sftp login and quit: %.1f ms (taken off its times)\n", best * 1000);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Setup instance;
  setup = &instance;
  if (!prepare()) return 1;
  for (auto [name, function] : {std::pair{"sftp_upload/ours", &OurUpload},
                                std::pair{"sftp_upload/openssh", &OpenSshUpload},
                                std::pair{"sftp_download/ours", &OurDownload},
                                std::pair{"sftp_download/openssh", &OpenSshDownload}}) {
    benchmark::RegisterBenchmark(name, function)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  QDir(setup->remoteFolder).removeRecursively();
  return 0;
}
