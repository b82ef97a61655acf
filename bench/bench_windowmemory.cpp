// The IDE's idle memory after an open and after recompiles of a large
// conversation, in the real main window on the test server:
//
//   testserver/with-server build/bench/bench_windowmemory [--rounds=N] [--states=N]
//
// A generated conversation of N states (50,000 by default; seven lines a
// state) goes to the server's conversation folder. Each figure is a fresh
// program: started as a user starts it (connection dialog, picker), either
// with the picker closed (the empty window) or with the conversation picked
// (the open: its compiles, the state list, the tree, the editor), then
// compiled again from the menu 10 times. After the open and after the 1st,
// 3rd and 10th recompile the window idles a moment and its resident memory
// is read. Empty and loaded programs alternate, round after round; the
// difference over the states gives KiB a state, min / median / max, beside
// the goal of at most 1 KiB a state after any number of recompiles.
#include "alternating.h"
#include "testserverendpoint.h"

#include "mainwindow/Form1.h"
#include "mainwindow/QuindleApp.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "remote/consolefixture.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const QString kFolder = QStringLiteral("/opt/quarnel/sombreline/share/tui/");
const QString kScriptName = QStringLiteral("BigRecompile.vxa");
constexpr int kRecompilesShown[] = {1, 3, 10};

using vxa::test::ScriptedInteraction;

// State names in an order that is not the sorted one, as authors write them.
QString stateName(int i) {
  static const char* const verbs[] = {"Play", "ask", "Check", "confirm", "Get", "Transfer", "Say", "Lookup"};
  static const char* const nouns[] = {"Greeting", "account", "Balance", "PIN", "menu", "Agent", "Date", "Amount"};
  const unsigned scramble = unsigned(i) * 2654435761u;
  return QStringLiteral("%1%2_%3")
      .arg(QLatin1String(verbs[(scramble >> 8) % 8]), QLatin1String(nouns[(scramble >> 16) % 8]))
      .arg((scramble >> 4) % 100000u * 7 + unsigned(i) % 7);
}

QByteArray conversationSource(int states) {
  QString text = QStringLiteral("// generated\n[Conversation]\nRootState = %1\nPhraseServer = MainMenu\n\n").arg(stateName(0));
  for (int i = 0; i < states; ++i)
    text += stateName(i) + QStringLiteral(" = PlayPhrase\n{\n    Tones = 0\n    next = Event0, ") +
            stateName((i + 1) % states) + QStringLiteral("\n    next = Event1, ") + stateName((i + 2) % states) +
            QStringLiteral("\n}\n\n");
  return text.toUtf8();
}

long residentKiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

std::string loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return "?";
  const QList<QByteArray> fields = file.readAll().split(' ');
  return fields.size() >= 3 ? (fields[0] + " " + fields[1] + " " + fields[2]).toStdString() : "?";
}

// The window draws what changed and waits for the user a moment.
void idle() {
  for (int i = 0; i < 5; ++i) {
    QEventLoop loop;
    QTimer::singleShot(40, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// The picker as a user answers it: the conversation's row and Select, or
// Exit for none.
ScriptedInteraction::FormScript pick(bool open) {
  return [open](QWidget* shown) {
    auto* picker = qobject_cast<vxa::frmSFTPFileExplore*>(shown);
    if (picker == nullptr) return;
    picker->show();
    if (!open) {
      picker->findChild<QPushButton*>("cmdExit")->click();
      return;
    }
    vxa::Grid* grid = picker->gridLinuxFiles();
    for (int row = 1; row < grid->rows(); ++row)
      if (grid->text(row, "Name") == kScriptName) grid->setRow(row);
    picker->findChild<QPushButton*>("cmdSelect")->click();
  };
}

// The child's side: a fresh program, empty or with the conversation open
// and recompiled; prints its figures.
int child(bool open, int states) {
  QTemporaryDir scratch;
  for (const char* folder : {"program", "registry", "runtime"}) QDir(scratch.path()).mkpath(folder);
  qputenv("VXA_PROGRAM_FOLDER", QFile::encodeName(scratch.path() + "/program"));
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(scratch.path() + "/registry"));
  qputenv("VXA_RUNTIME_DIR", QFile::encodeName(scratch.path() + "/runtime"));
  const QDir built(QStringLiteral(VXA_BUILD_PROGRAM_DIR));
  for (const QString& name : built.entryList(QDir::Files))
    if (name != "VXAStudioQuindle") QFile::copy(built.filePath(name), scratch.path() + "/program/" + name);
  int argc = 1;
  char name[] = "bench_windowmemory";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  vxa::setProcessEndHandler([](int code) { throw vxa::ProcessEnded{code}; });
  const vxa::SshEndpoint endpoint = bench::testServerOrSayWhy();
  if (endpoint.host.isEmpty()) return 1;
  vxa::test::ScopedScriptedInteraction seam;
  vxa::test::startAsFreshProgram();
  vxa::wireQuindleServices();
  vxa::releaseSingleInstanceLock();
  seam->answerForm(vxa::test::answerConnectionDialog({endpoint.host, endpoint.user, endpoint.password}));
  seam->answerMessage(vxa::Answer::Yes);  // first contact: trust the key
  seam->answerForm(pick(open));
  vxa::Main(QString());
  idle();
  if (!vxa::form1Exists()) return 1;
  if (!open) {
    std::printf("empty %ld\n", residentKiB());
    return 0;
  }
  vxa::Form1& window = vxa::form1();
  const vxa::Grid* list = window.findChild<vxa::Grid*>("gridList");
  if (vxa::programVariables().strCurrentScriptPath != kFolder + kScriptName || !list || list->rows() < states + 1) {
    std::fprintf(stderr, "the open did not list the conversation's states: %s\n",
                 qPrintable(seam->messages().join(" | ")));
    return 1;
  }
  std::printf("first %ld", residentKiB());
  QAction* compile = window.findChild<QAction*>("mnuCheckScriptSyntax");
  for (int recompile = 1; recompile <= kRecompilesShown[std::size(kRecompilesShown) - 1]; ++recompile) {
    compile->trigger();
    idle();
    if (std::find(std::begin(kRecompilesShown), std::end(kRecompilesShown), recompile) != std::end(kRecompilesShown))
      std::printf(" recompile%d %ld", recompile, residentKiB());
  }
  std::printf(" rows %d\n", list->rows());
  std::fflush(stdout);
  // The program's own exit asks and waits; the figures are taken.
  _exit(0);
}

std::vector<long> childFigures(bool open, int states, const std::vector<std::string>& words) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QCoreApplication::applicationFilePath(),
                {open ? QStringLiteral("--child=open") : QStringLiteral("--child=empty"),
                 QStringLiteral("--states=%1").arg(states)});
  if (!process.waitForFinished(900000) || process.exitCode() != 0) return {};
  const QList<QByteArray> fields = process.readAllStandardOutput().simplified().split(' ');
  std::vector<long> figures;
  for (const std::string& word : words) {
    const qsizetype at = fields.indexOf(QByteArray::fromStdString(word));
    if (at < 0 || at + 1 >= fields.size()) return {};
    figures.push_back(fields[at + 1].toLong());
  }
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int states = 50000;
  int openChild = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--states=", 9) == 0) states = std::max(1, std::atoi(argv[i] + 9));
    if (std::strcmp(argv[i], "--child=open") == 0) openChild = 1;
    if (std::strcmp(argv[i], "--child=empty") == 0) openChild = 0;
  }
  if (openChild >= 0) return child(openChild == 1, states);
  const int rounds = bench::roundsArgument(argc, argv, 5);

  QCoreApplication app(argc, argv);
  if (bench::testServerOrSayWhy().host.isEmpty()) return 1;
  if (!vxa::test::writeServerFile(kFolder + kScriptName, conversationSource(states))) {
    std::fprintf(stderr, "could not write the conversation on the server\n");
    return 1;
  }
  std::vector<std::string> words{"first"};
  for (const int recompile : kRecompilesShown) words.push_back("recompile" + std::to_string(recompile));
  words.push_back("rows");
  std::vector<double> empty;
  std::vector<std::vector<double>> perState(words.size() - 1);
  for (int round = 0; round < rounds; ++round) {
    const std::vector<long> none = childFigures(false, states, {"empty"});
    const std::vector<long> loaded = childFigures(true, states, words);
    if (none.empty() || loaded.empty()) {
      std::fprintf(stderr, "a measuring program failed\n");
      return 1;
    }
    empty.push_back(double(none[0]));
    for (size_t i = 0; i < perState.size(); ++i) perState[i].push_back(double(loaded[i] - none[0]) / states);
  }
  vxa::test::removeServerFile(kFolder + kScriptName);

  const bench::Spread e = bench::spreadOf(empty);
  std::printf("idle memory of the main window, %d states, %d alternating rounds of fresh programs, the empty\n"
              "window (picker closed) and the conversation opened and recompiled in turn (load average %s):\n",
              states, rounds, loadAverage().c_str());
  std::printf("  empty window:              %8.0f %8.0f %8.0f KiB (min / median / max)\n", e.min, e.median, e.max);
  for (size_t i = 0; i < perState.size(); ++i) {
    const bench::Spread s = bench::spreadOf(perState[i]);
    const std::string label = i == 0 ? std::string("after the open")
                                     : "after " + std::to_string(kRecompilesShown[i - 1]) + " recompile" +
                                           (kRecompilesShown[i - 1] > 1 ? "s" : "");
    std::printf("  %-26s %8.2f %8.2f %8.2f KiB a state above the empty window (goal <= 1.00)\n", label.c_str(), s.min,
                s.median, s.max);
  }
  return 0;
}
