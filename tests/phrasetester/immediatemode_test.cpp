// The immediate window of a break in phrase code: each line ended with
// Enter runs in the suspended run's engine, sees and changes its globals,
// and the run goes on with what the statements left.
#include "../platform/settings_folder.h"
#include "fakehost.h"
#include "phrasetester/ImmediateMode.h"
#include "phrasetester/classMyExts.h"
#include "phrasetester/frmImmediateMode.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/profile.h"
#include "support/scriptedinteraction.h"
#include "testerparts.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vxa {
namespace {

using namespace phrasetester;

TEST(ImmediateStatement, AQuestionMarkPrintsTheExpression) {
  EXPECT_EQ(immediateStatement("?1+1"), "DumpText (1+1 );");
  EXPECT_EQ(immediateStatement("?"), "DumpText ( );");
  EXPECT_EQ(immediateStatement(" ?x"), " ?x");
  EXPECT_EQ(immediateStatement("x = 2"), "x = 2");
}

TEST(ImmediateLayout, TheEditorFillsAWindowOfAtLeastAThousandTwips) {
  struct Case {
    int w, h, windowW, windowH, editorW, editorH;
  };
  for (const Case& c : {Case{6345, 2505, 6345, 2505, 6245, 2365}, Case{500, 2505, 1000, 2505, 900, 2365},
                        Case{6345, 20, 6345, 1000, 6245, 860}, Case{0, 0, 1000, 1000, 900, 860}}) {
    const ImmediateLayout l = layoutImmediateWindow(c.w, c.h);
    EXPECT_EQ(l.windowWidth, c.windowW);
    EXPECT_EQ(l.windowHeight, c.windowH);
    EXPECT_EQ(l.editorWidth, c.editorW);
    EXPECT_EQ(l.editorHeight, c.editorH);
  }
}

// A tester host whose breaks open the real window.
class BreakingHost : public test::FakeHost {
public:
  void breakIntoImmediateMode() override {
    showImmediateWindow(engine(), [this](const QString& line) { writeOutput(line, 0); });
  }
};

// Types a line into the window's editor and presses Enter.
void enterLine(QWidget* form, const QString& line) {
  test::enterImmediateLine(form, line);
  // Enter is handled as usual after the line ran: the line is split.
  EXPECT_EQ(static_cast<frmImmediateMode*>(form)->txtImmediate().lineCount(), 2);
}

class ImmediateWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    exts_.bDebug = true;
    host_.local().addObject("Blah", &exts_, true);
    host_.engine().setTimeLimit(500);
    ASSERT_TRUE(host_.engine().addCode(
        "function Phrase() { counter = 41; FunctionBreak(); DumpText('after ' + counter); }"));
  }
  QStringList texts() const {
    QStringList t;
    for (const auto& l : host_.lines) t << l.text;
    return t;
  }
  test::ScopedScriptedInteraction seam_;
  BreakingHost host_;
  classMyExts exts_{host_};
};

TEST_F(ImmediateWindowTest, StatementsSeeAndChangeTheSuspendedRun) {
  seam_->answerForm([](QWidget* form) {
    enterLine(form, "?counter + 1");
    enterLine(form, "counter = 99");
    enterLine(form, " ?counter");
  });
  host_.engine().run("Phrase");
  const QStringList lines = texts();
  ASSERT_EQ(lines.size(), 7) << lines.join('|').toStdString();
  EXPECT_EQ(lines[0], "[BREAK]");
  EXPECT_EQ(lines[1], "[IMMEDIATE] DumpText (counter + 1 );");
  EXPECT_EQ(lines[2], "[DumpText] 42");
  EXPECT_EQ(lines[3], "[IMMEDIATE] counter = 99");
  EXPECT_EQ(lines[4], "[IMMEDIATE]  ?counter");
  EXPECT_TRUE(lines[5].startsWith(kImmediateErrorPrefix));
  EXPECT_EQ(lines[6], "[DumpText] after 99");
}

// The author may take longer than the run's time limit, and a statement
// that never ends is stopped without ending the break or the run.
TEST_F(ImmediateWindowTest, NeitherThinkingNorAnEndlessStatementHoldsTheRun) {
  seam_->answerForm([](QWidget* form) {
    QEventLoop wait;
    QTimer::singleShot(800, &wait, &QEventLoop::quit);
    wait.exec();
    enterLine(form, "while (1);");
    enterLine(form, "?counter");
  });
  host_.engine().run("Phrase");
  const QStringList lines = texts();
  ASSERT_EQ(lines.size(), 6) << lines.join('|').toStdString();
  EXPECT_TRUE(lines[2].startsWith(kImmediateErrorPrefix));
  EXPECT_EQ(lines[4], "[DumpText] 41");
  EXPECT_EQ(lines[5], "[DumpText] after 41");
}

// Stops a call that is still running after a long wait, so a limit that
// never fires fails the test ("was stopped") instead of hanging it.
class LastResort {
public:
  explicit LastResort(ScriptEngine& engine)
      : thread_([this, &engine] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(15), [this] { return finished_; })) engine.interrupt();
        }) {}
  ~LastResort() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }

private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

// A statement typed at a break is timed alone, with the run's whole limit
// of its own (1.2 s here), however little the run has left. The run's
// clock stands meanwhile: afterwards the run has what it had at the break,
// neither used up by the statements nor renewed. A statement stopped at
// its limit ends only itself: the statements after it, the run's own
// errors and the run's own limit are told as without it.
TEST_F(ImmediateWindowTest, AStatementAtABreakIsTimedAloneAndTheRunGoesOnAsItWas) {
  struct Case {
    const char* name;
    QString body;  // the phrase, after a busy(ms) helper
    QStringList typed;
    QStringList shown;       // lines the pane shows, in order
    QStringList notShown;    // texts no line may hold
    QString runError;        // what the run fails with ("" when it ends)
    int runErrorLine = 0;
  };
  const QString limitText = "ran longer than its time limit of 1.2 seconds";
  const Case cases[] = {
      {"a statement longer than the run has left runs to its end",
       "busy(600); FunctionBreak(); busy(300); DumpText('after');",
       {"busy(900); DumpText('statement done')"},
       {"[DumpText] statement done", "[DumpText] after"},
       {kImmediateErrorPrefix},
       {}},
      {"the run's time left is not renewed by the break",
       "busy(600); FunctionBreak(); busy(900); DumpText('after');",
       {"busy(100)"},
       {"[BREAK]"},
       {"[DumpText] after", kImmediateErrorPrefix},
       limitText},
      {"a stopped statement ends only itself",
       "__c = 7; FunctionBreak();\nthrow new Error('AFTER-BREAK-ERR');",
       {"while (1);", "?__c", "nosuch()", "?__c + 1"},
       {kImmediateErrorPrefix + "The script " + limitText + " and was stopped", "[DumpText] 7",
        "[DumpText] 8"},
       {},
       "AFTER-BREAK-ERR",
       4},
      {"the run's own limit ends the run after a stopped statement",
       "FunctionBreak(); for (;;) {}",
       {"while (1);"},
       {"[BREAK]"},
       {},
       limitText},
  };
  host_.engine().setTimeLimit(1200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.lines.clear();
    ASSERT_TRUE(host_.engine().addCode("function busy(ms) { var s = Date.now(); while (Date.now() - s < ms) {} }\n"
                                       "function Timed() {\n" + c.body + "\n}"));
    seam_->answerForm([&](QWidget* form) {
      for (const QString& line : c.typed) test::enterImmediateLine(form, line);
    });
    QString error;
    int line = 0;
    {
      LastResort resort(host_.engine());
      try {
        host_.engine().run("Timed");
      } catch (const ScriptFailure& failure) {
        error = failure.error().description;
        line = failure.error().line;
      }
    }
    EXPECT_TRUE(seam_->allAnswersUsed());
    const QStringList lines = texts();
    const QString all = lines.join('|');
    qsizetype from = 0;
    for (const QString& shown : c.shown) {
      const qsizetype at = lines.indexOf(shown, from);
      EXPECT_GE(at, 0) << shown.toStdString() << " in " << all.toStdString();
      from = at + 1;
    }
    for (const QString& text : c.notShown) EXPECT_FALSE(all.contains(text)) << all.toStdString();
    // The one error line of a stopped statement is the statement's; a
    // statement's own failure is told as itself.
    EXPECT_LE(all.count(limitText), c.typed.contains("while (1);") ? 1 : 0) << all.toStdString();
    if (c.runError.isEmpty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_TRUE(error.contains(c.runError)) << error.toStdString();
      if (c.runErrorLine) EXPECT_EQ(line, c.runErrorLine);
    }
  }
}

// Stored as a strip on the right and bottom of the 800 x 800 screen, it
// comes back wholly on it at its stored size.
TEST_F(ImmediateWindowTest, AStoredPlaceOffTheScreenComesBackOnIt) {
  QTemporaryDir settings;
  test::ScopedStoreFolder store(settings.path());
  const std::pair<const char*, const char*> place[] = {
      {"Left", "10500"}, {"Top", "10500"}, {"height", "3000"}, {"width", "4500"}};
  for (const auto& [name, twips] : place) SaveSetting(kSettingsApp, kImmediateSettingsSection, name, twips);
  BreakingHost host;
  frmImmediateMode window(host.engine(), [](const QString&) {});
  window.Form_Load();
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.frameGeometry(), QRect(500, 600, 300, 200));
  EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join("\n").toStdString();
}

// A stored place value that cannot be read, or a size the window cannot
// take, gives the design size without a message, each value on its own;
// the window lies on the screen.
TEST_F(ImmediateWindowTest, AStoredPlaceValueThatCannotBeUsedGivesTheDesignWithoutAMessage) {
  QTemporaryDir settings;
  test::ScopedStoreFolder store(settings.path());
  const char* const values[] = {"abc", "", "nan", "inf", "-inf", "1e309", "0x10", " 12 ", "12.5", "-300", "2147483648"};
  const char* const keys[] = {"Left", "Top", "width", "height"};
  BreakingHost host;
  QSize design;
  {
    frmImmediateMode fresh(host.engine(), [](const QString&) {});
    design = fresh.size();
  }
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (const char* key : keys) {
    for (const char* value : values) {
      SCOPED_TRACE(testing::Message() << key << "=" << value);
      const std::pair<const char*, const char*> place[] = {
          {"Left", "1500"}, {"Top", "1500"}, {"height", "3000"}, {"width", "4500"}};
      for (const auto& [name, twips] : place) SaveSetting(kSettingsApp, kImmediateSettingsSection, name, twips);
      SaveSetting(kSettingsApp, kImmediateSettingsSection, key, value);
      frmImmediateMode window(host.engine(), [](const QString&) {});
      window.Form_Load();
      window.show();
      QApplication::processEvents();
      const bool size = QString(key).startsWith('w') || QString(key).startsWith('h');
      const QSize stored(300, 200);
      const QSize expected(QString(key) == "width" ? design.width() : stored.width(),
                           QString(key) == "height" ? design.height() : stored.height());
      EXPECT_EQ(window.frameGeometry().size(), expected);
      if (!size) EXPECT_TRUE(area.contains(window.frameGeometry()));
      EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join("\n").toStdString();
    }
  }
}

}  // namespace
}  // namespace vxa
