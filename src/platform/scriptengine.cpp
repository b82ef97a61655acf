#include "platform/scriptengine.h"

#include "platform/javascriptsyntax.h"
#include "platform/scriptengine_throw.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QObject>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vxa {

namespace {

using Clock = std::chrono::steady_clock;

// Interrupts the engine when an armed call has used up its time limit. One
// thread per engine; it sleeps until a deadline is armed. The limit counts
// the call's own time: a pause stops the clock and resuming goes on with
// what was left, so a loop whose every turn pauses (a question, a host
// call) still reaches the limit.
class Watchdog {
public:
  explicit Watchdog(QJSEngine* engine) : engine_(engine), thread_([this] { loop(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void arm(int milliseconds) {
    {
      std::lock_guard lock(mutex_);
      left_ = std::chrono::milliseconds(milliseconds);
      deadline_ = Clock::now() + left_;
      armed_ = true;
      fired_ = false;
    }
    wake_.notify_all();
  }
  void disarm() {
    std::lock_guard lock(mutex_);
    armed_ = false;
  }
  void pause() {
    std::lock_guard lock(mutex_);
    if (paused_++ == 0) left_ = deadline_ - Clock::now();
  }
  void resume() {
    {
      std::lock_guard lock(mutex_);
      if (paused_ > 0 && --paused_ == 0) deadline_ = Clock::now() + left_;
    }
    wake_.notify_all();
  }
  // Counts time the call used outside the engine as its own.
  void charge(Clock::duration used) {
    {
      std::lock_guard lock(mutex_);
      if (paused_ > 0)
        left_ -= used;
      else
        deadline_ -= used;
    }
    wake_.notify_all();
  }
  bool fired() const { return fired_; }

  // A call made while another waits in a host call (a statement typed at a
  // break) is timed alone, with a whole limit of its own. The waiting
  // call's clock stands meanwhile, and restore() gives it back what it had
  // left: the statement neither uses up nor renews the run's time.
  struct Suspended {
    bool armed = false, fired = false;
    int paused = 0;
    Clock::duration left{0};
  };
  Suspended suspend(int milliseconds) {
    Suspended outer;
    {
      std::lock_guard lock(mutex_);
      if (paused_ == 0) left_ = deadline_ - Clock::now();
      outer = {armed_, fired_, paused_, left_};
      paused_ = 0;
      left_ = std::chrono::milliseconds(milliseconds);
      deadline_ = Clock::now() + left_;
      armed_ = true;
      fired_ = false;
    }
    wake_.notify_all();
    return outer;
  }
  void restore(const Suspended& outer) {
    {
      std::lock_guard lock(mutex_);
      armed_ = outer.armed;
      fired_ = outer.fired;
      paused_ = outer.paused;
      left_ = outer.left;
      if (paused_ == 0) deadline_ = Clock::now() + left_;
    }
    wake_.notify_all();
  }

private:
  void loop() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      if (!armed_ || paused_ > 0) {
        wake_.wait(lock);
        continue;
      }
      if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ && paused_ == 0 &&
          Clock::now() >= deadline_) {
        fired_ = true;
        armed_ = false;
        engine_->setInterrupted(true);
      }
    }
  }

  QJSEngine* engine_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false, armed_ = false;
  int paused_ = 0;
  Clock::duration left_{0};  // what the call had left when the pause began
  Clock::time_point deadline_;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

struct Piece {
  QString fileName;
  int firstLine = 1;
  QString code;
};

}  // namespace

int scriptErrorNumber(const QString& errorName) {
  if (errorName == QLatin1String("ReferenceError")) return kScriptErrorUndefinedName;
  if (errorName == QLatin1String("TypeError")) return kScriptErrorObjectExpected;
  if (errorName == QLatin1String("SyntaxError")) return kScriptErrorSyntax;
  return kScriptErrorThrown;
}

struct InProcessScriptEngine::Impl {
  std::unique_ptr<QJSEngine> engine;
  std::unique_ptr<Watchdog> watchdog;
  QList<Piece> pieces;
  QStringList order;                     // function names, first definition first
  QHash<QString, QString> sources;       // name -> source text
  int limit = kDefaultTimeLimit;
  int depth = 0;
  std::atomic<bool> stoppedByUser{false};
  ScriptError error;

  void create() {
    watchdog.reset();
    engine = std::make_unique<QJSEngine>();
    engine->installExtensions(QJSEngine::ConsoleExtension);
    watchdog = std::make_unique<Watchdog>(engine.get());
    pieces.clear();
    order.clear();
    sources.clear();
    error = {};
  }

  // The line the engine names, as the editor counts it (the engine also
  // ends a line at U+2028 and U+2029), with its text. The engine names a
  // piece's file as a URL of its name, a syntax error's not at all, so the
  // newest piece holding the line answers when no piece's name matches;
  // with none, the engine's line stands without a text.
  void placeInPiece(const QString& engineFile, int engineLine, ScriptError& e) const {
    e.line = engineLine;
    if (engineLine <= 0) return;
    const QUrl url(engineFile);
    const QString fileName = url.isLocalFile() ? url.toLocalFile() : engineFile;
    for (bool byName : {true, false}) {
      for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
        if (byName && it->fileName != fileName) continue;
        if (const auto line = editorLineOfEngineLine(it->code, engineLine, it->firstLine)) {
          e.line = *line;
          e.source = editorLineText(it->code, *line, it->firstLine);
          return;
        }
      }
    }
  }

  // Turns what a call threw (or its interruption) into the kept error and
  // throws it. Whatever was thrown is the error, not only an Error object.
  [[noreturn]] void fail(const EngineOutcome& outcome) {
    ScriptError e;
    if (watchdog->fired() || stoppedByUser) {
      // A stop names the entry that was stopped, not a line.
      e.number = kScriptErrorStopped;
      e.description = stoppedByUser
                          ? QStringLiteral("The script was stopped")
                          : QStringLiteral("The script ran longer than its time limit of %1 seconds and was stopped")
                                .arg(limit / 1000.0);
    } else {
      const ThrownText thrown = describeThrown(*engine, outcome.value);
      e.number = scriptErrorNumber(thrown.name);
      e.description = thrown.description;
      const bool overflow = thrown.name == QLatin1String("RangeError") && thrown.description == kStackOverflowText;
      if (const EngineFrame* at = failureFrame(outcome.frames, overflow, thrown.constructorFrames)) {
        placeInPiece(at->file, at->line, e);
      } else {
        placeInPiece(thrown.fileName, thrown.lineNumber, e);
      }
    }
    error = e;
    throw ScriptFailure(e);
  }

  // What a nested call set aside: the waiting call's clock and whether it
  // had been told to stop.
  struct Outer {
    Watchdog::Suspended clock;
    bool interrupted = false;
  };

  // Runs one call with the watchdog armed: the outermost call with the
  // limit, a nested one (a statement typed at a break) with a limit of its
  // own, after which the call it interrupted goes on as it was.
  template <typename F>
  QJSValue guarded(F call) {
    std::optional<Outer> outer;
    if (depth++ == 0) {
      stoppedByUser = false;
      engine->setInterrupted(false);
      watchdog->arm(limit);
    } else {
      outer = Outer{watchdog->suspend(limit), engine->isInterrupted()};
    }
    EngineOutcome outcome;
    bool bad = false;
    try {
      outcome = call();
      // An Error given back as a value fails too, as it always has.
      bad = outcome.threw || outcome.value.isError() || engine->hasError() || engine->isInterrupted();
      if (engine->hasError()) outcome.value = engine->catchError();
    } catch (...) {
      leave(outer);
      throw;
    }
    if (bad) {
      try {
        fail(outcome);
      } catch (...) {
        leave(outer);
        throw;
      }
    }
    leave(outer);
    return outcome.value;
  }

  // Evaluates code that passed its syntax check; a refusal is kept as the
  // error and the engine never sees the code.
  bool load(const JavaScriptSyntax& syntax, const QString& code, const QString& fileName, int firstLine) {
    if (syntax.error) {
      error = *syntax.error;
      return false;
    }
    pieces.append({fileName, firstLine, code});
    try {
      guarded([&] { return evaluateKeepingThrow(*engine, code, fileName, firstLine); });
    } catch (const ScriptFailure&) {
      pieces.removeLast();
      return false;
    }
    for (const DeclaredFunction& f : syntax.functions) {
      if (!order.contains(f.name)) order.append(f.name);
      sources.insert(f.name, f.source);
    }
    return true;
  }

  void refuseUnchecked(const QString& code) {
    if (auto refused = checkProgram(code).error) {
      error = *refused;
      throw ScriptFailure(*refused);
    }
  }

  void leave(const std::optional<Outer>& outer) {
    if (--depth == 0) {
      watchdog->disarm();
      engine->setInterrupted(false);
    } else if (outer) {
      // A nested call's own limit stopped only it; a user's Stop stops the
      // call it interrupted too.
      watchdog->restore(outer->clock);
      engine->setInterrupted(outer->interrupted || stoppedByUser);
    }
  }
};

InProcessScriptEngine::InProcessScriptEngine() : d(std::make_unique<Impl>()) { d->create(); }
InProcessScriptEngine::~InProcessScriptEngine() = default;

void InProcessScriptEngine::reset() { d->create(); }

bool InProcessScriptEngine::addCode(const QString& code, const QString& fileName, int firstLine) {
  return d->load(checkProgram(code, firstLine), code, fileName, firstLine);
}

bool InProcessScriptEngine::addFunction(const QString& code, const QString& fileName, int firstLine) {
  return d->load(checkFunctionDeclaration(code, firstLine), code, fileName, firstLine);
}

void InProcessScriptEngine::addObject(const QString& name, QObject* object, bool globalMembers) {
  QJSValue global = d->engine->globalObject();
  const QJSValue wrapped = d->engine->newQObject(object);
  QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
  global.setProperty(name, wrapped);
  if (!globalMembers) return;
  const QMetaObject* meta = object->metaObject();
  for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal) continue;
    const QString member = QString::fromLatin1(method.name());
    global.setProperty(member, wrapped.property(member));
  }
}

void InProcessScriptEngine::setTimeLimit(int milliseconds) {
  d->limit = milliseconds > 0 ? milliseconds : kDefaultTimeLimit;
}
int InProcessScriptEngine::timeLimit() const { return d->limit; }

QList<ScriptProcedure> InProcessScriptEngine::procedures() const {
  QList<ScriptProcedure> list;
  const QJSValue global = d->engine->globalObject();
  for (const QString& name : d->order) {
    const QJSValue f = global.property(name);
    if (f.isCallable()) list.append({name, f.property(QStringLiteral("length")).toInt()});
  }
  return list;
}

QString InProcessScriptEngine::functionSource(const QString& name) const { return d->sources.value(name); }

QJSValue InProcessScriptEngine::eval(const QString& expression) {
  d->refuseUnchecked(expression);
  return d->guarded([&] { return evaluateKeepingThrow(*d->engine, expression); });
}

QJSValue InProcessScriptEngine::run(const QString& name, const QVariantList& arguments) {
  QJSValueList values;
  for (const QVariant& argument : arguments) values << d->engine->toScriptValue(argument);
  return call(name, values);
}

QJSValue InProcessScriptEngine::call(const QString& name, const QJSValueList& arguments) {
  QJSValue f = d->engine->globalObject().property(name);
  if (!f.isCallable()) {
    ScriptError e{kScriptErrorObjectExpected, QStringLiteral("'%1' is not a function").arg(name), {}, 0};
    d->error = e;
    throw ScriptFailure(e);
  }
  return d->guarded([&] { return callKeepingThrow(*d->engine, f, arguments); });
}

void InProcessScriptEngine::executeStatement(const QString& statement) {
  d->refuseUnchecked(statement);
  d->guarded([&] { return evaluateKeepingThrow(*d->engine, statement); });
}

void InProcessScriptEngine::interrupt() {
  // A stop that comes between two calls is forgotten by the next one.
  d->stoppedByUser = true;
  d->engine->setInterrupted(true);
}

bool InProcessScriptEngine::interrupted() const { return d->engine->isInterrupted(); }

bool InProcessScriptEngine::busy() const { return d->depth > 0; }

const ScriptError& InProcessScriptEngine::lastError() const { return d->error; }
void InProcessScriptEngine::clearError() { d->error = {}; }

void InProcessScriptEngine::chargeClock(qint64 milliseconds) {
  if (milliseconds > 0) d->watchdog->charge(std::chrono::milliseconds(milliseconds));
}

void InProcessScriptEngine::pauseClock() { d->watchdog->pause(); }
void InProcessScriptEngine::resumeClock() { d->watchdog->resume(); }

}  // namespace vxa
