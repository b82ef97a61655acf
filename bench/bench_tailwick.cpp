// How fast Tailwick follows a log that grows as fast as the server can
// write it, beside OpenSSH's `ssh host tail -f` over the same server, and
// how much memory its pane takes once it holds as much as its bound lets it.
//
//   testserver/with-server build/bench/bench_tailwick
//
// Each iteration appends 1,000,000 lines of 100 bytes (`yes | head` on the
// server side) to a log that the follower already follows, and times the
// run from the writer's start until the last line has been received: by
// Tailwick, until every line has reached its pane's model; by ssh, until its
// output (read and thrown away, as `> /dev/null` would) holds every line.
#include "logviewer/LogFollowing.h"
#include "logviewer/OutputPane.h"
#include "logviewer/frmSSHDebug.h"
#include "platform/interaction.h"
#include "platform/sshclient.h"
#include "remote/ConnectionSettings.h"
#include "remote/ShellQuote.h"
#include "shell/RegistryAPI.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr qint64 kLines = 1000000;
// 99 characters and the line end.
const QString kLine = QString("tailwick bench line ").leftJustified(99, 'x');

struct Setup {
  vxa::SshEndpoint endpoint;
  QTemporaryDir scratch;
  std::unique_ptr<vxa::tailwick::frmSSHDebug> window;
  qint64 baselineKiB = 0;
};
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

QString freshLog(const char* name) {
  const QString path = vxa::tailwick::kLogFolder + name;
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  return path;
}

void appendLine(const QString& path, const QByteArray& line) {
  QFile file(path);
  file.open(QIODevice::Append);
  file.write(line);
}

// Appends the million lines on the server's side, as fast as it can.
void startWriter(QProcess& writer, const QString& log) {
  writer.start("sh", {"-c", "yes \"$1\" | head -n \"$2\" >> \"$0\"", log, kLine, QString::number(kLines)});
}

// Runs the event loop until `done` holds; false after ten minutes.
bool pumpUntil(const std::function<bool()>& done) {
  QElapsedTimer cap;
  cap.start();
  while (!done()) {
    if (cap.elapsed() > 600000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

void Tailwick(benchmark::State& state) {
  const QString log = freshLog("bench_tailwick.log");
  setup->window = std::make_unique<vxa::tailwick::frmSSHDebug>(log);
  setup->window->resize(1000, 700);
  setup->window->Form_Load();
  vxa::tailwick::OutputPane& pane = *setup->window->txtOutput();
  if (!setup->window->Client().isActive()) return state.SkipWithError("Tailwick did not connect");
  appendLine(log, "ready\n");
  if (!pumpUntil([&] { return pane.toPlainText().contains("ready\n"); })) return state.SkipWithError("no output");
  setup->baselineKiB = statusKiB("VmRSS:");

  for (auto _ : state) {
    const qint64 before = pane.linesReceived();
    QProcess writer;
    QElapsedTimer clock;
    clock.start();
    startWriter(writer, log);
    if (!pumpUntil([&] { return pane.linesReceived() - before >= kLines; }))
      return state.SkipWithError("not every line reached the pane");
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    writer.waitForFinished();
    if (pane.linesReceived() - before != kLines) return state.SkipWithError("lines doubled");
  }
  state.counters["lines_per_second"] = benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pane_chars"] = pane.length();
  state.counters["peak_rss_MiB"] = statusKiB("VmHWM:") / 1024.0;
  state.counters["pane_peak_MiB"] = (statusKiB("VmHWM:") - setup->baselineKiB) / 1024.0;
}

void OpenSshTail(benchmark::State& state) {
  const QString log = freshLog("bench_openssh.log");
  QProcess ssh;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SSH_ASKPASS", setup->scratch.path() + "/askpass");
  env.insert("SSH_ASKPASS_REQUIRE", "force");
  env.insert("VXA_BENCH_PASSWORD", setup->endpoint.password);
  ssh.setProcessEnvironment(env);
  qint64 lines = 0;
  QObject::connect(&ssh, &QProcess::readyReadStandardOutput, [&] {
    const QByteArray bytes = ssh.readAllStandardOutput();
    lines += std::count(bytes.begin(), bytes.end(), '\n');
  });
  ssh.start("ssh", {"-q", "-p", QString::number(setup->endpoint.port), "-o",
                    "UserKnownHostsFile=" + setup->scratch.path() + "/openssh_known_hosts", "-o",
                    "GlobalKnownHostsFile=/dev/null", "-o", "StrictHostKeyChecking=accept-new", "-o",
                    "PubkeyAuthentication=no", "-o", "PreferredAuthentications=password",
                    setup->endpoint.user + "@" + setup->endpoint.host, "tail -f -- " + vxa::shellQuote(log)});
  appendLine(log, "ready\n");
  if (!pumpUntil([&] { return lines >= 1; })) return state.SkipWithError("ssh gave no output");

  for (auto _ : state) {
    const qint64 before = lines;
    QProcess writer;
    QElapsedTimer clock;
    clock.start();
    startWriter(writer, log);
    if (!pumpUntil([&] { return lines - before >= kLines; })) return state.SkipWithError("not every line arrived");
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    writer.waitForFinished();
  }
  state.counters["lines_per_second"] = benchmark::Counter(double(kLines) * state.iterations(), benchmark::Counter::kIsRate);
  ssh.kill();
  ssh.waitForFinished();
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
  // A throwaway registry folder with the settings the IDE would have left.
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(setup->scratch.path()));
  using namespace vxa;
  CreateRegKey(HKEY_LOCAL_MACHINE, kConnectionSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Server Name", 1, setup->endpoint.host);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Port", 4, setup->endpoint.port);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Login", 1, setup->endpoint.user);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "PWHash", 1, pwHashFromPassword(setup->endpoint.password));
  setInteraction(std::make_shared<Unattended>());

  QFile askpass(setup->scratch.path() + "/askpass");
  if (!askpass.open(QIODevice::WriteOnly)) return false;
  askpass.write("#!/bin/sh\nprintf '%s\\n' \"$VXA_BENCH_PASSWORD\"\n");
  askpass.close();
  askpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Setup instance;
  setup = &instance;
  if (!prepare()) return 1;
  benchmark::RegisterBenchmark("follow_1M_lines/openssh_tail", &OpenSshTail)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("follow_1M_lines/tailwick", &Tailwick)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  setup->window.reset();
  return 0;
}
