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

}  // namespace vxa::phrasetester
