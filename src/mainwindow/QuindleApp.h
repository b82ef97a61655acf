#pragma once
// Wires the windows into the shell's start-up ports and runs the program.
#include <QApplication>
#include <QString>

namespace vxa {

struct ProcedureName;

// The program's application. Every command runs as an error step of its
// procedure; should an exception still reach the event loop (a handler
// connected some other way, a timer, a window's own event), the dispatch
// reports it as an error of what was running and the program goes on, with
// the user's unsaved edits still open.
class QuindleApplication : public QApplication {
public:
  QuindleApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The procedure an event that failed was running: the receiver's handler
// of that event ("timeShutdown_Timer", "Toolbar1_MouseButtonRelease"), of
// the form the receiver lies on.
ProcedureName procedureOfEvent(const QObject* receiver, const QEvent* event);

void wireQuindleServices();
int runQuindle(int argc, char** argv);

}  // namespace vxa
