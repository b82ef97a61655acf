#pragma once
// The main window's values in the product settings key: geometry, view
// options, the explorer tab, the phrase language and the last opened script.
// This is the registry side only; the main window gathers the values from
// its controls before writing and applies them after reading.
#include "shell/LanguageCodes.h"

#include <QString>

namespace vxa {

struct MainWindowSettings {
  int left = 0, top = 0, width = 0, height = 0;  // twips, outer frame
  int windowState = 0;                           // 0 normal, 1 minimised, 2 maximised
  int splitterVertical = 0, splitterHor = 0;     // twips
  bool lineNumbers = false;
  bool useBookmarks = true;
  bool showNavigationTree = true;
  bool viewMacrosOnTooltip = true;
  bool showMacroExpansionsOnMainForm = false;
  bool viewMacrosOnSeperateForm = false;
  bool alwaysShowPhraseServerCode = false;
  QString defaltPhraseServerLanguage = kDefaultPhraseLanguage;
  bool showToolbar = true;
  bool lockFileForReadOnly = false;
  bool showStatusBar = true;
  int tabView = 0;
  bool showFullPathInTitle = true;
  int toDoShowAllValues = 0;       // check box: 0 or 1
  int toDoShowFileNameInGrid = 0;  // check box: 0 or 1
  QString lastOpenFile;

  bool operator==(const MainWindowSettings&) const = default;
};

// Subkeys of the product settings key holding the two editor profiles.
inline const QString kScriptProfileSubkey = QStringLiteral("VXA");
inline const QString kPhraseProfileSubkey = QStringLiteral("PHRASE");

bool productSettingsKeyExists();

// Reads every value over `current`: a missing value keeps the current one.
// The explorer tab defaults to 0 whatever is current, and the last file is
// trimmed of surrounding blanks.
MainWindowSettings readMainWindowSettings(const MainWindowSettings& current);

// Creates the key when missing and writes the values from Left to
// ToDoShowFileNameInGrid, in that order. Errors are reported as errors of
// SaveSettings; a key that cannot be created leaves every write without
// effect.
void writeMainWindowSettings(const MainWindowSettings& settings);
void writeLastOpenFile(const QString& serverPath);

// A stored editor profile counts only when its subkey holds two values or
// more.
bool storedProfileUsable(const QString& subkey);

}  // namespace vxa
