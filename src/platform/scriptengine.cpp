#include "platform/scriptengine.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QObject>
#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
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
  bool fired() const { return fired_; }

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
  QStringList lines;
};

// Skips a string literal or comment starting at i; returns the index after
// it, or i when none starts there.
qsizetype skipLiteral(const QString& code, qsizetype i) {
  const QChar c = code[i];
  if (c == u'"' || c == u'\'' || c == u'`') {
    for (qsizetype j = i + 1; j < code.size(); ++j) {
      if (code[j] == u'\\') {
        ++j;
      } else if (code[j] == c) {
        return j + 1;
      }
    }
    return code.size();
  }
  if (c == u'/' && i + 1 < code.size()) {
    if (code[i + 1] == u'/') {
      const qsizetype end = code.indexOf(u'\n', i);
      return end < 0 ? code.size() : end;
    }
    if (code[i + 1] == u'*') {
      const qsizetype end = code.indexOf(QStringLiteral("*/"), i + 2);
      return end < 0 ? code.size() : end + 2;
    }
  }
  return i;
}

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// True when the text from `from` on holds only blanks and comments.
bool onlyBlanksAndComments(const QString& code, qsizetype from) {
  for (qsizetype i = from; i < code.size();) {
    if (code[i].isSpace()) {
      ++i;
      continue;
    }
    const qsizetype after = code[i] == u'/' ? skipLiteral(code, i) : i;
    if (after == i) return false;
    i = after;
  }
  return true;
}

const QString kNotOneFunctionText = QStringLiteral("The code is not one function declaration");

// What a declaration gives: the text to evaluate, or why it was refused.
struct CheckedDeclaration {
  std::optional<QString> text;
  ScriptError error;
};

}  // namespace

QList<DeclaredFunction> declaredFunctions(const QString& code) {
  QList<DeclaredFunction> found;
  int depth = 0;
  qsizetype start = -1;
  QString name;
  for (qsizetype i = 0; i < code.size();) {
    const qsizetype after = skipLiteral(code, i);
    if (after != i) {
      i = after;
      continue;
    }
    const QChar c = code[i];
    if (c == u'{') {
      ++depth;
    } else if (c == u'}') {
      if (--depth == 0 && start >= 0) {
        found.append({name, code.mid(start, i + 1 - start)});
        start = -1;
      }
      depth = std::max(depth, 0);
    } else if (depth == 0 && start < 0 && code.mid(i, 8) == QLatin1String("function") &&
               (i == 0 || !isNameChar(code[i - 1])) && i + 8 < code.size() && !isNameChar(code[i + 8])) {
      qsizetype j = i + 8;
      while (j < code.size() && code[j].isSpace()) ++j;
      qsizetype k = j;
      while (k < code.size() && isNameChar(code[k])) ++k;
      if (k > j) {
        start = i;
        name = code.mid(j, k - j);
      }
      i = k;
      continue;
    }
    ++i;
  }
  return found;
}

int scriptErrorNumber(const QString& errorName) {
  if (errorName == QLatin1String("ReferenceError")) return kScriptErrorUndefinedName;
  if (errorName == QLatin1String("TypeError")) return kScriptErrorObjectExpected;
  if (errorName == QLatin1String("SyntaxError")) return kScriptErrorSyntax;
  return kScriptErrorThrown;
}

struct ScriptEngine::Impl {
  std::unique_ptr<QJSEngine> engine;
  // Parses code for the syntax checks. Nothing of the program lives in it,
  // so whatever a check's parse declares cannot touch the program.
  std::unique_ptr<QJSEngine> parser;
  std::unique_ptr<Watchdog> watchdog;
  QList<Piece> pieces;
  QStringList order;                     // function names, first definition first
  QHash<QString, QString> sources;       // name -> source text
  int limit = kDefaultTimeLimit;
  int depth = 0;
  bool stoppedByUser = false;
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

  // The engine names a syntax error's file as a URL or not at all, so the
  // newest piece holding the line answers when no piece's name matches.
  QString lineText(const QString& fileName, int line) const {
    for (bool byName : {true, false}) {
      for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
        const qsizetype index = line - it->firstLine;
        if ((!byName || it->fileName == fileName) && index >= 0 && index < it->lines.size())
          return it->lines[index];
      }
    }
    return {};
  }

  // Turns an error value (or an interrupted call) into the kept error and
  // throws it.
  [[noreturn]] void fail(const QJSValue& value) {
    ScriptError e;
    if (watchdog->fired() || stoppedByUser) {
      e.number = kScriptErrorStopped;
      e.description = stoppedByUser
                          ? QStringLiteral("The script was stopped")
                          : QStringLiteral("The script ran longer than its time limit of %1 seconds and was stopped")
                                .arg(limit / 1000.0);
    } else {
      e.number = scriptErrorNumber(value.property(QStringLiteral("name")).toString());
      e.description = value.property(QStringLiteral("message")).toString();
      if (e.description.isEmpty()) e.description = value.toString();
    }
    e.line = value.property(QStringLiteral("lineNumber")).toInt();
    e.source = lineText(value.property(QStringLiteral("fileName")).toString(), e.line);
    error = e;
    throw ScriptFailure(e);
  }

  // Runs one call with the watchdog armed at the outermost level.
  template <typename F>
  QJSValue guarded(F call) {
    if (depth++ == 0) {
      stoppedByUser = false;
      engine->setInterrupted(false);
      watchdog->arm(limit);
    }
    QJSValue result;
    bool bad = false;
    try {
      result = call();
      bad = result.isError() || engine->hasError() || engine->isInterrupted();
      if (engine->hasError()) result = engine->catchError();
    } catch (...) {
      leave();
      throw;
    }
    if (bad) {
      try {
        fail(result);
      } catch (...) {
        leave();
        throw;
      }
    }
    leave();
    return result;
  }

  void leave() {
    if (--depth == 0) {
      watchdog->disarm();
      engine->setInterrupted(false);
    }
  }
};

ScriptEngine::ScriptEngine() : d(std::make_unique<Impl>()) { d->create(); }
ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::reset() { d->create(); }

QJSEngine& ScriptEngine::jsEngine() { return *d->engine; }

bool ScriptEngine::addCode(const QString& code, const QString& fileName, int firstLine) {
  d->pieces.append({fileName, firstLine, code.split(u'\n')});
  try {
    d->guarded([&] { return d->engine->evaluate(code, fileName, firstLine); });
  } catch (const ScriptFailure&) {
    d->pieces.removeLast();
    return false;
  }
  for (const DeclaredFunction& f : declaredFunctions(code)) {
    if (!d->order.contains(f.name)) d->order.append(f.name);
    d->sources.insert(f.name, f.source);
  }
  return true;
}

namespace {

// The header "function name(a, b)" with a plain parameter list: no
// defaults, comments or patterns, so the list means the same wherever it
// is put.
const QRegularExpression& declarationHeader() {
  static const QRegularExpression header(QStringLiteral(R"(^\s*function\s+[\w$]+\s*\(([\w$,\s]*)\)\s*$)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  return header;
}

CheckedDeclaration checkDeclaration(ScriptEngine& engine, const QString& code, int firstLine) {
  CheckedDeclaration checked;
  checked.error = {kScriptErrorSyntax, kNotOneFunctionText, {}, 0};
  const qsizetype open = code.indexOf(u'{');
  const QRegularExpressionMatch header = open < 0 ? QRegularExpressionMatch() : declarationHeader().match(code.left(open));
  if (!header.hasMatch()) return checked;
  const QString parameters = header.captured(1);
  const int openLine = int(code.left(open).count(u'\n'));
  bool first = true;
  // The closing brace is the last one followed by only blanks and comments
  // whose body parses; a brace inside a trailing comment is tried first.
  for (qsizetype close = code.lastIndexOf(u'}'); close > open; close = code.lastIndexOf(u'}', close - 1)) {
    if (!onlyBlanksAndComments(code, close + 1)) break;
    const QString body = code.mid(open + 1, close - open - 1);
    const auto error = engine.functionBodyError(body, parameters);
    if (!error) {
      // Exactly the form that was parsed: the closing brace on a line of
      // its own, so a line comment at the body's end cannot hide it.
      checked.text = code.left(close) + (body.endsWith(u'\n') ? QStringLiteral("}") : QStringLiteral("\n}"));
      return checked;
    }
    if (first) {
      checked.error = *error;
      if (error->line > 0) checked.error.line = firstLine + openLine + error->line - 1;
      first = false;
    }
  }
  return checked;
}

}  // namespace

bool ScriptEngine::addFunction(const QString& code, const QString& fileName, int firstLine) {
  const CheckedDeclaration checked = checkDeclaration(*this, code, firstLine);
  if (!checked.text) {
    d->error = checked.error;
    return false;
  }
  return addCode(*checked.text, fileName, firstLine);
}

std::optional<ScriptError> ScriptEngine::functionDeclarationError(const QString& code, int firstLine) {
  const CheckedDeclaration checked = checkDeclaration(*this, code, firstLine);
  if (checked.text) return std::nullopt;
  return checked.error;
}

std::optional<ScriptError> ScriptEngine::functionBodyError(const QString& body, const QString& parameters) {
  if (!d->parser) d->parser = std::make_unique<QJSEngine>();
  QJSEngine& js = *d->parser;
  // The Function constructor parses the list and the body on their own, so
  // no text in them can close the function early; it runs none of it.
  QJSValueList arguments;
  if (!parameters.trimmed().isEmpty()) arguments << QJSValue(parameters);
  arguments << QJSValue(body);
  const QJSValue parsed = js.globalObject().property(QStringLiteral("Function")).callAsConstructor(arguments);
  if (js.hasError()) js.catchError();
  if (!parsed.isError()) return std::nullopt;
  ScriptError error{kScriptErrorSyntax, parsed.property(QStringLiteral("message")).toString(), {}, 0};
  // The constructor names no line. The same body inside a function
  // expression on the first line gives it; whatever parses there ends at
  // the leading throw before any of it runs.
  QJSValue located = js.evaluate(QStringLiteral("throw 0; (function(") + parameters + QStringLiteral("){") + body +
                                 QStringLiteral("\n})"));
  if (js.hasError()) located = js.catchError();
  if (located.isError() && located.property(QStringLiteral("name")).toString() == QLatin1String("SyntaxError")) {
    error.description = located.property(QStringLiteral("message")).toString();
    error.line = located.property(QStringLiteral("lineNumber")).toInt();
  }
  return error;
}

void ScriptEngine::addObject(const QString& name, QObject* object, bool globalMembers) {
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

void ScriptEngine::setTimeLimit(int milliseconds) {
  d->limit = milliseconds > 0 ? milliseconds : kDefaultTimeLimit;
}
int ScriptEngine::timeLimit() const { return d->limit; }

QList<ScriptProcedure> ScriptEngine::procedures() const {
  QList<ScriptProcedure> list;
  const QJSValue global = d->engine->globalObject();
  for (const QString& name : d->order) {
    const QJSValue f = global.property(name);
    if (f.isCallable()) list.append({name, f.property(QStringLiteral("length")).toInt()});
  }
  return list;
}

QString ScriptEngine::functionSource(const QString& name) const { return d->sources.value(name); }

QJSValue ScriptEngine::eval(const QString& expression) {
  return d->guarded([&] { return d->engine->evaluate(expression); });
}

QJSValue ScriptEngine::run(const QString& name, const QJSValueList& arguments) {
  QJSValue f = d->engine->globalObject().property(name);
  if (!f.isCallable()) {
    ScriptError e{kScriptErrorObjectExpected, QStringLiteral("'%1' is not a function").arg(name), {}, 0};
    d->error = e;
    throw ScriptFailure(e);
  }
  return d->guarded([&] { return f.call(arguments); });
}

void ScriptEngine::executeStatement(const QString& statement) {
  d->guarded([&] { return d->engine->evaluate(statement); });
}

void ScriptEngine::interrupt() {
  if (d->depth == 0) return;
  d->stoppedByUser = true;
  d->engine->setInterrupted(true);
}

bool ScriptEngine::busy() const { return d->depth > 0; }

const ScriptError& ScriptEngine::lastError() const { return d->error; }
void ScriptEngine::clearError() { d->error = {}; }

ScriptEngine::WatchdogPause::WatchdogPause(ScriptEngine& engine) : engine_(engine) { engine_.d->watchdog->pause(); }
ScriptEngine::WatchdogPause::~WatchdogPause() { engine_.d->watchdog->resume(); }

}  // namespace vxa
