#include "logviewer/TailwickMain.h"

#include "logviewer/LogFollowing.h"
#include "logviewer/frmSSHDebug.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "shell/InterfaceFont.h"
#include "shell/ProcedureNames.h"
#include "shell/ReportingApplication.h"

#include <QApplication>

namespace vxa::tailwick {
namespace {

const ProcedureName kFinalExit = startupModuleProcedure(QStringLiteral("myFinalExit"), QStringLiteral("(error):"));

}  // namespace

void Main(const QByteArray& commandLine) {
  // "/Debug" is accepted on the command line, as the IDE's switch is, but
  // the log viewer has no debug mode; a longer command line names a log.
  auto* window = new frmSSHDebug(commandLine);
  window->Form_Load();
}

bool myFinalExit(frmSSHDebug* mainWindow, bool bEnd) {
  runStep(kFinalExit, [&] {
    if (mainWindow) mainWindow->SaveSettings();
  });
  if (bEnd && mainWindow) mainWindow->endSession();
  if (bEnd) endProcess(0);
  return true;
}

int runTailwick(int argc, char** argv) {
  // A failure that reaches the event loop is reported under the log
  // viewer's main window, and the viewer goes on following.
  ReportingApplication app(argc, argv, QStringLiteral("frmSSHDebug"));
  app.setApplicationName(kProgramTitle);
  app.setApplicationVersion(QStringLiteral(VXA_VERSION));
  app.setQuitOnLastWindowClosed(false);
  setApplicationTitle(kProgramTitle);
  applyInterfaceFont();
  // The arguments as the bytes they are (QApplication has taken out its own
  // options): a path that is not UTF-8 is still the path the user named.
  QByteArray commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  Main(commandLine);
  return app.exec();
}

}  // namespace vxa::tailwick
