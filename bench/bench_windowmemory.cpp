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
#include "scratchprogramfolder.h"
#include "alternating.h"
#include "idlememory.h"
#include "generatedconversation.h"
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

using vxa::test::ScriptedInteraction;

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
  bench::useScratchProgramFolder(scratch, QStringLiteral(VXA_BUILD_PROGRAM_DIR));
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
    bench::printEmptyFigure();
    return 0;
  }
  vxa::Form1& window = vxa::form1();
  const vxa::Grid* list = window.findChild<vxa::Grid*>("gridList");
  if (vxa::programVariables().strCurrentScriptPath != kFolder + kScriptName || !list || list->rows() < states + 1) {
    std::fprintf(stderr, "the open did not list the conversation's states: %s\n",
                 qPrintable(seam->messages().join(" | ")));
    return 1;
  }
  QAction* compile = window.findChild<QAction*>("mnuCheckScriptSyntax");
  bench::printRecompileFigures(
      [&] {
        compile->trigger();
        idle();
      },
      [&] { return list->rows(); });
  // The program's own exit asks and waits; the figures are taken.
  scratch.remove();
  _exit(0);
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
  if (!vxa::test::writeServerFile(kFolder + kScriptName, bench::conversationSource(states))) {
    std::fprintf(stderr, "could not write the conversation on the server\n");
    return 1;
  }
  const auto arguments = [states](const char* kind) {
    return QStringList{QString::fromLatin1(kind), QStringLiteral("--states=%1").arg(states)};
  };
  const bool measured = bench::measureIdleMemory(
      arguments("--child=empty"), arguments("--child=open"), states, rounds,
      "the main window on the test server, the empty window (picker closed) beside the conversation opened", "after the open");
  vxa::test::removeServerFile(kFolder + kScriptName);
  return measured ? 0 : 1;
}
