#pragma once
// Start and end of the log viewer.
#include <QByteArray>

namespace vxa::tailwick {

class frmSSHDebug;

// Starts the program with its command line (everything after the program's
// name): loads the main window, whose load does the rest. Any number of log
// viewers may run at once.
void Main(const QByteArray& commandLine);

// Every end of the program: saves the main window's settings and, with
// bEnd, ends the process at once. Always true: there is no unsaved work.
bool myFinalExit(frmSSHDebug* mainWindow, bool bEnd);

// The executable's entry.
int runTailwick(int argc, char** argv);

}  // namespace vxa::tailwick
