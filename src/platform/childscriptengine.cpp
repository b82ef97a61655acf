#include "platform/childscriptengine.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/runnerframes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa {

namespace {
// What a stopped child gets to say where it stopped before it is ended.
constexpr int kStopGraceMs = 300;
// The child's own watchdog ends an endless loop at the limit; this margin
// is for code the engine's interrupt never reaches (a regular expression).
constexpr int kBackstopMarginMs = 1000;
// How long a program may take to start; one that cannot be run at all
// (missing, not executable) fails at once.
constexpr int kStartMs = 10000;
// The backstop of a call that runs no phrase code: the reply deadline.
constexpr int kReplyDeadline = -1;
constexpr int kWaitStepMs = 5;

QString runnerFolderTemplate() {
  return QDir::tempPath() + u'/' + kRunnerFolderPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX");
}

// Whether a process is stopped by a signal (or a tracer): it cannot answer
// however long it is given.
bool processStopped(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  const char state = close >= 0 && close + 2 < text.size() ? text[close + 2] : '?';
  return state == 'T' || state == 't';
}

// One runner process with its folder. Every one is listed while it lives,
// so an exit that runs no destructors can still end them all.
struct RunnerProcess {
  QProcess process;
  // The child's TMPDIR: it and the programs it starts write their
  // temporary files here, and it is removed when the child is ended.
  QTemporaryDir work{runnerFolderTemplate()};
  // What the runner sends is bounded: a longer frame is never taken in.
  runner::FrameBuffer frames{runner::kMaxRunnerFrameBytes};

  RunnerProcess();
  ~RunnerProcess();
  RunnerProcess(const RunnerProcess&) = delete;
  RunnerProcess& operator=(const RunnerProcess&) = delete;

  qint64 pid() const { return process.processId(); }
  // Ends the child and its whole process group at once, and removes its
  // folder.
  void kill() {
    const qint64 id = pid();
    if (id > 0) ::kill(-pid_t(id), SIGKILL);
    process.kill();
    process.waitForFinished(5000);
    work.remove();
  }
};

std::set<RunnerProcess*>& liveRunners() {
  // Never destroyed: a runner may be ended at exit, after static objects.
  static auto* runners = [] {
    std::atexit(endPhraseRunners);
    return new std::set<RunnerProcess*>;
  }();
  return *runners;
}

RunnerProcess::RunnerProcess() { liveRunners().insert(this); }

RunnerProcess::~RunnerProcess() {
  if (process.state() != QProcess::NotRunning) kill();
  liveRunners().erase(this);
}

// A process that exists, whoever's it is, owns its folders still.
bool processAlive(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// Stands in front of the installed seam while a host call is answered and
// adds up how long its boxes and forms were up: that time is the user's,
// and the only time a run's limit leaves out. A box opened from inside a
// form that is up (a statement typed at a break asks a question) is inside
// the form's time already and is not added again.
class UsersTime : public Interaction {
public:
  explicit UsersTime(std::shared_ptr<Interaction> seam) : seam_(std::move(seam)) {}
  qint64 milliseconds() const { return ms_; }

  // Runs one box or form and adds the time it was up.
  template <typename Ask>
  auto timed(Ask ask) {
    QElapsedTimer clock;
    clock.start();
    struct Add {
      UsersTime& users;
      const QElapsedTimer& clock;
      ~Add() {
        if (--users.open_ == 0) users.ms_ += clock.elapsed();
      }
    } add{*this, clock};
    ++open_;
    return ask();
  }

  Answer message(const MessageRequest& request) override {
    return timed([&] { return seam_->message(request); });
  }
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override {
    return timed([&] { return seam_->input(prompt, title, defaultText); });
  }
  QString openFileName(const QString& title, const QString& folder, const QString& filter) override {
    return timed([&] { return seam_->openFileName(title, folder, filter); });
  }
  QString saveFileName(const QString& title, const QString& folder, const QString& filter) override {
    return timed([&] { return seam_->saveFileName(title, folder, filter); });
  }
  QString folder(const QString& title, const QString& start) override {
    return timed([&] { return seam_->folder(title, start); });
  }
  std::optional<QColor> colour(const QColor& initial, const QString& title) override {
    return timed([&] { return seam_->colour(initial, title); });
  }
  bool choosePrinter(QPrinter& printer, QWidget* parent) override {
    return timed([&] { return seam_->choosePrinter(printer, parent); });
  }
  void showModal(QWidget* form) override {
    timed([&] { seam_->showModal(form); });
  }

private:
  std::shared_ptr<Interaction> seam_;
  qint64 ms_ = 0;
  int open_ = 0;  // boxes and forms up now, one inside another
};
}  // namespace

QString phraseRunnerProgram(const QString& programFolder) {
  const QString set = qEnvironmentVariable("VXA_PHRASE_RUNNER");
  return set.isEmpty() ? programFolder + u'/' + kPhraseRunnerName : set;
}

QString runnerEndedText(const QString& program, int signal, bool crashed, int exitCode) {
  if (crashed)
    return QStringLiteral("The phrase runner %1 ended with signal %2 (%3)")
        .arg(program)
        .arg(signal)
        .arg(QString::fromLocal8Bit(strsignal(signal)));
  return QStringLiteral("The phrase runner %1 ended with exit code %2").arg(program).arg(exitCode);
}

void endPhraseRunners() {
  const std::set<RunnerProcess*> runners = liveRunners();
  for (RunnerProcess* runner : runners) runner->kill();
}

int removeAbandonedRunnerFolders(const QString& folder) {
  static const QRegularExpression name(QStringLiteral("^") + QRegularExpression::escape(kRunnerFolderPrefix) +
                                       QStringLiteral("([0-9]{1,10})-[A-Za-z0-9]{6}$"));
  int removed = 0;
  const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& entry : entries) {
    const QRegularExpressionMatch match = name.match(entry);
    if (!match.hasMatch() || processAlive(match.captured(1).toLongLong())) continue;
    const QString path = folder + u'/' + entry;
    // Only a real directory of this user: never a link, never another's.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid())
      continue;
    // Links inside are removed as links, not followed.
    if (QDir(path).removeRecursively()) ++removed;
  }
  return removed;
}

struct ChildScriptEngine::Child : RunnerProcess {};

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
  // The leader of its own group: a stop ends everything it started. It
  // ends with the IDE too, however the IDE ends: the parent-death signal
  // makes it end its group (and so does the end of its input).
  const pid_t ide = ::getpid();
  p.setChildProcessModifier([ide] {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGHUP);
    if (::getppid() != ide) ::_exit(127);  // the IDE ended before the signal was set
  });
  p.start();
  return child;
}

void ChildScriptEngine::ensureChild() {
  if (child_ && child_->process.state() != QProcess::NotRunning) return;
  // A spare that ended while it waited is no use.
  if (spare_ && spare_->process.state() == QProcess::NotRunning) spare_.reset();
  child_ = spare_ ? std::move(spare_) : startChild();
  startFailed_ = !child_->process.waitForStarted(kStartMs);
  if (startFailed_) {
    const QString why = child_->process.errorString();
    child_.reset();
    const ScriptError e{kScriptErrorNoRunner, runnerText(QStringLiteral("could not be started (%1)").arg(why)), {}, 0};
    error_ = e;
    throw ScriptFailure(e);
  }
  // A fresh child holds the program as it stands: the limit, then every
  // piece loaded since the last reset, in order. A child that ends while
  // it loads (a stop, a crash, no answer) fails the call that needed it,
  // which its caller reports; the next call starts a fresh one.
  exchange(runner::request::kSetTimeLimit, {limit_}, replyDeadline_, true);
  for (const auto& [method, arguments] : program_log_) {
    try {
      exchange(method, arguments, limit_ + kBackstopMarginMs);
    } catch (const ScriptFailure&) {
      if (!child_) throw;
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

QString ChildScriptEngine::runnerText(const QString& what) const {
  return QStringLiteral("The phrase runner ") + program_ + u' ' + what;
}

QVariant ChildScriptEngine::call(const QString& method, const QVariantList& arguments, int backstop) {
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
  if (backstop == kReplyDeadline) return exchange(method, arguments, replyDeadline_, true);
  return exchange(method, arguments, backstop);
}

bool ChildScriptEngine::quickCall(const QString& method, const QVariantList& arguments, QVariant* result) {
  try {
    const QVariant answer = call(method, arguments, kReplyDeadline);
    if (result) *result = answer;
    return true;
  } catch (const ScriptFailure&) {
    return false;  // the error is kept
  }
}

QVariant ChildScriptEngine::exchange(const QString& method, const QVariantList& arguments, int backstop, bool quick) {
  Child* const child = child_.get();
  send({int(runner::Frame::Request), method, arguments, depth_ <= 1 && state_ ? state_() : QVariant()});
  // The limit is the call's wall time less the time its boxes and forms
  // waited for the user: drawing, events, the pane's work and the messages
  // between the two processes all count, so a phrase that only logs ends
  // at the limit however slow the window is.
  QElapsedTimer timer;
  timer.start();
  qint64 usersTime = 0, resumedAt = 0;
  for (;;) {
    // A nested call that ended the child ends this one with the same error.
    if (child_.get() != child) {
      if (ended_) throw ScriptFailure(error_);
      endChild({kScriptErrorEnded, runnerText(QStringLiteral("was replaced")), {}, 0});
    }
    if (auto frame = child->frames.next()) {
      const auto kind = runner::Frame(frame->value(0).toInt());
      if (kind == runner::Frame::HostCall) {
        usersTime += answerHostCall(*frame);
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
      endChild({kScriptErrorEnded, runnerText(QStringLiteral("sent a broken answer")), {}, 0});
    if (child->process.state() == QProcess::NotRunning) {
      const bool crashed = child->process.exitStatus() == QProcess::CrashExit;
      const int code = child->process.exitCode();
      endChild({kScriptErrorEnded, runnerEndedText(program_, code, crashed, code), {}, 0});
    }
    if (stopAt_ && clock_.elapsed() >= *stopAt_) endChild({kScriptErrorStopped, kRunnerStoppedText, {}, 0});
    // A call that runs no phrase code, or a child stopped by a signal, has
    // stopped answering: that is no time limit of the phrase.
    const qint64 waited = timer.elapsed() - resumedAt;
    if ((quick && waited > backstop) || (waited > replyDeadline_ && processStopped(child->pid())))
      endChild({kScriptErrorEnded, runnerText(kRunnerNoAnswerText.arg(waited / 1000.0, 0, 'f', 1)), {}, 0});
    if (!quick && timer.elapsed() - usersTime > backstop)
      endChild({kScriptErrorStopped, kRunnerTimeLimitText.arg(limit_ / 1000.0), {}, 0});
    // The window stays live: Stop and Escape are read while the child runs.
    doEvents();
    if (child_.get() == child && child->process.bytesAvailable() == 0) child->process.waitForReadyRead(kWaitStepMs);
    if (child_.get() == child) child->frames.append(child->process.readAllStandardOutput());
  }
}

qint64 ChildScriptEngine::answerHostCall(const QVariantList& frame) {
  QVariant result;
  int number = 0;
  QString description;
  const bool was = childWaiting_;
  childWaiting_ = true;
  struct InFront {
    std::shared_ptr<Interaction> previous = installedInteraction();
    std::shared_ptr<UsersTime> users = std::make_shared<UsersTime>(previous);
    InFront() { setInteraction(users); }
    ~InFront() {
      if (installedInteraction() == users) setInteraction(previous);
    }
  } seam;
  try {
    result = host_(frame.value(1).toString(), frame.value(2).toList());
  } catch (const RuntimeError& e) {  // a ScriptFailure too
    number = e.number();
    description = e.description();
  }
  childWaiting_ = was;
  // The child's clock leaves out the same time as ours.
  const qint64 usersTime = seam.users->milliseconds();
  send({int(runner::Frame::HostReply), result, number, description, usersTime});
  return usersTime;
}

void ChildScriptEngine::interrupt() {
  if (depth_ == 0 || stopAt_) return;
  stopAt_ = clock_.elapsed() + kStopGraceMs;
  send({int(runner::Frame::Interrupt)});
}

void ChildScriptEngine::reset() {
  program_log_.clear();
  error_ = {};
  resetFailure_.reset();
  if (child_ && child_->process.state() != QProcess::NotRunning && !quickCall(runner::request::kReset, {}))
    resetFailure_ = error_;
}

bool ChildScriptEngine::loadPiece(const QString& method, const QString& code, const QString& fileName,
                                  int firstLine) {
  try {
    const bool added = call(method, {code, fileName, firstLine}, limit_ + kBackstopMarginMs).toBool();
    if (added) program_log_.append({method, {code, fileName, firstLine}});
    return added;
  } catch (const ScriptFailure&) {
    // Code no runner could be started for is loaded by the next one.
    if (startFailed_) program_log_.append({method, {code, fileName, firstLine}});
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
  try {
    call(runner::request::kAddHostObject, {name}, kReplyDeadline);
  } catch (const ScriptFailure&) {
    if (startFailed_) program_log_.append({runner::request::kAddHostObject, {name}});
    throw;
  }
  program_log_.append({runner::request::kAddHostObject, {name}});
}

void ChildScriptEngine::setTimeLimit(int milliseconds) {
  limit_ = milliseconds > 0 ? milliseconds : kDefaultTimeLimit;
  // A fresh runner is given the limit before anything else.
  if (child_ && child_->process.state() != QProcess::NotRunning) quickCall(runner::request::kSetTimeLimit, {limit_});
}

QList<ScriptProcedure> ChildScriptEngine::procedures() const {
  auto* self = const_cast<ChildScriptEngine*>(this);
  QVariant answer;
  if (!self->quickCall(runner::request::kProcedures, {}, &answer)) return {};
  QList<ScriptProcedure> list;
  for (const QVariant& entry : answer.toList()) {
    const QVariantList pair = entry.toList();
    list.append({pair.value(0).toString(), pair.value(1).toInt()});
  }
  return list;
}

QString ChildScriptEngine::functionSource(const QString& name) const {
  QVariant answer;
  const_cast<ChildScriptEngine*>(this)->quickCall(runner::request::kFunctionSource, {name}, &answer);
  return answer.toString();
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
    if (childWaiting_ && childProcessId() > 0) call(runner::request::kPauseClock, {}, kReplyDeadline);
  } catch (const ScriptFailure&) {
  }
}

void ChildScriptEngine::resumeClock() {
  try {
    if (childWaiting_ && childProcessId() > 0) call(runner::request::kResumeClock, {}, kReplyDeadline);
  } catch (const ScriptFailure&) {
  }
}

qint64 ChildScriptEngine::childProcessId() const {
  return child_ && child_->process.state() != QProcess::NotRunning ? child_->pid() : 0;
}

QString ChildScriptEngine::childFolder() const { return childProcessId() > 0 ? child_->work.path() : QString(); }

}  // namespace vxa
