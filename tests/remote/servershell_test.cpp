// The SSH console window without a server: its log, its menu and closing it.
#include "platform/forms.h"
#include "remote/SshConsoleText.h"
#include "remote/consolefixture.h"
#include "remote/ServerShell.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// Both SetUp and TearDown call test::startAsFreshProgram, so each test here sets bDebugMode itself
// after SetUp rather than relying on an earlier test.
class SshConsoleTest : public testing::Test {
protected:
  void SetUp() override { test::startAsFreshProgram(); }
  void TearDown() override { test::startAsFreshProgram(); }
};

}  // namespace

// Trim happens only past 50000: 49990+20=50010 drops to the last 25000, while 49980+20 lands on
// exactly 50000 and stays whole.
TEST(SshConsoleText, KeepsTheLast25000CharactersOncePast50000) {
  struct Case { qsizetype oldLength, added, expectedLength; } cases[] = {
      {49990, 20, 25000}, {49980, 20, 50000}, {0, 60000, 25000}, {100, 5, 105},
  };
  for (const auto& c : cases) {
    // The piece ends in 'E', so endsWith('E') shows that the trim keeps the newest characters.
    const QString piece = QString(c.added - 1, 'p') + 'E';
    const QString text = consoleTextAfterLog(QString(c.oldLength, 'o'), piece);
    EXPECT_EQ(text.size(), c.expectedLength) << c.oldLength << "+" << c.added;
    EXPECT_TRUE(text.endsWith('E'));
  }
}

TEST(SshConsoleText, PiecesLoseTheirOuterBlanksOnly) {
  EXPECT_EQ(trimBlanks("  [root@h ~]#  "), "[root@h ~]#");
  // Only spaces are trimmed: the line break here and the tabs below stay.
  EXPECT_EQ(trimBlanks(" out\r\n "), "out\r\n");
  EXPECT_EQ(trimBlanks("\tx\t"), "\tx\t");
  EXPECT_EQ(trimBlanks("   "), "");
}

TEST_F(SshConsoleTest, LogsOnlyInDebugModeAndClearEmptiesTheConsole) {
  // Outside debug mode myLog records nothing, either in consoleText or in the widget.
  serverShell().myLog("hidden\r\n");
  EXPECT_EQ(serverShell().consoleText(), "");
  EXPECT_EQ(serverShell().txtOutput()->toPlainText(), "");

  programVariables().bDebugMode = true;
  serverShell().myLog("one\r\n");
  serverShell().myLog("two");
  EXPECT_EQ(serverShell().consoleText(), "one\r\ntwo");
  // consoleText keeps the "\r\n" it was given, while the text widget shows a plain line break.
  EXPECT_EQ(serverShell().txtOutput()->toPlainText(), "one\ntwo");
  serverShell().mnuClearSSH()->trigger();
  EXPECT_EQ(serverShell().consoleText(), "");
  EXPECT_EQ(serverShell().txtOutput()->toPlainText(), "");
}

TEST_F(SshConsoleTest, SendWithoutASessionSendsAndLogsNothing) {
  programVariables().bDebugMode = true;
  serverShell().txtInput()->setText("ls");
  serverShell().SendBtn()->click();
  EXPECT_EQ(serverShell().consoleText(), "");
  EXPECT_FALSE(serverShell().bCommandComplete);
}

TEST_F(SshConsoleTest, ClosingTheConsoleEndsTheProgramOnlyInDebugMode) {
  serverShell().show();
  // Outside debug mode close() returns false and hides the window, and the shell stays loaded.
  EXPECT_FALSE(serverShell().close());
  EXPECT_FALSE(serverShell().isVisible());
  EXPECT_TRUE(serverShellLoaded());

  programVariables().bDebugMode = true;
  serverShell().show();
  EXPECT_THROW(serverShell().close(), ProcessEnded);
}
