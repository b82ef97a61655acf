// Running shell commands on the test server and waiting for the prompt.
#include "platform/sshclient.h"
#include "remote/CompileRun.h"
#include "remote/ShellQuote.h"
#include "remote/consolefixture.h"
#include "remote/frmSSHConnProps.h"
#include "remote/ConnectionDown.h"
#include "remote/ServerShell.h"
#include "shell/frmSplash.h"
#include "support/shortertimelimits.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

using namespace vxa;

namespace {

const QString kLost = kConnectionDownText;

class CallRemoteTest : public test::ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    if (IsSkipped()) return;
    connectAsUser();
    seam->clear();
    test::removeServerFile(scratch);
  }
  void TearDown() override {
    if (!IsSkipped()) test::removeServerFile(scratch);
    ConsoleTest::TearDown();
  }
  // Lines of the progress window, whatever line ends the box keeps.
  int countOf(const QString& lines) const {
    return splash().statusText().remove('\r').count(QString(lines).remove('\r'));
  }

  const QString scratch = kServerLogFolder + "callremote scratch.txt";
};

}  // namespace

// Each call returns only once its own command has finished: an early return
// would show as a missing line right after the call.
TEST_F(CallRemoteTest, EachCallWaitsForItsOwnCommand) {
  for (int i = 1; i <= 5; ++i) {
    serverShell().CallRemoteFunction("sleep 0.3; echo " + QString::number(i) + " >> " + shellQuote(scratch));
    EXPECT_EQ(test::readServerFile(scratch).count('\n'), i) << "call " << i;
  }
  EXPECT_EQ(seam->messages(), QStringList{});
  EXPECT_EQ(countOf("** Socket closed"), 0);
}

// Work given beside a command (the file session's) runs once while the
// command runs, and the call still returns only after the command.
TEST_F(CallRemoteTest, WorkBesideACommandRunsOnceWhileTheCommandRuns) {
  int runs = 0;
  bool finishedBefore = true;
  serverShell().CallRemoteFunction("sleep 0.5; echo done > " + shellQuote(scratch), 0, [&] {
    ++runs;
    finishedBefore = test::serverFileExists(scratch);
  });
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(finishedBefore);
  EXPECT_EQ(test::readServerFile(scratch), "done\n");
  EXPECT_EQ(seam->messages(), QStringList{});
}

// The waits that run out count in short seconds, so each lasts a fraction
// of the one-second limit it is given.
TEST_F(CallRemoteTest, TimeLimitReconnectsAndResendsThreeTimesThenGivesUp) {
  test::ShorterTimeLimits limits;
  timeLimits().commandSecondMilliseconds = 250;
  seam->answerMessage(Answer::OK, "Command took too much time to complete: sleep 5");
  serverShell().CallRemoteFunction("sleep 5", 1);
  EXPECT_EQ(countOf("** Socket closed to Sombreline - reestablishing and resending command **\r\n"), 3);
  EXPECT_EQ(countOf("** reissuing last failed command **\r\nsleep 5\r\n"), 3);
  EXPECT_TRUE(serverShell().bSessionActive()) << "the last reconnect leaves a working shell";
}

TEST_F(CallRemoteTest, ResentCommandCompletesOnTheNewShell) {
  test::ShorterTimeLimits limits;
  timeLimits().commandSecondMilliseconds = 500;
  // Slow only the first time it runs.
  const QString marker = shellQuote(scratch);
  serverShell().CallRemoteFunction("test -e " + marker + " || { touch " + marker + "; sleep 5; }", 1);
  EXPECT_EQ(seam->messages(), QStringList{});
  EXPECT_EQ(countOf("** reissuing last failed command **"), 1);
}

TEST_F(CallRemoteTest, WaitWithoutLimitEndsWhenTheSessionDrops) {
  QTimer::singleShot(1000, [] { test::controlTestServer("restart"); });
  seam->answerMessage(Answer::OK, kLost);
  serverShell().CallRemoteFunction("sleep 120", 0);
  EXPECT_FALSE(serverShell().bSessionActive());
}

TEST_F(CallRemoteTest, NothingIsSentWithControlCharactersOrWhileTheServerIsAway) {
  seam->answerMessage(Answer::OK, test::controlCharacterRefusal("touch " + shellQuote(scratch) + "^J"));
  serverShell().CallRemoteFunction("touch " + shellQuote(scratch) + "\n");

  seam->clear();
  ASSERT_TRUE(test::controlTestServer("stop"));
  auto start = qScopeGuard([] { test::controlTestServer("start"); });
  ASSERT_TRUE(test::waitFor([] { return !serverShell().bSessionActive(); }));
  // The reconnect fails, and the command says once that the connection is
  // down.
  seam->answerMessage(Answer::OK, kLost);
  serverShell().CallRemoteFunction("touch " + shellQuote(scratch));
  EXPECT_EQ(seam->messages().size(), 1);
  ASSERT_TRUE(test::controlTestServer("start"));
  EXPECT_FALSE(test::serverFileExists(scratch));
}

TEST_F(CallRemoteTest, ALostShellIsOpenedAgainAsTheUserLoggedIn) {
  // The remote file explorer reloads the dialog, which puts "root" in the
  // user name box; a reconnect must not take its login from there.
  sshConnProps().txtUsername()->setText("someone-else");
  sshConnProps().txtPassword()->setText("wrong");
  ASSERT_TRUE(test::controlTestServer("restart"));
  ASSERT_TRUE(test::waitFor([] { return !serverShell().bSessionActive(); }));
  serverShell().CallRemoteFunction("touch " + shellQuote(scratch));
  EXPECT_EQ(seam->messages(), QStringList{});
  EXPECT_TRUE(serverShell().bSessionActive());
  EXPECT_TRUE(test::serverFileExists(scratch));
}

// A command typed ahead is either the one the next call asks for, which then
// only waits for it, or another one, which waits until it has ended: the
// shell runs one line at a time, and a prompt of the line before must never
// be taken for the end of the next. Every line appends to the scratch file,
// so what ran, how often and in which order shows in it.
TEST_F(CallRemoteTest, ACommandTypedAheadRunsOnceAndBeforeTheNext) {
  const QString file = shellQuote(scratch);
  const QString slowA = "sleep 0.4; echo A >> " + file;
  const QString b = "sleep 0.3; echo B >> " + file;
  struct Case {
    const char* name;
    QString ahead;
    QString call;
    // The file once the call has returned, and once all typed has run.
    QString atReturn;
  };
  const Case cases[] = {
      {"the same command", slowA, slowA, "A\n"},
      {"another command", slowA, b, "A\nB\n"},
      {"a line the shell would refuse, not typed", "echo refused >> " + file + "\n", b, "B\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::removeServerFile(scratch);
    serverShell().sendAhead(c.ahead, 20);
    serverShell().CallRemoteFunction(c.call, 20);
    EXPECT_EQ(test::readServerFile(scratch), c.atReturn);
    serverShell().CallRemoteFunction("sleep 0.6", 20);
    EXPECT_EQ(test::readServerFile(scratch), c.atReturn) << "nothing typed twice";
  }
  EXPECT_EQ(seam->messages(), QStringList{});
}

// A line typed ahead that does not end within its limit goes with its
// shell, without a word: the next command runs on a new shell.
TEST_F(CallRemoteTest, ATypedAheadLineThatOutlivesItsLimitGoesWithItsShell) {
  test::ShorterTimeLimits limits;
  timeLimits().commandSecondMilliseconds = 250;
  serverShell().sendAhead("sleep 5; echo late >> " + shellQuote(scratch), 1);
  serverShell().CallRemoteFunction("echo B >> " + shellQuote(scratch), 20);
  EXPECT_EQ(test::readServerFile(scratch), "B\n");
  EXPECT_EQ(seam->messages(), QStringList{});
  EXPECT_EQ(countOf("** Socket closed"), 0);
  EXPECT_TRUE(serverShell().bSessionActive());
}
