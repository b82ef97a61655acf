// The main window's values in the product settings key.
#include "platform/remotenames.h"
#include "shell/MainWindowSettings.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

using namespace vxa;

namespace {

class MainWindowSettingsTest : public testing::Test {
protected:
  void SetUp() override {
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE")) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
  }
  test::ScopedScriptedInteraction seam;
};

MainWindowSettings changedSettings() {
  MainWindowSettings s;
  s.left = 1200; s.top = 900; s.width = 15000; s.height = 9000; s.windowState = 2;
  s.splitterVertical = 3100; s.splitterHor = 5000;
  s.lineNumbers = true; s.useBookmarks = false; s.showNavigationTree = false; s.viewMacrosOnTooltip = false;
  s.showMacroExpansionsOnMainForm = true; s.viewMacrosOnSeperateForm = true; s.alwaysShowPhraseServerCode = true;
  s.defaltPhraseServerLanguage = "DEU"; s.showToolbar = false; s.lockFileForReadOnly = true;
  s.showStatusBar = false; s.tabView = 2; s.showFullPathInTitle = false;
  s.toDoShowAllValues = 1; s.toDoShowFileNameInGrid = 1;
  return s;
}

}  // namespace

TEST_F(MainWindowSettingsTest, WrittenValuesReadBackOverOtherCurrentValues) {
  EXPECT_FALSE(productSettingsKeyExists());
  MainWindowSettings written = changedSettings();
  writeMainWindowSettings(written);  // creates the key
  writeLastOpenFile("  /opt/quarnel/sombreline/share/tui/Main.vxa ");
  EXPECT_TRUE(seam->messages().isEmpty());

  written.lastOpenFile = "  /opt/quarnel/sombreline/share/tui/Main.vxa ";  // read back as written
  EXPECT_EQ(readMainWindowSettings(MainWindowSettings{}), written);

  // Marks are -1 and 0 in the store; any value but 0 reads as on.
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "LineNumbers", 4, 0).toInt(), -1);
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "UseBookmarks", 4, 5).toInt(), 0);
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "UseBookmarks", 4, 1);
  EXPECT_TRUE(readMainWindowSettings(MainWindowSettings{}).useBookmarks);
}

// The file reopened at the next start is the one that was open, byte for
// byte: a name that is no text is not its twin spelled with U+FFFD.
TEST_F(MainWindowSettingsTest, TheLastOpenFileKeepsItsBytes) {
  CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  for (const QByteArray& bytes : {QByteArray("/opt/sel\xFF.vxa"), QByteArray("/opt/sel\xEF\xBF\xBD.vxa"),
                                  QByteArray("/opt/d\xC0\xAF/x.vxa")}) {
    writeLastOpenFile(remoteNameFromBytes(bytes));
    EXPECT_EQ(remoteNameBytes(readMainWindowSettings(MainWindowSettings{}).lastOpenFile), bytes);
  }
  EXPECT_TRUE(seam->messages().isEmpty());
}

TEST_F(MainWindowSettingsTest, MissingValuesKeepTheCurrentOnesExceptTheExplorerTab) {
  CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  MainWindowSettings current = changedSettings();
  current.lastOpenFile = "/stale.vxa";
  MainWindowSettings expected = current;
  expected.tabView = 0;
  expected.lastOpenFile = "";
  EXPECT_EQ(readMainWindowSettings(current), expected);
}

TEST_F(MainWindowSettingsTest, AProfileCountsWithTwoValuesOrMore) {
  const QString key = kProductSettingsKey + "\\VXA";
  EXPECT_FALSE(storedProfileUsable("VXA"));
  CreateRegKey(HKEY_LOCAL_MACHINE, key);
  EXPECT_FALSE(storedProfileUsable("VXA"));
  SetRegValue(HKEY_LOCAL_MACHINE, key, "FontName", 1, "Mono");
  EXPECT_FALSE(storedProfileUsable("VXA"));
  SetRegValue(HKEY_LOCAL_MACHINE, key, "FontSize", 4, 10);
  EXPECT_TRUE(storedProfileUsable("VXA"));
}

// A stored number with a few meanings (the window's state, the to-do list's
// two boxes) that means none of them, or text where a number belongs,
// gives the design value without a message.
TEST_F(MainWindowSettingsTest, AChoiceNoneOfWhoseMeaningsIsStoredGetsTheDesignValueSilently) {
  writeMainWindowSettings(changedSettings());
  struct Case {
    const char* name;
    int most;
    int MainWindowSettings::*value;
  } choices[] = {{"WindowState", 2, &MainWindowSettings::windowState},
                 {"ToDoShowAllValues", 1, &MainWindowSettings::toDoShowAllValues},
                 {"ToDoShowFileNameInGrid", 1, &MainWindowSettings::toDoShowFileNameInGrid}};
  for (const Case& c : choices) {
    for (const int stored : {-1, c.most + 1, 255, 2147483647, int(0x80000000)}) {
      SCOPED_TRACE(testing::Message() << c.name << "=" << stored);
      SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, c.name, 4, stored);
      EXPECT_EQ(readMainWindowSettings(changedSettings()).*c.value, 0);
    }
    for (int stored = 0; stored <= c.most; ++stored) {
      SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, c.name, 4, stored);
      EXPECT_EQ(readMainWindowSettings(MainWindowSettings{}).*c.value, stored);
    }
    // Text where the number belongs: the design value too.
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, c.name, 1, "abc");
    EXPECT_EQ(readMainWindowSettings(changedSettings()).*c.value, 0);
    writeMainWindowSettings(changedSettings());
  }
  EXPECT_TRUE(seam->messages().isEmpty());
}
