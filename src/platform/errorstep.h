#pragma once
// Procedures of this program "catch their own errors and go on with the next
// statement". They are written as a list of steps; runStep turns an error
// raised by one step into the usual message box and lets the next step run.
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace vxa {

// The classic runtime's error numbers that this program raises, named once.
namespace errnum {
inline constexpr int kInvalidCall = 5;  // also any other std::exception a step raises
inline constexpr int kOverflow = 6;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
inline constexpr int kObjectNotSet = 91;
inline constexpr int kInvalidUseOfNull = 94;
inline constexpr int kNoControlArrayElement = 340;
inline constexpr int kObjectAlreadyLoaded = 360;
inline constexpr int kInvalidPropertyValue = 380;
inline constexpr int kGridSubscript = 381;  // the grid's own "Subscript out of range"
}  // namespace errnum

// Whether a number fits the runtime's Long, a whole number of 32 bits, so
// that it can become an int; a NaN does not.
inline bool fitsInLong(double value) { return value >= -2147483648.0 && value <= 2147483647.0; }

// The runtime's description of one of those numbers ("Type mismatch" for
// 13); "" for any other.
QString runtimeErrorText(int number);

// A run-time error with a number and a description, as the classic runtime
// raised them. Other std::exceptions are reported with number 5.
class RuntimeError : public std::runtime_error {
public:
  RuntimeError(int number, const QString& description)
      : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
  // With the runtime's own description of the number.
  explicit RuntimeError(int number) : RuntimeError(number, runtimeErrorText(number)) {}
  int number() const { return number_; }
  const QString& description() const { return description_; }

private:
  int number_;
  QString description_;
};

// Thrown to unwind on purpose: the end of the process, or a stop the user
// asked for that ends a whole command (an ABNF compile). It is no failure,
// so every step lets it through untouched, up to whoever asked for it.
struct DeliberateEnd {};

// Where an error happened: "procedure X of Module Y" or "... of Form Y".
struct ProcedureName {
  QString procedure;
  QString ownerKind;  // "Module" or "Form"
  QString owner;
  QString prefix = QStringLiteral("Error ");  // some procedures say "(error):"
};

// The number and description an error raised by a step comes to.
struct StepFailure {
  int number;
  QString description;
};

// Runs one step; an error it raises becomes its number and description
// (a RuntimeError's own, number 5 for any other std::exception and for
// anything thrown that is no std::exception) instead of escaping; only a
// DeliberateEnd (the end of the process, a stopped compile) passes through.
// Nothing when the step ran through. This is the one place that turns an
// exception into an error number and text.
std::optional<StepFailure> failureOfStep(const std::function<void()>& step);

// "Error 5 (description) in procedure Main of Module Module1"
QString errorMessageText(int number, const QString& description, const ProcedureName& where);

// Shows the error message for the given error through the interaction seam.
void reportError(int number, const QString& description, const ProcedureName& where);
// The same, with the runtime's own text for the number.
void reportError(int number, const ProcedureName& where);

// Runs one step; an error it raises is reported and swallowed. Returns false
// when the step failed, for callers that must know. Only a DeliberateEnd
// passes through untouched.
bool runStep(const ProcedureName& where, const std::function<void()>& step);

// Runs one step and swallows its error without any message (the steps that
// "pass over a failing step without any message").
bool runSilently(const std::function<void()>& step);

}  // namespace vxa
