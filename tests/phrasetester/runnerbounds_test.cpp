// Huge values from a phrase, through the tester window (offscreen, scripted
// seam): the pane shows them cut with a note, the bag refuses them with its
// message, and the run ends as it would have otherwise. The time limit is
// the run's wall time less the user's time at its boxes: the window's own
// work (drawing, answering) counts.
#include "../platform/settings_folder.h"
#include "phrasetester/PhraseRun.h"
#include "phrasetester/PropertyBag.h"
#include "phrasetester/TesterOutputPane.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/grid.h"
#include "support/scriptedinteraction.h"
#include "testerparts.h"

#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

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
// huge value is: nothing lands in the bag, and the run goes on. The name is
// longer than one message to the window may carry, so a question shows it
// cut, and each question is asked once, whatever the bag says.
TEST_F(HugeValueWindow, AHugeNameIsRefusedByTheBag) {
  const QString name(1050000, u'N');
  const QString shownName = name.left(kLongestPropName + 1);
  const struct {
    const char* call;
    std::optional<QString> typed;  // the text answered, or a yes
    QString prompt;                 // the question's text after the name
    QString shown;
  } cases[] = {
      {"SetPropString(name, 'v'); myLog('after')", {}, {}, "after\n"},
      {"myLog('answered ' + GetPropString(name))", QString("yes"), ": ", "answered yes\n"},
      {"myLog('answered ' + GetPropLong(name))", QString("12.5"), ": ", "answered 12\n"},
      {"myLog('answered ' + GetPropBool(name))", {}, ": Yes=TRUE, No=False", "answered true\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    auto w = open("var name = 'N'.repeat(1050000); " + QString(c.call) + ";");
    if (c.typed) seam_->answerInput(*c.typed);
    if (!c.typed && !c.prompt.isEmpty()) seam_->answerMessage(Answer::Yes, shownName + c.prompt);
    seam_->answerMessageThat(Answer::OK, testing::HasSubstr(propNameTooLongText(name).toStdString()));
    const QString output = run(*w);
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_EQ(output, c.shown);
    EXPECT_EQ(test::gridProps(*w).rows(), 1);  // nothing stored
    if (!c.prompt.isEmpty()) EXPECT_EQ(seam_->messages().value(0), shownName + c.prompt);
    seam_->clear();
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

// The limit is the run's wall time: a window slow between the run's host
// calls (drawing the pane, its event loop's other work) makes a flood of
// lines end at the limit as surely as a pane slow to take each line. (A
// stop after 20 s keeps a missed limit from hanging the test; it would say
// "stopped", not the limit.)
TEST_F(HugeValueWindow, TheTimeLimitCountsTheWindowsTimeBetweenCalls) {
  const struct {
    const char* name;
    std::function<void(frmPlayPhrase&, QObject& owner)> slowDown;
  } cases[] = {
      {"a pane slow to draw",
       [](frmPlayPhrase& w, QObject& owner) {
         struct SlowPaint : QObject {
           using QObject::QObject;
           bool eventFilter(QObject*, QEvent* event) override {
             if (event->type() == QEvent::Paint) QThread::msleep(50);
             return false;
           }
         };
         test::txtOutput(w).viewport()->installEventFilter(new SlowPaint(&owner));
       }},
      {"a window slow at every turn of its events",
       [](frmPlayPhrase& w, QObject& owner) {
         auto* turns = new QTimer(&owner);
         QObject::connect(turns, &QTimer::timeout, [&w] {
           if (w.tester().busy()) QThread::msleep(50);
         });
         turns->start(0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = open("for (;;) myLog('flood');");
    w->show();
    w->tester().engine().setTimeLimit(500);
    QObject owner;
    c.slowDown(*w, owner);
    QTimer::singleShot(20000, &owner, [&w] { test::menuItem(*w, "mnuStopRun").trigger(); });
    const QString output = run(*w);
    EXPECT_TRUE(output.contains(kScriptStoppedPrefix + "The script ran longer than its time limit"))
        << output.right(300).toStdString();
  }
}

// The user's time at a box is the only time the limit leaves out: a run
// whose question waits for the user longer than the whole limit, and that
// then works briefly, ends by itself.
TEST_F(HugeValueWindow, TheTimeLimitLeavesOutTheUsersTimeAtABox) {
  // A user who takes 1.5 s over each box, the window's events running.
  class SlowUser : public WindowlessInteraction {
  public:
    Answer message(const MessageRequest&) override {
      think();
      return Answer::Yes;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
      think();
      return QString("7");
    }

  private:
    static void think() {
      QEventLoop wait;
      QTimer::singleShot(1500, &wait, &QEventLoop::quit);
      wait.exec();
    }
  };
  for (const char* question : {"GetPropLong('Count')", "GetPropBool('Ready')"}) {
    SCOPED_TRACE(question);
    auto w = open(QString("var a = %1; for (var i = 0; i < 3; ++i) myLog('line ' + i); myLog('answered ' + a);")
                      .arg(question));
    w->tester().engine().setTimeLimit(1000);
    const std::shared_ptr<Interaction> scripted = installedInteraction();
    setInteraction(std::make_shared<SlowUser>());
    const QString output = run(*w);
    setInteraction(scripted);
    EXPECT_FALSE(output.contains("[ERROR]")) << output.toStdString();
    EXPECT_TRUE(output.startsWith("line 0\nline 1\nline 2\nanswered ")) << output.toStdString();
  }
}

// Through the runner: a statement typed at a break is timed alone with a
// whole limit of its own (longer than the run has left), and one stopped
// at its limit ends only itself: the statements after it and the run's
// own error are told as without it. (A stop after 20 s keeps a missed
// limit from hanging the test.)
TEST_F(HugeValueWindow, AStatementAtABreakIsTimedAloneAndAStoppedOneEndsOnlyItself) {
  auto w = open("__c = 7; var s = Date.now(); while (Date.now() - s < 600) {} FunctionBreak(); "
                "throw new Error('AFTER-BREAK-ERR');");
  w->tester().engine().setTimeLimit(1000);
  seam_->answerForm([](QWidget* form) {
    test::enterImmediateLine(form, "var t = Date.now(); while (Date.now() - t < 700) {} myLog('long one done')");
    test::enterImmediateLine(form, "while (1);");
    test::enterImmediateLine(form, "?__c");
    test::enterImmediateLine(form, "myLog('c=' + __c)");
    test::enterImmediateLine(form, "nosuch()");
  });
  QTimer::singleShot(20000, w.get(), [&w] { test::menuItem(*w, "mnuStopRun").trigger(); });
  const QString output = run(*w);
  EXPECT_TRUE(seam_->allAnswersUsed());
  const QString limit = "ran longer than its time limit of 1 seconds";
  EXPECT_TRUE(output.contains("\nlong one done\n")) << output.toStdString();
  EXPECT_TRUE(output.contains("while (1);\n[IMMEDIATE] error: The script " + limit)) << output.toStdString();
  EXPECT_EQ(output.count(limit), 1) << output.toStdString();
  EXPECT_TRUE(output.contains("DumpText (__c );\n[IMMEDIATE] myLog")) << output.toStdString();
  EXPECT_TRUE(output.contains("\nc=7\n")) << output.toStdString();
  EXPECT_TRUE(output.contains("[IMMEDIATE] error: nosuch is not defined\n")) << output.toStdString();
  EXPECT_TRUE(output.endsWith(kScriptErrorPrefix + "AFTER-BREAK-ERR on line 3\n")) << output.toStdString();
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
