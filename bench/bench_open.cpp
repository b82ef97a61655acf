// The IDE's start-up and its open of the sample conversation, on the test
// server, the open beside the least any client must do for the same result:
//
//   testserver/with-server build/bench/bench_open [--rounds=N]
//   testserver/with-server build/bench/bench_open --relay=MS [--rounds=N]
//
// Every timed run of every side is the first run of a fresh process, so no
// side hides the allocator's and the libraries' first-use costs behind a
// warm process: the IDE's and the least's rounds are children of this bench
// (--one-start-round, --one-open-round, --one-logins-round,
// --one-least-round) that do their set-up untimed, time the measured part,
// print its seconds and exit; OpenSSH's are its own fresh `ssh` and `sftp`.
// The children inherit the scratch program folder, settings store and host
// key the bench set up, and go through its relay.
//
// - start_up: from Main()'s first line to the main window with MainMenu.vxa
//   compiled and open, its phrase server in tab 2: both logins, the stub
//   check, the picker (answered at once) and the whole open; beside it, in
//   the same rounds, the floor no start can go below (the two logins, at
//   once as the IDE makes them, and the open's least, one fresh process:
//   --one-floor-round) and the two logins alone, at once as well;
// - open/first_after_start_up: the pick to the open conversation within
//   those same starts, i.e. the first open of a fresh process, set against
//   the open's least timed in the same rounds (start_up/open_least);
// - open/ide_second: the pick to the phrase-server tab and beyond, i.e.
//   the whole open after a pick, after an untimed start whose window has
//   drawn itself, with the mirror emptied first so every file comes from
//   the server: a second open, in a warm process;
// - open/least_second: on an SSH session and an SFTP session opened
//   untimed, the same three compiles typed into one shell on a terminal,
//   started untimed, as the IDE types them into its own, and the fetch of
//   the files the IDE fetched (all of a compile's files at once, after it),
//   done once untimed and timed the second time, as the IDE's second open
//   is; start_up/open_least is the same done once, the first open of its
//   process;
// - open/openssh_second: what a user would otherwise run for the same
//   result: OpenSSH's `ssh host sh` and `sftp`, fresh processes on
//   connections of their own, the three compiles typed into the shell as
//   the IDE's command line runs them, each compile's files fetched by
//   `sftp` gets after it, done once untimed and timed the second time;
//   start_up/openssh is the same once from the clients' start, logins
//   included. OpenSSH logs in with the key exchange our client agrees on;
// - open/ide_second_window_hidden: open/ide_second with the main window
//   hidden, as it is during the first open at start-up; the difference is
//   the drawing of the shown window while the open waits.
// With --relay=MS all go through testserver's delay relay, which holds
// every chunk MS milliseconds each way. Contenders alternate round by
// round; min, median and max, the ratios of the IDE's medians to each
// reference's, then the two goals: the open after a pick to the open's
// least, warm with warm and fresh with fresh, and the start to the floor of
// its own rounds.
#include "scratchprogramfolder.h"
#include "alternating.h"
#include "opensshlogin.h"
#include "opensshsession.h"
#include "testserverendpoint.h"
#include "typedshell.h"

#include "compile/PhraseLanguage.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "mainwindow/QuindleApp.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/ownthread.h"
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
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <libssh/libssh.h>

namespace {

const QString kScript = QStringLiteral("/opt/quarnel/sombreline/share/tui/MainMenu.vxa");
// The connection dialog always speaks to port 22: the relay listens there
// on a loopback address of its own.
const QString kRelayHost = QStringLiteral("127.0.0.2");
// The children's switches, one timed round each.
const QString kStartRound = QStringLiteral("--one-start-round");
const QString kOpenRound = QStringLiteral("--one-open-round");
const QString kHiddenOpenRound = QStringLiteral("--one-hidden-open-round");
const QString kLoginsRound = QStringLiteral("--one-logins-round");
const QString kLeastRound = QStringLiteral("--one-least-round");
const QString kFloorRound = QStringLiteral("--one-floor-round");
const QString kWarmLeastRound = QStringLiteral("--one-warm-least-round");
// What the first start found out, handed on to the children.
const QString kIntoSwitch = QStringLiteral("--into=");
const QString kCompileSwitch = QStringLiteral("--compile=");
const QString kFetchedSwitch = QStringLiteral("--fetched=");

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

// Closes the main window and lets go of the single-instance lock, so the
// next start (the next child) finds no other instance.
void leaveProgram() {
  try {
    freshProgram();
  } catch (const vxa::ProcessEnded&) {
  }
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

// The open as the references do it: the three compiles as the IDE's command
// line runs them, the files the IDE's open fetched, and the local folder
// they are fetched into. The bench learns it from its first start and hands
// it to its children as arguments.
struct OpenWork {
  QStringList compiles;
  QStringList fetchedFiles;
  QString into;

  QString localOf(const QString& remote) const { return into + remote; }
  // The files each compile makes, to fetch after it; the conversation's own
  // files go with the first fetch that has room for them.
  QStringList filesAfter(int compile) const {
    QStringList files = {vxa::kCompileErrorFile, vxa::kCompileXmlFile};
    return compile == compiles.size() - 1 ? files + fetchedFiles : files;
  }
  QStringList arguments() const {
    QStringList list = {kIntoSwitch + into};
    for (const QString& compile : compiles) list << kCompileSwitch + compile;
    for (const QString& file : fetchedFiles) list << kFetchedSwitch + file;
    return list;
  }
  static OpenWork fromArguments(const QStringList& arguments) {
    OpenWork work;
    for (const QString& argument : arguments) {
      if (argument.startsWith(kIntoSwitch)) work.into = argument.mid(kIntoSwitch.size());
      if (argument.startsWith(kCompileSwitch)) work.compiles << argument.mid(kCompileSwitch.size());
      if (argument.startsWith(kFetchedSwitch)) work.fetchedFiles << argument.mid(kFetchedSwitch.size());
    }
    return work;
  }
};

// One start of the program, the picker answered at once. Where its time
// goes: to the connection dialog (the program's own set-up), to the picker
// (logins, stub check, main window), the open.
struct Start {
  bool opened = false;
  double seconds = 0, toDialogMs = 0, toPickerMs = 0, openMs = 0;
};
Start startProgram(ScriptedInteraction& seam, const vxa::SshEndpoint& endpoint, bool firstContact) {
  freshProgram();
  seam.clear();
  QElapsedTimer clock;
  qint64 dialogAt = 0, pickerAt = 0;
  const auto answerDialog = vxa::test::answerConnectionDialog({endpoint.host, endpoint.user, endpoint.password});
  seam.answerForm([&](QWidget* form) {
    dialogAt = clock.nsecsElapsed();
    answerDialog(form);
  });
  if (firstContact) seam.answerMessage(vxa::Answer::Yes);
  seam.answerForm(pickScript([&] { pickerAt = clock.nsecsElapsed(); }));
  clock.start();
  vxa::Main(QString());
  const qint64 end = clock.nsecsElapsed();
  Start start;
  start.seconds = end / 1e9;
  start.toDialogMs = dialogAt / 1e6;
  start.toPickerMs = (pickerAt - dialogAt) / 1e6;
  start.openMs = (end - pickerAt) / 1e6;
  start.opened = vxa::programVariables().strCurrentScriptPath == kScript && phraseTabOpen() && seam.allAnswersUsed();
  if (!start.opened)
    std::fprintf(stderr, "the start did not open %s: %s\n", qPrintable(kScript), qPrintable(seam.messages().join(" | ")));
  return start;
}

// A child's one round: a start, timed with where its time went.
int startRound(const vxa::SshEndpoint& endpoint) {
  vxa::test::ScopedScriptedInteraction seam;
  const Start start = startProgram(*seam, endpoint, false);
  if (start.opened) std::printf("%.9f %.3f %.3f %.3f\n", start.seconds, start.toDialogMs, start.toPickerMs, start.openMs);
  leaveProgram();
  return start.opened ? 0 : 1;
}

// A child's one round: an untimed start, the mirror emptied, then the open
// after a pick, timed; it must bring every file the first start's open did.
// With `hidden` the main window is hidden first, as it is during the first
// open at start-up: what the two differ by is the drawing of the shown
// window while the open waits with events running.
int openRound(const vxa::SshEndpoint& endpoint, const OpenWork& work, bool hidden) {
  vxa::test::ScopedScriptedInteraction seam;
  if (!startProgram(*seam, endpoint, false).opened) return 1;
  vxa::serverMirror().FlushLocalFiles();
  if (hidden) vxa::form1().hide();
  // Main() returns as soon as the start's open ends, before the window has
  // drawn what that open changed. A user picks the next file from a window
  // that has drawn itself, so that drawing is the start's, not this open's.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  const double seconds = bench::timed([] { vxa::form1().editing().opening().LoadUpFile(kScript); });
  const QStringList mirrored = mirroredServerFiles(vxa::defaultMirrorRoot());
  QStringList missing;
  for (const QString& file : work.fetchedFiles)
    if (!mirrored.contains(file)) missing << file;
  const bool opened = vxa::programVariables().strCurrentScriptPath == kScript && phraseTabOpen() && missing.isEmpty();
  if (opened)
    std::printf("%.9f\n", seconds);
  else
    std::fprintf(stderr, "the open did not bring %s (missing: %s)\n", qPrintable(kScript), qPrintable(missing.join(", ")));
  leaveProgram();
  return opened ? 0 : 1;
}

bool trustAny(const vxa::HostKeyCheck&) { return true; }

// The SFTP session opened on a thread of its own while the caller goes on,
// as the IDE opens its file session beside the shell's login: the session
// belongs to that thread during the open and comes back after it.
class FileSessionAlongside {
public:
  FileSessionAlongside(vxa::SftpClient& files, const vxa::SshEndpoint& endpoint)
      : thread_(vxa::startOnOwnThread(files, [&files, endpoint, this] { opened_ = files.open(endpoint, trustAny); })) {}
  ~FileSessionAlongside() { thread_->wait(); }
  // Waits for the open; whether it logged in.
  bool opened() {
    thread_->wait();
    return opened_;
  }

private:
  // Set before the thread that writes it starts.
  bool opened_ = false;
  std::unique_ptr<QThread> thread_;
};

// A child's one round: the floor under any start, the shell's and the file
// session's logins, made at once as the IDE makes them.
int loginsRound(const vxa::SshEndpoint& endpoint) {
  bool ok[2] = {false, false};
  auto logIn = [&endpoint](bool& loggedIn) {
    vxa::SshLogin login = vxa::openSshSession(endpoint, trustAny);
    loggedIn = login.session != nullptr;
    if (login.session == nullptr) return;
    ssh_disconnect(login.session);
    ssh_free(login.session);
  };
  const double seconds = bench::timed([&] {
    std::thread alongside(logIn, std::ref(ok[1]));
    logIn(ok[0]);
    alongside.join();
  });
  if (!ok[0] || !ok[1]) return 1;
  std::printf("%.9f\n", seconds);
  return 0;
}

// How the least is timed: the first open of its process with the logins
// untimed, the same with the logins (the floor under any start), or a
// second open after an untimed first, as a warm process's open after a
// pick is.
enum class Least { First, WithLogins, Second };

// A child's one round: the open's least on an SSH session and an SFTP
// session: each compile typed into the session's one shell, its files
// fetched at once after it. The shell is part of the logins: the IDE starts
// its own before any open, while its file session logs in beside it, as
// the SFTP session does here.
int leastRound(const vxa::SshEndpoint& endpoint, const OpenWork& work, Least least) {
  QElapsedTimer clock;
  clock.start();
  vxa::SftpClient files;
  std::optional<FileSessionAlongside> filesOpening(std::in_place, files, endpoint);
  vxa::SshLogin login = vxa::openSshSession(endpoint, trustAny);
  std::optional<bench::TypedShell> shell;
  if (login.session != nullptr) {
    ssh_set_blocking(login.session, 1);
    shell.emplace(login.session);
  }
  const bool filesOpened = filesOpening->opened();
  filesOpening.reset();
  if (login.session == nullptr || !filesOpened) {
    std::fprintf(stderr, "the reference's logins failed\n");
    return 1;
  }
  if (!shell->ready()) {
    std::fprintf(stderr, "the reference's shell did not start\n");
    return 1;
  }
  const double loginSeconds = clock.nsecsElapsed() / 1e9;
  auto compileAndFetch = [&](int compile) {
    if (!shell->run(work.compiles[compile].toUtf8())) return false;
    QList<vxa::SftpFetch> fetch;
    for (const QString& remote : work.filesAfter(compile)) fetch << vxa::SftpFetch{remote, work.localOf(remote)};
    for (const vxa::SftpFetchResult& result : files.downloadAll(fetch))
      if (!result.ok()) return false;
    return true;
  };
  bool ok = true;
  auto open = [&] {
    for (int i = 0; ok && i < work.compiles.size(); ++i) ok = compileAndFetch(i);
  };
  if (least == Least::Second) open();
  const double seconds = bench::timed(open);
  shell.reset();
  ssh_disconnect(login.session);
  ssh_free(login.session);
  if (!ok) {
    std::fprintf(stderr, "the least open's compiles or fetches failed\n");
    return 1;
  }
  std::printf("%.9f\n", least == Least::WithLogins ? loginSeconds + seconds : seconds);
  return 0;
}

// The child's round that `arguments` asks for; its exit code.
int childRound(const QStringList& arguments, const vxa::SshEndpoint& endpoint) {
  if (arguments.contains(kStartRound)) return startRound(endpoint);
  if (arguments.contains(kOpenRound)) return openRound(endpoint, OpenWork::fromArguments(arguments), false);
  if (arguments.contains(kHiddenOpenRound)) return openRound(endpoint, OpenWork::fromArguments(arguments), true);
  if (arguments.contains(kLoginsRound)) return loginsRound(endpoint);
  if (arguments.contains(kLeastRound)) return leastRound(endpoint, OpenWork::fromArguments(arguments), Least::First);
  if (arguments.contains(kFloorRound))
    return leastRound(endpoint, OpenWork::fromArguments(arguments), Least::WithLogins);
  if (arguments.contains(kWarmLeastRound))
    return leastRound(endpoint, OpenWork::fromArguments(arguments), Least::Second);
  std::fprintf(stderr, "no such round: %s\n", qPrintable(arguments.join(u' ')));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int relayMs = 0;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--relay=", 8) == 0) relayMs = std::atoi(argv[i] + 8);
  const bool isChild = argc >= 2 && std::strncmp(argv[1], "--one-", 6) == 0;
  // A child finds the parent's scratch folders in the environment; its own
  // stays unused.
  QTemporaryDir scratch;
  if (!isChild) bench::useScratchProgramFolder(scratch, QStringLiteral(VXA_BUILD_PROGRAM_DIR));
  QApplication app(argc, argv);
  vxa::setProcessEndHandler([](int code) { throw vxa::ProcessEnded{code}; });
  vxa::SshEndpoint endpoint = bench::testServerOrSayWhy();
  if (endpoint.host.isEmpty()) return 1;
  if (isChild) {
    // The parent's relay carries the child's connections too.
    if (relayMs > 0) endpoint.host = kRelayHost;
    return childRound(app.arguments(), endpoint);
  }
  const int roundCount = bench::roundsArgument(argc, argv, 7);
  benchmark::Initialize(&argc, argv);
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
  const QString relayArgument = QStringLiteral("--relay=%1").arg(relayMs);

  // One start, untimed, that records the host key and leaves the stub
  // installed, so every timed start does the same; what its open fetched
  // and compiled is what the references must do.
  OpenWork work;
  {
    vxa::test::ScopedScriptedInteraction seam;
    if (!startProgram(*seam, endpoint, true).opened) return 1;
    vxa::ProgramVariables& g = vxa::programVariables();
    const QString phrase = g.strCurrentPhrasePath;
    const QString language = g.strLanguage;
    work.compiles = {vxa::scriptCompileCommand(kScript, QString()),
                     vxa::phraseCompileCommand(vxa::strCommonPhraseServerPath(phrase, language), language),
                     vxa::phraseCompileCommand(phrase, language)};
    work.fetchedFiles = mirroredServerFiles(vxa::defaultMirrorRoot());
    work.into = scratch.path() + "/least";
    leaveProgram();
  }
  for (const QString& remote : work.fetchedFiles + QStringList{vxa::kCompileXmlFile})
    QDir().mkpath(QFileInfo(work.localOf(remote)).absolutePath());

  // The open with OpenSSH's own clients, which must log in first: timed
  // from their start (the start's reference), or a second open on the same
  // clients after an untimed first (the warm open's reference).
  if (!bench::prepareOpenSsh(scratch.path(), endpoint)) return 1;
  enum class OpenSsh { WithLogins, Second };
  auto opensshOpen = [&](OpenSsh how) {
    QElapsedTimer clock;
    clock.start();
    bench::OpenSshSession shell(bench::OpenSshSession::Client::Shell, endpoint, scratch.path());
    bench::OpenSshSession sftp(bench::OpenSshSession::Client::Sftp, endpoint, scratch.path());
    // Both log in at once, as the IDE's two sessions do.
    if (!shell.launch() || !sftp.launch() || !shell.awaitStart() || !sftp.awaitStart()) return -1.0;
    auto open = [&] {
      for (int i = 0; i < work.compiles.size(); ++i) {
        QString gets;
        for (const QString& remote : work.filesAfter(i))
          gets += QStringLiteral("get \"%1\" \"%2\"\n").arg(remote, work.localOf(remote));
        if (shell.run(work.compiles[i]) < 0 || sftp.run(gets) < 0) return false;
      }
      return true;
    };
    if (how == OpenSsh::Second) {
      if (!open()) return -1.0;
      clock.restart();
    }
    return open() ? clock.nsecsElapsed() / 1e9 : -1.0;
  };

  // Where each timed start's time went, as its child reported it.
  std::vector<double> toDialog, toPicker, toOpen;
  auto startInChild = [&] {
    const QList<double> figures = bench::figuresInFreshChild({kStartRound, relayArgument});
    if (figures.size() != 4) return -1.0;
    toDialog.push_back(figures[1]);
    toPicker.push_back(figures[2]);
    toOpen.push_back(figures[3]);
    return figures[0];
  };
  const QStringList openArguments = QStringList{relayArgument} + work.arguments();
  // The floor runs in the start's own rounds, so a slow spell of the
  // machine falls on the start and on what it is measured against alike.
  std::vector<bench::Contender> startUp = {
      {"start_up/launch_to_open_conversation", startInChild, {}},
      {"start_up/floor_two_logins_and_open_least",
       [&] { return bench::secondsInFreshChild(QStringList{kFloorRound} + openArguments); }, {}},
      {"start_up/two_logins", [&] { return bench::secondsInFreshChild({kLoginsRound, relayArgument}); }, {}},
      {"start_up/openssh", [&] { return opensshOpen(OpenSsh::WithLogins); }, {}},
      // What the first open within these starts is set against.
      {"start_up/open_least", [&] { return bench::secondsInFreshChild(QStringList{kLeastRound} + openArguments); },
       {}},
  };
  if (!bench::runAlternating(startUp, roundCount)) return 1;

  // A warm process's second open, set against the least's and OpenSSH's
  // second opens on sessions that already did it once.
  std::vector<bench::Contender> opens = {
      {"open/ide_second", [&] { return bench::secondsInFreshChild(QStringList{kOpenRound} + openArguments); }, {}},
      {"open/least_second",
       [&] { return bench::secondsInFreshChild(QStringList{kWarmLeastRound} + openArguments); }, {}},
      {"open/openssh_second", [&] { return opensshOpen(OpenSsh::Second); }, {}},
      {"open/ide_second_window_hidden",
       [&] { return bench::secondsInFreshChild(QStringList{kHiddenOpenRound} + openArguments); }, {}},
  };
  if (!bench::runAlternating(opens, roundCount)) return 1;
  // The first open of a fresh process, as the starts above timed it (their
  // pick to the open conversation); open/ide is a second open, warm.
  std::vector<bench::Contender> firstOpen = {{"open/first_after_start_up", nullptr, {}}};
  for (double ms : toOpen) firstOpen[0].seconds.push_back(ms / 1e3);

  std::printf("relay: %d ms each way; files the open fetched: %s\n", relayMs, qPrintable(work.fetchedFiles.join(", ")));
  auto median = [](const std::vector<double>& v) { return bench::spreadOf(v).median; };
  std::printf("start-up medians (ms): to the connection dialog %.1f, to the picker %.1f, the open %.1f\n",
              median(toDialog), median(toPicker), median(toOpen));
  // The goals of the open and the start, as ratios of the medians, each
  // beside its goal and with what it is measured against.
  std::printf("second open after a pick / open least's second (three compiles typed into one open shell, each "
              "compile's files fetched at once on an open SFTP session; both warm): %.2fx (goal <= 1.30x)\n",
              median(opens[0].seconds) / median(opens[1].seconds));
  std::printf("first open after start-up / open least's first (both the first of a fresh process, timed in the "
              "start's rounds): %.2fx (goal <= 1.30x)\n",
              median(firstOpen[0].seconds) / median(startUp[4].seconds));
  std::printf("second open after a pick / OpenSSH's second (ssh shell and sftp gets on their open sessions): %.2fx\n",
              median(opens[0].seconds) / median(opens[2].seconds));
  // Why a second open can take longer than the first: the first runs while
  // the main window is still hidden, the second while it is shown, and each
  // wait of the open (events running, so menus stay live) draws what the
  // open changed so far: the editor's new text, the state list, the tree.
  std::printf("second open after a pick, window shown - the same with it hidden (the drawing a first open at "
              "start-up does not do): %.1f ms median\n",
              (median(opens[0].seconds) - median(opens[3].seconds)) * 1e3);
  const double startFloor = median(startUp[1].seconds);
  std::printf("start-up / floor (two logins + open least, same rounds): %.2fx (goal <= 1.30x)\n",
              median(startUp[0].seconds) / startFloor);
  // The floor is network work only. On loopback its waits are next to
  // nothing, so the start's own local work, which no reference has (the
  // settings, the main window and its editors before the connection
  // dialog; the editor languages, menus and settings of the main window's
  // set-up), weighs far more than over any real link, and the ratio there
  // follows the machine's local speed rather than the transfers. Printed
  // without the first of those too.
  if (relayMs == 0)
    std::printf("  on loopback: the start's own set-up before the connection dialog (%.1f ms) is local work no "
                "reference does; without it %.2fx\n",
                median(toDialog), (median(startUp[0].seconds) - median(toDialog) / 1e3) / startFloor);
  bench::registerTimes(startUp);
  bench::registerTimes(opens);
  bench::registerTimes(firstOpen);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%d alternating rounds, each run of each side the first of a fresh process:\n", roundCount);
  // The start's ratios are to what a start is set against; the open's least
  // in the same rounds is an open, set against the first open below.
  bench::printSpreads({startUp.begin(), startUp.end() - 1});
  bench::printSpread(startUp.back());
  bench::printSpreads(opens);
  bench::printSpread(firstOpen[0]);
  bench::printRatioOfMedians(firstOpen[0], startUp.back());
  return 0;
}
