// The IDE's own remote paths against what a user would otherwise run, and
// against the least the layers below them need, on the test server:
//
//   testserver/with-server build/bench/bench_remote [--rounds=N]
//
// - one command (true) through the shell window's command runner, which
//   sends it and waits for the prompt, against the same command typed into
//   OpenSSH's `ssh host sh`, started anew on a connection of its own and
//   timed from the command to its end (not the login), and against the
//   round trip of an exec channel running it on an open session of its own
//   (the shell's session is private to its client; all reach the same
//   server the same way);
// - twenty small files through the IDE's download path against twenty
//   `get`s of OpenSSH's `sftp`, started anew the same way, and against the
//   file client's download alone, on the same file session.
// Contenders alternate; each is reported with the min, median and max of its
// rounds, and the output says what each reference does.
#include "alternating.h"
#include "execchannel.h"
#include "opensshlogin.h"
#include "opensshsession.h"
#include "testserverendpoint.h"
#include "platform/forms.h"
#include "platform/hostkeys.h"
#include "platform/sftpclient.h"
#include "platform/sshclient.h"
#include "remote/ProgramSftpService.h"
#include "remote/ServerShell.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <libssh/libssh.h>

namespace {

constexpr int kSmallFiles = 20;
constexpr int kSmallFileBytes = 4096;
constexpr int kCommandSeconds = 20;

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir scratch;
  // A throwaway registry folder: the host key and the connection settings
  // stay out of the user's own.
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(scratch.path()));
  QApplication app(argc, argv);
  const int roundCount = bench::roundsArgument(argc, argv, 15);
  benchmark::Initialize(&argc, argv);
  const vxa::SshEndpoint endpoint = bench::testServerOrSayWhy();
  if (endpoint.host.isEmpty()) return 1;
  auto trust = [](const vxa::HostKeyCheck&) { return true; };

  // The exec side's session; it also records the server's key, so the
  // IDE's connection below asks nobody.
  vxa::SshLogin login = vxa::openSshSession(endpoint, trust);
  if (login.session == nullptr) {
    std::fprintf(stderr, "login failed: %s\n", qPrintable(login.error));
    return 1;
  }
  ssh_set_blocking(login.session, 1);

  // The shell window's and the file window's own clients, logged in as the
  // connection at start logs them in.
  vxa::ServerShell& shell = vxa::serverShell();
  vxa::SftpService& files = vxa::sftpService();
  if (!shell.Client().open(endpoint, trust) || !files.SftpClient().open(endpoint, trust)) {
    std::fprintf(stderr, "the IDE's connection failed\n");
    return 1;
  }
  // The greeting's prompt must not end a timed command: it is let in and
  // read, and a few commands run untimed before the first timed one.
  vxa::sleepWithEvents(1000);
  for (int i = 0; i < 3; ++i) {
    shell.CallRemoteFunction(QStringLiteral("true"), kCommandSeconds);
    vxa::sleepWithEvents(200);
  }

  const QString remoteFolder = QStringLiteral("/opt/vxa-bench-%1").arg(QCoreApplication::applicationPid());
  QStringList remoteFiles;
  try {
    files.SftpClient().mkdir(remoteFolder);
    const QString source = scratch.path() + "/small.txt";
    QFile small(source);
    if (!small.open(QIODevice::WriteOnly)) return 1;
    for (int line = 0; small.size() < kSmallFileBytes; ++line) small.write("line " + QByteArray::number(line) + "\n");
    small.close();
    for (int i = 0; i < kSmallFiles; ++i) {
      remoteFiles << remoteFolder + QStringLiteral("/file%1.txt").arg(i);
      files.SftpClient().upload(source, remoteFiles.last());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  auto localCopy = [&](int i) { return scratch.path() + QStringLiteral("/copy%1.txt").arg(i); };

  std::vector<bench::Contender> commands = {
      {"remote_command/runner",
       [&] {
         bool ok = false;
         const double seconds = bench::timed([&] {
           shell.CallRemoteFunction(QStringLiteral("true"), kCommandSeconds);
           ok = shell.bCommandComplete;
         });
         return ok ? seconds : -1;
       },
       {}},
      {"remote_command/openssh_shell",
       [&] {
         bench::OpenSshSession ssh(bench::OpenSshSession::Client::Shell, endpoint, scratch.path());
         return bench::firstRunSeconds(ssh, QStringLiteral("true"));
       },
       {}},
      {"remote_command/exec_channel",
       [&] {
         bool ok = false;
         const double seconds = bench::timed([&] { ok = bench::execLines(login.session, "true", true) >= 0; });
         return ok ? seconds : -1;
       },
       {}},
  };
  std::vector<bench::Contender> downloads = {
      {"twenty_downloads/ide_path",
       [&] {
         bool ok = true;
         const double seconds = bench::timed([&] {
           for (int i = 0; i < kSmallFiles; ++i)
             ok = vxa::sftpTransfers().myCopyFileRemoteToLocal(remoteFiles[i], localCopy(i), true, true) && ok;
         });
         return ok ? seconds : -1;
       },
       {}},
      {"twenty_downloads/openssh_sftp",
       [&] {
         QString gets;
         for (int i = 0; i < kSmallFiles; ++i) gets += QStringLiteral("get \"%1\" \"%2\"\n").arg(remoteFiles[i], localCopy(i));
         bench::OpenSshSession sftp(bench::OpenSshSession::Client::Sftp, endpoint, scratch.path());
         return bench::firstRunSeconds(sftp, gets);
       },
       {}},
      {"twenty_downloads/client_layer",
       [&] {
         return bench::timed([&] {
           for (int i = 0; i < kSmallFiles; ++i) files.SftpClient().download(remoteFiles[i], localCopy(i));
         });
       },
       {}},
  };
  std::printf(
      "references of remote_command (the runner types `true` into the IDE's shell and waits for the prompt):\n"
      "  openssh_shell: `true` typed into OpenSSH's `ssh host sh`, a fresh process on a connection of its own,\n"
      "    timed from the command to its end, not the login;\n"
      "  exec_channel: `true` run through an exec channel on an SSH session of its own, opened beforehand,\n"
      "    timed from the channel's open to its exit status;\n"
      "references of twenty_downloads (the same twenty %d-byte files, one after another):\n"
      "  openssh_sftp: twenty `get`s typed into OpenSSH's `sftp`, a fresh process on a connection of its own,\n"
      "    timed from the first to the end of the last, not the login;\n"
      "  client_layer: the file client's download() on the IDE's own file session, with no line-end\n"
      "    conversion and no mirror bookkeeping.\n",
      kSmallFileBytes);
  if (!bench::prepareOpenSsh(scratch.path(), endpoint)) return 1;
  int status = 0;
  try {
    if (!bench::runAlternating(commands, roundCount) || !bench::runAlternating(downloads, roundCount)) status = 1;
    for (const QString& remote : remoteFiles) files.SftpClient().remove(remote);
    files.SftpClient().rmdir(remoteFolder);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    status = 1;
  }
  ssh_disconnect(login.session);
  ssh_free(login.session);
  if (status != 0) return status;
  bench::registerTimes(commands);
  bench::registerTimes(downloads);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%d alternating rounds:\n", roundCount);
  bench::printSpreads(commands);
  bench::printSpreads(downloads);
  return 0;
}
