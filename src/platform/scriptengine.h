#pragma once
// The script engine of the phrase tester: one JavaScript program built from
// pieces of code, objects whose members are global to it, the list of its
// functions, evaluation, calls by name and statements, and the last error.
//
// A run never goes on for ever: a watchdog thread interrupts the engine when
// a top-level call outlives the time limit, and interrupt() stops it at once.
// While the program waits for the user (a question asked from inside a
// call), the caller holds a WatchdogPause so the wait is not counted; the
// clock goes on from where it stopped, it does not start again.
#include <QJSValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QJSEngine;
class QObject;

namespace vxa {

// Numbers of the classic engine's errors that callers tell apart.
inline constexpr int kScriptErrorSyntax = 1002;
inline constexpr int kScriptErrorObjectExpected = 5007;    // a TypeError
inline constexpr int kScriptErrorUndefinedName = 5009;     // a ReferenceError
inline constexpr int kScriptErrorThrown = 5022;            // anything else thrown
inline constexpr int kScriptErrorStopped = 5050;           // time limit or Stop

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

// Thrown by run, eval and executeStatement when the script fails.
class ScriptFailure : public std::exception {
public:
  explicit ScriptFailure(ScriptError error) : error_(std::move(error)) {}
  const ScriptError& error() const { return error_; }
  const char* what() const noexcept override { return "script error"; }

private:
  ScriptError error_;
};

class ScriptEngine {
public:
  ScriptEngine();
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // Discards every piece of code and every object added.
  void reset();
  // Adds one piece of code; its line numbers start at firstLine. False when
  // it is refused (the error is kept); the program is then as before. Code
  // that does not pass the syntax check (javascriptsyntax.h) is refused
  // before the engine sees it.
  bool addCode(const QString& code, const QString& fileName = QString(), int firstLine = 1);
  // Adds code that must be exactly one plain function declaration; anything
  // else (a body whose braces close early, say) is refused as a syntax error
  // and none of it is evaluated.
  bool addFunction(const QString& code, const QString& fileName = QString(), int firstLine = 1);
  // Makes a QObject known under a name; with globalMembers its invokable
  // methods and properties can be called by their bare names too. The object
  // is not owned.
  void addObject(const QString& name, QObject* object, bool globalMembers);

  // The time limit of one top-level call in milliseconds; 0 or less gives the
  // default limit (a run is never unlimited).
  void setTimeLimit(int milliseconds);
  int timeLimit() const;
  static constexpr int kDefaultTimeLimit = 10000;

  // The functions of the program in the order they were first defined.
  QList<ScriptProcedure> procedures() const;
  // The source text of a function as it was loaded ("" when unknown).
  QString functionSource(const QString& name) const;

  // Text that does not pass the syntax check is refused with a
  // ScriptFailure before the engine sees it.
  QJSValue eval(const QString& expression);
  QJSValue run(const QString& name, const QJSValueList& arguments = {});
  void executeStatement(const QString& statement);

  // Stops the running call at once (from the user interface, e.g. a Stop
  // command processed while a call waits).
  void interrupt();
  bool busy() const;

  const ScriptError& lastError() const;
  void clearError();

  class WatchdogPause {
  public:
    explicit WatchdogPause(ScriptEngine& engine);
    ~WatchdogPause();
    WatchdogPause(const WatchdogPause&) = delete;
    WatchdogPause& operator=(const WatchdogPause&) = delete;

  private:
    ScriptEngine& engine_;
  };

  QJSEngine& jsEngine();

private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// The classic engine's number for a thrown error of the given type name.
int scriptErrorNumber(const QString& errorName);

}  // namespace vxa
