// The SFTP service window (its log and session events) and the remote file
// primitives, against the test server.
#include "sftpservice_fixture.h"

#include "platform/forms.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <sys/stat.h>

namespace {

using namespace vxa;
using namespace vxa::test;

class SftpWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // Variables are reset before unloading so that any window code run during unload sees the
    // defaults; the teardown runs the same steps in reverse so that no debug mode or loaded window
    // carries into the next test.
    resetProgramVariables();
    unloadSftpService();
    unloadSftpDebug();
  }
  void TearDown() override {
    unloadSftpService();
    unloadSftpDebug();
    resetProgramVariables();
  }
};

// Outside debug mode, getting the window does not show it, and neither direct myLog calls nor the
// service's entry logging reach the text.
TEST_F(SftpWindow, OutsideDebugModeItStaysHiddenAndLogsNothing) {
  frmSFTPDebug& form = sftpDebug();
  EXPECT_FALSE(form.isVisible());
  form.myLog("a line");
  sftpService().bRemoteFileExists("/opt");  // no session: False, and no entry line either
  EXPECT_EQ(form.logText(), "");
}

TEST_F(SftpWindow, InDebugModeItShowsAndKeepsEveryLine) {
  // Debug mode has to be on before the first sftpDebug() call, because that call is where the
  // window decides to show itself.
  programVariables().bDebugMode = true;
  frmSFTPDebug& form = sftpDebug();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "VXA Studio Quindle - SFTP Debug");
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("txtOutput"), form.txtOutput());

  // A number passed to myLog is written as its text, so the log starts with "42" on its own line.
  form.myLog(42);
  EXPECT_FALSE(sftpService().bRemoteFileExists("/opt/x"));
  const QString many(3000, 'x');
  // That is 40 × 3000 = 120000 characters; all 40 copies must still be there, and the log must
  // start as it did, so no line is dropped from either end.
  for (int i = 0; i < 40; ++i) form.myLog(many);  // far beyond any trimming size
  const QString log = form.logText();
  EXPECT_TRUE(log.startsWith("42\nEntering bRemoteFileExists\n    strFullPath = /opt/x\n"));
  EXPECT_EQ(log.count(many), 40);

  // A 10×10 request is raised to 3110 twips on each side; comparing against the
  // twips-to-pixels-and-back value absorbs the rounding of that conversion.
  form.resize(10, 10);
  EXPECT_EQ(geometryTwips(&form).width, pixelsToTwips(twipsToPixels(3110)));
  EXPECT_EQ(geometryTwips(&form).height, pixelsToTwips(twipsToPixels(3110)));
}

TEST_F(SftpWindow, ClosingItOnlyHidesIt) {
  programVariables().bDebugMode = true;
  frmSFTPDebug* shown = &sftpDebug();
  shown->show();
  // close() returning false means the close was refused: the window is only hidden.
  EXPECT_FALSE(shown->close());
  // Pending deferred deletes are run first, so a deleteLater issued while closing would already
  // have removed the window before the loaded check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(sftpDebugLoaded());
  EXPECT_EQ(&sftpDebug(), shown);
  EXPECT_FALSE(shown->isVisible());
}

class SftpPrimitives : public SftpServiceTest {};

// Each case gives both answers for one path: a file exists but is no folder, a folder counts with
// or without a trailing slash, and a missing path, a path below a file and an empty path are
// neither.
TEST_F(SftpPrimitives, ExistenceTests) {
  writeFile(server("a.vxa"), "x");
  QDir().mkpath(server("folder"));
  struct Case {
    QString path;
    bool exists, folder;
  };
  const Case cases[] = {
      {server("a.vxa"), true, false},
      {server("folder"), true, true},
      {server("folder/"), true, true},
      {server("missing"), false, false},
      {server("a.vxa/below"), false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(service_->bRemoteFileExists(c.path), c.exists) << c.path.toStdString();
    EXPECT_EQ(service_->bRemoteFolderExists(c.path), c.folder) << c.path.toStdString();
  }
  // None of these lookups may show a message, not even for the empty or impossible paths.
  EXPECT_TRUE(seam_->messages().isEmpty());
}

TEST_F(SftpPrimitives, RemoveAndCreateFolders) {
  writeFile(server("gone.vxa"), "x");
  service_->RemoveRemoteFile(server("gone.vxa"));
  EXPECT_FALSE(QFileInfo::exists(server("gone.vxa")));
  // Removing a file that is not there passes silently; the message check at the end covers it.
  service_->RemoveRemoteFile(server("never-there.vxa"));

  QDir().mkpath(server("a"));
  // Only "a" exists, so the walk must create the missing middle level "b" before "c".
  service_->CreateRemoteFolder(server("a/b/c"));
  EXPECT_TRUE(QFileInfo(server("a/b/c")).isDir());
  // A second create of an existing path must not report an error.
  service_->CreateRemoteFolder(server("a/b/c"));  // already there: nothing to do
  // A space and an apostrophe in the path must reach the server as written, and the folder is
  // created under exactly that name.
  service_->CreateRemoteFolder(server("with blank/it's"));
  EXPECT_TRUE(QFileInfo(server("with blank/it's")).isDir());
  EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join("|").toStdString();
}

TEST_F(SftpPrimitives, AFailingLevelIsReportedAndTheWalkGoesOn) {
  // The walk tries each level with a trailing slash; "plain/" fails because "plain" is a file, yet
  // the walk still tries "plain/sub/", so two error messages are answered.
  writeFile(server("plain"), "x");  // a file where a folder level should be
  // "plain/" and "plain/sub/" are both refused.
  for (const QString& level : {server("plain/"), server("plain/sub/")})
    seam_->answerMessage(Answer::OK, "Error 53 (Cannot create the folder " + level +
                                         ": no such file or folder) in procedure CreateRemoteFolder of Form frmSFTPDebug");
  service_->CreateRemoteFolder(server("plain/sub"));
}

TEST_F(SftpPrimitives, AnErrorEventLogsAndClosesTheSession) {
  programVariables().bDebugMode = true;
  // With the fixture's session open, the server folder is found.
  EXPECT_TRUE(service_->bRemoteFileExists(serverDir_));
  // The client's error signal is emitted directly, as it would be when the connection drops.
  emit service_->SftpClient().errorOccurred("connection reset");
  EXPECT_FALSE(service_->bSessionActive());
  // The error line is followed straight away by Disconnect's entry line, so the error handler is
  // what closes the session.
  EXPECT_TRUE(sftpDebug().logText().contains("SSH error: connection reset\nEntering Disconnect\n"));
  // Once the session is closed, lookups return false and removal leaves the file untouched, and
  // none of it shows a message.
  EXPECT_FALSE(service_->bRemoteFileExists(serverDir_));
  EXPECT_FALSE(service_->bRemoteFolderExists(serverDir_));
  writeFile(server("kept.vxa"), "x");
  service_->RemoveRemoteFile(server("kept.vxa"));
  EXPECT_TRUE(QFileInfo::exists(server("kept.vxa")));
  EXPECT_TRUE(seam_->messages().isEmpty());
}

}  // namespace
