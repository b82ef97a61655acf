#include "compile/ScriptCompile.h"

#include "compile/CompileHost.h"
#include "compile/CompileJob.h"
#include "compile/CompileRunner.h"
#include "compile/CompileWorkFiles.h"
#include "compile/ErrorGrid.h"
#include "platform/codeeditorlanguage.h"
#include "platform/grid.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/RelatedFiles.h"
#include "scriptmodel/ScriptModel.h"
#include "scriptmodel/StateList.h"
#include "support/localserverfiles.h"
#include "scriptmodel/samplecompiler.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

namespace vxa {
namespace {

// The server's compile, run here: the sample compiler writes its results
// where the server would, and they are copied to the requested paths as
// the SSH session copies them. A silent run writes nothing, as a compile
// that never answers.
class LocalCompileRunner : public CompileRunner {
public:
  LocalCompileRunner(const test::SampleServer& server, const QString& language)
      : server_(server), language_(language) {}
  bool silent = false;
  bool silentPhrase = false;
  QStringList calls;

  bool bCompileScript(const QString& script, const QString& err, const QString& xml) override {
    return run(script, err, xml, QString());
  }
  bool bCompilePhrase(const QString& phrase, const QString& err, const QString& xml) override {
    if (silentPhrase) {
      QFile::remove(err);
      QFile::remove(xml);
      return false;
    }
    return run(phrase, err, xml, server_.prompts() + u'/' + language_ + QStringLiteral("/PCM"));
  }

private:
  bool run(const QString& source, const QString& err, const QString& xml, const QString& prompts) {
    calls << QStringLiteral("%1 -> %2 %3").arg(source, QFileInfo(err).fileName(), QFileInfo(xml).fileName());
    QFile::remove(err);
    QFile::remove(xml);
    if (silent) return false;
    const QString serverXml = server_.root() + "/VXAStudio.xml", serverErr = server_.root() + "/VXAStudio.err";
    QFile::remove(serverXml);
    QFile::remove(serverErr);
    test::runSampleCompiler(source, serverXml, serverErr, prompts);
    const bool model = QFile::copy(serverXml, xml);
    QFile::copy(serverErr, err);
    return model;
  }
  const test::SampleServer& server_;
  const QString& language_;
};

class RecordingCompileHost : public CompileHost {
public:
  QStringList progressLines, treeRoots, phraseTabs, languagesFound;
  QList<bool> errorGridShown, navigationTree;
  QString caption;
  int grammarLoads = 0;
  void setProgressCaption(const QString& text) override { caption = text; }
  void progress(const QString& line) override { progressLines << line; }
  void showErrorGrid(bool show) override { errorGridShown << show; }
  void setNavigationTreeAvailable(bool on) override { navigationTree << on; }
  void ConstructNewTree(const QString& root) override { treeRoots << root; }
  void phraseLanguagesFound(const QStringList& files) override { languagesFound = files; }
  void openPhraseServerTab(const QString& path, const QString&) override { phraseTabs << path; }
  void LoadABNFGrammarFiles() override { ++grammarLoads; }
};

class ScriptCompileTest : public ::testing::Test {
protected:
  void SetUp() override {
    QDir(files_.mirrorRoot()).removeRecursively();
    setUpStateListColumns(gridList_);
    setUpErrorGridColumns(gridError_);
    setUpFileListColumns(inherited_);
    setUpFileListColumns(included_);
    conversationRoot_ = sample_.tui() + u'/';
  }
  ScriptCompileOutcome compile(const QString& script) {
    scriptPath_ = script;
    return CompileCurrentScript(job_);
  }
  QStringList listed(const Grid& list) const {
    QStringList paths;
    for (int row = list.fixedRows(); row < list.rows(); ++row) paths << list.text(row, relatedfiles::kFullPath);
    return paths;
  }

  test::ScopedScriptedInteraction seam_;
  test::SampleServer sample_;
  test::LocalServerFiles files_;
  Grid gridList_, gridError_, inherited_, included_;
  RelatedFiles related_{inherited_, included_, files_};
  ScriptModel model_;
  EditorLanguage lang_, phraseLang_;
  QString language_ = "ENU";
  LocalCompileRunner runner_{sample_, language_};
  RecordingCompileHost host_;
  QString scriptPath_, phrasePath_, conversationRoot_;
  int iErrorCount_ = 0;
  QStringList phraseServerFiles_;
  CompileJob job_{model_, gridList_, gridError_, related_, lang_, phraseLang_, files_, runner_, host_,
                  CompileVariables{scriptPath_, phrasePath_, language_, conversationRoot_, iErrorCount_,
                                   phraseServerFiles_}};
};

TEST_F(ScriptCompileTest, ASampleConversationLoadsWithItsPhraseServers) {
  const ScriptCompileOutcome outcome = compile(sample_.tui("MainMenu.vxa"));

  EXPECT_FALSE(outcome.bTimedOut);
  EXPECT_FALSE(outcome.bErrorsCounted);
  EXPECT_TRUE(outcome.bModelLoaded);
  EXPECT_EQ(host_.caption, "Compiling scripts...");
  EXPECT_EQ(host_.progressLines,
            (QStringList{"Setting up remote call...", "Compiling VXA script...", "Parsing compiler output...",
                         "Fetching phrase files...", "Compiling Common phrase file...",
                         "    CommonPhrase=" + sample_.tui("Common_ENU.ps"), "Compiling phrase file...",
                         "    Phrase File name=" + sample_.tui("MainMenu_ENU.ps"),
                         "Loading include and import files..."}));
  EXPECT_EQ(runner_.calls, (QStringList{sample_.tui("MainMenu.vxa") + " -> XMLConvCompile.Err XMLConvCompile.XML",
                                        sample_.tui("Common_ENU.ps") +
                                            " -> XMLCommonConvCompile.Err XMLCommonPhraseCompile.XML",
                                        sample_.tui("MainMenu_ENU.ps") +
                                            " -> XMLConvCompile.Err XMLPhraseCompile.XML"}));

  // The state list and the tree.
  EXPECT_EQ(gridList_.rows(), 1 + 14);
  EXPECT_EQ(host_.treeRoots, QStringList{"Welcome"});
  EXPECT_EQ(host_.navigationTree, QList<bool>{true});
  // The phrase server of the language, in tab 2.
  EXPECT_EQ(phrasePath_, sample_.tui("MainMenu_ENU.ps"));
  EXPECT_EQ(host_.phraseTabs, QStringList{phrasePath_});
  QStringList languages = host_.languagesFound;
  languages.sort();
  EXPECT_EQ(languages, (QStringList{sample_.tui("MainMenu_DEU.ps"), sample_.tui("MainMenu_ENU.ps")}));
  // The phrase server's warnings were listed, then hidden: nothing counted.
  EXPECT_EQ(iErrorCount_, 0);
  EXPECT_GT(gridError_.rows(), 0);
  EXPECT_EQ(host_.errorGridShown.value(host_.errorGridShown.size() - 1, true), false);
  // Each related file once: the header that defines states, the common
  // phrase server.
  EXPECT_EQ(listed(inherited_), QStringList{sample_.tui("MainMenu.vxh")});
  EXPECT_EQ(listed(included_), QStringList{sample_.tui("Common_ENU.ps")});
  EXPECT_EQ(host_.grammarLoads, 1);

  // Lookups answer from the three documents.
  EXPECT_EQ(strFetchMacro(model_, "MAX_RETRIES"), "3");
  EXPECT_EQ(strFetchMacro(model_, "COMPANY_NAME"), "Quarnel Telecom");
  EXPECT_EQ(strFetchMacro(model_, "SUPPORT_NUMBER"), "800 555 0100");
  EXPECT_TRUE(strFetchPrompt(model_, files_, "PleaseHold").endsWith("/ENU/PCM/Common/CommonENU010.wav"));
  EXPECT_TRUE(lang_.wordList("Macros").contains("MAX_RETRIES"));
  EXPECT_TRUE(phraseLang_.wordList("Macros").contains("COMPANY_NAME"));
  EXPECT_TRUE(phraseLang_.wordList("Macros").contains("SUPPORT_NUMBER"));

  EXPECT_EQ(compileVerdict(outcome, iErrorCount_, false).text, "Conversation script compiled OK");
  EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join('\n').toStdString();
}

TEST_F(ScriptCompileTest, CountedErrorsFillTheGridAndLoadNoModel) {
  const ScriptCompileOutcome outcome = compile(sample_.tui("BrokenMenu.vxa"));
  EXPECT_TRUE(outcome.bErrorsCounted);
  EXPECT_FALSE(outcome.bModelLoaded);
  EXPECT_EQ(iErrorCount_, 4);
  ASSERT_EQ(gridError_.rows(), 4);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(gridError_.text(row, errorgrid::kFileName), sample_.tui("BrokenMenu.vxa"));
    EXPECT_EQ(gridError_.text(row, errorgrid::kSeverity), "[error]");
  }
  EXPECT_EQ(gridError_.text(0, errorgrid::kLineNumber), "1");
  EXPECT_EQ(host_.errorGridShown, QList<bool>{true});
  EXPECT_EQ(host_.navigationTree, QList<bool>{false});
  EXPECT_EQ(gridList_.rows(), 1);
  EXPECT_TRUE(host_.phraseTabs.isEmpty());
  EXPECT_EQ(runner_.calls.size(), 1);
  EXPECT_EQ(host_.progressLines.last(), "Parsing compiler output...");
  const CompileVerdict verdict = compileVerdict(outcome, iErrorCount_, true);
  EXPECT_EQ(verdict.beeps, 2);
  EXPECT_EQ(verdict.text, "Errors encountered during script compile.");
}

TEST_F(ScriptCompileTest, ACompileThatNeverAnsweredIsNotCalledGood) {
  // An earlier run's result must not be taken for this run's.
  test::writeTextFile(compileWorkFilePath(kXMLConvCompileXml),
                      "<Script RootState=\"Old\"><States><State name=\"Old\" type=\"\" file=\"\" line=\"1\" "
                      "gosub=\"\" goto=\"\"/></States></Script>");
  runner_.silent = true;
  const ScriptCompileOutcome outcome = compile(sample_.tui("MainMenu.vxa"));
  EXPECT_TRUE(outcome.bTimedOut);
  EXPECT_FALSE(outcome.bModelLoaded);
  EXPECT_EQ(gridList_.rows(), 1);
  EXPECT_FALSE(QFile::exists(compileWorkFilePath(kXMLConvCompileXml)));
  const CompileVerdict verdict = compileVerdict(outcome, iErrorCount_, false);
  EXPECT_NE(verdict.text, "Conversation script compiled OK");
  EXPECT_EQ(verdict.beeps, 2);
  EXPECT_EQ(host_.progressLines.last(), "Loading include and import files...");
}

TEST_F(ScriptCompileTest, PhraseServerErrorsCountForTheRun) {
  QFile phrase(sample_.tui("MainMenu_ENU.ps"));
  ASSERT_TRUE(phrase.open(QIODevice::Append));
  phrase.write("\n[Prompts]\nWelcome = GreetingsENU001\n");
  phrase.close();

  const ScriptCompileOutcome outcome = compile(sample_.tui("MainMenu.vxa"));
  EXPECT_TRUE(outcome.bModelLoaded);
  EXPECT_GT(iErrorCount_, 0);
  EXPECT_EQ(host_.errorGridShown.last(), true);
  bool phraseMessage = false;
  for (int row = 0; row < gridError_.rows(); ++row)
    phraseMessage |= gridError_.text(row, errorgrid::kScript) == "0" &&
                     gridError_.text(row, errorgrid::kFileName) == sample_.tui("MainMenu_ENU.ps");
  EXPECT_TRUE(phraseMessage);
  EXPECT_EQ(compileVerdict(outcome, iErrorCount_, true).text, "Errors encountered during script compile.");
}

TEST_F(ScriptCompileTest, APhraseCompileThatNeverAnsweredIsNotCalledGood) {
  runner_.silentPhrase = true;
  const ScriptCompileOutcome outcome = compile(sample_.tui("MainMenu.vxa"));
  EXPECT_TRUE(outcome.bModelLoaded);
  EXPECT_TRUE(outcome.bPhraseTimedOut);
  EXPECT_FALSE(model_.xmlDocPhrase.first_child());
  EXPECT_EQ(compileVerdict(outcome, iErrorCount_, false).text,
            "Phrase compile attempt did not complete in a timely fashion.");
}

TEST_F(ScriptCompileTest, ThePhraseLanguageChoosesTheFiles) {
  language_ = "DEU";
  compile(sample_.tui("MainMenu.vxa"));
  EXPECT_EQ(phrasePath_, sample_.tui("MainMenu_DEU.ps"));
  EXPECT_TRUE(runner_.calls.value(1).startsWith(sample_.tui("Common_DEU.ps")));
  EXPECT_EQ(listed(included_), QStringList{sample_.tui("Common_DEU.ps")});

  // A setting that is no language code never reaches a server path.
  language_ = "../ENU";
  compile(sample_.tui("MainMenu.vxa"));
  EXPECT_EQ(phrasePath_, sample_.tui("MainMenu_ENU.ps"));
  EXPECT_TRUE(runner_.calls.value(4).startsWith(sample_.tui("Common_ENU.ps")));
}

TEST_F(ScriptCompileTest, TheSelectedStateIsSelectedAgain) {
  compile(sample_.tui("MainMenu.vxa"));
  gridList_.sort(1);  // the caller sorts the finished list; the rebuild will not
  int checkCaller = -1;
  for (int row = 1; row < gridList_.rows(); ++row)
    if (gridList_.text(row, statelist::kState) == "CheckCaller") checkCaller = row;
  ASSERT_GT(checkCaller, 0);
  gridList_.setRow(checkCaller);
  compile(sample_.tui("MainMenu.vxa"));
  EXPECT_NE(gridList_.row(), checkCaller);
  EXPECT_EQ(gridList_.text(gridList_.row(), statelist::kState), "CheckCaller");
}

// A .vxa that is no conversation compiles to no state: the user is told so
// once, no tree is started and no phrase server looked for. A file the
// compiler finds fault with still lists its errors; a real conversation
// without a root or state line is unchanged (the sample above).
TEST_F(ScriptCompileTest, AFileThatIsNoConversationIsSaidOnce) {
  // NULs inside: its length is the literal's, not up to the first NUL.
  static const char binary[] = "\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe\x00\x01[\x80]\n\x01\x02";
  struct Case {
    const char* name;
    QByteArray text;
    bool noConversation;
    bool errorsCounted;
  } cases[] = {
      {"Comments.vxa", "// only a comment\n; and another\n", true, false},
      {"Plain.vxa", "hello there\nsecond line of text\n", false, true},
      {"Blank.vxa", "\n\n   \n", true, false},
      {"Unterminated.vxa", "Start = PlayPhrase\n{\n  Default: NULL\n", false, true},
      {"Binary.vxa", QByteArray(binary, sizeof binary - 1), false, true},
      {"Section.vxa", "[Conversation]\n// nothing yet\n", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = sample_.tui(c.name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.text);
    file.close();
    host_ = RecordingCompileHost();
    runner_.calls.clear();
    if (c.noConversation) seam_->answerMessage(Answer::OK, kNoConversationText.arg(path));
    const ScriptCompileOutcome outcome = compile(path);
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_EQ(outcome.bNoConversation, c.noConversation);
    EXPECT_EQ(outcome.bErrorsCounted, c.errorsCounted);
    EXPECT_EQ(iErrorCount_ > 0, c.errorsCounted);
    EXPECT_EQ(host_.navigationTree, QList<bool>{false});
    EXPECT_TRUE(host_.treeRoots.isEmpty());
    EXPECT_TRUE(host_.phraseTabs.isEmpty());
    EXPECT_EQ(runner_.calls.size(), 1) << "no phrase server is compiled";
    EXPECT_EQ(gridList_.rows(), 1);
    if (c.noConversation)
      EXPECT_EQ(compileVerdict(outcome, iErrorCount_, false).text, "The script holds no conversation states");
    seam_->clear();
  }
}

TEST(CompilableScripts, Extensions) {
  for (const char* path : {"/t/a.vxa", "/t/a.VXX", "/t/b.cs", "/t/c.CSX"}) EXPECT_TRUE(bIsCompilableScript(path)) << path;
  for (const char* path : {"/t/a.txt", "/t/vxa", "/t/a.vxa.bak", ""}) EXPECT_FALSE(bIsCompilableScript(path)) << path;
}

}  // namespace
}  // namespace vxa
