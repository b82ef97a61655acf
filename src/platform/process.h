#pragma once
// Starting outside programs, always with an argument list (never through a
// shell), waiting for them, and opening a document with the desktop's
// default application. Everything goes through the installed ProcessStarter,
// which tests replace to see what would have been started.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace vxa {

class ProcessStarter {
public:
  virtual ~ProcessStarter() = default;
  // Starts a helper program hidden (no input, output discarded) as a child
  // that wait() can wait for. Returns its process id.
  virtual qint64 start(const QString& program, const QStringList& arguments) = 0;
  // Starts a program the user works with (viewer, comparison tool, the log
  // viewer). It is not waited for and outlives this process.
  virtual qint64 startDetached(const QString& program, const QStringList& arguments) = 0;
  // See waitForProcess.
  virtual bool wait(qint64 processId, int milliseconds) = 0;
  // Whether a child started by start() still runs (false for an id it does
  // not know); nothing when the starter cannot tell, and a stepped wait is
  // then one plain wait().
  virtual std::optional<bool> running(qint64 processId) { return (void)processId, std::nullopt; }
  // Ends a child started by start() at once and releases its id.
  virtual void end(qint64 processId) { (void)processId; }
  // Opens a local file with the desktop's default application.
  virtual bool openDocument(const QString& path) = 0;
};

ProcessStarter& processStarter();
// Installs a starter (nullptr: the real one again); returns the previous one.
std::shared_ptr<ProcessStarter> setProcessStarter(std::shared_ptr<ProcessStarter> starter);

// Throw RuntimeError(53, "File not found") when the program cannot be started.
qint64 startProgram(const QString& program, const QStringList& arguments);
qint64 startDetachedProgram(const QString& program, const QStringList& arguments);
// Blocks (no events processed) until the program started by startProgram
// ends or the time passes; -1 waits without limit. True when it ended or the
// time ran out; false when the wait cannot be made: the id names no child
// started here, or one already waited to its end (its id is then released).
bool waitForProcess(qint64 processId, int milliseconds);
// The same wait in short steps, asking keepWaiting between them (it may
// process pending events, so a Stop command is seen). When keepWaiting says
// no or the time runs out, the program is ended and the result is false: a
// program cut short is not left writing its output while the caller goes on
// to use it. True once the program ended by itself.
bool waitForProcessWhile(qint64 processId, int milliseconds, const std::function<bool()>& keepWaiting);
bool openDocument(const QString& path);

}  // namespace vxa
