// Huge values from a phrase, through the tester window (offscreen, scripted
// seam): the pane shows them cut with a note, the bag refuses them with its
// message, and the run ends as it would have otherwise; the window's own
// time (drawing, answering) never counts against the phrase's time limit.
#include "../platform/settings_folder.h"
#include "phrasetester/PhraseRun.h"
#include "phrasetester/PropertyBag.h"
#include "phrasetester/TesterOutputPane.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/grid.h"
#include "support/scriptedinteraction.h"
#include "testerparts.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::phrasetester;

namespace {

const QString kHuge = QStringLiteral("'x'.repeat(52428800)");  // 50 MiB characters

// A tester whose conversation is one phrase, "Big", with the given body.
class HugeValueWindow : public ::testing::Test {
protected:
  void SetUp() override { qputenv("VXA_PROGRAM_FOLDER", QFile::encodeName(program_.path())); }
  void TearDown() override { qunsetenv("VXA_PROGRAM_FOLDER"); }

  std::unique_ptr<frmPlayPhrase> open(const QString& body) {
    lines_ = QStringList{"[Phrases]", "Big = JavaScript", "  " + body, "<end>"};
    doc_.load_string("<Script><Phrases><Phrase name=\"Big\" file=\"/p.ps\" line=\"2\"/></Phrases></Script>");
    PlayPhraseContext context;
    context.conversation = [] { return PlayPhraseConversation{"/opt/tui/Dayplan.VXA", "ENU"}; };
    context.programInputs = [this] {
      ProgramInputs in;
      in.phraseXml = &doc_;
      in.states = {{"PlayPhrase", "Big", "Big", {}, {}}};
      in.editorLines = [this](const QString&) -> std::optional<QStringList> { return lines_; };
      return in;
    };
    return test::loadQuietTester(context);
  }

  QString run(frmPlayPhrase& w) {
    w.mnuRunFunction_Click();
    return test::txtOutput(w).toPlainText();
  }

  QTemporaryDir program_, settings_;
  test::ScopedStoreFolder store_{settings_.path()};
  test::ScopedScriptedInteraction seam_;
  pugi::xml_document doc_;
  QStringList lines_;
};

struct HugeCase {
  const char* name;
  QString body;
  QString bagMessage;  // the bag's refusal, when it refuses
  QString shown;       // the pane, after the run
};

TEST_F(HugeValueWindow, AHugeValueIsShownCutOrRefusedAndTheRunEndsAsUsual) {
  const QString cutNote = QStringLiteral(" [52418837 more characters not shown]");
  const HugeCase cases[] = {
      {"logged", "myLog(" + kHuge + "); myLog('after');", {}, QString(9963, u'x') + cutNote + "\nafter\n"},
      {"stored in the bag", "SetPropString('Big', " + kHuge + "); myLog('after');", propValueTooLongText("Big"),
       "after\n"},
      {"returned", "myLog('before'); return " + kHuge + ";", {}, "before\n"},
  };
  for (const HugeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = open(c.body);
    if (!c.bagMessage.isEmpty()) seam_->answerMessageThat(Answer::OK, testing::HasSubstr(c.bagMessage.toStdString()));
    const QString output = run(*w);
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_TRUE(output == c.shown) << output.right(200).toStdString();
    EXPECT_EQ(test::gridProps(*w).rows(), 1);  // nothing stored
    // The run ended by itself, in the runner it ran in.
    EXPECT_FALSE(w->tester().busy());
    EXPECT_FALSE(w->tester().runner().childEnded());
    EXPECT_TRUE(test::toolButton(*w, "RunFunction").isEnabled());
  }
}

// A huge name, set or asked for and answered, is refused by the bag as a
// huge value is: nothing lands in the bag, and the run goes on.
TEST_F(HugeValueWindow, AHugeNameIsRefusedByTheBag) {
  const QString name(900000, u'N');
  const struct {
    const char* name;
    QString body;
    bool asked;
    QString shown;
  } cases[] = {
      {"set", "SetPropString('N'.repeat(900000), 'v'); myLog('after');", false, "after\n"},
      {"answered", "var a = GetPropString('N'.repeat(900000)); myLog('answered ' + a);", true, "answered yes\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = open(c.body);
    if (c.asked) seam_->answerInput(QString("yes"));
    seam_->answerMessageThat(Answer::OK, testing::HasSubstr(propNameTooLongText(name).toStdString()));
    const QString output = run(*w);
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_EQ(output, c.shown);
    EXPECT_EQ(test::gridProps(*w).rows(), 1);  // nothing stored
  }
}

// A thrown huge value is the run's error, shown cut like any other line.
TEST_F(HugeValueWindow, AHugeErrorIsShownCut) {
  auto w = open("throw new Error(" + kHuge + ");");
  const QString output = run(*w);
  ASSERT_TRUE(output.startsWith("[ERROR]")) << output.left(200).toStdString();
  EXPECT_TRUE(output.contains(QRegularExpression(R"(x \[\d+ more characters not shown\]\n$)")))
      << output.right(200).toStdString();
  EXPECT_LE(output.size(), kLongestShownLine + 1);
}

// A question whose name is too long to send to the window (the request
// carries the name twice) is never answered empty: the phrase's call fails
// at its line with the bound, no box is shown, and the run ends there.
TEST_F(HugeValueWindow, AQuestionTooLongToSendIsTheRunsError) {
  for (const char* question : {"GetPropString", "GetPropBool", "GetPropLong"}) {
    SCOPED_TRACE(question);
    auto w = open(QString("var a = %1('Q'.repeat(1050000)); myLog('answered ' + a);").arg(question));
    const QString output = run(*w);
    EXPECT_TRUE(output.startsWith("[ERROR]") && output.contains("longer than the 4194304 bytes") &&
                output.endsWith(" on line 3\n"))
        << output.left(300).toStdString();
    EXPECT_FALSE(output.contains("answered"));
    EXPECT_EQ(test::gridProps(*w).rows(), 1);  // nothing stored
  }
}

// The window answers slowly (it draws, say, for 300 ms at every turn of its
// event loop) while a phrase logs line after line: the phrase's own time is a few milliseconds,
// so it runs to its end well past its one-second limit.
TEST_F(HugeValueWindow, TheTimeLimitCountsThePhrasesTimeNotTheWindows) {
  auto w = open("for (var i = 0; i < 8; ++i) myLog('line ' + i);");
  w->tester().engine().setTimeLimit(1000);
  QTimer slowWindow;
  int slowTurns = 0;
  QObject::connect(&slowWindow, &QTimer::timeout, [&] {
    if (!w->tester().busy()) return;
    ++slowTurns;
    QThread::msleep(300);
  });
  slowWindow.start(0);
  const QString output = run(*w);
  EXPECT_GE(slowTurns, 5);  // the run took more than its limit of window time
  EXPECT_FALSE(output.contains("[ERROR]")) << output.toStdString();
  EXPECT_TRUE(output.endsWith("line 7\n")) << output.toStdString();
}

// A phrase that only logs spends nearly all its time in the window's
// answers (here each line takes the pane 50 ms), not in itself: the limit
// counts that work as the run's, so the flood ends at the limit. (A stop
// after 20 s keeps a missed limit from hanging the test; it would say
// "stopped", not the limit.)
TEST_F(HugeValueWindow, TheTimeLimitEndsAFloodOfLines) {
  auto w = open("for (;;) myLog('flood');");
  w->tester().engine().setTimeLimit(500);
  QObject::connect(&test::txtOutput(*w), &QTextEdit::textChanged, [] { QThread::msleep(50); });
  QTimer::singleShot(20000, w.get(), [&w] { test::menuItem(*w, "mnuStopRun").trigger(); });
  const QString output = run(*w);
  EXPECT_TRUE(output.contains(kScriptStoppedPrefix + "The script ran longer than its time limit"))
      << output.right(300).toStdString();
}

}  // namespace
