#include "shell/ProgramVariables.h"

#include "platform/recordset.h"
#include "shell/WorkStationInfo.h"

namespace vxa {

ProgramVariables& programVariables() {
  static ProgramVariables variables;
  return variables;
}

WorkStationInfo& objWorkStation() {
  static WorkStationInfo station;
  return station;
}

void resetProgramVariables() { programVariables() = ProgramVariables{}; }

}  // namespace vxa
