// How fast Tailwick follows a log that grows as fast as the server can
// write it, beside OpenSSH's `ssh host tail -f log > /dev/null`, and how much
// memory its pane takes once it holds as much as its bound lets it.
//
//   testserver/with-server build/bench/bench_tailwick [--rounds=N] [--lines=N] [--pty-reference]
//
// Each round, for each side in turn (so a slow spell of the machine falls on
// both alike), a fresh follower starts on a fresh log, each in a fresh
// process on its own connection: OpenSSH as a new `ssh`, Tailwick as a new
// window with its own session in a child process of this bench (a warm
// process would hide what the allocator costs the first time). Once it shows
// the log's first line, 1,000,000 lines (or --lines) of 100 bytes are
// appended on the server's side (`yes | head`), and the round is timed from
// the writer's start until the last byte has arrived: for ssh, in its output
// (read and thrown away, as `> /dev/null` would); for Tailwick, in its pane.
// Both wait for events as a program at rest does, not by spinning. The end
// prints min, median and max of each side, their ratio, the CPU time a
// Tailwick round took and its peak memory (which --lines=3000000 shows to
// stay where a million lines leave it). --pty-reference adds a third side,
// `ssh -tt host tail -f log`: the server's path Tailwick's shell takes, a
// terminal, on which the server sends the same bytes in smaller pieces.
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
#include <memory>
#include <sys/resource.h>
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
  // The CPU seconds of each Tailwick round, timed as its seconds are.
  std::vector<double> cpuSeconds;
};
const char kChildSwitch[] = "--one-tailwick-round";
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

// The process's CPU time so far, user and system, in seconds.
double cpuSecondsSoFar() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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
  auto window = std::make_unique<vxa::tailwick::frmSSHDebug>(log);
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
  const double cpuBefore = cpuSecondsSoFar();
  clock.start();
  startWriter(writer, log);
  const bool all = pumpUntil([&] { return pane.linesReceived() - before >= lineCount; });
  const double seconds = clock.nsecsElapsed() / 1e9;
  setup->cpuSeconds.push_back(cpuSecondsSoFar() - cpuBefore);
  writer.waitForFinished();
  const bool exact = pane.linesReceived() - before == lineCount && pane.toPlainText().endsWith(kLine + '\n');
  setup->paneChars = pane.length();
  window->endSession();
  window.reset();
  QFile::remove(log);
  if (!all || !exact) std::fprintf(stderr, "Tailwick's pane did not end with the last line, once\n");
  return all && exact ? seconds : -1;
}

// One round of `ssh host tail -f log > /dev/null`, a fresh process on its own
// connection: seconds from the writer's start until the last byte, or -1.
// With `terminal`, the server runs tail on a terminal (ssh -tt).
double opensshRound(bool terminal) {
  const QString log = freshLog("bench_openssh.log");
  QProcess ssh;
  ssh.setProcessEnvironment(bench::askpassEnvironment(setup->scratch.path(), setup->endpoint.password));
  qint64 lines = 0;
  QObject::connect(&ssh, &QProcess::readyReadStandardOutput, [&] {
    const QByteArray bytes = ssh.readAllStandardOutput();
    lines += std::count(bytes.begin(), bytes.end(), '\n');
  });
  ssh.start("ssh", bench::connectionOptions(setup->endpoint, setup->scratch.path()) +
                      (terminal ? QStringList{"-tt"} : QStringList()) +
                      QStringList{setup->endpoint.user + "@" + setup->endpoint.host,
                                  "tail -f -- " + vxa::shellQuote(log)});
  double seconds = -1;
  if (pumpUntil([&] { return lines >= 1; })) {
    QProcess writer;
    QElapsedTimer clock;
    clock.start();
    startWriter(writer, log);
    if (pumpUntil([&] { return lines - 1 >= lineCount; })) seconds = clock.nsecsElapsed() / 1e9;
    writer.waitForFinished();
  }
  ssh.kill();
  ssh.waitForFinished();
  QFile::remove(log);
  if (seconds < 0) std::fprintf(stderr, "ssh did not show every line\n");
  return seconds;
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
// idle window at peak and the peak, in KiB, and the round's CPU seconds.
int childRound() {
  if (!prepareChild()) return 1;
  const double seconds = tailwickRound();
  if (seconds < 0) return 1;
  const qint64 peak = statusKiB("VmHWM:");
  std::printf("%.9f %lld %lld %lld %.3f\n", seconds, static_cast<long long>(setup->paneChars),
              static_cast<long long>(peak - setup->baselineKiB), static_cast<long long>(peak), setup->cpuSeconds.back());
  return 0;
}

double tailwickInFreshProcess() {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {kChildSwitch, "--lines=" + QString::number(lineCount)});
  if (!child.waitForFinished(900000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
    std::fprintf(stderr, "the Tailwick round failed: %s\n", child.readAllStandardError().constData());
    return -1;
  }
  const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
  if (figures.size() != 5) return -1;
  setup->paneChars = figures[1].toLongLong();
  setup->aboveIdleKiB = std::max(setup->aboveIdleKiB, figures[2].toLongLong());
  setup->peakKiB = std::max(setup->peakKiB, figures[3].toLongLong());
  setup->cpuSeconds.push_back(figures[4].toDouble());
  return figures[0].toDouble();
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
  return bench::writeAskpass(setup->scratch.path());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Setup instance;
  setup = &instance;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--lines=", 8) == 0) lineCount = std::max(1LL, std::atoll(argv[i] + 8));
  if (argc >= 2 && std::strcmp(argv[1], kChildSwitch) == 0) return childRound();
  const int roundCount = bench::roundsArgument(argc, argv, 5);
  benchmark::Initialize(&argc, argv);
  if (!prepare()) return 1;

  // Tailwick first, so the closing ratios are Tailwick's time over each reference's.
  std::vector<bench::Contender> followers = {
      {"follow_lines/tailwick_to_its_pane", &tailwickInFreshProcess, {}},
      {"follow_lines/ssh_host_tail_-f_log", [] { return opensshRound(false); }, {}},
  };
  bool ptyReference = false;
  for (int i = 1; i < argc; ++i) ptyReference = ptyReference || std::strcmp(argv[i], "--pty-reference") == 0;
  if (ptyReference) followers.push_back({"follow_lines/ssh_-tt_host_tail_-f_log", [] { return opensshRound(true); }, {}});
  if (!bench::runAlternating(followers, roundCount)) return 1;
  bench::registerTimes(followers, lineCount * 100);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%d alternating rounds, %lld lines of 100 bytes, timed to the last byte (ssh's output read and\n"
              "thrown away, as > /dev/null would; -tt: tail on a terminal, the server's path Tailwick's shell takes):\n",
              roundCount, static_cast<long long>(lineCount));
  bench::printSpreads(followers);
  const bench::Spread cpu = bench::spreadOf(setup->cpuSeconds);
  std::printf("  Tailwick's CPU time in a round       min %7.3f s  median %7.3f s  max %7.3f s\n", cpu.min, cpu.median,
              cpu.max);
  std::printf("  pane: %lld characters; memory above the idle window at peak: %.1f MiB (peak RSS %.1f MiB)\n",
              static_cast<long long>(setup->paneChars), setup->aboveIdleKiB / 1024.0, setup->peakKiB / 1024.0);
  return 0;
}
