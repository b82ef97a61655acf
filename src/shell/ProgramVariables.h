#pragma once
// Program-wide variables that carry state between subsystems (the current
// documents, server layout, debug flag, the open record sets, ...). They live
// for the whole process; tests reset them between cases.
#include <QString>
#include <memory>

namespace vxa {

class Recordset;

struct ProgramVariables {
  int iLayoutAllowance = 0;        // twips subtracted from window heights
  bool bDebugMode = false;         // "/Debug" or DebugMode = 1
  bool bDoNotOpenLastFile = false; // "/new", or OpenLastFileAtStartup other than 1
  bool bSettingsLoaded = false;    // main window settings read in this run
  QString strToDoConnect;
  std::shared_ptr<Recordset> rsToDo;
  QString strFileHistoryConnect;   // empty while the file history is off
  std::shared_ptr<Recordset> rsFileHistory;
  QString strGraphToolPath;
  QString strLanguage = QStringLiteral("ENU");  // the current phrase language
};

ProgramVariables& programVariables();
void resetProgramVariables();

}  // namespace vxa
