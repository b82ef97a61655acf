#pragma once
// What a throw leaves in the script engine: whether a call or an evaluation
// threw at all (a string, a number or a plain object is thrown as surely as
// an Error), the engine's frames at the throw, and what the thrown value
// says about itself - read without running any more of the phrase's code.
#include <QJSValue>
#include <QList>
#include <QString>

class QJSEngine;

namespace vxa {

// One frame of the engine's stack at a throw, innermost first: the file as
// the engine names it (a URL of the name the code was given) and its line
// (0 or less for frames of the engine's own functions).
struct EngineFrame {
  QString file;
  int line = 0;
  QString function;  // "constructor" for a class's own, "" for one the engine made
};

// How one evaluation or call ended: its value, or the value it threw with
// the frames at the throw.
struct EngineOutcome {
  QJSValue value;
  bool threw = false;
  QList<EngineFrame> frames;
};

EngineOutcome evaluateKeepingThrow(QJSEngine& engine, const QString& code, const QString& fileName = QString(),
                                   int firstLine = 1);
// Calls the function with the global object as `this`, as QJSValue::call
// does; that call hands a thrown value back as if it had been returned and
// drops where it was thrown, so it is made through the engine itself.
EngineOutcome callKeepingThrow(QJSEngine& engine, const QJSValue& function, const QJSValueList& arguments);

// What a thrown value says about itself.
struct ThrownText {
  QString name;         // its type's name ("TypeError", or a plain object's own "name"); "" when none
  QString description;  // its message, its string form, or what kind of value it is
  QString fileName;     // where an Error object was made, when it says so
  int lineNumber = 0;
  // An Error object carries the frames of where it was made, not of the
  // throw: when it is of a class that extends an error type, the
  // constructors of its classes (one frame each) stand above the line
  // that made it. How many classes lie between it and the engine's own
  // error type; 0 for anything else.
  int constructorFrames = 0;
};

// Describes a thrown value without running phrase code: a primitive by its
// string form; an object by its "message" (else its "name") when that is a
// plain string property of it or of its prototypes, else by its kind. No
// getter, toString or Proxy trap is called: each is phrase code that may
// throw again, loop or ask the user, and the run has already failed.
ThrownText describeThrown(QJSEngine& engine, const QJSValue& value);

// The engine's own error when a call nests too deep; the frame it names is
// the entry of the call that did not fit, the one below it the recursion.
inline const QString kStackOverflowText = QStringLiteral("Maximum call stack size exceeded.");

// The frame to name for a failure: the innermost one in the phrase's code,
// or, for a stack overflow, the one that made the call that did not fit.
// Up to constructorFrames constructor frames on top are passed over, so an
// error of a class of the phrase's own names the line that made it, as a
// plain Error does. For an error the engine raised without a place of its
// own, the frame that raised it names no reliable line: its caller's call
// is named. Null when no frame names a line.
const EngineFrame* failureFrame(const QList<EngineFrame>& frames, bool stackOverflow, int constructorFrames = 0);

}  // namespace vxa
