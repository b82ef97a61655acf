// How fast Tailwick follows a log that grows as fast as the server can
// write it, beside what a user would otherwise run, OpenSSH's client with
// tail on a terminal, `ssh -tt host tail -f log | head -c N > /dev/null`,
// and how much memory its pane takes once it holds as much as its bound
// lets it.
//
//   testserver/with-server build/bench/bench_tailwick [--rounds=N] [--lines=N] [--flood-only|--slow-only]
//
// Each round, for each side in turn (so a slow spell of the machine falls on
// all alike), a fresh follower starts on a fresh log, each in a fresh
// process on its own connection: the OpenSSH readers as shell pipelines
// typed as a user would, Tailwick as a new window with its own session in a child
// process of this bench (a warm process would hide what the allocator costs
// the first time). Once it shows the log's first line, 1,000,000 lines (or
// --lines) of 100 bytes are appended on the server's side (`yes | head`),
// and the round is timed from the writer's start until the last byte has
// arrived: for the reader, when head has read it; for Tailwick, in its
// pane. Both wait for events as a program at rest does, not by spinning.
// The reference, `ssh -tt host tail -f log | head -c N`, runs tail on a
// terminal: the server's path Tailwick's shell takes, on which the server
// sends the same lines, each with a CR, in smaller pieces; a third side
// drops the terminal (`ssh host tail -f log | head -c N`). A fourth, the
// least a reader on a terminal does, is a fresh process on libssh that asks
// for a terminal and a shell, types the same tail command and reads with
// blocking reads into nothing: the floor under any follower in a shell on a
// terminal, Tailwick's pane and event loop left out. The end prints
// min, median and max of each side, Tailwick's ratio to each reference, the
// CPU time a Tailwick round took and its peak memory (which --lines=3000000
// shows to stay where a million lines leave it). Before the flood, the
// delay of a slow log: a line written every half second, from its write
// until Tailwick's pane shows it or `ssh -tt host tail -f` has read it.
#include "alternating.h"
#include "opensshlogin.h"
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

struct Setup {
  vxa::SshEndpoint endpoint;
  QTemporaryDir scratch;
  qint64 baselineKiB = 0;
  // What the child rounds reported: the pane's length and the most memory
  // a pane took above its idle window.
  qint64 paneChars = 0;
  qint64 aboveIdleKiB = 0;
  qint64 peakKiB = 0;
  // The CPU seconds of each Tailwick round, timed as its seconds are, and
  // the part of them the system spent for it.
  std::vector<double> cpuSeconds;
  std::vector<double> systemSeconds;
};
const char kChildSwitch[] = "--one-tailwick-round";
const char kLeastChildSwitch[] = "--one-least-terminal-round";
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
// the last line, or -1.
double tailwickRound() {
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
  QProcess writer;
  QElapsedTimer clock;
  const CpuTime cpuBefore = cpuSecondsSoFar();
  clock.start();
  startWriter(writer, log);
  const bool all = pumpUntil([&] { return pane.linesReceived() - before >= lineCount; });
  const double seconds = clock.nsecsElapsed() / 1e9;
  const CpuTime cpuAfter = cpuSecondsSoFar();
  setup->cpuSeconds.push_back(cpuAfter.total - cpuBefore.total);
  setup->systemSeconds.push_back(cpuAfter.system - cpuBefore.system);
  writer.waitForFinished();
  const bool exact = pane.linesReceived() - before == lineCount && pane.toPlainText().endsWith(kLine + '\n');
  setup->paneChars = pane.length();
  window->endSession();
  window.reset();
  QFile::remove(log);
  if (!all || !exact) std::fprintf(stderr, "Tailwick's pane did not end with the last line, once\n");
  return all && exact ? seconds : -1;
}

// One round of a plain reader, `ssh host tail -f log | head -c N > /dev/null`,
// run by a shell as a user would type it: a fresh ssh on its own connection
// each round, its output going through a pipe to head and nowhere else.
// Seconds from the writer's start until head has read the last byte, or -1.
// The shell says when the log's first line has come (head reads exactly
// that line first, so it takes nothing of what follows) and when head is
// done; those two words are all this bench reads of it. With `terminal`,
// the server runs tail on a terminal (ssh -tt), which ends each line with
// CR LF.
double opensshRound(bool terminal) {
  const QString log = freshLog("bench_openssh.log");
  const qint64 lineEnd = terminal ? 2 : 1;
  const qint64 firstLine = 5 + lineEnd;  // "ready"
  const qint64 timedBytes = lineCount * (99 + lineEnd);
  QProcess reader;
  reader.setProcessEnvironment(bench::askpassEnvironment(setup->scratch.path(), setup->endpoint.password));
  // Its own process group, so the ssh that head leaves behind ends with it.
  reader.setChildProcessModifier([] { ::setsid(); });
  const QStringList ssh = bench::connectionOptions(setup->endpoint, setup->scratch.path()) +
                          (terminal ? QStringList{"-tt"} : QStringList()) +
                          QStringList{setup->endpoint.user + "@" + setup->endpoint.host, "tail -f -- " + vxa::shellQuote(log)};
  reader.start("sh", QStringList{"-c",
                                 "ssh \"$@\" | { head -c " + QString::number(firstLine) + " > /dev/null; echo ready; head -c " +
                                     QString::number(timedBytes) + " > /dev/null; echo done; }",
                                 "sh"} +
                         ssh);
  QByteArray said;
  QObject::connect(&reader, &QProcess::readyReadStandardOutput, [&] { said += reader.readAllStandardOutput(); });
  double seconds = -1;
  if (pumpUntil([&] { return said.contains("ready\n") || reader.state() == QProcess::NotRunning; }) &&
      said.contains("ready\n")) {
    QProcess writer;
    QElapsedTimer clock;
    clock.start();
    startWriter(writer, log);
    if (pumpUntil([&] { return said.contains("done\n") || reader.state() == QProcess::NotRunning; }) &&
        said.contains("done\n"))
      seconds = clock.nsecsElapsed() / 1e9;
    writer.waitForFinished();
  }
  if (reader.processId() > 0) ::kill(-static_cast<pid_t>(reader.processId()), SIGTERM);
  reader.waitForFinished();
  QFile::remove(log);
  if (seconds < 0) std::fprintf(stderr, "ssh | head did not read every line\n");
  return seconds;
}

// One round of the least terminal reader: a shell on a terminal, the tail
// command typed into it, its output read by blocking reads and dropped.
// Seconds from the writer's start until the last byte has come, or -1.
double leastTerminalRound() {
  const QString log = freshLog("bench_least.log");
  vxa::SshLogin login = vxa::openSshSession(setup->endpoint, [](const vxa::HostKeyCheck&) { return true; });
  if (login.session == nullptr) return -1;
  ssh_set_blocking(login.session, 1);
  ssh_channel channel = ssh_channel_new(login.session);
  const QByteArray command = "tail -f -- " + vxa::shellQuote(log).toUtf8() + "\n";
  double seconds = -1;
  if (channel != nullptr && ssh_channel_open_session(channel) == SSH_OK &&
      ssh_channel_request_pty_size(channel, "xterm", 80, 24) == SSH_OK && ssh_channel_request_shell(channel) == SSH_OK &&
      ssh_channel_write(channel, command.constData(), uint32_t(command.size())) == int(command.size())) {
    // The log's first line, after the prompt and the echo of the command.
    QByteArray head;
    char buffer[65536];
    qsizetype readyEnd = -1;
    while (readyEnd < 0) {
      const int n = ssh_channel_read(channel, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, n);
      const qsizetype at = head.indexOf("ready\r\n");
      if (at >= 0) readyEnd = at + 7;
    }
    if (readyEnd >= 0) {
      const qint64 timedBytes = lineCount * 101;
      qint64 got = head.size() - readyEnd;
      QProcess writer;
      QElapsedTimer clock;
      clock.start();
      startWriter(writer, log);
      for (int n; got < timedBytes && (n = ssh_channel_read(channel, buffer, sizeof buffer, 0)) > 0;) got += n;
      if (got >= timedBytes) seconds = clock.nsecsElapsed() / 1e9;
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
// `ssh -tt host tail -f log` read from its output as it comes. Each round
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
  QProcess reader;
  reader.setProcessEnvironment(bench::askpassEnvironment(setup->scratch.path(), setup->endpoint.password));
  reader.setChildProcessModifier([] { ::setsid(); });
  reader.start("ssh", bench::connectionOptions(setup->endpoint, setup->scratch.path()) +
                          QStringList{"-tt", setup->endpoint.user + "@" + setup->endpoint.host,
                                      "tail -f -- " + vxa::shellQuote(log)});
  QByteArray said;
  QObject::connect(&reader, &QProcess::readyReadStandardOutput, [&] { said += reader.readAllStandardOutput(); });
  bool ok = pumpUntil([&] { return said.contains("ready\r\n") || reader.state() == QProcess::NotRunning; }) &&
            said.contains("ready\r\n");
  ok = ok && writeSlowly(log, [&](int number) { return said.contains("slow line " + QByteArray::number(number) + "\r\n"); },
                         delays);
  if (reader.processId() > 0) ::kill(-static_cast<pid_t>(reader.processId()), SIGTERM);
  reader.waitForFinished();
  QFile::remove(log);
  return ok;
}

void printDelays(const char* name, const std::vector<double>& delays) {
  const bench::Spread s = bench::spreadOf(delays);
  std::printf("  %-44s min %9.1f ms  median %9.1f ms  max %9.1f ms\n", name, s.min * 1e3, s.median * 1e3, s.max * 1e3);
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
// idle window at peak and the peak, in KiB, and the round's CPU seconds and
// their system part.
int childRound() {
  if (!prepareChild()) return 1;
  const double seconds = tailwickRound();
  if (seconds < 0) return 1;
  const qint64 peak = statusKiB("VmHWM:");
  std::printf("%.9f %lld %lld %lld %.3f %.3f\n", seconds, static_cast<long long>(setup->paneChars),
              static_cast<long long>(peak - setup->baselineKiB), static_cast<long long>(peak), setup->cpuSeconds.back(),
              setup->systemSeconds.back());
  return 0;
}

double tailwickInFreshProcess() {
  const QList<double> figures =
      bench::figuresInFreshChild({kChildSwitch, "--lines=" + QString::number(lineCount)}, 900000);
  if (figures.size() != 6) return -1;
  setup->paneChars = static_cast<qint64>(figures[1]);
  setup->aboveIdleKiB = std::max(setup->aboveIdleKiB, static_cast<qint64>(figures[2]));
  setup->peakKiB = std::max(setup->peakKiB, static_cast<qint64>(figures[3]));
  setup->cpuSeconds.push_back(figures[4]);
  setup->systemSeconds.push_back(figures[5]);
  return figures[0];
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

int leastChildRound() {
  if (!prepareChild()) return 1;
  const double seconds = leastTerminalRound();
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
  if (argc >= 2 && std::strcmp(argv[1], kLeastChildSwitch) == 0) return leastChildRound();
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
                "is shown (Tailwick's pane) or read (`ssh -tt host tail -f log`):\n",
                roundCount, kSlowLines, kSlowLineGapMilliseconds);
    printDelays("slow_log_delay/tailwick_to_its_pane", tailwickDelays);
    printDelays("slow_log_delay/ssh_-tt_tail_-f", opensshDelays);
    if (slowOnly) return 0;
  }

  // Tailwick first, so the closing ratios are Tailwick's time over each
  // reference's; ssh -tt second, as the reference it is measured against.
  std::vector<bench::Contender> followers = {
      {"follow_lines/tailwick_to_its_pane", &tailwickInFreshProcess, {}},
      {"follow_lines/ssh_-tt_tail_-f_|_head_-c_N", [] { return opensshRound(true); }, {}},
      {"follow_lines/ssh_tail_-f_|_head_-c_N", [] { return opensshRound(false); }, {}},
      {"follow_lines/least_terminal_reader",
       [] { return bench::secondsInFreshChild({kLeastChildSwitch, "--lines=" + QString::number(lineCount)}, 900000); },
       {}},
  };
  if (!bench::runAlternating(followers, roundCount)) return 1;
  bench::registerTimes(followers, lineCount * 100);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%d alternating rounds, %lld lines of 100 bytes, each timed from the writer's start to the last byte:\n"
              "  tailwick: the real window on its own session, until its pane shows the last line;\n"
              "  ssh -tt | head: what a user would otherwise run, OpenSSH's client with tail on a terminal,\n"
              "    `ssh -tt host tail -f log | head -c N > /dev/null` run by sh, a fresh ssh each round on its own\n"
              "    connection, until head has read the last byte: the reference Tailwick is measured against\n"
              "    (the terminal adds a CR to each line and sends the bytes in smaller pieces);\n"
              "  ssh | head: the same without a terminal, the plainest reader;\n"
              "  least terminal reader: libssh in a fresh process, a shell on a terminal, the tail command typed,\n"
              "    blocking reads into nothing: the floor under any follower in a shell on a terminal.\n",
              roundCount, static_cast<long long>(lineCount));
  bench::printSpreads(followers);
  const bench::Spread cpu = bench::spreadOf(setup->cpuSeconds);
  const bench::Spread system = bench::spreadOf(setup->systemSeconds);
  std::printf("  Tailwick's CPU time in a round       min %7.3f s  median %7.3f s  max %7.3f s\n", cpu.min, cpu.median,
              cpu.max);
  std::printf("    of which the system's              min %7.3f s  median %7.3f s  max %7.3f s\n", system.min,
              system.median, system.max);
  std::printf("  pane: %lld characters; memory above the idle window at peak: %.1f MiB (peak RSS %.1f MiB)\n",
              static_cast<long long>(setup->paneChars), setup->aboveIdleKiB / 1024.0, setup->peakKiB / 1024.0);
  return 0;
}
