#include "platform/scriptengine_throw.h"

#include <QJSEngine>
#include <QRegularExpression>

#include <private/qjsvalue_p.h>
#include <private/qv4engine_p.h>
#include <private/qv4functionobject_p.h>
#include <private/qv4object_p.h>
#include <private/qv4proxy_p.h>
#include <private/qv4scopedvalue_p.h>
#include <private/qv4string_p.h>

#include <optional>

namespace vxa {

namespace {

// Far more than any real prototype chain; a longer one is not read on.
constexpr int kMostPrototypes = 64;

// The engine writes a frame as "function:line:column:file".
EngineFrame parseFrame(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^(.*?):(-?\\d+):(-?\\d+):(.*)$"),
                                       QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = form.match(text);
  if (!match.hasMatch()) return {};
  return {match.captured(4), match.captured(2).toInt(), match.captured(1)};
}

// A data property of the object or of its prototypes, when it holds a
// primitive; none when it is missing, an accessor (its getter is phrase
// code) or behind a Proxy (whose every look-up runs a trap).
std::optional<QJSValue> plainProperty(QJSEngine& engine, const QJSValue& object, const QString& name) {
  QV4::ExecutionEngine* v4 = engine.handle();
  QV4::Scope scope(v4);
  QV4::ScopedObject o(scope, QJSValuePrivate::asReturnedValue(&object));
  QV4::ScopedString key(scope, v4->newIdentifier(name));
  QV4::ScopedPropertyKey id(scope, key->toPropertyKey());
  QV4::ScopedProperty property(scope);
  for (int depth = 0; o && depth < kMostPrototypes; ++depth) {
    if (o->vtable()->type == QV4::Managed::Type_ProxyObject) return std::nullopt;
    const QV4::PropertyAttributes attributes = o->getOwnProperty(id, property);
    if (!attributes.isEmpty()) {
      if (attributes.isAccessor() || !property->value.isPrimitive()) return std::nullopt;
      return QJSValuePrivate::fromReturnedValue(property->value.asReturnedValue());
    }
    o = o->getPrototypeOf();
  }
  return std::nullopt;
}

QString plainString(QJSEngine& engine, const QJSValue& object, const QString& name) {
  const std::optional<QJSValue> value = plainProperty(engine, object, name);
  return value && value->isString() ? value->toString() : QString();
}

bool isProxy(QJSEngine& engine, const QJSValue& object) {
  QV4::Scope scope(engine.handle());
  QV4::ScopedObject o(scope, QJSValuePrivate::asReturnedValue(&object));
  return o && o->vtable()->type == QV4::Managed::Type_ProxyObject;
}

// A Proxy met on a prototype chain stands for its target: its own
// getPrototypeOf trap is phrase code, but its target is read without
// running any. Null for a revoked Proxy or a chain of Proxies too long.
QV4::Heap::Object* pastProxies(QV4::Heap::Object* o) {
  for (int depth = 0; o && o->vtable()->type == QV4::Managed::Type_ProxyObject; ++depth) {
    if (depth == kMostPrototypes) return nullptr;
    o = static_cast<QV4::Heap::ProxyObject*>(o)->target;
  }
  return o;
}

// How many prototypes stand between an Error object and the engine's own
// error type it was made by: the classes of the phrase that extend it. 0
// when the chain reaches no error type of the engine's.
int classesAboveErrorType(QJSEngine& engine, const QJSValue& error) {
  QV4::ExecutionEngine* v4 = engine.handle();
  const QV4::Object* const errorTypes[] = {v4->errorPrototype(),          v4->evalErrorPrototype(),
                                           v4->rangeErrorPrototype(),     v4->referenceErrorPrototype(),
                                           v4->syntaxErrorPrototype(),    v4->typeErrorPrototype(),
                                           v4->uRIErrorPrototype()};
  QV4::Scope scope(v4);
  QV4::ScopedObject o(scope, QJSValuePrivate::asReturnedValue(&error));
  for (int depth = 0; o && depth < kMostPrototypes; ++depth) {
    o = pastProxies(o->getPrototypeOf());
    if (!o) return 0;
    for (const QV4::Object* type : errorTypes)
      if (o->d() == type->d()) return depth;
  }
  return 0;
}

QString kindOf(QJSEngine& engine, const QJSValue& object) {
  if (isProxy(engine, object)) return QStringLiteral("A Proxy was thrown");
  if (object.isCallable()) return QStringLiteral("A function was thrown");
  return QStringLiteral("An object was thrown");
}

}  // namespace

EngineOutcome evaluateKeepingThrow(QJSEngine& engine, const QString& code, const QString& fileName, int firstLine) {
  QStringList trace;
  EngineOutcome outcome;
  outcome.value = engine.evaluate(code, fileName, firstLine, &trace);
  // The engine fills the trace only for a throw; a throw always has the
  // evaluated code's own frame, save a compile error (an Error object).
  outcome.threw = !trace.isEmpty();
  for (const QString& frame : trace) outcome.frames.append(parseFrame(frame));
  return outcome;
}

EngineOutcome callKeepingThrow(QJSEngine& engine, const QJSValue& function, const QJSValueList& arguments) {
  QV4::ExecutionEngine* v4 = engine.handle();
  QV4::Scope scope(v4);
  QV4::ScopedFunctionObject f(scope, QJSValuePrivate::asReturnedValue(&function));
  EngineOutcome outcome;
  if (!f) return outcome;
  QV4::Value* argv = scope.alloc(int(arguments.size()));
  for (qsizetype i = 0; i < arguments.size(); ++i)
    argv[i] = QJSValuePrivate::convertToReturnedValue(v4, arguments[i]);
  QV4::ScopedValue self(scope, v4->globalObject);
  QV4::ScopedValue result(scope, f->call(self, argv, int(arguments.size())));
  if (v4->hasException) {
    QV4::StackTrace trace;
    result = v4->catchException(&trace);
    outcome.threw = true;
    for (const QV4::StackFrame& frame : trace) outcome.frames.append({frame.source, frame.line, frame.function});
  }
  outcome.value = QJSValuePrivate::fromReturnedValue(result->asReturnedValue());
  return outcome;
}

ThrownText describeThrown(QJSEngine& engine, const QJSValue& value) {
  ThrownText text;
  if (!value.isObject()) {
    // A primitive's string form is the engine's own conversion.
    text.description = value.toString();
    if (text.description.isEmpty()) text.description = QStringLiteral("An empty string was thrown");
    return text;
  }
  const QString message = plainString(engine, value, QStringLiteral("message"));
  if (!value.isCallable()) text.name = plainString(engine, value, QStringLiteral("name"));
  text.description = !message.isEmpty() ? message : !text.name.isEmpty() ? text.name : kindOf(engine, value);
  if (value.isError()) {
    text.fileName = plainString(engine, value, QStringLiteral("fileName"));
    const std::optional<QJSValue> line = plainProperty(engine, value, QStringLiteral("lineNumber"));
    if (line && line->isNumber()) text.lineNumber = line->toInt();
    text.constructorFrames = classesAboveErrorType(engine, value);
  }
  return text;
}

namespace {

// A frame of a constructor that ran to make the thrown object: a class's
// own is named so; the one the engine makes for a class that declares none
// has neither name nor file. A function of the phrase without a name (a
// callback) has its piece's file, and is never one.
bool isConstructorFrame(const EngineFrame& frame) {
  return frame.function == QLatin1String("constructor") || (frame.function.isEmpty() && frame.file.isEmpty());
}

// The engine raises a few errors (a second super()) with no place of their
// own: their first frame has neither file nor line. The step that raises
// them does not record where its frame stands, so that frame still names
// its last call, or a line it never reached when it made none.
bool raisedWithoutPlace(const QList<EngineFrame>& frames) {
  return !frames.isEmpty() && frames.first().file.isEmpty() && frames.first().line <= 0;
}

}  // namespace

const EngineFrame* failureFrame(const QList<EngineFrame>& frames, bool stackOverflow, int constructorFrames) {
  const EngineFrame* found = nullptr;
  // Where such an error came from is known only as far as the call into
  // the frame that raised it, the one below the engine's own.
  for (qsizetype i = raisedWithoutPlace(frames) ? 2 : 0; i < frames.size(); ++i) {
    const EngineFrame& frame = frames.at(i);
    if (constructorFrames > 0 && isConstructorFrame(frame)) {
      --constructorFrames;
      continue;
    }
    constructorFrames = 0;
    if (frame.line <= 0) continue;
    if (!found && stackOverflow) {
      // The innermost frame is the entry of the call that did not fit: it
      // names the function's first line, not where the recursion is.
      found = &frame;
      stackOverflow = false;
      continue;
    }
    return &frame;
  }
  return found;
}

}  // namespace vxa
