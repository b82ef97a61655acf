#include "mainwindow/QuindleApp.h"
#include "platform/childscriptengine.h"

#include <QDir>

int main(int argc, char** argv) {
  // Folders of phrase runners whose IDE ended without removing them
  // (killed, or the machine went down).
  vxa::removeAbandonedRunnerFolders(QDir::tempPath());
  return vxa::runQuindle(argc, argv);
}
