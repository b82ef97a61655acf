// The search window's remote search over a folder of 2,000 server files
// (5 MB) beside the same find and grep as a user would run them in
// OpenSSH's own shell, and directly over one SSH exec:
//
//   testserver/with-server build/bench/bench_search [--rounds=N]
//
// - remote_search/ide: SearchFiles, which runs find with grep (every letter
//   in any case) through the shell window's command runner into an output
//   file, fetches that file over SFTP, reads the hits and lets the command
//   go, which removes the file;
// - remote_search/openssh_shell: `find … -print0 | xargs -0 grep -FniH -e
//   TEXT` typed into OpenSSH's `ssh host sh`, a fresh process on a
//   connection of its own, timed from the command to the end of its output
//   (not the login);
// - remote_search/exec: the same command on an exec channel of an open
//   session, its output read to the end: the least a client does.
// All find the same hits. Contenders alternate; min, median and max.
#include "alternating.h"
#include "execchannel.h"
#include "opensshlogin.h"
#include "opensshsession.h"
#include "testserverendpoint.h"

#include "filehistory/RemoteSearch.h"
#include "platform/forms.h"
#include "remote/ShellQuote.h"
#include "remote/ProgramSftpService.h"
#include "remote/ServerFiles.h"
#include "remote/ServerShell.h"
#include "platform/sftpclient.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cstdio>
#include <libssh/libssh.h>

namespace {

constexpr int kFiles = 2000;
constexpr int kLinesPerFile = 50;  // about 2.5 KB a file
const QString kText = QStringLiteral("TransferToAgent");
constexpr int kCommandSeconds = 20;

// Writes the files where the server sees them: the bench runs in the test
// server's mount namespace. Every seventh line holds the text.
bool layOutFiles(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  for (int f = 0; f < kFiles; ++f) {
    QFile file(folder + QStringLiteral("/state%1.vxa").arg(f, 4, 10, QLatin1Char('0')));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray text;
    for (int line = 0; line < kLinesPerFile; ++line)
      text += QStringLiteral("  State_%1_%2: play prompt %3 then goto %4;\n")
                  .arg(f)
                  .arg(line)
                  .arg(line * 7 + f)
                  .arg(line % 7 == 0 ? kText : QStringLiteral("NextState"))
                  .toUtf8();
    file.write(text);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir scratch;
  // A throwaway registry: nothing lands in the user's own.
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(scratch.path()));
  QApplication app(argc, argv);
  const int roundCount = bench::roundsArgument(argc, argv, 11);
  benchmark::Initialize(&argc, argv);
  const vxa::SshEndpoint endpoint = bench::testServerOrSayWhy();
  if (endpoint.host.isEmpty()) return 1;
  const QString folder = QStringLiteral("/opt/vxa-search-bench-%1").arg(QCoreApplication::applicationPid());
  if (!layOutFiles(folder)) {
    std::fprintf(stderr, "cannot write the files under %s\n", qPrintable(folder));
    return 1;
  }
  auto removeFolder = qScopeGuard([&] { QDir(folder).removeRecursively(); });
  auto trust = [](const vxa::HostKeyCheck&) { return true; };
  vxa::test::ScopedScriptedInteraction seam;

  vxa::SshLogin login = vxa::openSshSession(endpoint, trust);
  vxa::ServerShell& shell = vxa::serverShell();
  vxa::SftpService& files = vxa::sftpService();
  if (login.session == nullptr || !shell.Client().open(endpoint, trust) || !files.SftpClient().open(endpoint, trust)) {
    std::fprintf(stderr, "login failed\n");
    return 1;
  }
  ssh_set_blocking(login.session, 1);
  // The greeting's prompt must not end the first search's command.
  vxa::sleepWithEvents(1000);
  for (int i = 0; i < 3; ++i) shell.CallRemoteFunction(QStringLiteral("true"), kCommandSeconds);

  const vxa::RemoteSearchRequest request{folder, {QStringLiteral("*.vxa")}, kText, false};
  const QString direct = QStringLiteral("find %1 -maxdepth 1 \\( -iname %2 \\) -print0 | xargs -0 grep -FniH -e %3")
                             .arg(vxa::shellQuote(folder), vxa::shellQuote(QStringLiteral("*.vxa")),
                                  vxa::shellQuote(kText));
  const int expectedHits = kFiles * ((kLinesPerFile + 6) / 7);
  std::vector<bench::Contender> searches = {
      {"remote_search/ide",
       [&] {
         qsizetype hits = 0;
         const double seconds = bench::timed([&] { hits = vxa::SearchFiles(vxa::sftpServerFiles(), request).hits.size(); });
         return hits == expectedHits ? seconds : -1;
       },
       {}},
      {"remote_search/openssh_shell",
       [&] {
         bench::OpenSshSession ssh(bench::OpenSshSession::Client::Shell, endpoint, scratch.path());
         const double seconds = bench::firstRunSeconds(ssh, direct);
         return ssh.output().count('\n') == expectedHits ? seconds : -1;
       },
       {}},
      {"remote_search/exec",
       [&] {
         int hits = 0;
         const double seconds = bench::timed([&] { hits = bench::execLines(login.session, direct.toUtf8()); });
         return hits == expectedHits ? seconds : -1;
       },
       {}},
  };
  const bool ran = bench::prepareOpenSsh(scratch.path(), endpoint) && bench::runAlternating(searches, roundCount);
  ssh_disconnect(login.session);
  ssh_free(login.session);
  if (!ran) {
    std::fprintf(stderr, "messages: %s\n", qPrintable(seam->messages().join(" | ")));
    return 1;
  }
  bench::registerTimes(searches);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%d alternating rounds:\n", roundCount);
  bench::printSpreads(searches);
  return 0;
}
