#include "mainwindow/QuindleApp.h"

#include "editor/DocumentRules.h"
#include "editor/Editing.h"
#include "mainwindow/Form1.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "remote/RemoteServices.h"
#include "remote/ServerShell.h"
#include "shell/Module1.h"
#include "shell/ProcedureNames.h"
#include "shell/ReportingApplication.h"
#include "shell/StartupPorts.h"

#include <QApplication>

namespace vxa {

void wireQuindleServices() {
  StartupServices services;
  services.mainForm = []() -> MainFormPort& { return form1(); };
  services.documents = []() -> DocumentsPort& { return form1().editing(); };
  services.existingMainWindow = []() -> QWidget* { return form1Exists() ? &form1() : nullptr; };
  services.remote = []() -> RemotePort& { return quindleRemotePort(); };
  setStartupServices(services);
  setDebugViewHandler([](bool bDebugMode) { form1().showDebugPage(bDebugMode); });
}

int runQuindle(int argc, char** argv) {
  ReportingApplication app(argc, argv, mainWindowForm());
  app.setApplicationName(QStringLiteral("VXAStudioQuindle"));
  app.setQuitOnLastWindowClosed(false);
  setApplicationTitle(kProgramTitle);
  wireQuindleServices();
  // The program's own path is not part of the command line the switches are
  // looked for in.
  Main(QApplication::arguments().mid(1).join(QLatin1Char(' ')));
  return app.exec();
}

}  // namespace vxa
