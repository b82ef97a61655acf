#pragma once
// Program-wide variables that carry state between subsystems (the current
// documents, server layout, debug flag, the open record sets, ...). They live
// for the whole process; tests reset them between cases.
#include "shell/LanguageCodes.h"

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
  // Uploads stamp the file history; start-up decides it, and the menu item
  // "View file change history" shows the same.
  bool bFileHistoryEnabled = false;
  // False while the history file cannot be used (said once); tried again
  // when another file takes its name.
  bool bFileHistoryUsable = true;
  // Why each local store takes no writes in this run, "" while it does
  // (see localStoreWriteRefusal).
  QString strToDoRefusal;
  QString strFileHistoryRefusal;
  QString strGraphToolPath;

  // The server files of editor tabs 1 and 2 ("" when none) and the server layout,
  // set by the main window's set-up and by file loading.
  QString strCurrentScriptPath;
  QString strCurrentPhrasePath;
  QString strLanguage = kDefaultPhraseLanguage;  // current phrase language
  QString strInstallRoot;
  QString strConversationRoot;
  QString strPromptRoot;
  QString strCodecFolder;
  bool bReadOnlyMode = false;
  int iErrorCount = 0;  // messages the last compile counted
};

ProgramVariables& programVariables();
void resetProgramVariables();

}  // namespace vxa
