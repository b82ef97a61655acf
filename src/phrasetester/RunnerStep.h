#pragma once
// A step of the tester that talks to the phrase runner. The runner may be
// missing, may end or may stop answering at any call; its failure is the
// step's error, reported under the procedure with the engine's own number
// and text, and the window goes on with the next step.
#include "phrasetester/TesterProcedure.h"
#include "platform/scriptengine.h"

#include <functional>

namespace vxa::phrasetester {

// False when the step failed (and was reported).
inline bool runRunnerStep(const char* procedure, const std::function<void()>& step) {
  return runStep(testerProcedure(procedure), [&] {
    try {
      step();
    } catch (const ScriptFailure& failure) {
      throw RuntimeError(failure.error().number, failure.error().description);
    }
  });
}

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
