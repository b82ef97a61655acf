/*
 * Runs outside programs through whichever ProcessStarter is installed, the real one unless a test
 * swaps it in. The real starter keeps each child from start() in a process-wide map keyed by
 * process id; wait(), running() and end() look children up there, and a wait to the end or an
 * end() removes and deletes it. A detached program is not kept. The free functions forward to the
 * installed starter, and waitForProcessWhile builds its stepped wait from running(), wait() and
 * end().
 */
#include "platform/process.h"

#include "platform/errorstep.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <map>

namespace vxa {
namespace {

[[noreturn]] void notFound() { throw RuntimeError(errnum::kFileNotFound); }

// All three standard streams go to the null device, so the program reads nothing and its output is
// dropped.
void hide(QProcess& process, const QString& program, const QStringList& arguments) {
  process.setProgram(program);
  process.setArguments(arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
}

class QtProcessStarter : public ProcessStarter {
public:
  qint64 start(const QString& program, const QStringList& arguments) override {
    auto process = std::make_unique<QProcess>();
    hide(*process, program, arguments);
    process->start();
    // A program that cannot start throws; the unique_ptr then deletes the QProcess.
    if (!process->waitForStarted()) notFound();
    qint64 id = process->processId();
    // From here the map owns the QProcess until a wait to its end or end() deletes it.
    children()[id] = process.release();
    return id;
  }

  qint64 startDetached(const QString& program, const QStringList& arguments) override {
    QProcess process;
    hide(process, program, arguments);
    qint64 id = 0;
    if (!process.startDetached(&id)) notFound();
    return id;
  }

  bool wait(qint64 processId, int milliseconds) override {
    auto found = children().find(processId);
    if (found == children().end()) return false;
    QProcess* process = found->second;
    // An already stopped child, or one that finishes in time, falls through to be released. The
    // state is checked again because waitForFinished also returns false for a program that has
    // stopped.
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(milliseconds) &&
        process->state() != QProcess::NotRunning)
      return true;  // the time ran out; the program goes on
    children().erase(found);
    delete process;
    return true;
  }

  std::optional<bool> running(qint64 processId) override {
    auto found = children().find(processId);
    return found != children().end() && found->second->state() != QProcess::NotRunning;
  }

  void end(qint64 processId) override {
    auto found = children().find(processId);
    if (found == children().end()) return;
    QProcess* process = found->second;
    children().erase(found);
    process->kill();
    process->waitForFinished();
    delete process;
  }

  bool openDocument(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

private:
  // Deliberately never destroyed: destroying a QProcess kills its program,
  // and a helper still running when the program ends is left alone.
  static std::map<qint64, QProcess*>& children() {
    static auto* map = new std::map<qint64, QProcess*>;
    return *map;
  }
};

std::shared_ptr<ProcessStarter>& installed() {
  static std::shared_ptr<ProcessStarter> starter = std::make_shared<QtProcessStarter>();
  return starter;
}

}  // namespace

ProcessStarter& processStarter() { return *installed(); }

std::shared_ptr<ProcessStarter> setProcessStarter(std::shared_ptr<ProcessStarter> starter) {
  // A null starter installs a new real one.
  if (!starter) starter = std::make_shared<QtProcessStarter>();
  // After the swap, `starter` holds the previous one, which is returned.
  std::swap(installed(), starter);
  return starter;
}

qint64 startProgram(const QString& program, const QStringList& arguments) {
  return processStarter().start(program, arguments);
}

qint64 startDetachedProgram(const QString& program, const QStringList& arguments) {
  return processStarter().startDetached(program, arguments);
}

bool waitForProcess(qint64 processId, int milliseconds) { return processStarter().wait(processId, milliseconds); }

bool waitForProcessWhile(qint64 processId, int milliseconds, const std::function<bool()>& keepWaiting) {
  constexpr qint64 kStepMilliseconds = 50;
  ProcessStarter& starter = processStarter();
  // A starter that cannot tell whether a child runs gets one plain wait for the whole time.
  if (!starter.running(processId).has_value()) return starter.wait(processId, milliseconds);
  const QDeadlineTimer deadline = milliseconds < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                   : QDeadlineTimer(milliseconds);
  while (starter.running(processId).value_or(false)) {
    if (!keepWaiting() || deadline.hasExpired()) {
      starter.end(processId);
      return false;
    }
    // Each step waits at most 50 ms: with 120 ms left the steps are 50, 50 and then 20.
    const qint64 left = deadline.isForever() ? kStepMilliseconds : deadline.remainingTime();
    starter.wait(processId, int(std::min(kStepMilliseconds, left)));
  }
  // A zero wait on an ended child erases its entry and deletes the QProcess.
  starter.wait(processId, 0);  // releases the id of a program that ended
  return true;
}

bool openDocument(const QString& path) { return processStarter().openDocument(path); }

}  // namespace vxa
