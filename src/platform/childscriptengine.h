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
inline const QString kRunnerTimeLimitText =
    QStringLiteral("The script ran longer than its time limit of %1 seconds and was stopped");

// The runner beside the other programs: VXA_PHRASE_RUNNER when set (the
// build tree's tests), else the program folder's.
QString phraseRunnerProgram(const QString& programFolder);

// "The phrase runner ended with signal 11 (Segmentation fault)".
QString runnerEndedText(int signal, bool crashed, int exitCode);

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

  void reset() override;
  bool addCode(const QString& code, const QString& fileName = QString(), int firstLine = 1) override;
  bool addFunction(const QString& code, const QString& fileName = QString(), int firstLine = 1) override;
  // Adds one of the runner's own host objects by name; kept with the program.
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
  // Whether the last call ended the child (a stop, the limit or a crash).
  bool childEnded() const { return ended_; }

protected:
  void pauseClock() override;
  void resumeClock() override;

private:
  struct Child;
  QVariant call(const QString& method, const QVariantList& arguments, int backstop, bool keep = false);
  QVariant exchange(const QString& method, const QVariantList& arguments, int backstop);
  void ensureChild();
  std::unique_ptr<Child> startChild() const;
  void answerHostCall(const QVariantList& frame);
  [[noreturn]] void endChild(const ScriptError& why);
  void send(const QVariantList& frame);
  bool loadPiece(const QString& method, const QString& code, const QString& fileName, int firstLine);

  QString program_;
  HostCalls host_;
  CallState state_;
  std::unique_ptr<Child> child_, spare_;
  QList<QPair<QString, QVariantList>> program_log_;  // what to load into a fresh child
  int limit_ = kDefaultTimeLimit;
  int depth_ = 0;
  bool childWaiting_ = false;  // inside a host call: the child waits for us
  bool ended_ = false;
  std::optional<qint64> stopAt_;  // ms on clock_ when a stop ends the child
  QElapsedTimer clock_;
  ScriptError error_;
};

}  // namespace vxa
