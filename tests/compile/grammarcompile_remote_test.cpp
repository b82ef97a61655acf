// The grammar compile against the test server: grammars, their GRXML and
// the common grammar file in a folder of the server, the program's SFTP
// service and shell session, and the grammar script switched on by putting
// it on the server.
#include "compile/CompileAllOpenABNFFiles.h"
#include "compile/GrammarFiles.h"
#include "compile/GrammarJob.h"
#include "compile/grammarwindow.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "remote/consolefixture.h"
#include "remote/ProgramSftpService.h"
#include "remote/ServerShell.h"
#include "remote/ShellQuote.h"
#include "scriptmodel/RelatedFiles.h"
#include "remote/ServerFiles.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// Every file the fixture puts lives in this one server folder, and TearDown removes the whole
// folder, so a test may add grammars here without cleaning them up itself.
const QString kFolder = QStringLiteral("/opt/quarnel/sombreline/share/tui/grammars/");
// The grammar script written in the second test appends one line to this log each time it runs, so
// the log counts the runs: "ran\n" after one compile, "ran\nran\n" after two.
const QString kScriptLog = QStringLiteral("/var/opt/quarnel/sombreline/log/CompileGrammars.log");
// Every GRXML starts as this placeholder; comparing against it shows that a compile left that
// GRXML untouched.
const QByteArray kOldGrxml = "<grammar version=\"1.0\"/>\n";

class GrammarCompileRemoteTest : public test::ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(test::installConverter());
    connectAsUser();
    // Drops whatever messages the login produced, so each test's answered messages start from
    // none.
    seam->clear();
    // The folder must exist before put writes into it; mkdir -p also succeeds when it is left over
    // from an earlier run.
    serverShell().CallRemoteFunction("mkdir -p " + shellQuote(kFolder));
    setUpFileListColumns(inherited_);
    setUpFileListColumns(included_);
    window_.uploader = [](const QString& local, const QString& server) {
      return sftpTransfers().myCopyFileLocalToRemote(local, server, true, true);
    };
    window_.shell = [](const QString& command, int seconds) { serverShell().CallRemoteFunction(command, seconds); };

    // Menu refers to $digit from the common file; Broken has an unclosed parenthesis and must
    // fail; NoGrxml has no GRXML on the server; Yes has one but is not opened by the first test.
    put("Menu.abnf", "#ABNF 1.0;\nroot $menu;\npublic $menu = press $digit;\n");
    put("Menu.grxml", kOldGrxml);
    put("Yes.abnf", "#ABNF 1.0;\npublic $yes = yes | sure;\n");
    put("Yes.grxml", kOldGrxml);
    put("Broken.abnf", "#ABNF 1.0;\npublic $broken = (yes;\n");
    put("NoGrxml.abnf", "#ABNF 1.0;\npublic $alone = alone;\n");
    put(kCommonGrammarFileName, "$digit = one | two | three;\n");
  }
  // The grammar script and its log are removed too, so a test that does not write the script runs
  // without it; nothing is removed for a skipped test, since SetUp then made nothing.
  void TearDown() override {
    if (!IsSkipped()) {
      serverShell().CallRemoteFunction("rm -rf " + shellQuote(kFolder));
      test::removeServerFile(kGrammarScriptPath);
      test::removeServerFile(kScriptLog);
    }
    ConsoleTest::TearDown();
  }
  void put(const QString& name, const QByteArray& text, quint32 mode = 0644) {
    ASSERT_TRUE(test::writeServerFile(kFolder + name, text, mode));
  }

  // Members are built in declaration order: related_ needs both grids, and job_ needs window_ and
  // related_, so this order must be kept.
  Grid inherited_, included_;
  RelatedFiles related_{inherited_, included_, sftpServerFiles()};
  test::GrammarWindow window_{sftpServerFiles()};
  GrammarJob job_{sftpServerFiles(), window_, related_};
};

}  // namespace

TEST_F(GrammarCompileRemoteTest, TheServerGrxmlFollowsTheOpenGrammarAndAChangedCommonFile) {
  window_.open(kFolder + "Menu.abnf");
  window_.open(kFolder + "Menu.grxml");
  window_.open(kFolder + kCommonGrammarFileName);
  related_.AddIncludeFile(kFolder + kCommonGrammarFileName);

  // Only Menu.abnf is open, so exactly one grammar is compiled.
  seam->answerMessage(Answer::OK, "1 ABNF files compiled");
  CompileAllOpenABNFFiles(job_);
  ASSERT_TRUE(seam->allAnswersUsed()) << seam->messages().join("\n").toStdString();
  const QByteArray menu = test::readServerFile(kFolder + "Menu.grxml");
  EXPECT_TRUE(menu.contains("<rule id=\"menu\" scope=\"public\">")) << menu.constData();
  EXPECT_TRUE(menu.contains("<rule id=\"digit\""));
  EXPECT_FALSE(menu.contains('\r'));
  // Yes.abnf is not open, and the common file has not changed yet, so its GRXML keeps the
  // placeholder.
  EXPECT_EQ(test::readServerFile(kFolder + "Yes.grxml"), kOldGrxml);

  // The common file changes: No leaves the folder as it is and asks again
  // next time.
  window_.edit(kFolder + kCommonGrammarFileName, "$digit = one | two | three | four;\r\n");
  // No: only the open grammar is compiled, and it picks up "four" from the edited common tab.
  seam->answerMessage(Answer::No, kCommonChangedQuestion);
  seam->answerMessage(Answer::OK, "1 ABNF files compiled");
  CompileAllOpenABNFFiles(job_);
  ASSERT_TRUE(seam->allAnswersUsed()) << seam->messages().join("\n").toStdString();
  EXPECT_EQ(test::readServerFile(kFolder + "Yes.grxml"), kOldGrxml);
  EXPECT_TRUE(test::readServerFile(kFolder + "Menu.grxml").contains("four"));

  // Yes recompiles the grammars that are not open from the server's copies;
  // only a GRXML that exists is replaced, and a grammar without one counts
  // as compiled all the same.
  seam->answerMessage(Answer::Yes, kCommonChangedQuestion);
  // Counts for Yes: Broken fails; Yes and NoGrxml are recompiled from the server, and Menu from
  // its tab, giving 3 OK.
  seam->answerMessage(Answer::OK, "1 ABNF files failed to compile.  3 ABNF files compiled OK.");
  // Emptied so the checks below see only this run's progress lines.
  window_.progressLines.clear();
  CompileAllOpenABNFFiles(job_);
  ASSERT_TRUE(seam->allAnswersUsed()) << seam->messages().join("\n").toStdString();
  const QByteArray yes = test::readServerFile(kFolder + "Yes.grxml");
  EXPECT_TRUE(yes.contains("<rule id=\"yes\" scope=\"public\">")) << yes.constData();
  EXPECT_TRUE(yes.contains("four"));
  EXPECT_FALSE(test::serverFileExists(kFolder + "NoGrxml.grxml"));
  EXPECT_TRUE(window_.progressLines.contains(kCommonChangedLine));
  EXPECT_TRUE(window_.progressLines.contains("Recompiling " + kFolder + "Broken.abnf"));
  // Menu is open, so it is compiled from its tab and not recompiled from the server copy.
  EXPECT_FALSE(window_.progressLines.contains("Recompiling " + kFolder + "Menu.abnf"));

  // The reference now holds the change: no question.
  seam->answerMessage(Answer::OK, "1 ABNF files compiled");
  CompileAllOpenABNFFiles(job_);
  EXPECT_TRUE(seam->allAnswersUsed()) << seam->messages().join("\n").toStdString();
  // No command has reached the window's shell in this test.
  EXPECT_TRUE(window_.commands.isEmpty());
}

TEST_F(GrammarCompileRemoteTest, WithTheGrammarScriptEachGrammarIsAloneAndTheScriptRunsOnceAtTheEnd) {
  // Mode 0755 makes the script executable, which switches the job to the script mode.
  ASSERT_TRUE(test::writeServerFile(kGrammarScriptPath, "#!/bin/sh\necho ran >> " + kScriptLog.toUtf8() + "\n", 0755));
  window_.open(kFolder + "Yes.abnf");
  window_.open(kFolder + "Yes.grxml");

  seam->answerMessage(Answer::OK, "1 ABNF files compiled");
  CompileAllOpenABNFFiles(job_);
  ASSERT_TRUE(seam->allAnswersUsed()) << seam->messages().join("\n").toStdString();
  const QByteArray yes = test::readServerFile(kFolder + "Yes.grxml");
  EXPECT_TRUE(yes.contains("<rule id=\"yes\""));
  EXPECT_FALSE(yes.contains("digit")) << "no common file appended";
  EXPECT_EQ(test::readServerFile(kScriptLog), "ran\n");
  // The progress window announces that the server will recompile.
  EXPECT_TRUE(window_.progressLines.contains(kForcingServerRecompileLine));

  // No grammar open: nothing compiled, the script runs all the same.
  window_.tabs.clear();
  seam->answerMessage(Answer::OK, "No ABNF files compiled");
  CompileAllOpenABNFFiles(job_);
  EXPECT_TRUE(seam->allAnswersUsed()) << seam->messages().join("\n").toStdString();
  EXPECT_EQ(test::readServerFile(kScriptLog), "ran\nran\n");
}
