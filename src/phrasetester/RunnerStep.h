#pragma once
// What the tester's steps ask of the phrase runner beyond its own calls.
// The runner may be missing, may end or may stop answering at any call; its
// failure (a ScriptFailure, a run-time error with the engine's own number
// and text) is the calling step's error, and the window goes on.
#include "phrasetester/TesterProcedure.h"
#include "platform/scriptengine.h"

#include <functional>

namespace vxa::phrasetester {

// The functions the runner holds. A runner that is missing or stopped
// answering lists none and keeps why; that is the calling step's error, not
// an empty program.
inline QList<ScriptProcedure> listedProcedures(ScriptEngine& engine) {
  QList<ScriptProcedure> procedures = engine.procedures();
  const ScriptError& error = engine.lastError();
  if (procedures.isEmpty() && error.number != 0) throw RuntimeError(error.number, error.description);
  return procedures;
}

}  // namespace vxa::phrasetester
