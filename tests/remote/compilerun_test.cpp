// Compile runs of the stub on the test server and the fetch of their results.
#include "platform/forms.h"
#include "remote/CompileRun.h"
#include "remote/consolefixture.h"
#include "remote/ServerShell.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "support/shortertimelimits.h"

#include <QFile>

using namespace vxa;

namespace {

// The server folder holding the sample scripts; copies are made beside them.
const QString kTui = "/opt/quarnel/sombreline/share/tui/";

// Returns empty bytes when the file cannot be opened, so a missing file reads like an empty one;
// tests use QFile::exists where the difference matters.
QByteArray localFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT returns from this helper only, not from the test. The file is closed when the QFile
// goes out of scope.
void writeLocal(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Each test starts logged in, with stale text already in both local result files, so fresh results
// can be told from leftovers.
class CompileRunTest : public test::ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    if (IsSkipped()) return;
    // The key exists before the login, so tests can set CompilerOptions under it.
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
    connectAsUser();
    // Messages from the login are cleared so they don't count against the test's expectations.
    seam->clear();
    // Results of an earlier run lie in the program folder.
    writeLocal(err, "stale errors\r\n");
    writeLocal(xml, "<stale/>\r\n");
  }
  // Removes only the server files this test made, through copyOfSample or by hand.
  void TearDown() override {
    if (!IsSkipped())
      for (const QString& path : extraServerFiles) test::removeServerFile(path);
    ConsoleTest::TearDown();
  }
  // A copy of a sample under another name, beside the original so its
  // include lines still resolve.
  QString copyOfSample(const QString& sample, const QString& name) {
    const QString path = kTui + name;
    EXPECT_TRUE(test::writeServerFile(path, test::readServerFile(kTui + sample)));
    extraServerFiles << path;
    return path;
  }

  // The local paths where the compile calls put the fetched error and model files.
  const QString err = appPath("XMLConvCompile.Err");
  const QString xml = appPath("XMLConvCompile.XML");
  QStringList extraServerFiles;
};

}  // namespace

// A clean compile returns true and passes the stub only the path. It replaces both stale files,
// and the model arrives with CRLF line ends.
TEST_F(CompileRunTest, ScriptWithoutErrorsFetchesBothFilesWithDosLineEnds) {
  EXPECT_TRUE(serverShell().bCompileScript(kTui + "MainMenu.vxa", err, xml));
  EXPECT_EQ(seam->messages(), QStringList{});
  EXPECT_EQ(test::lastStubArguments(), QStringList{kTui + "MainMenu.vxa"});
  const QByteArray model = localFile(xml);
  EXPECT_TRUE(model.contains("<Script")) << model.left(200).toStdString();
  EXPECT_TRUE(model.contains("\r\n"));
  EXPECT_FALSE(model.contains("stale"));
  EXPECT_FALSE(localFile(err).contains("stale"));
  EXPECT_TRUE(QFile::exists(err));
}

// With errors the call returns false and the error file holds $LINE: markers. The stale model is
// deleted, not left behind.
TEST_F(CompileRunTest, ScriptWithErrorsFetchesOnlyTheErrorFile) {
  EXPECT_FALSE(serverShell().bCompileScript(kTui + "BrokenMenu.vxa", err, xml));
  EXPECT_EQ(seam->messages(), QStringList{});
  EXPECT_TRUE(localFile(err).contains("$LINE:")) << localFile(err).toStdString();
  EXPECT_FALSE(QFile::exists(xml)) << "the previous run's model must not survive";
}

// The registry option string decides whether "deadstates" is passed; the mixed-case "DeadStates"
// still yields the lowercase argument. Without it, only the path goes.
TEST_F(CompileRunTest, DeadStatesOptionIsPassedWhateverItsCase) {
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "CompilerOptions", 1, "codeblocks DeadStates SRGSSupport ");
  serverShell().bCompileScript(kTui + "MainMenu.vxa", err, xml);
  EXPECT_EQ(test::lastStubArguments(), (QStringList{kTui + "MainMenu.vxa", "deadstates"}));
  EXPECT_TRUE(localFile(err).contains("SpringPromotion")) << localFile(err).toStdString();

  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "CompilerOptions", 1, "codeblocks SRGSSupport ");
  serverShell().bCompileScript(kTui + "MainMenu.vxa", err, xml);
  EXPECT_EQ(test::lastStubArguments(), QStringList{kTui + "MainMenu.vxa"});
}

// strLanguage has blanks around it; the stub still gets the folder of the trimmed language.
TEST_F(CompileRunTest, PhraseServerIsCompiledAgainstItsLanguagesPromptFolder) {
  programVariables().strLanguage = " ENU ";
  const QString phraseXml = appPath("XMLPhraseCompile.XML");
  EXPECT_TRUE(serverShell().bCompilePhrase(kTui + "MainMenu_ENU.ps", err, phraseXml));
  EXPECT_EQ(seam->messages(), QStringList{});
  EXPECT_EQ(test::lastStubArguments(),
            (QStringList{kTui + "MainMenu_ENU.ps", "/opt/quarnel/sombreline/share/prompts/ENU/PCM"}));
  EXPECT_FALSE(localFile(phraseXml).isEmpty());
}

// Quotes, $( ), backticks and & in the name reach the stub as one argument. The absence of both
// pwned files shows that nothing in the name ran.
TEST_F(CompileRunTest, PathWithShellCharactersReachesTheStubAsOneArgument) {
  const QString odd = copyOfSample("MainMenu.vxa", "Odd name 'q' \"dq\" $(touch pwned); `touch pwned2` & x.vxa");
  EXPECT_TRUE(serverShell().bCompileScript(odd, err, xml));
  EXPECT_EQ(test::lastStubArguments(), QStringList{odd});
  EXPECT_FALSE(test::serverFileExists(kTui + "pwned"));
  EXPECT_FALSE(test::serverFileExists(kTui + "pwned2"));
}

// The newline makes the command builder throw; the call reports it as Error 5 naming
// bCompileScript. The stub's last arguments stay as they were, so it never ran.
TEST_F(CompileRunTest, PathWithAControlCharacterIsRefusedAndNothingRuns) {
  const QStringList before = test::lastStubArguments();
  seam->answerMessage(Answer::OK, "Error 5 (" + test::controlCharacterRefusal(kTui + "MainMenu.vxa^Jreboot") +
                                      ") in procedure bCompileScript of Form frmSSHDebug");
  EXPECT_FALSE(serverShell().bCompileScript(kTui + "MainMenu.vxa\nreboot", err, xml));
  EXPECT_EQ(test::lastStubArguments(), before);
}

// Polling is cut to 4 tries of 100 ms. With a .noerr file beside the script, no error file
// appears, so the wait runs out: a message is shown, false comes back, and neither local result
// survives.
TEST_F(CompileRunTest, NoErrorFileRunsOutAndLeavesNoResults) {
  test::ShorterTimeLimits limits;
  timeLimits().compilePolls = 4;
  timeLimits().scriptPollMilliseconds = 100;
  const QString silent = copyOfSample("MainMenu.vxa", "Silent.vxa");
  ASSERT_TRUE(test::writeServerFile(silent + ".noerr", ""));
  extraServerFiles << silent + ".noerr";
  seam->answerMessage(Answer::OK, "Script compile attempt did not complete in a timely fashion.");
  EXPECT_FALSE(serverShell().bCompileScript(silent, err, xml));
  EXPECT_FALSE(QFile::exists(err));
  EXPECT_FALSE(QFile::exists(xml)) << "the XML on the server is not fetched, and the stale one is gone";
}
