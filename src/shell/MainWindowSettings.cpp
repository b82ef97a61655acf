/*
 * Reads and writes the main window's settings as named values under the product key of the
 * local-machine hive. Numbers use type code 4 and text type 1; the last open file uses whatever
 * type storedServerPath chooses. Each read starts from the caller's current settings and is handed
 * the current value as its fallback. Each write is its own step under SaveSettings, so one failed
 * write does not stop the rest. The key is created first when missing.
 */
#include "shell/MainWindowSettings.h"

#include "platform/errorstep.h"
#include "platform/profile.h"
#include "shell/Module1.h"
#include "shell/ProcedureNames.h"
#include "shell/StoredServerPath.h"
#include "shell/RegistryAPI.h"

namespace vxa {
namespace {

const ProcedureName kSaveSettings = startupModuleProcedure(QStringLiteral("SaveSettings"), QStringLiteral("(error):"));

// Type code 4 is used for every number; the value comes back as a variant and is turned into an
// int.
int readNumber(const QString& name, int current) {
  return GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 4, current).toInt();
}

// A number with a few meanings: another one gets the design value, without
// a message (the settings' range rule).
int readChoice(const QString& name, int current, int most, int design) {
  // An out-of-range value is replaced by the design value: a stored WindowState of 3 reads as 0,
  // while 2 stays 2.
  return int(inRangeOr(readNumber(name, current), 0, most, design));
}

// A check mark is stored as -1 (all bits set) or 0; anything but 0 reads as on.
bool readMark(const QString& name, bool current) { return readNumber(name, current ? -1 : 0) != 0; }

// Type code 1 for text; the current text is handed along as the fallback.
QString readText(const QString& name, const QString& current) {
  return GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 1, current).toString();
}

void writeNumber(const QString& name, int value) {
  // Each value is a separate step, so a failed write is reported under SaveSettings and the next
  // value is still written.
  runStep(kSaveSettings, [&] { SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 4, value); });
}

// On is stored as -1 and off as 0, matching readMark, which takes any nonzero value as on.
void writeMark(const QString& name, bool on) { writeNumber(name, on ? -1 : 0); }

void writeText(const QString& name, const QString& value) {
  runStep(kSaveSettings, [&] { SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 1, value); });
}

}  // namespace

bool productSettingsKeyExists() { return bRegKeyExists(HKEY_LOCAL_MACHINE, kProductSettingsKey); }

MainWindowSettings readMainWindowSettings(const MainWindowSettings& current) {
  MainWindowSettings s = current;
  s.left = readNumber("Left", current.left);
  s.top = readNumber("Top", current.top);
  s.width = readNumber("Width", current.width);
  s.height = readNumber("Height", current.height);
  // WindowState may be 0, 1 or 2; anything else becomes 0.
  s.windowState = readChoice("WindowState", current.windowState, 2, 0);
  s.splitterVertical = readNumber("Splitter_Vertical", current.splitterVertical);
  s.splitterHor = readNumber("Splitter_Hor", current.splitterHor);
  s.lineNumbers = readMark("LineNumbers", current.lineNumbers);
  s.useBookmarks = readMark("UseBookmarks", current.useBookmarks);
  s.showNavigationTree = readMark("ShowNavigationTree", current.showNavigationTree);
  s.viewMacrosOnTooltip = readMark("ViewMacrosOnTooltip", current.viewMacrosOnTooltip);
  s.showMacroExpansionsOnMainForm = readMark("ShowMacroExpansionsOnMainForm", current.showMacroExpansionsOnMainForm);
  s.viewMacrosOnSeperateForm = readMark("ViewMacrosOnSeperateForm", current.viewMacrosOnSeperateForm);
  s.alwaysShowPhraseServerCode = readMark("AlwaysShowPhraseServerCode", current.alwaysShowPhraseServerCode);
  s.defaltPhraseServerLanguage = readText("DefaltPhraseServerLanguage", current.defaltPhraseServerLanguage);
  s.showToolbar = readMark("ShowToolbar", current.showToolbar);
  s.lockFileForReadOnly = readMark("LockFileForReadOnly", current.lockFileForReadOnly);
  s.showStatusBar = readMark("ShowStatusBar", current.showStatusBar);
  // TabView, unlike the others, falls back to 0 and not to the current value, so a missing value
  // resets the tab view.
  s.tabView = readNumber("TabView", 0);
  s.showFullPathInTitle = readMark("ShowFullPathInTitle", current.showFullPathInTitle);
  // The two to-do choices are 0 or 1; any other stored number reads as 0.
  s.toDoShowAllValues = readChoice("ToDoShowAllValues", current.toDoShowAllValues, 1, 0);
  s.toDoShowFileNameInGrid = readChoice("ToDoShowFileNameInGrid", current.toDoShowFileNameInGrid, 1, 0);
  // As stored: blanks around a name belong to it.
  // Read as bytes: a path whose name is no text is kept as its bytes.
  s.lastOpenFile =
      serverPathOfStored(GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "LastOpenfile", 3, QByteArray()));
  return s;
}

void writeMainWindowSettings(const MainWindowSettings& s) {
  runStep(kSaveSettings, [&] {
    // The key is created only when absent, inside a step, so a failed creation is reported and the
    // writes below are still attempted.
    if (!productSettingsKeyExists()) CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  });
  writeNumber("Left", s.left);
  writeNumber("Top", s.top);
  writeNumber("Width", s.width);
  writeNumber("Height", s.height);
  writeNumber("WindowState", s.windowState);
  writeNumber("Splitter_Vertical", s.splitterVertical);
  writeNumber("Splitter_Hor", s.splitterHor);
  writeMark("LineNumbers", s.lineNumbers);
  writeMark("UseBookmarks", s.useBookmarks);
  writeMark("ShowNavigationTree", s.showNavigationTree);
  writeMark("ViewMacrosOnTooltip", s.viewMacrosOnTooltip);
  writeMark("ShowMacroExpansionsOnMainForm", s.showMacroExpansionsOnMainForm);
  writeMark("ViewMacrosOnSeperateForm", s.viewMacrosOnSeperateForm);
  writeMark("AlwaysShowPhraseServerCode", s.alwaysShowPhraseServerCode);
  writeText("DefaltPhraseServerLanguage", s.defaltPhraseServerLanguage);
  writeMark("ShowToolbar", s.showToolbar);
  writeMark("LockFileForReadOnly", s.lockFileForReadOnly);
  writeMark("ShowStatusBar", s.showStatusBar);
  writeNumber("TabView", s.tabView);
  writeMark("ShowFullPathInTitle", s.showFullPathInTitle);
  writeNumber("ToDoShowAllValues", s.toDoShowAllValues);
  writeNumber("ToDoShowFileNameInGrid", s.toDoShowFileNameInGrid);
}

void writeLastOpenFile(const QString& serverPath) {
  // storedServerPath chooses both the value type and its data; readMainWindowSettings reads the
  // value back as bytes with type 3.
  const StoredServerPath stored = storedServerPath(serverPath);
  runStep(kSaveSettings,
          [&] { SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "LastOpenfile", stored.type, stored.data); });
}

// A profile counts as usable when its subkey exists and holds at least two values with a name. The
// unnamed default value is not counted, so a subkey with only the default and one named value
// gives false.
bool storedProfileUsable(const QString& subkey) {
  const QString key = kProductSettingsKey + QLatin1Char('\\') + subkey;
  if (!bRegKeyExists(HKEY_LOCAL_MACHINE, key)) return false;
  int values = 0;
  for (const auto& value : EnumRegValues(HKEY_LOCAL_MACHINE, key))
    if (!value.first.isEmpty()) ++values;
  return values >= 2;
}

}  // namespace vxa
