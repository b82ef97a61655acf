// The IDE's start-up and its open of the sample conversation, on the test
// server, the open beside the least any client must do for the same result:
//
//   testserver/with-server build/bench/bench_open [--rounds=N]
//   testserver/with-server build/bench/bench_open --relay=MS [--rounds=N]
//
// - start_up: from Main()'s first line to the main window with MainMenu.vxa
//   compiled and open, its phrase server in tab 2: both logins, the stub
//   check, the picker (answered at once) and the whole open; beside it the
//   two logins alone, which no start can do without;
// - open/ide: the pick to the phrase-server tab and beyond, i.e. the whole
//   open after a pick, with the mirror emptied first so every file comes
//   from the server, as in the first open after start-up;
// - open/openssh: what a user would otherwise run for the same result:
//   OpenSSH's `ssh host sh` and `sftp`, fresh processes on connections of
//   their own, the three compiles typed into the shell as the IDE's command
//   line runs them, each compile's files fetched by `sftp` gets after it,
//   timed from the first compile (not the logins); start_up/openssh is the
//   same from the clients' start, logins included;
// - open/least: on an open SSH session and an open SFTP session, the same
//   three compiles, each an exec channel running the stub, and the fetch of
//   the files the IDE fetched (all of a compile's files at once, after it).
// With --relay=MS all go through testserver's delay relay, which holds
// every chunk MS milliseconds each way. Contenders alternate; min, median
// and max, the ratios of the IDE's medians to each reference's, then the
// two goals: the open after a pick to the open's least, and the start to
// two logins plus the open's least.
#include "scratchprogramfolder.h"
#include "alternating.h"
#include "execchannel.h"
#include "opensshlogin.h"
#include "opensshsession.h"
#include "testserverendpoint.h"

#include "compile/PhraseLanguage.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "mainwindow/QuindleApp.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/sftpclient.h"
#include "remote/CompileRun.h"
#include "remote/consolefixture.h"
#include "remote/LocalMirror.h"
#include "remote/ProgramSftpService.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <libssh/libssh.h>

namespace {

const QString kScript = QStringLiteral("/opt/quarnel/sombreline/share/tui/MainMenu.vxa");
// The connection dialog always speaks to port 22: the relay listens there
// on a loopback address of its own.
const QString kRelayHost = QStringLiteral("127.0.0.2");

using vxa::test::ScriptedInteraction;

// The picker as a user answers it: the script's row, then Select.
ScriptedInteraction::FormScript pickScript(const std::function<void()>& shownAt) {
  return [shownAt](QWidget* shown) {
    shownAt();
    auto* picker = qobject_cast<vxa::frmSFTPFileExplore*>(shown);
    if (picker == nullptr) return;
    picker->show();
    vxa::Grid* grid = picker->gridLinuxFiles();
    for (int row = 1; row < grid->rows(); ++row)
      if (grid->text(row, "Name") == kScript.section('/', -1)) grid->setRow(row);
    picker->findChild<QPushButton*>("cmdSelect")->click();
  };
}

void freshProgram() {
  if (vxa::form1Exists()) delete &vxa::form1();
  vxa::test::startAsFreshProgram();
  vxa::wireQuindleServices();
  vxa::releaseSingleInstanceLock();
}

bool phraseTabOpen() {
  return vxa::form1Exists() && vxa::form1().findChild<vxa::EditorTabStrip*>("tabNewCodeView")->tabOfKey(QStringLiteral("TAB2")) > 0;
}

// The server paths of the files the IDE's open brought into its mirror.
QStringList mirroredServerFiles(const QString& mirrorRoot) {
  QStringList files;
  QDirIterator it(mirrorRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << vxa::serverMirror().strGetRemotePathFromLocalPath(it.next());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int relayMs = 0;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--relay=", 8) == 0) relayMs = std::atoi(argv[i] + 8);
  QTemporaryDir scratch;
  bench::useScratchProgramFolder(scratch, QStringLiteral(VXA_BUILD_PROGRAM_DIR));
  QApplication app(argc, argv);
  vxa::setProcessEndHandler([](int code) { throw vxa::ProcessEnded{code}; });
  const int roundCount = bench::roundsArgument(argc, argv, 7);
  benchmark::Initialize(&argc, argv);
  vxa::SshEndpoint endpoint = bench::testServerOrSayWhy();
  if (endpoint.host.isEmpty()) return 1;
  QProcess relay;
  if (relayMs > 0) {
    relay.start(QStringLiteral(VXA_BUILD_DIR "/testserver/delay-relay"),
                {QString::number(endpoint.port), QString::number(endpoint.port), QString::number(relayMs), kRelayHost});
    if (!relay.waitForReadyRead(10000)) {
      std::fprintf(stderr, "the delay relay did not start\n");
      return 1;
    }
    endpoint.host = kRelayHost;
  }
  // The relay runs until it is stopped; it must not outlive the bench.
  auto stopRelay = qScopeGuard([&] {
    relay.kill();
    relay.waitForFinished();
  });
  auto trust = [](const vxa::HostKeyCheck&) { return true; };
  vxa::test::ScopedScriptedInteraction seam;
  vxa::ProgramVariables& g = vxa::programVariables();

  // One start that records the host key and leaves the stub installed, so
  // every timed start does the same.
  // Where a start's time goes: to the connection dialog (the program's
  // own set-up), to the picker (logins, stub check, main window), the open.
  std::vector<double> toDialog, toPicker, toOpen;
  auto start = [&](bool firstContact) {
    freshProgram();
    seam->clear();
    QElapsedTimer clock;
    qint64 dialogAt = 0, pickerAt = 0;
    const auto answerDialog = vxa::test::answerConnectionDialog({endpoint.host, endpoint.user, endpoint.password});
    seam->answerForm([&](QWidget* form) {
      dialogAt = clock.nsecsElapsed();
      answerDialog(form);
    });
    if (firstContact) seam->answerMessage(vxa::Answer::Yes);
    seam->answerForm(pickScript([&] { pickerAt = clock.nsecsElapsed(); }));
    clock.start();
    vxa::Main(QString());
    const qint64 end = clock.nsecsElapsed();
    toDialog.push_back(dialogAt / 1e6);
    toPicker.push_back((pickerAt - dialogAt) / 1e6);
    toOpen.push_back((end - pickerAt) / 1e6);
    return g.strCurrentScriptPath == kScript && phraseTabOpen() && seam->allAnswersUsed();
  };
  if (!start(true)) {
    std::fprintf(stderr, "the first start did not open %s: %s\n", qPrintable(kScript),
                 qPrintable(seam->messages().join(" | ")));
    return 1;
  }
  for (auto* times : {&toDialog, &toPicker, &toOpen}) times->clear();
  // The open with OpenSSH's own clients, which must log in first; the
  // seconds from their start with `withLogins`, else from the first compile.
  const QString mirrorRoot = vxa::defaultMirrorRoot();
  const QStringList fetchedFiles = mirroredServerFiles(mirrorRoot);
  const QString phrase = g.strCurrentPhrasePath;
  const QString language = g.strLanguage;
  const QStringList compiles = {vxa::scriptCompileCommand(kScript, QString()),
                                vxa::phraseCompileCommand(vxa::strCommonPhraseServerPath(phrase, language), language),
                                vxa::phraseCompileCommand(phrase, language)};
  const QString least = scratch.path() + "/least";
  auto localOf = [&](const QString& remote) { return least + remote; };
  for (const QString& remote : fetchedFiles + QStringList{vxa::kCompileXmlFile})
    QDir().mkpath(QFileInfo(localOf(remote)).absolutePath());
  // The files each compile makes, to fetch after it; the conversation's own
  // files go with the first fetch that has room for them.
  auto filesAfter = [&](int compile) {
    QStringList files = {vxa::kCompileErrorFile, vxa::kCompileXmlFile};
    return compile == compiles.size() - 1 ? files + fetchedFiles : files;
  };
  if (!bench::writeAskpass(scratch.path())) return 1;
  auto opensshOpen = [&](bool withLogins) {
    QElapsedTimer clock;
    clock.start();
    bench::OpenSshSession shell(bench::OpenSshSession::Client::Shell, endpoint, scratch.path());
    bench::OpenSshSession sftp(bench::OpenSshSession::Client::Sftp, endpoint, scratch.path());
    if (!shell.start() || !sftp.start()) return -1.0;
    const qint64 loggedIn = withLogins ? 0 : clock.nsecsElapsed();
    for (int i = 0; i < compiles.size(); ++i) {
      QString gets;
      for (const QString& remote : filesAfter(i)) gets += QStringLiteral("get \"%1\" \"%2\"\n").arg(remote, localOf(remote));
      if (shell.run(compiles[i]) < 0 || sftp.run(gets) < 0) return -1.0;
    }
    return (clock.nsecsElapsed() - loggedIn) / 1e9;
  };

  std::vector<bench::Contender> startUp = {
      {"start_up/launch_to_open_conversation",
       [&] {
         bool ok = false;
         const double seconds = bench::timed([&] { ok = start(false); });
         return ok ? seconds : -1;
       },
       {}},
      // The floor under any start: the shell's and the file session's logins.
      {"start_up/two_logins",
       [&] {
         bool ok = true;
         const double seconds = bench::timed([&] {
           for (int i = 0; i < 2; ++i) {
             vxa::SshLogin login = vxa::openSshSession(endpoint, trust);
             ok = ok && login.session != nullptr;
             if (login.session == nullptr) continue;
             ssh_disconnect(login.session);
             ssh_free(login.session);
           }
         });
         return ok ? seconds : -1;
       },
       {}},
      {"start_up/openssh", [&] { return opensshOpen(true); }, {}},
  };
  if (!bench::runAlternating(startUp, roundCount)) return 1;

  // The open after a pick, on the program the last start left.
  vxa::SshLogin login = vxa::openSshSession(endpoint, trust);
  vxa::SftpClient files;
  if (login.session == nullptr || !files.open(endpoint, trust)) {
    std::fprintf(stderr, "the reference's logins failed\n");
    return 1;
  }
  ssh_set_blocking(login.session, 1);
  auto compileAndFetch = [&](int compile) {
    if (bench::execLines(login.session, compiles[compile].toUtf8()) < 0) return false;
    QList<vxa::SftpFetch> fetch;
    for (const QString& remote : filesAfter(compile)) fetch << vxa::SftpFetch{remote, localOf(remote)};
    for (const vxa::SftpFetchResult& result : files.downloadAll(fetch))
      if (!result.ok()) return false;
    return true;
  };

  std::vector<bench::Contender> opens = {
      {"open/ide",
       [&] {
         vxa::serverMirror().FlushLocalFiles();
         bool ok = false;
         const double seconds = bench::timed([&] {
           vxa::form1().editing().opening.LoadUpFile(kScript);
           ok = g.strCurrentScriptPath == kScript && phraseTabOpen();
         });
         return ok ? seconds : -1;
       },
       {}},
      {"open/least",
       [&] {
         bool ok = true;
         const double seconds = bench::timed([&] {
           for (int i = 0; ok && i < compiles.size(); ++i) ok = compileAndFetch(i);
         });
         return ok ? seconds : -1;
       },
       {}},
      {"open/openssh", [&] { return opensshOpen(false); }, {}},
  };
  const bool opened = bench::runAlternating(opens, roundCount);
  ssh_disconnect(login.session);
  ssh_free(login.session);
  if (!opened) return 1;
  std::printf("relay: %d ms each way; files the open fetched: %s\n", relayMs, qPrintable(fetchedFiles.join(", ")));
  auto median = [](const std::vector<double>& v) { return bench::spreadOf(v).median; };
  std::printf("start-up medians (ms): to the connection dialog %.1f, to the picker %.1f, the open %.1f\n",
              median(toDialog), median(toPicker), median(toOpen));
  // The goals of the open and the start, as ratios of the medians, each
  // beside its goal and with what it is measured against.
  const double leastOpen = median(opens[1].seconds);
  std::printf("open after a pick / open least (three compiles on exec channels, each compile's files "
              "fetched at once on an open SFTP session): %.2fx (goal <= 1.30x)\n",
              median(opens[0].seconds) / leastOpen);
  std::printf("open after a pick / OpenSSH (ssh shell and sftp gets, timed from the first compile): %.2fx\n",
              median(opens[0].seconds) / median(opens[2].seconds));
  std::printf("start-up / (two logins + open least): %.2fx (goal <= 1.30x)\n",
              median(startUp[0].seconds) / (median(startUp[1].seconds) + leastOpen));
  bench::registerTimes(startUp);
  bench::registerTimes(opens);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%d alternating rounds:\n", roundCount);
  bench::printSpreads(startUp);
  bench::printSpreads(opens);
  try {
    freshProgram();
  } catch (const vxa::ProcessEnded&) {
  }
  return 0;
}
