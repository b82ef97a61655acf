// Every command that needs the server, run while the server is down: each
// says once that the connection is down, calls no existing file missing, and
// the same program works again once the server is back.
#include "platform/forms.h"
#include "platform/sftpclient.h"
#include "remote/ConnectionDown.h"
#include "remote/ProgramSftpService.h"
#include "remote/ServerFiles.h"
#include "remote/ServerShell.h"
#include "remote/SftpService.h"
#include "remote/SftpTransfers.h"
#include "remote/consolefixture.h"
#include "shell/CommandScope.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "support/shortertimelimits.h"

#include <QFile>
#include <QScopeGuard>
#include <functional>

using namespace vxa;

namespace {

const QString kTui = "/opt/quarnel/sombreline/share/tui/";

class ConnectionDownTest : public test::ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    if (IsSkipped()) return;
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
    connectAsUser();
    seam->clear();
  }
};

}  // namespace

TEST_F(ConnectionDownTest, EveryCommandThatNeedsTheServerSaysOnceThatItIsDownAndWorksOnceItIsBack) {
  ServerFiles& files = sftpServerFiles();
  // A working copy kept from before the outage, as an open tab has it.
  const QString kept = files.strOpenRemoteFileLocally(kTui + "MainMenu.vxh", true);
  ASSERT_FALSE(kept.isEmpty());
  const QString upload = appPath("connection-down-upload.txt");
  {
    QFile f(upload);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept here\n");
  }
  const QString err = appPath("XMLConvCompile.Err");
  const QString xml = appPath("XMLConvCompile.XML");

  struct Row {
    const char* command;
    std::function<void()> run;
  };
  const Row rows[] = {
      {"a shell command", [] { serverShell().CallRemoteFunction("true", 20); }},
      {"the script compile", [&] { EXPECT_FALSE(serverShell().bCompileScript(kTui + "MainMenu.vxa", err, xml)); }},
      {"the phrase compile", [&] { EXPECT_FALSE(serverShell().bCompilePhrase(kTui + "MainMenu_ENU.ps", err, xml)); }},
      {"an open (a fresh fetch)",
       [&] { EXPECT_EQ(files.strOpenRemoteFileLocally(kTui + "Common_ENU.ps", true), QString()); }},
      {"a reopen of a kept working copy", [&] { EXPECT_EQ(files.openForEditing(kTui + "MainMenu.vxh"), QString()); }},
      {"a save's upload", [&] { EXPECT_FALSE(files.myCopyFileLocalToRemote(upload, kTui + "down-upload.txt")); }},
      {"a fetch of several (file history)",
       [&] {
         const QList<ServerFiles::Fetched> fetched =
             files.fetchSeveral({{kTui + "MainMenu.vxa", appPath("down-a.vxa"), false},
                                 {kTui + "MainMenu.vxh", appPath("down-b.vxh"), false}});
         ASSERT_EQ(fetched.size(), 2);
         for (const ServerFiles::Fetched& one : fetched) EXPECT_NE(one.outcome, ServerFiles::Fetched::Outcome::Missing);
       }},
      {"a viewing copy", [&] { files.EditRemoteFile(kTui + "MainMenu.vxa"); }},
      {"a whole folder", [&] { sftpTransfers().CopyRemoteFolderLocal(kTui, appPath("down-folder"), false); }},
      {"the check before a full syntax check", [] { EXPECT_FALSE(serverReachable()); }},
      {"the check of a prompt's folder", [&] { EXPECT_FALSE(files.bServerReachable()); }},
  };

  ASSERT_TRUE(test::controlTestServer("stop"));
  auto start = qScopeGuard([] { test::controlTestServer("start"); });
  ASSERT_TRUE(test::waitFor([] { return !serverShell().bSessionActive(); }));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    seam->clear();
    seam->answerMessage(Answer::OK, kConnectionDownText);
    {
      const CommandScope command(CommandScope::Start::New);
      row.run();
    }
    EXPECT_TRUE(seam->allAnswersUsed());
    EXPECT_EQ(seam->messages(), QStringList{kConnectionDownText}) << "one true message";
    EXPECT_TRUE(QFile::exists(kept)) << "the kept working copy stays";
  }
  EXPECT_FALSE(test::serverFileExists(kTui + "down-upload.txt"));

  // Back again: the same program works without a restart.
  ASSERT_TRUE(test::controlTestServer("start"));
  seam->clear();
  {
    const CommandScope command(CommandScope::Start::New);
    EXPECT_TRUE(serverReachable());
    EXPECT_FALSE(files.strOpenRemoteFileLocally(kTui + "Common_ENU.ps", true).isEmpty());
    EXPECT_TRUE(serverShell().bCompileScript(kTui + "MainMenu.vxa", err, xml));
  }
  EXPECT_EQ(seam->messages(), QStringList{});
  QFile::remove(upload);
}

// Outside any command (start-up, a timer) each report is its own; within
// one command the second and later are quiet, and a click is always a
// command of its own, even inside a modal window a command opened.
TEST(CommandScopeTest, AFactIsToldOncePerCommand) {
  EXPECT_TRUE(CommandScope::noteFirstTime("down"));
  EXPECT_TRUE(CommandScope::noteFirstTime("down"));
  {
    const CommandScope outer;
    EXPECT_TRUE(CommandScope::noteFirstTime("down"));
    {
      const CommandScope step;
      EXPECT_FALSE(CommandScope::noteFirstTime("down")) << "a step of the same command";
      EXPECT_TRUE(CommandScope::noteFirstTime("other"));
    }
    {
      const CommandScope click(CommandScope::Start::New);
      EXPECT_FALSE(CommandScope::noted("down"));
      EXPECT_TRUE(CommandScope::noteFirstTime("down"));
    }
    EXPECT_TRUE(CommandScope::noted("down"));
  }
  EXPECT_FALSE(CommandScope::noted("down"));
}
