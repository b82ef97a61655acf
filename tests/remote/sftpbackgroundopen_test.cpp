// The file session opened on a thread of its own while other work goes on
// (the shell's login at start): it asks nothing there, reports what an open
// here would have reported once it is finished, and then serves on the user
// interface's thread like a session opened there.
#include "remote/ProgramSftpService.h"
#include "remote/SftpService.h"
#include "remote/frmSFTPDebug.h"
#include "remote/testserver_env.h"
#include "support/scriptedinteraction.h"

#include "platform/forms.h"
#include "platform/hostkeys.h"
#include "platform/sftpclient.h"
#include "shell/ProgramVariables.h"

#include <QThread>

namespace {

using namespace vxa;
using Outcome = SftpService::BackgroundOpen;

class SftpBackgroundOpen : public test::RemoteTest {
protected:
  void SetUp() override {
    RemoteTest::SetUp();
    if (IsSkipped()) return;
    fresh();
    // The log keeps its lines in debug mode only.
    programVariables().bDebugMode = true;
  }
  void TearDown() override {
    fresh();
    RemoteTest::TearDown();
  }
  static void fresh() {
    unloadSftpService();
    unloadSftpDebug();
    resetProgramVariables();
  }
  // Records the server's key, as a first start does.
  void recordKey() {
    SftpClient first;
    ASSERT_TRUE(first.open(endpoint(), test::trustFirstContact)) << first.lastError().toStdString();
  }
  SshEndpoint withPassword(const QString& password) const {
    SshEndpoint login = endpoint();
    login.password = password;
    return login;
  }

  test::ScopedScriptedInteraction seam;
};

TEST_F(SftpBackgroundOpen, ARecordedServerIsOpenedAndTheSessionServesHere) {
  recordKey();
  SftpService& service = sftpService();
  ASSERT_TRUE(service.beginOpen(endpoint(), hostkeys::askUserToTrust));
  EXPECT_EQ(service.finishOpen(), Outcome::Opened);
  EXPECT_EQ(service.finishOpen(), Outcome::None) << "finished once";
  SftpClient& client = service.SftpClient();
  EXPECT_EQ(client.thread(), QThread::currentThread());
  EXPECT_GE(client.list("/opt").size(), 2);

  // Its watch of the idle connection works here too.
  QStringList ends;
  QObject::connect(&client, &SftpClient::closed, [&](const QString& reason) { ends << reason; });
  ASSERT_TRUE(test::controlTestServer("restart"));
  EXPECT_TRUE(test::waitFor([&] { return !ends.isEmpty(); }));
  EXPECT_EQ(eventProcessingDepth(), 0) << "the helper thread's waits are no nesting here";
  EXPECT_EQ(seam->messages(), QStringList{});
}

TEST_F(SftpBackgroundOpen, AUseOfTheSessionWaitsForTheOpen) {
  recordKey();
  SftpService& service = sftpService();
  ASSERT_TRUE(service.beginOpen(endpoint(), hostkeys::askUserToTrust));
  EXPECT_TRUE(service.bRemoteFolderExists("/opt"));
  EXPECT_EQ(service.finishOpen(), Outcome::Opened) << "the outcome is kept for the caller";
}

TEST_F(SftpBackgroundOpen, AKeyNotRecordedIsNotAskedAboutAndLeavesNoReport) {
  SftpService& service = sftpService();
  ASSERT_TRUE(service.beginOpen(endpoint(), hostkeys::askUserToTrust));
  EXPECT_EQ(service.finishOpen(), Outcome::KeyNotRecorded);
  EXPECT_FALSE(service.bSessionActive());
  EXPECT_EQ(seam->messages(), QStringList{}) << "no question from the helper thread";
  EXPECT_EQ(knownHostsText(), "");
  EXPECT_EQ(sftpDebug().logText(), "");
}

// What the log shows of a refused login, from an open begun alongside, is
// what an open made here shows, and only once it is finished.
TEST_F(SftpBackgroundOpen, AFailedLoginIsReportedWhenFinishedAsAnOpenHereReportsIt) {
  recordKey();
  const SshEndpoint wrong = withPassword("not-the-password");
  sftpService().SftpClient().open(wrong, hostkeys::askUserToTrust);
  const QString here = sftpDebug().logText();
  ASSERT_TRUE(here.contains("SSH error: ")) << here.toStdString();

  fresh();
  programVariables().bDebugMode = true;
  SftpService& service = sftpService();
  ASSERT_TRUE(service.beginOpen(wrong, hostkeys::askUserToTrust));
  sleepWithEvents(300, 20);
  EXPECT_EQ(sftpDebug().logText(), "") << "held while it runs";
  EXPECT_EQ(service.finishOpen(), Outcome::Failed);
  EXPECT_EQ(sftpDebug().logText(), here);
  EXPECT_EQ(seam->messages(), QStringList{});
}

TEST_F(SftpBackgroundOpen, ADroppedOrAbandonedOpenLeavesNothing) {
  recordKey();
  ASSERT_TRUE(sftpService().beginOpen(withPassword("not-the-password"), hostkeys::askUserToTrust));
  sftpService().dropOpen();
  EXPECT_EQ(sftpDebug().logText(), "");

  ASSERT_TRUE(sftpService().beginOpen(endpoint(), hostkeys::askUserToTrust));
  sftpService().dropOpen();
  EXPECT_FALSE(sftpService().bSessionActive());
  EXPECT_EQ(sftpService().finishOpen(), Outcome::None);

  // Unloading the service waits for an open still running.
  ASSERT_TRUE(sftpService().beginOpen(endpoint(), hostkeys::askUserToTrust));
  unloadSftpService();

  // A login that may ask questions is asked on this thread only.
  SshEndpoint asking = endpoint();
  asking.keyboardInteractive = [](const QList<KeyboardQuestion>&) { return QStringList(); };
  EXPECT_FALSE(sftpService().beginOpen(asking, hostkeys::askUserToTrust));
  EXPECT_EQ(sftpService().finishOpen(), Outcome::None);
}

}  // namespace
