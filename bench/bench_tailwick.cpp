// How fast Tailwick follows a log that grows as fast as the server can
// write it, beside what a user would otherwise run, OpenSSH's client with
// tail on a terminal writing into a file, `ssh -tt host tail -f log > file`,
// how long the window keeps an assistive tool waiting meanwhile, and how
// much memory its pane takes once it holds as much as its bound lets it.
//
//   testserver/with-server build/bench/bench_tailwick [--rounds=N] [--lines=N] [--flood-only|--slow-only]
//       [--against=OTHER_BENCH]
//
// Each round, for each side in turn (so a slow spell of the machine falls on
// all alike), a fresh follower starts on a fresh log, each in a fresh
// process on its own connection: the OpenSSH readers as a user runs them,
// Tailwick as a new window with its own session in a child process of this
// bench (a warm process would hide what the allocator costs the first
// time). Once it shows the log's first line, 1,000,000 lines (or --lines)
// of 100 bytes are appended on the server's side (`yes | head`), and the
// round is timed from the writer's start until the last byte has arrived:
// for the reader, when its file holds it; for Tailwick, in its pane. Both
// wait for events as a program at rest does, not by spinning: the reader's
// file is watched by inotify.
//
// The reference, `ssh -tt host tail -f log > file`, runs tail on a
// terminal: the server's path Tailwick's shell takes, on which the server
// sends the same lines, each with a CR, in smaller pieces. Its output goes
// into a file, as a user who keeps a log's output sends it: through a pipe
// OpenSSH's client waits for its reader and spends several times the CPU,
// which would measure the pipe's reader, not the client. A third side drops
// the terminal (`ssh host tail -f log > file`). A fourth, the least a reader
// on a terminal does, is a fresh process on libssh that asks for a terminal
// and a shell, types the same tail command and reads with blocking reads
// into nothing: the floor under any follower in a shell on a terminal,
// Tailwick's pane and event loop left out. A fifth types Tailwick's own
// follow command instead and takes its frames apart with Tailwick's own
// splitter: Tailwick without its pane and event loop, which tells the time
// the follow's way on the server takes from the time the window takes.
//
// During each Tailwick round a thread asks the window what a screen reader
// asks (see answerprobe.h), with accessibility on as a screen reader turns
// it on, and the longest wait for an answer is kept: the window is to
// answer within half a second however fast the log grows.
//
// With --against, another build of this bench (the code before a change)
// runs its own Tailwick round as a sixth side, in the same rounds.
//
// The end prints min, median and max of each side, Tailwick's ratio to each
// reference, the CPU time a Tailwick round took (and OpenSSH's client in its
// rounds), the longest wait for the window's answer, and Tailwick's peak
// memory (which --lines=3000000 shows to stay where a million lines leave
// it). Before the flood, the delay of a slow log: a line written every half
// second, from its write until Tailwick's pane shows it or the file of
// `ssh -tt host tail -f log > file` holds it.
#include "alternating.h"
#include "answerprobe.h"
#include "filegrowth.h"
#include "opensshlogin.h"
#include "logviewer/FollowCommands.h"
#include "logviewer/FollowPosition.h"
#include "logviewer/LineEnds.h"
#include "logviewer/LogFollowing.h"
#include "logviewer/OutputPane.h"
#include "logviewer/frmSSHDebug.h"
#include "platform/interaction.h"
#include "platform/sshclient.h"
#include "remote/ConnectionSettings.h"
#include "remote/ServerLayout.h"
#include "remote/ShellQuote.h"
#include "shell/RegistryAPI.h"
#include "testserverendpoint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <libssh/libssh.h>
#include <memory>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

qint64 lineCount = 1000000;
// 99 characters and the line end.
const QString kLine = QString("tailwick bench line ").leftJustified(99, 'x');

// What the Tailwick rounds of one build reported: the CPU seconds of each
// round, timed as its seconds are, the part of them the system spent for
// it, and the longest wait for the window's answer.
struct TailwickFigures {
  std::vector<double> cpuSeconds;
  std::vector<double> systemSeconds;
  std::vector<double> longestAnswer;
};

struct Setup {
  vxa::SshEndpoint endpoint;
  QTemporaryDir scratch;
  qint64 baselineKiB = 0;
  // What the child rounds reported: the pane's length and the most memory
  // a pane took above its idle window.
  qint64 paneChars = 0;
  qint64 aboveIdleKiB = 0;
  qint64 peakKiB = 0;
  TailwickFigures thisBuild;
  TailwickFigures against;
  // The CPU seconds OpenSSH's client took in each round of the references,
  // with and without a terminal.
  std::vector<double> opensshCpu[2];
};
const char kChildSwitch[] = "--one-tailwick-round";
const char kLeastChildSwitch[] = "--one-least-terminal-round";
const char kLeastFramedChildSwitch[] = "--one-least-framed-round";
const char kAgainstSwitch[] = "--against=";
Setup* setup = nullptr;

// The user of a benchmark run: trusts the server, lets the connection dialog
// confirm itself.
class Unattended : public vxa::Interaction {
public:
  vxa::Answer message(const vxa::MessageRequest& request) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
    return request.buttons == vxa::Buttons::YesNo ? vxa::Answer::Yes : vxa::Answer::OK;
  }
  std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString folder(const QString&, const QString&) override { return {}; }
  std::optional<QColor> colour(const QColor&, const QString&) override { return std::nullopt; }
  bool choosePrinter(QPrinter&, QWidget*) override { return false; }
  void showModal(QWidget* form) override {
    form->show();
    while (form->isVisible()) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
};

qint64 statusKiB(const char* field) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

// A fresh log holding one line, so each follower has something to show
// before the timed lines come.
QString freshLog(const char* name) {
  const QString path = vxa::kServerLogFolder + name;
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write("ready\n");
  return path;
}

// Appends the lines on the server's side, as fast as it can.
void startWriter(QProcess& writer, const QString& log) {
  writer.start("sh", {"-c", "yes \"$1\" | head -n \"$2\" >> \"$0\"", log, kLine, QString::number(lineCount)});
}

// The process's CPU time so far, user and system, and the system part, in seconds.
struct CpuTime {
  double total = 0, system = 0;
};
CpuTime cpuSecondsSoFar() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double user = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
  const double system = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  return {user + system, system};
}
// Runs the event loop until `done` holds; false after ten minutes. It sleeps
// until an event comes, as the program's own loop does; a timer wakes it now
// and then to look at the clock.
bool pumpUntil(const std::function<bool()>& done) {
  QElapsedTimer cap;
  cap.start();
  QTimer wake;
  wake.start(50);
  while (!done()) {
    if (cap.elapsed() > 600000) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// One round of Tailwick: seconds from the writer's start until the pane holds
// the last line, or -1. Its CPU seconds and the longest wait for the
// window's answer go into `figures`.
double tailwickRound(TailwickFigures& figures) {
  const QString log = freshLog("bench_tailwick.log");
  auto window = std::make_unique<vxa::tailwick::frmSSHDebug>(QFile::encodeName(log));
  window->resize(1000, 700);
  window->Form_Load();
  vxa::tailwick::OutputPane& pane = *window->txtOutput();
  if (!window->Client().isActive() || !pumpUntil([&] { return pane.toPlainText().contains("ready\n"); })) {
    std::fprintf(stderr, "Tailwick did not follow the log\n");
    return -1;
  }
  if (setup->baselineKiB == 0) setup->baselineKiB = statusKiB("VmRSS:");
  const qint64 before = pane.linesReceived();
  bench::AnswerProbe probe(window.get(), &pane);
  QProcess writer;
  QElapsedTimer clock;
  const CpuTime cpuBefore = cpuSecondsSoFar();
  clock.start();
  startWriter(writer, log);
  probe.start();
  const bool all = pumpUntil([&] { return pane.linesReceived() - before >= lineCount; });
  const double seconds = clock.nsecsElapsed() / 1e9;
  const CpuTime cpuAfter = cpuSecondsSoFar();
  probe.stop();
  figures.cpuSeconds.push_back(cpuAfter.total - cpuBefore.total);
  figures.systemSeconds.push_back(cpuAfter.system - cpuBefore.system);
  figures.longestAnswer.push_back(probe.longestSeconds());
  writer.waitForFinished();
  const bool exact = pane.linesReceived() - before == lineCount && pane.toPlainText().endsWith(kLine + '\n');
  setup->paneChars = pane.length();
  window->endSession();
  window.reset();
  QFile::remove(log);
  if (!all || !exact) std::fprintf(stderr, "Tailwick's pane did not end with the last line, once\n");
  return all && exact ? seconds : -1;
}

// The CPU seconds, user and system, a running process has taken so far, or
// -1 when it has ended.
double cpuSecondsOf(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray line = stat.readAll();
  // The fields after the program's name, which is in parentheses and may
  // hold blanks: the state is the third field, utime and stime the 14th and
  // 15th.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return -1;
  return (fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// An OpenSSH client started as a user runs it, its output going into a file
// of the scratch folder: a fresh ssh on its own connection, in its own
// process group so that it ends whole.
struct OpenSshIntoFile {
  QString output;
  QProcess process;
  std::unique_ptr<bench::FileGrowth> growth;

  explicit OpenSshIntoFile(const QStringList& sshArguments) : output(setup->scratch.path() + "/openssh_output") {
    QFile file(output);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.close();
    growth = std::make_unique<bench::FileGrowth>(output);
    process.setProcessEnvironment(bench::askpassEnvironment(setup->scratch.path(), setup->endpoint.password));
    process.setChildProcessModifier([] { ::setsid(); });
    process.setStandardOutputFile(output, QIODevice::Append);
    process.start("ssh", bench::connectionOptions(setup->endpoint, setup->scratch.path()) + sshArguments);
  }
  ~OpenSshIntoFile() {
    if (process.processId() > 0) ::kill(-static_cast<pid_t>(process.processId()), SIGTERM);
    process.waitForFinished();
    growth.reset();
    QFile::remove(output);
  }
  bool running() const { return process.state() != QProcess::NotRunning; }
};

// One round of a plain reader, `ssh host tail -f log > file`, as a user
// would run it. Seconds from the writer's start until the file holds the
// last byte, or -1. The file's first line is the log's, which says the
// follow has begun. With `terminal`, the server runs tail on a terminal
// (ssh -tt), which ends each line with CR LF.
double opensshRound(bool terminal) {
  const QString log = freshLog("bench_openssh.log");
  const qint64 lineEnd = terminal ? 2 : 1;
  const qint64 firstLine = 5 + lineEnd;  // "ready"
  const qint64 allBytes = firstLine + lineCount * (99 + lineEnd);
  OpenSshIntoFile reader((terminal ? QStringList{"-tt"} : QStringList()) +
                         QStringList{setup->endpoint.user + "@" + setup->endpoint.host,
                                     "tail -f -- " + vxa::shellQuote(log)});
  double seconds = -1;
  if (reader.growth->watching() &&
      pumpUntil([&] { return reader.growth->size() >= firstLine || !reader.running(); }) &&
      reader.growth->size() == firstLine) {
    QProcess writer;
    QElapsedTimer clock;
    const double cpuBefore = cpuSecondsOf(reader.process.processId());
    clock.start();
    startWriter(writer, log);
    if (pumpUntil([&] { return reader.growth->size() >= allBytes || !reader.running(); }) &&
        reader.growth->size() >= allBytes) {
      seconds = clock.nsecsElapsed() / 1e9;
      setup->opensshCpu[terminal].push_back(cpuSecondsOf(reader.process.processId()) - cpuBefore);
    }
    writer.waitForFinished();
    // Exactly the lines written, the last one whole.
    QFile file(reader.output);
    const QByteArray last = kLine.toLatin1() + (terminal ? "\r\n" : "\n");
    if (seconds >= 0 && (reader.growth->size() != allBytes || !file.open(QIODevice::ReadOnly) ||
                         !file.seek(allBytes - last.size()) || file.readAll() != last))
      seconds = -1;
  }
  QFile::remove(log);
  if (seconds < 0) std::fprintf(stderr, "ssh > file did not get every line\n");
  return seconds;
}

// One round of the least terminal reader: a shell on a terminal, the tail
// command typed into it, its output read by blocking reads and dropped.
// With `framed`, the command typed is Tailwick's own follow, whose log comes
// in frames that Tailwick's own splitter takes apart, and only the pane and
// the event loop are left out: what it takes beyond the plain reader is the
// follow's way on the server and the splitting, what Tailwick takes beyond
// it is the window's. Seconds from the writer's start until the last byte
// has come, or -1.
double leastTerminalRound(bool framed) {
  const QString log = freshLog("bench_least.log");
  vxa::SshLogin login = vxa::openSshSession(setup->endpoint, [](const vxa::HostKeyCheck&) { return true; });
  if (login.session == nullptr) return -1;
  ssh_set_blocking(login.session, 1);
  ssh_channel channel = ssh_channel_new(login.session);
  const QByteArray path = QFile::encodeName(log);
  const QByteArray typed = framed ? vxa::tailwick::followStartCommand(path) : "tail -f -- " + vxa::shellQuote(log).toUtf8();
  vxa::tailwick::FollowPosition position;
  if (framed) position.startTracked(typed, "tail -f\r\n");
  const QByteArray command = typed + (framed ? QByteArray(1, vxa::tailwick::kEnter) : QByteArray("\n"));
  // What a read brings of the log: all of it, or what the splitter shows.
  auto shown = [&](QByteArrayView read) { return framed ? position.take(read) : read; };
  // The log's first line, after the prompt and the echo of the command.
  const QByteArray ready = framed ? "ready\n" : "ready\r\n";
  double seconds = -1;
  if (channel != nullptr && ssh_channel_open_session(channel) == SSH_OK &&
      ssh_channel_request_pty_size(channel, "xterm", 80, 24) == SSH_OK && ssh_channel_request_shell(channel) == SSH_OK &&
      ssh_channel_write(channel, command.constData(), uint32_t(command.size())) == int(command.size())) {
    QByteArray head;
    char buffer[65536];
    qsizetype readyEnd = -1;
    while (readyEnd < 0) {
      const int n = ssh_channel_read(channel, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(shown(QByteArrayView(buffer, n)));
      const qsizetype at = head.indexOf(ready);
      if (at >= 0) readyEnd = at + ready.size();
    }
    if (readyEnd >= 0) {
      // Counted in line ends: the frames' headers come between the lines.
      qint64 lines = vxa::tailwick::lineEndsIn(QByteArrayView(head).sliced(readyEnd));
      QProcess writer;
      QElapsedTimer clock;
      clock.start();
      startWriter(writer, log);
      for (int n; lines < lineCount && (n = ssh_channel_read(channel, buffer, sizeof buffer, 0)) > 0;)
        lines += vxa::tailwick::lineEndsIn(shown(QByteArrayView(buffer, n)));
      if (lines >= lineCount) seconds = clock.nsecsElapsed() / 1e9;
      writer.waitForFinished();
    }
  }
  if (channel != nullptr) ssh_channel_free(channel);
  ssh_disconnect(login.session);
  ssh_free(login.session);
  QFile::remove(log);
  if (seconds < 0) std::fprintf(stderr, "the least terminal reader did not read every line\n");
  return seconds;
}

// The delay of a slow log: a line written every half second, from its
// write until Tailwick's pane shows it, beside the same for
// `ssh -tt host tail -f log > file` until its file holds it. Each round
// writes kSlowLines lines to a fresh log; the rounds alternate.
constexpr int kSlowLines = 20;
constexpr int kSlowLineGapMilliseconds = 500;

void restFor(int milliseconds) {
  QElapsedTimer rest;
  rest.start();
  pumpUntil([&] { return rest.elapsed() >= milliseconds; });
}

// Writes the slow lines one by one, each after a rest, and keeps the seconds
// from each write until `arrived(number)` holds; false when one never did.
bool writeSlowly(const QString& log, const std::function<bool(int)>& arrived, std::vector<double>& delays) {
  for (int number = 1; number <= kSlowLines; ++number) {
    restFor(kSlowLineGapMilliseconds);
    QElapsedTimer clock;
    {
      QFile file(log);
      if (!file.open(QIODevice::Append)) return false;
      clock.start();
      file.write("slow line " + QByteArray::number(number) + "\n");
    }
    if (!pumpUntil([&] { return arrived(number) || clock.elapsed() > 10000; }) || !arrived(number)) return false;
    delays.push_back(clock.nsecsElapsed() / 1e9);
  }
  return true;
}

bool tailwickSlowRound(std::vector<double>& delays) {
  const QString log = freshLog("bench_slow_tailwick.log");
  auto window = std::make_unique<vxa::tailwick::frmSSHDebug>(QFile::encodeName(log));
  window->resize(1000, 700);
  window->Form_Load();
  vxa::tailwick::OutputPane& pane = *window->txtOutput();
  bool ok = window->Client().isActive() && pumpUntil([&] { return pane.toPlainText().contains("ready\n"); });
  const qint64 before = pane.linesReceived();
  ok = ok && writeSlowly(log, [&](int number) { return pane.linesReceived() - before >= number; }, delays);
  window->endSession();
  window.reset();
  QFile::remove(log);
  return ok;
}

bool opensshSlowRound(std::vector<double>& delays) {
  const QString log = freshLog("bench_slow_openssh.log");
  bool ok = false;
  {
    OpenSshIntoFile reader({"-tt", setup->endpoint.user + "@" + setup->endpoint.host,
                            "tail -f -- " + vxa::shellQuote(log)});
    auto holds = [&](const QByteArray& line) { return reader.growth->readSoFar().contains(line); };
    ok = reader.growth->watching() && pumpUntil([&] { return holds("ready\r\n") || !reader.running(); }) &&
         holds("ready\r\n");
    ok = ok && writeSlowly(log, [&](int number) { return holds("slow line " + QByteArray::number(number) + "\r\n"); },
                           delays);
  }
  QFile::remove(log);
  return ok;
}

// In hundredths of a millisecond: a slow log's line takes about one.
void printDelays(const char* name, const std::vector<double>& delays) {
  const bench::Spread s = bench::spreadOf(delays);
  std::printf("  %-44s min %9.2f ms  median %9.2f ms  max %9.2f ms\n", name, s.min * 1e3, s.median * 1e3, s.max * 1e3);
}

// What a child round needs: the server and a user who answers nothing. The
// settings folder comes from the parent's environment.
bool prepareChild() {
  setup->endpoint = bench::testServerOrSayWhy();
  if (setup->endpoint.host.isEmpty()) return false;
  vxa::setInteraction(std::make_shared<Unattended>());
  return true;
}

// Prints the child round's seconds, the pane's length, the memory above the
// idle window at peak and the peak, in KiB, the round's CPU seconds and
// their system part, and the longest wait for the window's answer.
int childRound() {
  if (!prepareChild()) return 1;
  bench::actAsAScreenReaderIsListening();
  TailwickFigures figures;
  const double seconds = tailwickRound(figures);
  if (seconds < 0) return 1;
  const qint64 peak = statusKiB("VmHWM:");
  std::printf("%.9f %lld %lld %lld %.3f %.3f %.6f\n", seconds, static_cast<long long>(setup->paneChars),
              static_cast<long long>(peak - setup->baselineKiB), static_cast<long long>(peak),
              figures.cpuSeconds.back(), figures.systemSeconds.back(), figures.longestAnswer.back());
  return 0;
}

// A Tailwick round in a fresh process of `program` (this bench, or the
// build it is set against), its figures kept in `figures`.
double tailwickInFreshProcess(const QString& program, TailwickFigures& figures) {
  const QList<double> reported =
      bench::figuresInFreshChild({kChildSwitch, "--lines=" + QString::number(lineCount)}, 900000, program);
  if (reported.size() != 7) return -1;
  setup->paneChars = static_cast<qint64>(reported[1]);
  setup->aboveIdleKiB = std::max(setup->aboveIdleKiB, static_cast<qint64>(reported[2]));
  setup->peakKiB = std::max(setup->peakKiB, static_cast<qint64>(reported[3]));
  figures.cpuSeconds.push_back(reported[4]);
  figures.systemSeconds.push_back(reported[5]);
  figures.longestAnswer.push_back(reported[6]);
  return reported[0];
}

void printFigures(const char* build, const TailwickFigures& figures) {
  auto row = [](const char* name, const std::vector<double>& values) {
    const bench::Spread s = bench::spreadOf(values);
    std::printf("  %-44s min %9.3f s   median %9.3f s   max %9.3f s\n", name, s.min, s.median, s.max);
  };
  std::printf(" %s:\n", build);
  row("Tailwick's CPU time in a round", figures.cpuSeconds);
  row("  of which the system's", figures.systemSeconds);
  row("longest wait for the window's answer", figures.longestAnswer);
}

bool prepare() {
  if (!prepareChild()) return false;
  // A throwaway registry folder with the settings the IDE would have left;
  // the child rounds inherit it.
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(setup->scratch.path()));
  using namespace vxa;
  CreateRegKey(HKEY_LOCAL_MACHINE, kConnectionSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Server Name", 1, setup->endpoint.host);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Port", 4, setup->endpoint.port);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Login", 1, setup->endpoint.user);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "PWHash", 1, pwHashFromPassword(setup->endpoint.password));
  return bench::prepareOpenSsh(setup->scratch.path(), setup->endpoint);
}

}  // namespace

int leastChildRound(bool framed) {
  if (!prepareChild()) return 1;
  const double seconds = leastTerminalRound(framed);
  if (seconds < 0) return 1;
  std::printf("%.9f\n", seconds);
  return 0;
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Setup instance;
  setup = &instance;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--lines=", 8) == 0) lineCount = std::max(1LL, std::atoll(argv[i] + 8));
  if (argc >= 2 && std::strcmp(argv[1], kChildSwitch) == 0) return childRound();
  if (argc >= 2 && std::strcmp(argv[1], kLeastChildSwitch) == 0) return leastChildRound(false);
  if (argc >= 2 && std::strcmp(argv[1], kLeastFramedChildSwitch) == 0) return leastChildRound(true);
  const int roundCount = bench::roundsArgument(argc, argv, 5);
  bool floodOnly = false, slowOnly = false;
  for (int i = 1; i < argc; ++i) {
    floodOnly = floodOnly || std::strcmp(argv[i], "--flood-only") == 0;
    slowOnly = slowOnly || std::strcmp(argv[i], "--slow-only") == 0;
  }
  benchmark::Initialize(&argc, argv);
  if (!prepare()) return 1;

  std::vector<double> tailwickDelays, opensshDelays;
  if (!floodOnly) {
    for (int round = 0; round < roundCount; ++round) {
      if (!tailwickSlowRound(tailwickDelays) || !opensshSlowRound(opensshDelays)) {
        std::fprintf(stderr, "a slow log's line did not arrive\n");
        return 1;
      }
    }
    std::printf("\n%d alternating rounds of %d lines, one written every %d ms, each timed from its write until it\n"
                "is shown (Tailwick's pane) or in the file of `ssh -tt host tail -f log > file`:\n",
                roundCount, kSlowLines, kSlowLineGapMilliseconds);
    printDelays("slow_log_delay/tailwick_to_its_pane", tailwickDelays);
    printDelays("slow_log_delay/ssh_-tt_tail_-f_>_file", opensshDelays);
    std::printf("  ratio of the medians, tailwick / ssh -tt > file: %.2fx\n",
                bench::spreadOf(tailwickDelays).median / bench::spreadOf(opensshDelays).median);
    if (slowOnly) return 0;
  }

  QString against;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], kAgainstSwitch, std::strlen(kAgainstSwitch)) == 0)
      against = QString::fromLocal8Bit(argv[i] + std::strlen(kAgainstSwitch));

  // Tailwick first, so the closing ratios are Tailwick's time over each
  // reference's; ssh -tt second, as the reference it is measured against.
  std::vector<bench::Contender> followers = {
      {"follow_lines/tailwick_to_its_pane", [] { return tailwickInFreshProcess(QString(), setup->thisBuild); }, {}},
      {"follow_lines/ssh_-tt_tail_-f_>_file", [] { return opensshRound(true); }, {}},
      {"follow_lines/ssh_tail_-f_>_file", [] { return opensshRound(false); }, {}},
      {"follow_lines/least_terminal_reader",
       [] { return bench::secondsInFreshChild({kLeastChildSwitch, "--lines=" + QString::number(lineCount)}, 900000); },
       {}},
      {"follow_lines/least_framed_reader",
       [] {
         return bench::secondsInFreshChild({kLeastFramedChildSwitch, "--lines=" + QString::number(lineCount)}, 900000);
       },
       {}},
  };
  if (!against.isEmpty())
    followers.push_back({"follow_lines/tailwick_against",
                         [against] { return tailwickInFreshProcess(against, setup->against); }, {}});
  if (!bench::runAlternating(followers, roundCount)) return 1;
  bench::registerTimes(followers, lineCount * 100);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%d alternating rounds, %lld lines of 100 bytes, each timed from the writer's start to the last byte:\n"
              "  tailwick: the real window on its own session, until its pane shows the last line;\n"
              "  ssh -tt > file: what a user would otherwise run, OpenSSH's client with tail on a terminal,\n"
              "    `ssh -tt host tail -f log > file`, a fresh ssh each round on its own connection, until the file\n"
              "    holds the last byte: the reference Tailwick is measured against (the terminal adds a CR to\n"
              "    each line and sends the bytes in smaller pieces);\n"
              "  ssh > file: the same without a terminal, the plainest reader;\n"
              "  least terminal reader: libssh in a fresh process, a shell on a terminal, the tail command typed,\n"
              "    blocking reads into nothing: the floor under any follower in a shell on a terminal;\n"
              "  least framed reader: the same typing Tailwick's own follow command, its frames taken apart by\n"
              "    Tailwick's splitter: Tailwick without its pane and event loop;\n"
              "  tailwick_against: the Tailwick round of %s.\n",
              roundCount, static_cast<long long>(lineCount),
              against.isEmpty() ? "another build (none given: --against=OTHER_BENCH)" : qPrintable(against));
  bench::printSpreads(followers);
  if (!against.isEmpty()) bench::printRatioOfMedians(followers.back(), followers[1]);
  printFigures("this build", setup->thisBuild);
  if (!against.isEmpty()) printFigures("the build against", setup->against);
  const bench::Spread terminalCpu = bench::spreadOf(setup->opensshCpu[1]);
  const bench::Spread plainCpu = bench::spreadOf(setup->opensshCpu[0]);
  std::printf("  OpenSSH client's CPU time, ssh -tt > file   min %7.3f s  median %7.3f s  max %7.3f s\n",
              terminalCpu.min, terminalCpu.median, terminalCpu.max);
  std::printf("  OpenSSH client's CPU time, ssh > file       min %7.3f s  median %7.3f s  max %7.3f s\n",
              plainCpu.min, plainCpu.median, plainCpu.max);
  std::printf("  pane: %lld characters; memory above the idle window at peak: %.1f MiB (peak RSS %.1f MiB)\n",
              static_cast<long long>(setup->paneChars), setup->aboveIdleKiB / 1024.0, setup->peakKiB / 1024.0);
  return 0;
}
