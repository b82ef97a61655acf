// The tester window over the sample phrase servers on the test server:
// response tests record a run's answers, replay them without questions and
// compare the output, and the tester's JavaScript check runs an entry and
// reports where it fails. Without the server these tests skip.
#include "../platform/settings_folder.h"
#include "phrasetester/ResponseFiles.h"
#include "phrasetester/ResponseTest.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "platform/sftpclient.h"
#include "remote/ProgramSftpService.h"
#include "remote/frmSFTPDebug.h"
#include "remote/testserver_env.h"
#include "scriptmodel/ScriptModel.h"
#include "remote/ServerFiles.h"
#include "shell/frmSplash.h"
#include "support/scriptedinteraction.h"
#include "testerparts.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace vxa {
namespace {

using namespace phrasetester;

const QString kTui = QStringLiteral("/opt/quarnel/sombreline/share/tui/");

class SampleTesterTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto server = test::testServerEnv();
    if (!server) GTEST_SKIP() << "VXA_TEST_SSH_HOST is not set: run inside testserver/with-server";
    unloadSftpService();
    unloadSftpDebug();
    ASSERT_TRUE(sftpService().SftpClient().open(server->endpoint, test::trustFirstContact));
    serverMirror().FlushLocalFiles();
    qputenv("VXA_PROGRAM_FOLDER", QFile::encodeName(program_.path()));
  }
  void TearDown() override {
    qunsetenv("VXA_PROGRAM_FOLDER");
    unloadSftpService();
    unloadSftpDebug();
  }

  // The tester over a conversation whose phrase server is compiled as the
  // server compiles it; the editors hold the server's text with edits_.
  std::unique_ptr<frmPlayPhrase> open(const QString& conversation, const QString& phraseServer,
                                      const QStringList& phrases) {
    const QString xml = work_.filePath(phraseServer + ".xml");
    QProcess compile;
    compile.start("/opt/quarnel/sombreline/bin/sombreline-compile",
                  {"--prompts", "/opt/quarnel/sombreline/share/prompts/ENU/PCM", "--xml", xml, "--err",
                   work_.filePath("err.txt"), kTui + phraseServer});
    EXPECT_TRUE(compile.waitForFinished());
    model_.LoadPhraseServerXMLData(xml, false);
    PlayPhraseContext context;
    context.files = &sftpServerFiles();
    context.model = &model_;
    context.conversation = [conversation] { return PlayPhraseConversation{kTui + conversation}; };
    context.programInputs = [this, phrases] {
      ProgramInputs in;
      in.phraseXml = &model_.xmlDocPhrase;
      for (const QString& p : phrases) in.states << StateEntry{"PlayPhrase", p, p, {}, {}};
      in.editorLines = [this](const QString& path) -> std::optional<QStringList> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        QString text = QString::fromUtf8(file.readAll());
        for (auto it = edits_.cbegin(); it != edits_.cend(); ++it) text.replace(it.key(), it.value());
        return text.split('\n');
      };
      in.headerText = []() -> std::optional<QString> {
        QFile header(kHeaderServerPath);
        if (!header.open(QIODevice::ReadOnly)) return std::nullopt;
        return QString::fromUtf8(header.readAll());
      };
      return in;
    };
    auto w = std::make_unique<frmPlayPhrase>(context);
    w->Form_Load();
    if (test::menuItem(*w, "mnuDebugMode").isChecked()) test::menuItem(*w, "mnuDebugMode").trigger();
    test::menuItem(*w, "mnuPlaybackNone").setChecked(true);
    return w;
  }
  static void selectEntry(frmPlayPhrase& w, const QString& name) {
    for (int row = 1; row < test::gridPhrases(w).rows(); ++row)
      if (test::gridPhrases(w).text(row, "Name") == name) test::gridPhrases(w).select(row, 0);
  }
  void record(frmPlayPhrase& w, const QString& phrase, const std::function<void()>& answer, const QString& file) {
    selectEntry(w, phrase);
    w.tester().bag().ClearProps();
    answer();
    w.mnuRunFunction_Click();
    seam_->answerInput(file);
    w.cmdSavePropBag_Click();
    ASSERT_TRUE(seam_->allAnswersUsed());
  }
  QStringList runTest(frmPlayPhrase& w) {
    seam_->answerMessage(Answer::OK, kResponseTestComplete);
    w.mnuRunPhraseResponseTest_Click();
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_FALSE(w.tester().bResponseTestMode);
    QStringList log = splash().statusText().split("\r\n");
    log.removeAll(QString());
    return log;
  }

  QTemporaryDir work_, program_, settings_;
  test::ScopedStoreFolder store_{settings_.path()};
  test::ScopedScriptedInteraction seam_;
  ScriptModel model_;
  QHash<QString, QString> edits_;
};

TEST_F(SampleTesterTest, RecordedAnswersReplayWithoutQuestionsAndAChangedPhraseFails) {
  auto w = open("MainMenu.vxa", "MainMenu_ENU.ps", {"Welcome", "PlayBalance", "OrderStatus"});
  record(*w, "PlayBalance", [&] { seam_->answerInput(QString("42")); }, "default.txt");
  const QString output = test::txtOutput(*w).toPlainText();
  EXPECT_TRUE(output.startsWith("Your balance is\n")) << output.toStdString();
  record(*w, "PlayBalance", [&] { seam_->answerInput(QString("1234")); }, "big.txt");
  record(*w, "OrderStatus", [&] { seam_->answerMessage(Answer::Yes, "OrderShipped: Yes=TRUE, No=False"); },
         "default.txt");

  // No answers are scripted: a question during the replay fails the test.
  QStringList log = runTest(*w);
  EXPECT_EQ(log, QStringList({kResponseTestStart, "MainMenu:Welcome", kNoPhraseFolderLine, "MainMenu:PlayBalance",
                              "    Responsefile=big.txt", kOutputMatchesLine, "    Responsefile=default.txt",
                              kOutputMatchesLine, "MainMenu:OrderStatus", "    Responsefile=default.txt",
                              kOutputMatchesLine, "Output files that match: 3, that do not: 0"}));
  EXPECT_EQ(w->tester().bag().strGetPropString("OrderShipped"), "1");

  // The balance now starts with another prompt: both of its recordings fail
  // at the first line, the other phrase still matches.
  edits_.insert("AddPrompt( \"BalanceIs\" );", "AddPrompt( \"AnythingElse\" );");
  test::toolButton(*w, "Reload").trigger();
  log = runTest(*w);
  EXPECT_EQ(log.mid(3, 8), QStringList({"MainMenu:PlayBalance", "    Responsefile=big.txt", kOutputDiffersLine,
                                        "    first difference on line 1", "    Responsefile=default.txt",
                                        kOutputDiffersLine, "    first difference on line 1",
                                        "MainMenu:OrderStatus"}));
  EXPECT_EQ(log.last(), "Output files that match: 1, that do not: 2");
}

TEST_F(SampleTesterTest, TheTestRefusesDebugModeAndEditedFunctions) {
  auto w = open("MainMenu.vxa", "MainMenu_ENU.ps", {"Welcome", "PlayBalance"});
  splash().clearStatus();
  test::menuItem(*w, "mnuDebugMode").trigger();
  seam_->answerMessage(Answer::OK, kResponseTestDebugRefusal);
  w->mnuRunPhraseResponseTest_Click();
  test::menuItem(*w, "mnuDebugMode").trigger();

  selectEntry(*w, "PlayBalance");
  test::txtCode(*w).setText("function PlayBalance() { AddPrompt( \"Goodbye\" ); }", true);
  w->cmdSave_Click();
  seam_->answerMessage(Answer::OK, kResponseTestEditsRefusal);
  w->mnuRunPhraseResponseTest_Click();
  EXPECT_EQ(splash().statusText(), "");
}

// The entry is run once, silently, and a failure names the line of the code
// pane: line 1 is the pane's heading, 2 and 3 open the phrase's function.
TEST_F(SampleTesterTest, TheTestersCheckRunsTheEntryAndNamesTheFailingLine) {
  struct Case {
    const char* server;
    const char* phrase;
    QStringList expected;
  };
  const Case cases[] = {
      {"JsCheckClean_ENU.ps", "PlayBalance", {"[COMPILE] Java script compiled OK"}},
      {"JsCheckUndefined_ENU.ps", "Greeting",
       {"[ERROR] Error in script:", "[COMPILE]     greetingPrompt is not defined", "[COMPILE]     Line number = 4"}},
      {"JsCheckObjectExpected_ENU.ps", "Balance",
       {"[ERROR] Error in script:", "[COMPILE]     Cannot read property 'balance' of null",
        "[COMPILE]     Line number = 5"}},
  };
  for (const Case& c : cases) {
    auto w = open("Checks.vxa", c.server, {"Welcome", c.phrase});
    selectEntry(*w, c.phrase);
    test::txtOutput(*w).clear();
    test::toolButton(*w, "JavaScript").trigger();
    QStringList lines = test::txtOutput(*w).toPlainText().split('\n');
    lines.removeAll(QString());
    EXPECT_EQ(lines, c.expected) << c.server;
    EXPECT_FALSE(w->tester().exts().bSilent);
  }
}

}  // namespace
}  // namespace vxa
