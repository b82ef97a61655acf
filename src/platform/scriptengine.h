#pragma once
// The script engine of the phrase tester: one JavaScript program built from
// pieces of code, objects whose members are global to it, the list of its
// functions, evaluation, calls by name and statements, and the last error.
#include "platform/errorstep.h"

#include <QJSValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class QObject;

namespace vxa {

// Numbers of the classic engine's errors that callers tell apart.
inline constexpr int kScriptErrorSyntax = 1002;
inline constexpr int kScriptErrorObjectExpected = 5007;    // a TypeError
inline constexpr int kScriptErrorUndefinedName = 5009;     // a ReferenceError
inline constexpr int kScriptErrorThrown = 5022;            // anything else thrown
inline constexpr int kScriptErrorStopped = 5050;           // time limit or Stop
inline constexpr int kScriptErrorEnded = 5051;             // the engine's process ended (a crash)

struct ScriptError {
  int number = 0;  // 0: no error
  QString description;
  QString source;  // the text of the failing line, when known
  int line = 0;    // 1-based line in the piece's own numbering
};

struct ScriptProcedure {
  QString name;
  int numArgs = 0;
};

// Thrown by run, eval and executeStatement when the script fails. It is a
// run-time error with the engine's own number and text, so any step that
// meets it reports it as such.
class ScriptFailure : public RuntimeError {
public:
  explicit ScriptFailure(ScriptError error) : RuntimeError(error.number, error.description), error_(std::move(error)) {}
  const ScriptError& error() const { return error_; }

private:
  ScriptError error_;
};

// The tester's engine as the tester uses it: pieces of code, the list of
// functions, calls and the last error. The IDE's engine runs in the phrase
// runner child process (childscriptengine.h), so no phrase can crash or
// freeze the IDE; the runner itself holds an InProcessScriptEngine.
class ScriptEngine {
public:
  virtual ~ScriptEngine() = default;

  // Discards every piece of code added.
  virtual void reset() = 0;
  // Adds one piece of code; its line numbers start at firstLine. False when
  // it is refused (the error is kept); the program is then as before. Code
  // that does not pass the syntax check (javascriptsyntax.h) is refused
  // before the engine sees it.
  virtual bool addCode(const QString& code, const QString& fileName = QString(), int firstLine = 1) = 0;
  // Adds code that must be exactly one plain function declaration; anything
  // else (a body whose braces close early, say) is refused as a syntax error
  // and none of it is evaluated.
  virtual bool addFunction(const QString& code, const QString& fileName = QString(), int firstLine = 1) = 0;

  // The time limit of one top-level call in milliseconds; 0 or less gives the
  // default limit (a run is never unlimited). A call made while another
  // waits for the user (a statement typed at a break) has a whole limit of
  // its own; the waiting call's clock stands meanwhile, and a nested call
  // stopped at its limit ends only itself.
  virtual void setTimeLimit(int milliseconds) = 0;
  virtual int timeLimit() const = 0;
  static constexpr int kDefaultTimeLimit = 10000;

  // The functions of the program in the order they were first defined.
  virtual QList<ScriptProcedure> procedures() const = 0;
  // The source text of a function as it was loaded ("" when unknown).
  virtual QString functionSource(const QString& name) const = 0;

  // Text that does not pass the syntax check is refused with a
  // ScriptFailure before the engine sees it. Whatever the code throws (a
  // string, a number, any object, not only an Error) fails the call with a
  // ScriptFailure that names it and the line of the throw. Values come back
  // as plain values (an object as its text).
  virtual QJSValue eval(const QString& expression) = 0;
  virtual QJSValue run(const QString& name, const QVariantList& arguments = {}) = 0;
  virtual void executeStatement(const QString& statement) = 0;

  // Stops the running call at once (from the user interface, e.g. a Stop
  // command processed while a call waits).
  virtual void interrupt() = 0;
  virtual bool busy() const = 0;

  virtual const ScriptError& lastError() const = 0;
  virtual void clearError() = 0;

  class WatchdogPause {
  public:
    explicit WatchdogPause(ScriptEngine& engine) : engine_(engine) { engine_.pauseClock(); }
    ~WatchdogPause() { engine_.resumeClock(); }
    WatchdogPause(const WatchdogPause&) = delete;
    WatchdogPause& operator=(const WatchdogPause&) = delete;

  private:
    ScriptEngine& engine_;
  };

protected:
  // While the program waits for the user the clock of the limit stands.
  virtual void pauseClock() = 0;
  virtual void resumeClock() = 0;
};

// The engine in this very process: only the phrase runner (and tests and
// benchmarks of the engine itself) make one.
//
// A run never goes on for ever: a watchdog thread interrupts the engine when
// a top-level call outlives the time limit, and interrupt() stops it at once.
// While the program waits for the user (a question asked from inside a
// call), the caller holds a WatchdogPause so the wait is not counted; the
// clock goes on from where it stopped, it does not start again.
class InProcessScriptEngine : public ScriptEngine {
public:
  InProcessScriptEngine();
  ~InProcessScriptEngine() override;
  InProcessScriptEngine(const InProcessScriptEngine&) = delete;
  InProcessScriptEngine& operator=(const InProcessScriptEngine&) = delete;

  void reset() override;
  bool addCode(const QString& code, const QString& fileName = QString(), int firstLine = 1) override;
  bool addFunction(const QString& code, const QString& fileName = QString(), int firstLine = 1) override;
  // Makes a QObject known under a name; with globalMembers its invokable
  // methods and properties can be called by their bare names too. The object
  // is not owned.
  void addObject(const QString& name, QObject* object, bool globalMembers);

  void setTimeLimit(int milliseconds) override;
  int timeLimit() const override;
  QList<ScriptProcedure> procedures() const override;
  QString functionSource(const QString& name) const override;

  QJSValue eval(const QString& expression) override;
  QJSValue run(const QString& name, const QVariantList& arguments = {}) override;
  QJSValue call(const QString& name, const QJSValueList& arguments);
  void executeStatement(const QString& statement) override;

  // Safe from any thread: the runner's reader thread stops a call with it.
  void interrupt() override;
  bool busy() const override;
  // Whether the running call has been told to stop (limit or interrupt).
  bool interrupted() const;
  // Counts time the running call spent outside the engine while a host
  // call was answered (the whole wait, less what the user spent at a box or
  // form) towards its limit, as if it had run that long; paused or not.
  void chargeClock(qint64 milliseconds);

  const ScriptError& lastError() const override;
  void clearError() override;

protected:
  void pauseClock() override;
  void resumeClock() override;

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// The classic engine's number for a thrown error of the given type name.
int scriptErrorNumber(const QString& errorName);

}  // namespace vxa
