#pragma once
// The frames the IDE and the phrase runner child process exchange over the
// child's standard input and output: a 32-bit big-endian length, then a
// list of values in Qt's data stream format. Calls nest: while one side
// waits for the answer to its request, the other may call back (a host
// call), and that call may itself make requests, so no frame needs an id.
#include "platform/scriptengine.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <optional>

namespace vxa::runner {

enum class Frame : int {
  Request = 1,    // IDE -> runner: method, arguments, call state
  Reply = 2,      // runner -> IDE: result, failed, error fields
  HostCall = 3,   // runner -> IDE: method, arguments
  HostReply = 4,  // IDE -> runner: result, error number, error text, the milliseconds its boxes waited for the user
  Interrupt = 5,  // IDE -> runner: stop the running call at once
};

// What the IDE asks of the runner, by the names both sides of the pipe use.
namespace request {
inline const QString kReset = QStringLiteral("reset");
inline const QString kAddHostObject = QStringLiteral("addHostObject");
inline const QString kAddCode = QStringLiteral("addCode");
inline const QString kAddFunction = QStringLiteral("addFunction");
inline const QString kSetTimeLimit = QStringLiteral("setTimeLimit");
inline const QString kProcedures = QStringLiteral("procedures");
inline const QString kFunctionSource = QStringLiteral("functionSource");
inline const QString kEval = QStringLiteral("eval");
inline const QString kRun = QStringLiteral("run");
inline const QString kExecuteStatement = QStringLiteral("executeStatement");
inline const QString kPauseClock = QStringLiteral("pauseClock");
inline const QString kResumeClock = QStringLiteral("resumeClock");
inline const QString kRunProgram = QStringLiteral("runProgram");
}  // namespace request

// A frame from the IDE (a request may carry a whole program's code) longer
// than this is a broken peer, not data.
inline constexpr quint32 kMaxFrameBytes = 256u * 1024u * 1024u;
// What one frame from the runner (a host call, an answer) may carry: the
// IDE shows and keeps no more than a few megabytes of what a phrase makes,
// so the runner never sends a longer frame, and the IDE takes one that
// comes anyway for a broken runner as soon as its length is read.
inline constexpr quint32 kMaxRunnerFrameBytes = 4u * 1024u * 1024u;
// A text the runner answers with (a returned value, an error's
// description) arrives cut to this many characters, so that its answer
// fits in a frame.
inline constexpr qsizetype kLongestRunnerText = 1000000;

QByteArray encodeFrame(const QVariantList& values);

// Collects bytes as they arrive and hands out whole frames.
class FrameBuffer {
public:
  explicit FrameBuffer(quint32 maxBytes = kMaxFrameBytes) : maxBytes_(maxBytes) {}
  void append(const QByteArray& bytes) { bytes_.append(bytes); }
  // The next whole frame; nothing while it is incomplete. A frame that
  // cannot be read, or that announces more than the bound, sets broken().
  std::optional<QVariantList> next();
  bool broken() const { return broken_; }
  // The length a frame announced over the bound; 0 when none did.
  quint32 tooLong() const { return tooLong_; }

private:
  QByteArray bytes_;
  quint32 maxBytes_;
  quint32 tooLong_ = 0;
  bool broken_ = false;
};

// Why a message over kMaxRunnerFrameBytes was not sent or not taken:
// "<what> is longer than the 4194304 bytes one message from the phrase
// runner may carry".
QString overTheBoundText(const QString& what);

QVariantList errorFields(const ScriptError& error);
ScriptError errorFromFields(const QVariantList& fields, int from);

}  // namespace vxa::runner

namespace vxa::runner {
// A script value as it crosses the pipe: undefined, null, a yes/no, a number
// or text (at most kLongestRunnerText characters of it); anything else goes
// as its text.
QVariantList plainValue(const QJSValue& value);
QJSValue jsValue(const QVariant& plain);
}  // namespace vxa::runner
