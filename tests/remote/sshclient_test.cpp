#include "platform/sshclient.h"
#include "remote/testserver_env.h"
#include "support/shortertimelimits.h"

#include <QThread>
#include <algorithm>
#include <limits>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

class SshClientTest : public test::RemoteTest {
protected:
  // Collects output as the client announces it.
  void collect(SshClient& shell) {
    QObject::connect(&shell, &SshClient::outputReady, [this, &shell] { output += shell.receive(); });
  }
  bool waitForPrompt() {
    return test::waitFor([this] { return output.endsWith("]# "); });
  }
  QString output;
};

}  // namespace

TEST_F(SshClientTest, LogsInWithThePasswordOnly) {
  struct Case {
    const char* what;
    QString password;
    int port;
    bool active;
    const char* errorHas;
  } cases[] = {
      {"right password", endpoint().password, endpoint().port, true, ""},
      {"wrong password", endpoint().password + "x", endpoint().port, false, "did not accept the password"},
      {"nothing listening", endpoint().password, 1, false, "Cannot connect"},
  };
  for (const Case& c : cases) {
    SshEndpoint target = endpoint();
    target.password = c.password;
    target.port = c.port;
    SshClient shell;
    int authenticated = 0, refused = 0;
    QObject::connect(&shell, &SshClient::authenticated, [&] { ++authenticated; });
    QObject::connect(&shell, &SshClient::authenticationFailed, [&] { ++refused; });
    EXPECT_EQ(shell.open(target, test::trustFirstContact), c.active) << c.what;
    EXPECT_EQ(shell.isActive(), c.active) << c.what;
    EXPECT_TRUE(shell.lastError().contains(c.errorHas)) << c.what << ": " << shell.lastError().toStdString();
    EXPECT_EQ(authenticated, c.active ? 1 : 0) << c.what;
    EXPECT_EQ(refused, QString(c.what) == "wrong password" ? 1 : 0) << c.what;
  }
}

TEST_F(SshClientTest, CloseWhileOpeningCancelsQuietly) {
  SshClient shell;
  int errors = 0;
  QObject::connect(&shell, &SshClient::authenticated, [&] { shell.close(); });
  QObject::connect(&shell, &SshClient::errorOccurred, [&] { ++errors; });
  EXPECT_FALSE(shell.open(endpoint(), test::trustFirstContact));
  EXPECT_FALSE(shell.isActive());
  EXPECT_TRUE(shell.lastError().contains("cancelled")) << shell.lastError().toStdString();
  EXPECT_EQ(errors, 0);
}

TEST_F(SshClientTest, ShellRunsCommandsAndEchoesLongLinesWhole) {
  SshClient shell;
  collect(shell);
  ASSERT_TRUE(shell.open(endpoint(), test::trustFirstContact)) << shell.lastError().toStdString();
  ASSERT_TRUE(waitForPrompt()) << output.toStdString();

  output.clear();
  ASSERT_TRUE(shell.send("echo hi\n"));
  ASSERT_TRUE(waitForPrompt()) << output.toStdString();
  EXPECT_TRUE(output.contains("\nhi\r\n")) << output.toStdString();

  // A long command comes back on one line, not broken by the terminal.
  const QString word = QString(400, 'x');
  output.clear();
  ASSERT_TRUE(shell.send("echo " + word + " | wc -c\n"));
  ASSERT_TRUE(waitForPrompt()) << output.toStdString();
  EXPECT_TRUE(output.contains("echo " + word + " | wc -c")) << output.toStdString();
  EXPECT_TRUE(output.contains("\n401\r\n")) << output.toStdString();
  EXPECT_FALSE(output.contains(QChar(0x1b))) << "the terminal sends no escape sequences";
  EXPECT_TRUE(shell.isActive());
}

TEST_F(SshClientTest, EndOfSessionIsReportedAndEndsWaits) {
  // A dropped network shows after the silence limit; the test need not wait
  // the program's full limit for it.
  test::ShorterTimeLimits limits;
  timeLimits().silenceMilliseconds = 3000;
  struct Case {
    const char* what;
    std::function<void(SshClient&)> end;
  } cases[] = {
      {"shell exits", [](SshClient& shell) { shell.send("exit\n"); }},
      {"server stops", [](SshClient&) { ASSERT_TRUE(test::controlTestServer("restart")); }},
      // The network goes away without a word: only the unanswered command
      // shows it, after the silence limit.
      {"network drops",
       [](SshClient& shell) {
         ASSERT_TRUE(test::controlTestServer("cut"));
         shell.send("echo lost\n");
       }},
  };
  for (const Case& c : cases) {
    SshClient shell;
    collect(shell);
    QStringList reasons;
    QObject::connect(&shell, &SshClient::closed, [&](const QString& reason) { reasons << reason; });
    ASSERT_TRUE(shell.open(endpoint(), test::trustFirstContact)) << c.what;
    ASSERT_TRUE(waitForPrompt()) << c.what;
    c.end(shell);
    // A wait with no limit of its own ends because the session is gone.
    bool ended = test::waitFor([&] { return !shell.isActive(); }, 120000);
    test::controlTestServer("mend");
    ASSERT_TRUE(ended) << c.what;
    ASSERT_TRUE(test::waitFor([&] { return !reasons.isEmpty(); })) << c.what;
    EXPECT_EQ(reasons.size(), 1) << c.what;
    EXPECT_EQ(shell.closeReason(), reasons.value(0)) << c.what;
    EXPECT_FALSE(shell.send("echo again\n")) << c.what;
    output.clear();
  }
}

TEST_F(SshClientTest, LongOutputComesWholeAndInOrderWhateverTheWindow) {
  // A reader that pauses between its reads, as a busy window does: the
  // server must wait for it or go on, never drop or repeat a byte.
  // A reader that bounds each read must still get every byte, and never
  // much more than it asked for in one read.
  constexpr qsizetype kUnbounded = std::numeric_limits<qsizetype>::max();
  struct Case {
    const char* what;
    quint32 window;
    qsizetype most;
  } cases[] = {
      {"libssh's window", 0, kUnbounded},
      {"a window opened again and again", 512 * 1024, kUnbounded},
      {"a window larger than the output", 16 * 1024 * 1024, kUnbounded},
      {"reads bounded below one packet", 0, 1000},
      {"reads bounded, a window opened again and again", 512 * 1024, 64 * 1024},
  };
  constexpr int kNumbers = 400000;
  QByteArray expected;
  for (int i = 1; i <= kNumbers; ++i) expected += QByteArray::number(i) + "\r\n";
  for (const Case& c : cases) {
    SshClient shell;
    shell.setReceiveWindow(c.window);
    QByteArray received;
    qsizetype largestTake = 0;
    QObject::connect(&shell, &SshClient::outputReady, [&] {
      // A bounded reader reads on until the session is empty, as the log
      // viewer's loop does.
      qsizetype taken = 0;
      do {
        taken = shell.receiveBytes(received, c.most);
        largestTake = std::max(largestTake, taken);
      } while (c.most != kUnbounded && taken > 0);
      QThread::msleep(5);
    });
    ASSERT_TRUE(shell.open(endpoint(), test::trustFirstContact)) << c.what;
    ASSERT_TRUE(test::waitFor([&] { return received.endsWith("]# "); })) << c.what;
    received.clear();
    ASSERT_TRUE(shell.send(QString("seq 1 %1\n").arg(kNumbers))) << c.what;
    const QByteArray last = "\r\n" + QByteArray::number(kNumbers) + "\r\n";
    ASSERT_TRUE(test::waitFor([&] { return received.contains(last) && received.endsWith("]# "); }, 60000))
        << c.what << ": " << received.size() << " bytes";
    const qsizetype start = received.indexOf("\r\n1\r\n") + 2;
    ASSERT_GE(start, 2) << c.what;
    EXPECT_EQ(received.mid(start, expected.size()), expected) << c.what;
    EXPECT_FALSE(received.sliced(start + expected.size()).contains('\n')) << c.what << ": only the prompt follows";
    if (c.most != kUnbounded)
      EXPECT_LE(largestTake, c.most + std::max<qsizetype>(SshClient::kLargestRead, c.window)) << c.what;
  }
}
