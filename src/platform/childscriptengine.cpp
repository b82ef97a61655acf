#include "platform/childscriptengine.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/runnerframes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace vxa {

namespace {
// What a stopped child gets to say where it stopped before it is ended.
constexpr int kStopGraceMs = 300;
// The child's own watchdog ends an endless loop at the limit; this margin
// is for code the engine's interrupt never reaches (a regular expression).
constexpr int kBackstopMarginMs = 1000;
// Calls that run no phrase code: they end quickly or the child is stuck.
constexpr int kQuickCallMs = 10000;
constexpr int kWaitStepMs = 5;
}  // namespace

QString phraseRunnerProgram(const QString& programFolder) {
  const QString set = qEnvironmentVariable("VXA_PHRASE_RUNNER");
  return set.isEmpty() ? programFolder + u'/' + kPhraseRunnerName : set;
}

QString runnerEndedText(int signal, bool crashed, int exitCode) {
  if (crashed)
    return QStringLiteral("The phrase runner ended with signal %1 (%2)")
        .arg(signal)
        .arg(QString::fromLocal8Bit(strsignal(signal)));
  return QStringLiteral("The phrase runner ended with exit code %1").arg(exitCode);
}

struct ChildScriptEngine::Child {
  QProcess process;
  // The child's TMPDIR: it and the programs it starts write their
  // temporary files here, and it is removed when the child is ended.
  QTemporaryDir work;
  // What the runner sends is bounded: a longer frame is never taken in.
  runner::FrameBuffer frames{runner::kMaxRunnerFrameBytes};

  qint64 pid() const { return process.processId(); }
  // Ends the child and its whole process group at once.
  void kill() {
    const qint64 id = pid();
    if (id > 0) ::kill(-pid_t(id), SIGKILL);
    process.kill();
    process.waitForFinished(5000);
    work.remove();
  }
  ~Child() {
    if (process.state() != QProcess::NotRunning) kill();
  }
};

ChildScriptEngine::ChildScriptEngine(QString program, HostCalls host, CallState state)
    : program_(std::move(program)), host_(std::move(host)), state_(std::move(state)) {
  clock_.start();
}

ChildScriptEngine::~ChildScriptEngine() = default;

std::unique_ptr<ChildScriptEngine::Child> ChildScriptEngine::startChild() const {
  auto child = std::make_unique<Child>();
  QProcess& p = child->process;
  p.setProgram(program_);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (child->work.isValid()) env.insert(QStringLiteral("TMPDIR"), child->work.path());
  p.setProcessEnvironment(env);
  // Its diagnostics go where the IDE's go.
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The leader of its own group: a stop ends everything it started.
  p.setChildProcessModifier([] { ::setpgid(0, 0); });
  p.start();
  return child;
}

void ChildScriptEngine::ensureChild() {
  if (child_ && child_->process.state() != QProcess::NotRunning) return;
  child_ = spare_ ? std::move(spare_) : startChild();
  if (!child_->process.waitForStarted(kQuickCallMs)) {
    child_.reset();
    const ScriptError e{kScriptErrorEnded, QStringLiteral("The phrase runner could not be started: ") + program_, {}, 0};
    error_ = e;
    throw ScriptFailure(e);
  }
  // A fresh child holds the program as it stands: the limit, then every
  // piece loaded since the last reset, in order.
  exchange(runner::request::kSetTimeLimit, {limit_}, kQuickCallMs);
  for (const auto& [method, arguments] : program_log_) {
    try {
      exchange(method, arguments, limit_ + kBackstopMarginMs);
    } catch (const ScriptFailure&) {
      if (!child_) throw;  // the child ended while it loaded
    }
  }
}

void ChildScriptEngine::send(const QVariantList& frame) {
  if (!child_) return;
  child_->process.write(runner::encodeFrame(frame));
}

void ChildScriptEngine::endChild(const ScriptError& why) {
  if (child_) {
    child_->kill();
    child_.reset();
  }
  ended_ = true;
  stopAt_.reset();
  if (!spare_) spare_ = startChild();
  error_ = why;
  throw ScriptFailure(why);
}

QVariant ChildScriptEngine::call(const QString& method, const QVariantList& arguments, int backstop, bool keep) {
  // Another call may only come while the child waits for our answer (a
  // statement typed at a break); anything else would reach a busy child.
  if (depth_ > 0 && !childWaiting_) {
    const ScriptError e{kScriptErrorThrown, QStringLiteral("The phrase runner is busy"), {}, 0};
    error_ = e;
    throw ScriptFailure(e);
  }
  if (depth_ == 0) {
    ended_ = false;
    stopAt_.reset();
  }
  ++depth_;
  // While this call runs the child is busy, not waiting for an answer.
  struct Leave {
    int& depth;
    bool& waiting;
    bool was;
    ~Leave() {
      --depth;
      waiting = was;
    }
  } leave{depth_, childWaiting_, childWaiting_};
  childWaiting_ = false;
  ensureChild();
  const QVariant result = exchange(method, arguments, backstop);
  if (keep) program_log_.append({method, arguments});
  return result;
}

QVariant ChildScriptEngine::exchange(const QString& method, const QVariantList& arguments, int backstop) {
  Child* const child = child_.get();
  send({int(runner::Frame::Request), method, arguments, depth_ <= 1 && state_ ? state_() : QVariant()});
  // The limit counts the child's own time, as its clock does: what it
  // reported at its last host call, and the time since it went on after
  // our answer. Drawing the window or answering (the user's time) is not
  // counted.
  QElapsedTimer timer;
  timer.start();
  qint64 childOwn = 0, resumedAt = 0;
  for (;;) {
    // A nested call that ended the child ends this one with the same error.
    if (child_.get() != child) {
      if (ended_) throw ScriptFailure(error_);
      endChild({kScriptErrorEnded, QStringLiteral("The phrase runner was replaced"), {}, 0});
    }
    if (auto frame = child->frames.next()) {
      const auto kind = runner::Frame(frame->value(0).toInt());
      if (kind == runner::Frame::HostCall) {
        childOwn = frame->value(3).toLongLong();
        answerHostCall(*frame);
        resumedAt = timer.elapsed();
        continue;
      }
      if (kind != runner::Frame::Reply) continue;
      const ScriptError error = runner::errorFromFields(*frame, 3);
      // A stopped call ends the child even when it answered: what it
      // started (speech, a join) must not go on.
      if (stopAt_ || (frame->value(2).toBool() && error.number == kScriptErrorStopped && depth_ <= 1))
        endChild(error.number == kScriptErrorStopped ? error : ScriptError{kScriptErrorStopped, kRunnerStoppedText, {}, 0});
      error_ = error;
      if (frame->value(2).toBool()) throw ScriptFailure(error);
      return frame->value(1);
    }
    if (const quint32 length = child->frames.tooLong())
      endChild({kScriptErrorEnded,
                runner::overTheBoundText(QStringLiteral("A message of %1 bytes").arg(length)),
                {},
                0});
    if (child->frames.broken())
      endChild({kScriptErrorEnded, QStringLiteral("The phrase runner sent a broken answer"), {}, 0});
    if (child->process.state() == QProcess::NotRunning) {
      const bool crashed = child->process.exitStatus() == QProcess::CrashExit;
      const int code = child->process.exitCode();
      endChild({kScriptErrorEnded, runnerEndedText(code, crashed, code), {}, 0});
    }
    if (stopAt_ && clock_.elapsed() >= *stopAt_) endChild({kScriptErrorStopped, kRunnerStoppedText, {}, 0});
    if (childOwn + (timer.elapsed() - resumedAt) > backstop)
      endChild({kScriptErrorStopped, kRunnerTimeLimitText.arg(limit_ / 1000.0), {}, 0});
    // The window stays live: Stop and Escape are read while the child runs.
    doEvents();
    if (child_.get() == child && child->process.bytesAvailable() == 0) child->process.waitForReadyRead(kWaitStepMs);
    if (child_.get() == child) child->frames.append(child->process.readAllStandardOutput());
  }
}

void ChildScriptEngine::answerHostCall(const QVariantList& frame) {
  QVariant result;
  int number = 0;
  QString description;
  const bool was = childWaiting_;
  childWaiting_ = true;
  try {
    result = host_(frame.value(1).toString(), frame.value(2).toList());
  } catch (const RuntimeError& e) {
    number = e.number();
    description = e.description();
  } catch (const ScriptFailure& f) {
    number = f.error().number;
    description = f.error().description;
  }
  childWaiting_ = was;
  send({int(runner::Frame::HostReply), result, number, description});
}

void ChildScriptEngine::interrupt() {
  if (depth_ == 0 || stopAt_) return;
  stopAt_ = clock_.elapsed() + kStopGraceMs;
  send({int(runner::Frame::Interrupt)});
}

void ChildScriptEngine::reset() {
  program_log_.clear();
  error_ = {};
  if (child_ && child_->process.state() != QProcess::NotRunning) call(runner::request::kReset, {}, kQuickCallMs);
}

bool ChildScriptEngine::loadPiece(const QString& method, const QString& code, const QString& fileName,
                                  int firstLine) {
  try {
    const bool added = call(method, {code, fileName, firstLine}, limit_ + kBackstopMarginMs).toBool();
    if (added) program_log_.append({method, {code, fileName, firstLine}});
    return added;
  } catch (const ScriptFailure&) {
    return false;  // the error is kept
  }
}

bool ChildScriptEngine::addCode(const QString& code, const QString& fileName, int firstLine) {
  return loadPiece(runner::request::kAddCode, code, fileName, firstLine);
}

bool ChildScriptEngine::addFunction(const QString& code, const QString& fileName, int firstLine) {
  return loadPiece(runner::request::kAddFunction, code, fileName, firstLine);
}

void ChildScriptEngine::addHostObject(const QString& name) {
  call(runner::request::kAddHostObject, {name}, kQuickCallMs, true);
}

void ChildScriptEngine::setTimeLimit(int milliseconds) {
  limit_ = milliseconds > 0 ? milliseconds : kDefaultTimeLimit;
  if (child_ && child_->process.state() != QProcess::NotRunning)
    call(runner::request::kSetTimeLimit, {limit_}, kQuickCallMs);
}

QList<ScriptProcedure> ChildScriptEngine::procedures() const {
  auto* self = const_cast<ChildScriptEngine*>(this);
  QList<ScriptProcedure> list;
  for (const QVariant& entry : self->call(runner::request::kProcedures, {}, kQuickCallMs).toList()) {
    const QVariantList pair = entry.toList();
    list.append({pair.value(0).toString(), pair.value(1).toInt()});
  }
  return list;
}

QString ChildScriptEngine::functionSource(const QString& name) const {
  return const_cast<ChildScriptEngine*>(this)->call(runner::request::kFunctionSource, {name}, kQuickCallMs).toString();
}

QJSValue ChildScriptEngine::eval(const QString& expression) {
  return runner::jsValue(call(runner::request::kEval, {expression}, limit_ + kBackstopMarginMs));
}

QJSValue ChildScriptEngine::run(const QString& name, const QVariantList& arguments) {
  return runner::jsValue(call(runner::request::kRun, {name, arguments}, limit_ + kBackstopMarginMs));
}

void ChildScriptEngine::executeStatement(const QString& statement) {
  call(runner::request::kExecuteStatement, {statement}, limit_ + kBackstopMarginMs);
}

bool ChildScriptEngine::runProgram(const QString& program, const QStringList& arguments, int milliseconds) {
  return call(runner::request::kRunProgram, {program, arguments, milliseconds}, milliseconds + kBackstopMarginMs)
      .toBool();
}

// Only a child that waits for us has a clock to pause; an ended child has
// none, and a pause ends on unwinding, where nothing may throw.
void ChildScriptEngine::pauseClock() {
  try {
    if (childWaiting_ && childProcessId() > 0) call(runner::request::kPauseClock, {}, kQuickCallMs);
  } catch (const ScriptFailure&) {
  }
}

void ChildScriptEngine::resumeClock() {
  try {
    if (childWaiting_ && childProcessId() > 0) call(runner::request::kResumeClock, {}, kQuickCallMs);
  } catch (const ScriptFailure&) {
  }
}

qint64 ChildScriptEngine::childProcessId() const {
  return child_ && child_->process.state() != QProcess::NotRunning ? child_->pid() : 0;
}

}  // namespace vxa
