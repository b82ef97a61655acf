#pragma once
// Statements typed at a break in phrase code: each runs in the engine of
// the suspended run, in its global scope, and is echoed (or its failure
// reported) in the tester's output pane. A leading "?" prints an
// expression's value through DumpText.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/scriptengine.h"

namespace vxa::phrasetester {

inline const QString kImmediatePrefix = QStringLiteral("[IMMEDIATE] ");
inline const QString kImmediateErrorPrefix = QStringLiteral("[IMMEDIATE] error: ");

// "?expr" becomes "DumpText (expr );"; anything else is run as typed.
QString immediateStatement(const QString& line);

// The suspended run's time limit does not count while the author types;
// each statement gets the engine's whole limit of its own, so a statement
// that never ends is stopped and the break stays usable, and the run goes
// on afterwards with the time it had left at the break.
class ImmediateSession {
public:
  using Logger = std::function<void(const QString& text)>;
  ImmediateSession(ScriptEngine& engine, Logger log);
  ~ImmediateSession();
  ImmediateSession(const ImmediateSession&) = delete;
  ImmediateSession& operator=(const ImmediateSession&) = delete;

  // Echoes the statement, runs it, and reports a failure; never throws.
  void ExecuteImmediateLine(const QString& line);

  // A statement is running (the window's events are read meanwhile).
  bool running() const { return running_; }
  // The user's Stop while a statement runs: the statement stops at once and,
  // as Stop does for a run, the run it interrupted ends too. Nothing while
  // no statement runs.
  void stop();
  // The user stopped a statement of this break: the run is over, so the
  // break has nothing left to run in.
  bool stoppedByUser() const { return stoppedByUser_; }

private:
  ScriptEngine& engine_;
  Logger log_;
  ScriptEngine::WatchdogPause pause_;
  bool running_ = false;
  bool stoppedByUser_ = false;
};

// The editor fills the window less 100 twips across and 140 down; the
// window is at least 1000 x 1000 twips.
struct ImmediateLayout {
  int windowWidth = 0, windowHeight = 0;
  int editorWidth = 0, editorHeight = 0;
};
ImmediateLayout layoutImmediateWindow(int width, int height);

}  // namespace vxa::phrasetester
