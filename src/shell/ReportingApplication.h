#pragma once
// The application of both programs: the last net under every handler.
#include <QApplication>
#include <QList>
#include <QString>

namespace vxa {

struct ProcedureName;

// Every command runs as an error step of its procedure; should an exception
// still reach the event loop (a handler connected some other way, a timer,
// a window's own event), the dispatch reports it as an error of what was
// running and the program goes on, with the user's unsaved work still open.
//
// The report is a modal box, whose own event loop runs the same handlers
// again: a failure that repeats while a report is up (a timer that fails on
// every tick) is reported once, another handler's failure waits for the box
// to close, and no report box ever opens inside another. Nothing leaves the
// dispatch but the deliberate end of the process.
class ReportingApplication : public QApplication {
public:
  // `mainForm` is the form a failure is reported under when its receiver
  // lies on no named window: "Form1" in the IDE.
  ReportingApplication(int& argc, char** argv, const QString& mainForm);
  bool notify(QObject* receiver, QEvent* event) override;

  // The report of a handler that ran out of memory, made before any did:
  // building a text may fail again by then.
  const QString& outOfMemoryReport() const { return outOfMemory_; }

private:
  struct Report {
    QString key;  // the failing procedure: its repeats are one report
    QString text;
  };
  void show(const Report& report);

  QString mainForm_;
  QString outOfMemory_;
  bool reporting_ = false;
  QString shownKey_;
  QList<Report> waiting_;
};

// The procedure an event that failed was running: the receiver's handler
// of that event ("timeShutdown_Timer", "Toolbar1_MouseButtonRelease"), of
// the form the receiver lies on, else of `mainForm`.
ProcedureName procedureOfEvent(const QObject* receiver, const QEvent* event, const QString& mainForm);

}  // namespace vxa
