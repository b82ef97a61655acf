#pragma once
// The tester's engine in a child process of its own, the phrase runner: no
// phrase can crash or freeze the IDE. Each call is a request over the
// child's pipes (runnerframes.h); while it runs, the window stays live
// (waits process events) and the child's host calls are answered here.
//
// Stop and the time limit end the child: it leads its own process group, so
// every program it started (speech, joining) dies with it, and the folder
// it and they wrote temporary files in is removed. A crash of the child is
// the call's error. The next call starts a fresh child (a spare is kept
// warm) and loads the program into it again as it stands.
#include "platform/scriptengine.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QProcess;
class QTemporaryDir;

namespace vxa {

inline const QString kPhraseRunnerName = QStringLiteral("PhraseRunner");
inline const QString kRunnerStoppedText = QStringLiteral("The script was stopped");
inline const QString kRunnerNoAnswerText = QStringLiteral("did not answer within %1 seconds and was ended");
inline const QString kRunnerTimeLimitText =
    QStringLiteral("The script ran longer than its time limit of %1 seconds and was stopped");

// The runner beside the other programs: VXA_PHRASE_RUNNER when set (the
// build tree's tests), else the program folder's.
QString phraseRunnerProgram(const QString& programFolder);

// "The phrase runner /opt/vxa/PhraseRunner ended with signal 11
// (Segmentation fault)": the program is named, so a user can tell a
// missing or broken install from a phrase's fault.
QString runnerEndedText(const QString& program, int signal, bool crashed, int exitCode);

// The error of a call that found no runner that would start (missing, not
// executable): the runner's failure, not the phrase's, and the same for
// every call until the runner is mended, so it is said once, not once a
// piece of code.
inline constexpr int kScriptErrorNoRunner = 5052;

// How long a runner may take to answer a call that runs no phrase code
// (the list of functions, a reset, a host object). One that takes longer
// has stopped answering and is ended.
inline constexpr int kRunnerReplyDeadlineMs = 5000;

// Each runner's folder for temporary files is made in the temporary folder
// under this name, the owning IDE's process id in it:
// "VXAStudioQuindle-<pid>-XXXXXX".
inline const QString kRunnerFolderPrefix = QStringLiteral("VXAStudioQuindle-");

// Ends every phrase runner this process started, each with everything it
// started, and removes their folders. For an exit that runs no
// destructors; a normal return from main does the same.
void endPhraseRunners();

// Removes the runner folders in `folder` that no living IDE owns: those
// whose owner process is gone. Only real directories of this user that
// carry the runner folders' name are touched, and links are never
// followed. Returns how many were removed.
int removeAbandonedRunnerFolders(const QString& folder);

// Calls that run phrase code (eval, run, executeStatement, runProgram)
// throw a ScriptFailure when they fail; everything else keeps the failure
// as lastError() and answers as an empty program would, so a runner that
// cannot be started, ends or stops answering never escapes a caller that
// only asked for the list of functions or a reset.
class ChildScriptEngine : public ScriptEngine {
public:
  // Answers one host call of the running code; a RuntimeError thrown fails
  // the call in the child.
  using HostCalls = std::function<QVariant(const QString& method, const QVariantList& arguments)>;
  // What the child's host object needs to know for one top-level call.
  using CallState = std::function<QVariant()>;

  ChildScriptEngine(QString program, HostCalls host, CallState state);
  ~ChildScriptEngine() override;
  ChildScriptEngine(const ChildScriptEngine&) = delete;
  ChildScriptEngine& operator=(const ChildScriptEngine&) = delete;

  // A runner that does not answer its reset is ended, so the next call
  // starts a fresh, empty one; resetFailure() then says why.
  void reset() override;
  // Why the last reset ended the runner; nothing when it did not.
  const std::optional<ScriptError>& resetFailure() const { return resetFailure_; }
  bool addCode(const QString& code, const QString& fileName = QString(), int firstLine = 1) override;
  bool addFunction(const QString& code, const QString& fileName = QString(), int firstLine = 1) override;
  // Adds one of the runner's own host objects by name; kept with the
  // program. Throws a ScriptFailure when the runner failed.
  void addHostObject(const QString& name);
  void setTimeLimit(int milliseconds) override;
  int timeLimit() const override { return limit_; }
  QList<ScriptProcedure> procedures() const override;
  QString functionSource(const QString& name) const override;
  QJSValue eval(const QString& expression) override;
  QJSValue run(const QString& name, const QVariantList& arguments = {}) override;
  void executeStatement(const QString& statement) override;
  // Runs an outside program from the child, so a stop ends it with the
  // child; its temporary files go to the child's work folder. True when it
  // ran to its end.
  bool runProgram(const QString& program, const QStringList& arguments, int milliseconds);

  void interrupt() override;
  bool busy() const override { return depth_ > 0; }
  const ScriptError& lastError() const override { return error_; }
  void clearError() override { error_ = {}; }

  // The child's process id (0 when none runs), for tests.
  qint64 childProcessId() const;
  // The child's folder for temporary files ("" when none runs), for tests.
  QString childFolder() const;
  // How long a call that runs no phrase code may wait for its answer;
  // tests shorten it.
  void setReplyDeadline(int milliseconds) { replyDeadline_ = milliseconds; }
  // Whether the last call ended the child (a stop, the limit or a crash).
  bool childEnded() const { return ended_; }

protected:
  void pauseClock() override;
  void resumeClock() override;

private:
  struct Child;
  QVariant call(const QString& method, const QVariantList& arguments, int backstop);
  // A call that runs no phrase code: the reply deadline, and a failure
  // kept rather than thrown (false).
  bool quickCall(const QString& method, const QVariantList& arguments, QVariant* result = nullptr);
  QVariant exchange(const QString& method, const QVariantList& arguments, int backstop, bool quick = false);
  void ensureChild();
  std::unique_ptr<Child> startChild() const;
  // Answers one host call; returns how long its boxes and forms waited
  // for the user.
  qint64 answerHostCall(const QVariantList& frame);
  [[noreturn]] void endChild(const ScriptError& why);
  void send(const QVariantList& frame);
  bool loadPiece(const QString& method, const QString& code, const QString& fileName, int firstLine);
  // "The phrase runner <program> <what>".
  QString runnerText(const QString& what) const;

  QString program_;
  HostCalls host_;
  CallState state_;
  std::unique_ptr<Child> child_, spare_;
  QList<QPair<QString, QVariantList>> program_log_;  // what to load into a fresh child
  int limit_ = kDefaultTimeLimit;
  int replyDeadline_ = kRunnerReplyDeadlineMs;
  int depth_ = 0;
  bool childWaiting_ = false;  // inside a host call: the child waits for us
  bool ended_ = false;
  bool startFailed_ = false;  // the last call found no runner that would start
  std::optional<qint64> stopAt_;  // ms on clock_ when a stop ends the child
  QElapsedTimer clock_;
  ScriptError error_;
  std::optional<ScriptError> resetFailure_;
};

}  // namespace vxa
