// What the program keeps of a file through open, edit and save against the
// test server: every byte but the line ends the working copy converts, NUL
// bytes, a byte-order mark and the file's encoding included. A character the
// encoding cannot hold is refused and the tab stays marked. Also the debug
// view at start.
#include "editor/Editing.h"
#include "apps/quindlefixture.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"

#include <gtest/gtest.h>

using namespace vxa;

namespace {

class ExactContentTest : public test::QuindleAppTest {
protected:
  void TearDown() override {
    if (!IsSkipped())
      for (const QString& path : written) test::removeServerFile(path);
    QuindleAppTest::TearDown();
  }

  QString serverFile(const QString& name, const QByteArray& bytes) {
    const QString path = test::kTui + name;
    EXPECT_TRUE(test::writeServerFile(path, bytes));
    written << path;
    return path;
  }

  // Opens the file in tab 1 and types at the start of its second line.
  void openAndType(const QString& path, const QString& typed) {
    form1().editing().opening().LoadUpFile(path);
    ASSERT_EQ(programVariables().strCurrentScriptPath, path);
    form1().findChild<CodeEditor*>("CodeMaxVXA")->insertAt(typed, 1, 0);
  }

  QStringList written;
};

TEST_F(ExactContentTest, FilesRoundTripByteForByteAfterAnEditElsewhere) {
  startAndOpen(test::kTui + "MainMenu.vxa");
  struct Case {
    const char* name;
    QByteArray before;
    QString typed;
    QByteArray after;
  };
  const QList<Case> cases = {
      {"Nul.txt", QByteArray("one\0two\nsecond\nthr\0ee\n", 22), "x", QByteArray("one\0two\nxsecond\nthr\0ee\n", 23)},
      {"Bom.txt", "\xEF\xBB\xBFone\nsecond\n", "\u00e9", "\xEF\xBB\xBFone\n\xC3\xA9second\n"},
      {"Latin.txt", "caf\xE9\nsecond\n\xFF\n", "\u20ac \u2014 \u0153 ", "caf\xE9\n\x80 \x97 \x9C second\n\xFF\n"},
      {"Utf8.txt", "caf\xC3\xA9 \xE2\x82\xAC\nsecond\n", "\u0153", "caf\xC3\xA9 \xE2\x82\xAC\n\xC5\x93second\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = serverFile(c.name, c.before);
    openAndType(path, c.typed);
    form1().editing().files().mnuSave->trigger();
    EXPECT_EQ(test::readServerFile(path), c.after);
    EXPECT_EQ(tabs().caption(1), c.name);
  }
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

TEST_F(ExactContentTest, ACharacterTheEncodingCannotHoldIsRefusedAndTheTabStaysMarked) {
  startAndOpen(test::kTui + "MainMenu.vxa");
  const QByteArray before("caf\xE9\nsecond\n");
  const QString path = serverFile("Refused.txt", before);
  openAndType(path, QStringLiteral("\u03a9"));
  seam->answerMessage(Answer::OK,
                      "(error):5 (The character \"\u03a9\" (U+03A9) on line 2 cannot be written in this file's "
                      "encoding, Windows-1252; nothing was saved) in procedure SaveFile of Form Form1");
  form1().editing().files().mnuSave->trigger();
  EXPECT_EQ(test::readServerFile(path), before);
  EXPECT_EQ(tabs().caption(1), "Refused.txt *");
  EXPECT_TRUE(form1().findChild<CodeEditor*>("CodeMaxVXA")->modified());
}

TEST_F(ExactContentTest, DebugModeShowsTheDebugPage) {
  if (!bRegKeyExists(HKEY_LOCAL_MACHINE, kProductSettingsKey)) CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "DebugMode", 4, 1);
  startAndOpen(test::kTui + "MainMenu.vxa");
  EXPECT_TRUE(form1().findChild<ExplorerPane*>("tabExplore")->tabVisible(ExplorerPane::Debug));
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "DebugMode", 4, 0);

  freshProgram();
  seam->clear();
  startAndOpen(test::kTui + "MainMenu.vxa", false);
  EXPECT_FALSE(form1().findChild<ExplorerPane*>("tabExplore")->tabVisible(ExplorerPane::Debug));
}

}  // namespace
