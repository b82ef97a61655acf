// The connection at start against the test server: the dialog, the host-key
// question, the login test, the conversation folder and the compile stub.
#include "platform/dataprotect.h"
#include "platform/hostkeys.h"
#include "platform/forms.h"
#include "remote/CompileRun.h"
#include "remote/ConnectionSettings.h"
#include "remote/ShellQuote.h"
#include "remote/consolefixture.h"
#include "remote/ProgramSftpService.h"
#include "remote/SftpService.h"
#include "remote/frmSFTPDebug.h"
#include "remote/ServerShell.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace vxa;
using test::answerConnectionDialog;

namespace {

using test::kLoginFailedNotice;

// The full text shown when the server refuses the password, with host and user taken from the
// endpoint.
QString wrongPasswordNotice(const SshEndpoint& server) {
  return "Error 68 (The server " + server.host + " did not accept the password of user " + server.user +
         ".) in procedure ClientSocket1_Connect of Form frmSSHDebug.  Make sure the login, PW and server name are "
         "correct and that Sombreline 2.x is running on that server";
}

// A value under the connection settings key, or an empty string when it is missing.
QString storedValue(const QString& name) {
  return GetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, name, 1, QString()).toString();
}

QString boxText(QWidget* form, const char* name) { return form->findChild<QLineEdit*>(name)->text(); }

// Unlike the other console fixtures, this one does not log in during SetUp; each test drives the
// start itself.
class ConnectAtStartTest : public test::ConsoleTest {};

// Puts the server's original host key back however the test ends.
struct RekeyedServer {
  // ok records whether the server took the rekey. The destructor restores the key even when an
  // assertion ends the test early.
  bool ok = test::controlTestServer("rekey");
  ~RekeyedServer() { test::controlTestServer("restore-key"); }
};

// Nobody listens on the server's port while this lives.
struct StoppedServer {
  // As with RekeyedServer, the server is started again however the test ends.
  bool ok = test::controlTestServer("stop");
  ~StoppedServer() { test::controlTestServer("start"); }
};

}  // namespace

// On first start the boxes are empty, and the port is fixed at 22 and disabled.
TEST_F(ConnectAtStartTest, FirstStartAsksAboutTheKeyAndTheNextStartIsSilent) {
  const QString fingerprint = test::scannedHostKeyFingerprint();
  ASSERT_FALSE(fingerprint.isEmpty());
  seam->answerForm([&](QWidget* form) {
    EXPECT_EQ(boxText(form, "txtHost"), "");
    EXPECT_EQ(boxText(form, "txtPort"), "22");
    EXPECT_EQ(boxText(form, "txtUsername"), "");
    EXPECT_EQ(boxText(form, "txtPassword"), "");
    EXPECT_FALSE(form->findChild<QLineEdit*>("txtPort")->isEnabled());
    answerConnectionDialog({endpoint().host, endpoint().user, endpoint().password})(form);
  });
  // A single Yes answers the host-key question, whose text carries the scanned fingerprint.
  seam->answerMessage(Answer::Yes);
  serverShell().Form_Load();

  ASSERT_TRUE(serverShell().bSessionActive());
  EXPECT_TRUE(sftpService().bSessionActive());
  ASSERT_EQ(seam->messages().size(), 1) << "one question for both sessions";
  EXPECT_TRUE(seam->messages()[0].contains(fingerprint)) << seam->messages()[0].toStdString();
  EXPECT_EQ(storedValue("Server Name"), endpoint().host);
  EXPECT_EQ(storedValue("Login"), endpoint().user);
  // The stored password is protected and does not contain the plain password.
  EXPECT_TRUE(isProtected(storedValue("PWHash")));
  EXPECT_FALSE(storedValue("PWHash").contains(endpoint().password));

  // The shell works in the conversation folder.
  const QString pwdFile = kServerLogFolder + "pwd.txt";
  serverShell().CallRemoteFunction("pwd > " + shellQuote(pwdFile));
  EXPECT_EQ(test::readServerFile(pwdFile).trimmed(), "/opt/quarnel/sombreline/share/tui");

  // Next start: every box filled from the settings, no question.
  test::startAsFreshProgram();
  seam->clear();
  seam->answerForm([&](QWidget* form) {
    EXPECT_EQ(boxText(form, "txtHost"), endpoint().host);
    EXPECT_EQ(boxText(form, "txtUsername"), "root");
    EXPECT_EQ(boxText(form, "txtPassword"), endpoint().password);
    form->findChild<QPushButton*>("btnOK")->click();
  });
  serverShell().Form_Load();
  EXPECT_TRUE(serverShell().bSessionActive());
  EXPECT_TRUE(sftpService().bSessionActive());
  EXPECT_EQ(seam->messages(), QStringList{});
}

// Declining the key leaves the known-hosts text empty. Only the login-failed notice follows,
// Form_Load throws ProcessEnded, and the file session never opens.
TEST_F(ConnectAtStartTest, DecliningTheKeyRecordsNothingAndEnds) {
  seam->answerForm(answerConnectionDialog({endpoint().host, endpoint().user, endpoint().password}));
  seam->answerMessage(Answer::No);
  // The file session must not ask again.
  seam->answerMessage(Answer::OK, kLoginFailedNotice);
  EXPECT_THROW(serverShell().Form_Load(), ProcessEnded);
  EXPECT_EQ(knownHostsText(), "");
  EXPECT_FALSE(sftpService().bSessionActive());
}

// The key is recorded on a first connection, then the server presents another. The dialog is
// accepted with the stored values, and the changed-key notice comes before the login failure. The
// recorded known hosts stay exactly as they were.
TEST_F(ConnectAtStartTest, ChangedKeyIsRefusedWithAClearMessage) {
  connectAsUser();
  const QString recorded = knownHostsText();
  test::startAsFreshProgram();
  RekeyedServer rekeyed;
  ASSERT_TRUE(rekeyed.ok);
  seam->clear();
  seam->answerForm(answerConnectionDialog({}));
  seam->answerMessage(Answer::OK, test::changedHostKeyNotice(endpoint().host));
  seam->answerMessage(Answer::OK, kLoginFailedNotice);
  EXPECT_THROW(serverShell().Form_Load(), ProcessEnded);
  EXPECT_FALSE(serverShell().bSessionActive());
  EXPECT_FALSE(sftpService().bSessionActive());
  EXPECT_EQ(knownHostsText(), recorded);
}

// The wrong password is saved before the login fails, so the next start shows it again in the box.
TEST_F(ConnectAtStartTest, WrongPasswordIsStoredThenLoginFailsAndTheProgramEnds) {
  seam->answerForm(answerConnectionDialog({endpoint().host, endpoint().user, QString("not-the-password")}));
  seam->answerMessage(Answer::Yes);
  seam->answerMessage(Answer::OK, wrongPasswordNotice(endpoint()));
  seam->answerMessage(Answer::OK, kLoginFailedNotice);
  EXPECT_THROW(serverShell().Form_Load(), ProcessEnded);
  EXPECT_EQ(storedValue("Server Name"), endpoint().host);

  // The next start offers the wrong password again.
  test::startAsFreshProgram();
  seam->clear();
  seam->answerForm([](QWidget* form) {
    EXPECT_EQ(boxText(form, "txtPassword"), "not-the-password");
    // ok = false clicks Cancel, which ends the program at once.
    answerConnectionDialog({.ok = false})(form);
  });
  EXPECT_THROW(serverShell().Form_Load(), ProcessEnded);
}

// The file session logs in beside the shell once the key is recorded; a
// refused password still reads as it did, its refusal logged once.
TEST_F(ConnectAtStartTest, ARecordedServerRefusingThePasswordEndsAsBefore) {
  // Debug mode fills the file session's log, where the refused login must show exactly one "SSH
  // error: ".
  connectAsUser();
  test::startAsFreshProgram();
  seam->clear();
  programVariables().bDebugMode = true;
  seam->answerForm(answerConnectionDialog({endpoint().host, endpoint().user, QString("not-the-password")}));
  seam->answerMessage(Answer::OK, wrongPasswordNotice(endpoint()));
  seam->answerMessage(Answer::OK, kLoginFailedNotice);
  EXPECT_THROW(serverShell().Form_Load(), ProcessEnded);
  EXPECT_EQ(sftpDebug().logText().count("SSH error: "), 1) << sftpDebug().logText().toStdString();
  EXPECT_FALSE(sftpService().bSessionActive());
}

// Cancelling shows no message and opens no session. The settings key exists but holds no server
// name and no password.
TEST_F(ConnectAtStartTest, CancelEndsWithoutWritingSettings) {
  seam->answerForm(answerConnectionDialog({endpoint().host, endpoint().user, endpoint().password, false}));
  EXPECT_THROW(serverShell().Form_Load(), ProcessEnded);
  EXPECT_EQ(seam->messages(), QStringList{});
  EXPECT_TRUE(bRegKeyExists(HKEY_LOCAL_MACHINE, kConnectionSettingsKey));
  EXPECT_EQ(storedValue("Server Name"), "");
  EXPECT_EQ(storedValue("PWHash"), "");
  EXPECT_FALSE(serverShell().bSessionActive());
}

// A missing stub is uploaded byte for byte with mode 0755. A stub the server already has, with its
// own content and mode 0700, survives the next start untouched. It is removed at the end so later
// tests find no stub of the server's own.
TEST_F(ConnectAtStartTest, StubIsUploadedUnchangedWhenMissingAndNeverReplaced) {
  test::removeServerFile(kCompileStubPath);
  connectAsUser();
  QFile local(appPath(kCompileStubLocalName));
  ASSERT_TRUE(local.open(QIODevice::ReadOnly));
  EXPECT_EQ(test::readServerFile(kCompileStubPath), local.readAll());
  EXPECT_EQ(test::serverFileMode(kCompileStubPath), 0755u);

  const QByteArray theirs = "#!/bin/sh\n# the server's own stub\n";
  ASSERT_TRUE(test::writeServerFile(kCompileStubPath, theirs, 0700));
  test::startAsFreshProgram();
  connectAsUser(false);
  EXPECT_EQ(test::readServerFile(kCompileStubPath), theirs);
  EXPECT_EQ(test::serverFileMode(kCompileStubPath), 0700u);
  test::removeServerFile(kCompileStubPath);
}

// With debug mode the console is visible, the handler is told true, and the console logs the
// socket opening and the cd. After a fresh start without it, all three are off or empty.
TEST_F(ConnectAtStartTest, DebugModeShowsTheConsoleAndTheIncludeTab) {
  std::optional<bool> debugView;
  setDebugViewHandler([&](bool debug) { debugView = debug; });
  programVariables().bDebugMode = true;
  connectAsUser();
  EXPECT_TRUE(serverShell().isVisible());
  EXPECT_EQ(debugView, true);
  EXPECT_TRUE(serverShell().consoleText().contains("Client socket open\r\n"));
  EXPECT_TRUE(serverShell().consoleText().contains("cd '/opt/quarnel/sombreline/share/tui/'\r\n"));

  test::startAsFreshProgram();
  connectAsUser(false);
  EXPECT_FALSE(serverShell().isVisible());
  EXPECT_EQ(debugView, false);
  EXPECT_EQ(serverShell().consoleText(), "");
  // The handler captures a local, so it is cleared before the test returns.
  setDebugViewHandler({});
}

// With the key recorded both logins run on threads of their own while the
// start does its own work. That work runs once whatever the logins end in,
// a refusal of either is said once, and a failed start ends; a first
// contact runs it once too, and a cancelled dialog once, told there are no
// logins, before the exit.
TEST_F(ConnectAtStartTest, TheStartsOwnWorkRunsOnceBesideTheLoginsAndEveryRefusalIsSaidOnce) {
  // recorded, rekeyed and down set up the server. ok chooses OK or Cancel. notices lists the
  // expected messages in order, where "?", "refused" and "changed" stand for answers built below.
  struct Case {
    const char* name;
    bool recorded, rekeyed, ok;
    QString password;
    QStringList notices;
    bool connects;
    bool down = false;
  };
  const QString wrong = "not-the-password";
  const Case cases[] = {
      {"recorded key, right password", true, false, true, endpoint().password, {}, true},
      {"recorded key, wrong password", true, false, true, wrong, {wrongPasswordNotice(endpoint()), kLoginFailedNotice}, false},
      // The changed key's notice names the key the server presents then.
      {"changed key", true, true, true, endpoint().password, {"changed", kLoginFailedNotice}, false},
      {"first contact", false, false, true, endpoint().password, {"?"}, true},
      {"cancelled", true, false, false, endpoint().password, {}, false},
      // Both logins find nobody listening: the shell's reason is said once,
      // as a refused password is, and the start ends.
      {"server down", true, false, true, endpoint().password, {"refused", kLoginFailedNotice}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first restart, together with deleting known hosts, sets up the key state. The second
    // restart makes Form_Load the start under test.
    test::startAsFreshProgram();
    seam->clear();
    QFile::remove(hostkeys::knownHostsPath());
    if (c.recorded) connectAsUser();
    test::startAsFreshProgram();
    seam->clear();
    // Each optional lives for one pass of the loop, so the key is back and the server is running
    // before the next case.
    std::optional<RekeyedServer> rekeyed;
    if (c.rekeyed) ASSERT_TRUE(rekeyed.emplace().ok);
    std::optional<StoppedServer> stopped;
    if (c.down) ASSERT_TRUE(stopped.emplace().ok);
    seam->answerForm(answerConnectionDialog({endpoint().host, endpoint().user, c.password, c.ok}));
    // The answers are queued in the order the messages are expected.
    for (const QString& notice : c.notices) {
      if (notice == "?")
        seam->answerMessage(Answer::Yes);
      else if (notice == "refused")
        seam->answerMessageThat(Answer::OK, testing::HasSubstr("Connection refused"));
      else if (notice == "changed")
        seam->answerMessage(Answer::OK, test::changedHostKeyNotice(endpoint().host));
      else
        seam->answerMessage(Answer::OK, notice);
    }
    int ran = 0;
    std::optional<bool> loggingIn;
    // Counts the runs and records the flag it was given; that flag is false when the dialog was
    // cancelled.
    const auto work = [&](bool logins) {
      ++ran;
      loggingIn = logins;
    };
    if (c.connects) {
      serverShell().Form_Load(work);
      EXPECT_TRUE(serverShell().bSessionActive());
      EXPECT_TRUE(sftpService().bSessionActive());
    } else {
      EXPECT_THROW(serverShell().Form_Load(work), ProcessEnded);
      EXPECT_FALSE(serverShell().bSessionActive());
      EXPECT_FALSE(sftpService().bSessionActive());
    }
    // In every case the work runs exactly once and gets c.ok. Every queued answer is used, and the
    // number of messages equals the notices, so no refusal is said twice.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(loggingIn, c.ok);
    EXPECT_TRUE(seam->allAnswersUsed());
    EXPECT_EQ(seam->messages().size(), c.notices.size()) << seam->messages().join(" | ").toStdString();
  }
}
