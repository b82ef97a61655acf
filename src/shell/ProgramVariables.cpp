/*
 * Keeps one process-wide ProgramVariables, built on first use; reset assigns default values over
 * it.
 */
#include "shell/ProgramVariables.h"

#include "platform/recordset.h"

namespace vxa {

ProgramVariables& programVariables() {
  static ProgramVariables variables;
  return variables;
}

void resetProgramVariables() { programVariables() = ProgramVariables{}; }

}  // namespace vxa
