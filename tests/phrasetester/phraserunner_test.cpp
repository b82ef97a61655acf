// Phrases run in the phrase runner, a child process: through the tester
// window (offscreen, scripted seam), a phrase that hangs the engine beyond
// its interrupt, one that crashes it, one that keeps asking and a stop
// during the join end only the run; the window answers meanwhile and the
// next run works. A runner that cannot be started, ends while it loads or
// stops answering is a reported error, never the IDE's end; and no runner,
// program or folder outlives the IDE.
#include "platform/sanitizedbuild.h"
#include "../platform/settings_folder.h"
#include "phrasetester/PhraseRun.h"
#include "phrasetester/PropertyBag.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/childscriptengine.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "support/scriptedinteraction.h"
#include "testerparts.h"

#include <QApplication>
#include <QPushButton>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTextEdit>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using namespace vxa;
using namespace vxa::phrasetester;

namespace {

// Each phrase is one line of the file, after its header line.
struct Phrase {
  QString name, code;
};
const QList<Phrase> kPhrases = {
    {"Hello", "myLog('hello');"},
    {"Regex", "/a*a*a*b/.test('a'.repeat(3000));"},
    {"Spin", "for (;;) {}"},
    {"Crash", "var a = []; for (var i = 0; i < 1000000; ++i) a = [a]; String(a);"},
    {"Asker", "var n = 0; while (true) GetPropString('P' + n++);"},
    {"Joined", "AddVariant('Greeting');"},
    {"Hungry", "var all = []; for (;;) all.push(new Uint8Array(64 << 20).fill(7));"},
    {"AskOnce", "myLog('[' + GetPropString('S') + ']');"},
    {"AskLong", "myLog(GetPropLong('Balance'));"},
    {"AskBools", "for (var i = 0;; ++i) GetPropBool('B' + i);"},
    {"AskDates", "for (var i = 0;; ++i) GetPropDate('D' + i);"},
    {"ThrowText", "throw 'x'; myLog('after');"},
    {"ThrowObject", "throw {message: 'm', name: 'n'}; myLog('after');"},
    {"ThrowProxy", "throw new Proxy({}, {get: function () { for (;;) {} }}); myLog('after');"},
    {"ThrowNull", "throw null; myLog('after');"},
    {"Recurse", "var depth = 0; Recurse(); myLog('after');"},
};
// After the phrases: one function, an entry of its own in Debug Mode.
const QStringList kFunctions = {"[Functions]", "function Ping() { myLog('ping'); }"};

// True for a process that has ended (gone, or a zombie waiting to be reaped).
bool ended(qint64 pid) {
  if (::kill(pid_t(pid), 0) != 0) return errno == ESRCH;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

bool eventually(const std::function<bool()>& condition) {
  const QDeadlineTimer deadline(10000);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class PhraseRunnerWindow : public ::testing::Test {
protected:
  void SetUp() override {
    qputenv("VXA_PROGRAM_FOLDER", QFile::encodeName(program_.path()));
    QString xml = "<Script><Phrases>";
    for (int i = 0; i < kPhrases.size(); ++i) {
      lines_ << kPhrases[i].name + " = JavaScript" << "  " + kPhrases[i].code << "<end>";
      xml += QString("<Phrase name=\"%1\" file=\"/p.ps\" line=\"%2\"/>").arg(kPhrases[i].name).arg(3 * i + 2);
    }
    lines_.prepend("[Phrases]");
    lines_ << kFunctions;
    doc_.load_string((xml + "</Phrases></Script>").toUtf8().constData());
  }
  void TearDown() override {
    qunsetenv("VXA_PROGRAM_FOLDER");
    qunsetenv("VXA_PHRASE_RUNNER");
    qputenv("VXA_PHRASE_RUNNER", runner_);
  }

  std::unique_ptr<frmPlayPhrase> open() {
    PlayPhraseContext context;
    context.conversation = [] { return PlayPhraseConversation{"/opt/tui/Dayplan.VXA", "ENU"}; };
    context.programInputs = [this] {
      ProgramInputs in;
      in.phraseXml = &doc_;
      for (const Phrase& p : kPhrases) in.states.append({"PlayPhrase", p.name, p.name, {}, {}});
      in.states.append({"Function", {}, "Ping", "/p.ps", QString::number(lines_.size() - 2)});
      if (!header_.isEmpty()) in.headerText = [this]() -> std::optional<QString> { return header_; };
      in.editorLines = [this](const QString&) -> std::optional<QStringList> { return lines_; };
      return in;
    };
    return test::loadQuietTester(context);
  }

  int row(const QString& name) {
    for (int i = 0; i < kPhrases.size(); ++i)
      if (kPhrases[i].name == name) return i + 1;
    return name == "Ping" ? kPhrases.size() + 1 : 0;
  }

  QString run(frmPlayPhrase& w, const QString& name) {
    test::gridPhrases(w).select(row(name), 0);
    w.mnuRunFunction_Click();
    return test::txtOutput(w).toPlainText();
  }

  // Triggers Stop once the run is under way and the window has answered a
  // few timer turns while it waits.
  void stopWhen(frmPlayPhrase& w, std::function<bool()> ready) {
    auto* timer = new QTimer(&w);
    QObject::connect(timer, &QTimer::timeout, &w, [this, &w, timer, ready] {
      if (!w.tester().busy()) return;
      if (++turns_ < 3 || !ready()) return;
      test::menuItem(w, "mnuStopRun").trigger();
      timer->stop();
    });
    timer->start(20);
  }

  void writeScript(const QString& name, const QByteArray& body) {
    QFile file(program_.path() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QString readFile(const QString& name) {
    QFile file(program_.path() + "/" + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
  }

  // Runs once, on a timer turn while the window waits for the runner.
  void whileBusy(frmPlayPhrase& w, std::function<void()> step) {
    auto* timer = new QTimer(&w);
    QObject::connect(timer, &QTimer::timeout, &w, [&w, timer, step] {
      if (!w.tester().runner().busy()) return;
      timer->stop();
      step();
    });
    timer->start(20);
  }

  QTemporaryDir program_, settings_;
  test::ScopedStoreFolder store_{settings_.path()};
  test::ScopedScriptedInteraction seam_;
  pugi::xml_document doc_;
  QStringList lines_;
  QString header_;  // top-level code loaded before the phrases
  QByteArray runner_ = qgetenv("VXA_PHRASE_RUNNER");
  int turns_ = 0;
};

// A regular expression the engine's interrupt never reaches and a plain
// loop both end on Stop, the window answering meanwhile; the pane names
// the phrase, and the next run works in a fresh runner.
TEST_F(PhraseRunnerWindow, StopEndsARunawayRegularExpressionAndALoop) {
  auto w = open();
  w->tester().engine().setTimeLimit(60000);
  for (const char* name : {"Regex", "Spin"}) {
    SCOPED_TRACE(name);
    turns_ = 0;
    stopWhen(*w, [] { return true; });
    const QString output = run(*w, name);
    EXPECT_TRUE(output.startsWith(kScriptStoppedPrefix + "The script was stopped")) << output.toStdString();
    EXPECT_TRUE(output.contains(QString(" in ") + name)) << output.toStdString();
    EXPECT_FALSE(output.contains("line 0"));
    EXPECT_GE(turns_, 3);
    EXPECT_EQ(run(*w, "Hello"), "hello\n");
  }
}

// A regular expression that ignores the interrupt still ends at the time
// limit: the runner is ended when it does not answer.
TEST_F(PhraseRunnerWindow, TheTimeLimitEndsARegularExpressionTheInterruptMisses) {
  auto w = open();
  w->tester().engine().setTimeLimit(300);
  const QString output = run(*w, "Regex");
  EXPECT_TRUE(output.startsWith(kScriptStoppedPrefix + "The script ran longer than its time limit")) << output.toStdString();
  EXPECT_TRUE(output.contains(" in Regex")) << output.toStdString();
  EXPECT_EQ(run(*w, "Hello"), "hello\n");
}

// A phrase that crashes the engine ends only the runner: the run reports
// the signal and the phrase, the pane's edit stays, and the next run works.
TEST_F(PhraseRunnerWindow, ACrashOfTheEngineIsTheRunsErrorAndTheNextRunWorks) {
  auto w = open();
  w->tester().engine().setTimeLimit(60000);
  const QString output = run(*w, "Crash");
  EXPECT_TRUE(output.startsWith(kRunnerFailedPrefix + "The phrase runner " + qgetenv("VXA_PHRASE_RUNNER") +
                                 " ended with signal"))
      << output.toStdString();
  EXPECT_TRUE(output.contains(" in Crash")) << output.toStdString();
  test::gridPhrases(*w).select(row("Hello"), 0);
  test::txtCode(*w).setText("function Hello() { myLog('edited'); }", true);
  w->mnuRunFunction_Click();  // pushed into a fresh runner, then run
  EXPECT_EQ(test::txtOutput(*w).toPlainText(), "edited\n");
}

// Memory is bounded in the runner: a phrase that allocates without end
// fails there alone.
TEST_F(PhraseRunnerWindow, APhraseThatAllocatesWithoutEndFailsAlone) {
  if (kAddressSanitized) GTEST_SKIP() << "a sanitized runner has no memory bound";
  qputenv("VXA_RUNNER_ADDRESS_SPACE_MB", "512");
  auto w = open();
  w->tester().engine().setTimeLimit(60000);
  const QString output = run(*w, "Hungry");
  qunsetenv("VXA_RUNNER_ADDRESS_SPACE_MB");
  EXPECT_TRUE(output.startsWith(kScriptErrorPrefix + "ArrayBuffer: out of memory")) << output.toStdString();
  EXPECT_EQ(run(*w, "Hello"), "hello\n");
}

// One Escape gives the empty answer; a second one in a row stops a phrase
// that keeps asking.
TEST_F(PhraseRunnerWindow, EscapeTwiceStopsAPhraseThatKeepsAsking) {
  auto w = open();
  seam_->answerInput(QString("first"));
  seam_->answerInput(std::nullopt);
  seam_->answerInput(QString("third"));
  seam_->answerInput(std::nullopt);
  seam_->answerInput(std::nullopt);
  const QString output = run(*w, "Asker");
  EXPECT_TRUE(seam_->allAnswersUsed());
  EXPECT_TRUE(output.contains(kScriptStoppedPrefix + "The script was stopped in Asker")) << output.toStdString();
  EXPECT_EQ(test::gridProps(*w).rows(), 6);  // every answer kept, the empty ones among them
  EXPECT_EQ(test::gridProps(*w).text(2, "Value"), "");
}

// Every question box a run shows can stop it: a cancelled text box gives
// the empty answer once and stops the run the second time in a row (the
// invalid-number notice between them does not break the row); a cancelled
// yes/no or date box stops it at once. After the stop no box is shown.
TEST_F(PhraseRunnerWindow, EveryQuestionBoxCanStopTheRun) {
  enum class Way { CancelButton, Escape, CloseButton };
  const auto cancelDate = [](test::ScriptedInteraction& seam, Way way) {
    seam.answerForm([way](QWidget* form) {
      if (way == Way::CancelButton) {
        form->findChild<QPushButton*>("cmdCancel")->click();
      } else if (way == Way::Escape) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(form, &escape);
      } else {
        form->close();
      }
    });
  };
  struct Case {
    const char* what;
    const char* phrase;
    std::function<void(test::ScriptedInteraction&)> script;
    bool stopped;
    QString output;  // the whole pane when the run was not stopped
  } cases[] = {
      {"a text box cancelled once answers empty", "AskOnce",
       [](auto& seam) { seam.answerInput(std::nullopt); }, false, "[]\n"},
      {"two text boxes cancelled in a row stop", "Asker",
       [](auto& seam) {
         seam.answerInput(std::nullopt);
         seam.answerInput(std::nullopt);
       },
       true, {}},
      {"a number box: cancel, the invalid-input notice, cancel stops", "AskLong",
       [](auto& seam) {
         seam.answerInput(std::nullopt);
         seam.answerMessage(Answer::OK, kInvalidLongInputText);
         seam.answerInput(std::nullopt);
       },
       true, {}},
      {"a yes/no box cancelled stops", "AskBools",
       [](auto& seam) {
         seam.answerMessage(Answer::Yes, "B0: Yes=TRUE, No=False");
         seam.answerMessage(Answer::Cancel, "B1: Yes=TRUE, No=False");
       },
       true, {}},
      {"a date form cancelled stops", "AskDates", [&](auto& seam) { cancelDate(seam, Way::CancelButton); }, true, {}},
      {"a date form escaped stops", "AskDates", [&](auto& seam) { cancelDate(seam, Way::Escape); }, true, {}},
      {"a date form closed stops", "AskDates", [&](auto& seam) { cancelDate(seam, Way::CloseButton); }, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = open();
    c.script(*seam_);
    const QString output = run(*w, c.phrase);
    EXPECT_TRUE(seam_->allAnswersUsed());
    if (c.stopped) {
      EXPECT_TRUE(output.contains(kScriptStoppedPrefix + "The script was stopped in " + c.phrase)) << output.toStdString();
    } else {
      EXPECT_EQ(output, c.output);
    }
    seam_->clear();
  }
}

// While a run is going, Stop's key stops it from the code pane, which
// otherwise takes Escape for itself; with no run going the pane gets it.
TEST_F(PhraseRunnerWindow, EscapeInTheCodePaneStopsARunAndIsThePanesOtherwise) {
  auto w = open();
  w->tester().engine().setTimeLimit(20000);
  w->show();
  w->activateWindow();
  CodeEditor& pane = test::txtCode(*w);
  pane.setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(pane.hasFocus());
  QWidget& focus = *QApplication::focusWidget();
  struct EscapeProbe : QObject {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ++seen;
      return false;
    }
  } probe;
  focus.installEventFilter(&probe);

  test::pressKey(focus, Qt::Key_Escape, Qt::NoModifier, "\x1b");
  EXPECT_EQ(probe.seen, 1);

  auto* timer = new QTimer(w.get());
  QObject::connect(timer, &QTimer::timeout, w.get(), [&] {
    if (!w->tester().busy() || ++turns_ < 3) return;
    timer->stop();
    test::pressKey(focus, Qt::Key_Escape, Qt::NoModifier, "\x1b");
  });
  timer->start(20);
  test::gridPhrases(*w).select(row("Spin"), 0);
  pane.setFocus();
  w->mnuRunFunction_Click();
  const QString output = test::txtOutput(*w).toPlainText();
  EXPECT_TRUE(output.contains(kScriptStoppedPrefix + "The script was stopped in Spin")) << output.toStdString();
  EXPECT_EQ(probe.seen, 1);  // the key went to Stop, not to the pane
}

// Whatever a phrase throws ends its run as the run's error, with the text
// of what was thrown and the line of the throw; nothing after it runs. A
// phrase that calls itself without end is named at the line of the call.
TEST_F(PhraseRunnerWindow, AnythingThrownIsTheRunsErrorAtItsLine) {
  struct Case {
    const char* phrase;
    const char* description;
  } cases[] = {
      {"ThrowText", "x"},
      {"ThrowObject", "m"},
      {"ThrowProxy", "A Proxy was thrown"},
      {"ThrowNull", "null"},
      {"Recurse", "Maximum call stack size exceeded."},
  };
  auto w = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    // The phrase's code stands on the line after its opening line.
    const int line = int(lines_.indexOf(QString(c.phrase) + " = JavaScript")) + 2;
    EXPECT_EQ(run(*w, c.phrase), kScriptErrorPrefix + c.description + " on line " + QString::number(line) + "\n");
  }
}

// The conversation's header is refused when its top-level code throws,
// whatever it throws: the tester says so in red when it loads, at the
// header's line, and nothing after the throw has run.
TEST_F(PhraseRunnerWindow, AHeaderThatThrowsIsSaidToHaveFailed) {
  for (const char* thrown : {"throw 'h'", "throw new Error('h')"}) {
    SCOPED_TRACE(thrown);
    header_ = QString("var loaded = 1;\n%1;\nmyLog('header after');").arg(thrown);
    auto w = open();
    EXPECT_EQ(test::txtOutput(*w).toPlainText(), "[ERROR] ConvProps.vxh was not loaded: h on line 2\n");
    EXPECT_EQ(run(*w, "Hello"), "hello\n");
  }
}

// A runner that cannot be started or that stops answering is the error of
// the step that called it, reported under its procedure: the window goes
// on, the pane keeps its edit, and the next run works where a runner can.
TEST_F(PhraseRunnerWindow, AMissingOrFrozenRunnerIsAReportedErrorAndTheWindowGoesOn) {
  const QByteArray runner = qgetenv("VXA_PHRASE_RUNNER");
  struct Case {
    const char* what;
    bool missing;
  } cases[] = {{"missing", true}, {"frozen", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seam_->setAcknowledgeNotices(true);
    if (c.missing) qputenv("VXA_PHRASE_RUNNER", QFile::encodeName(program_.path() + "/NoSuchRunner"));
    auto w = open();
    if (c.missing) qputenv("VXA_PHRASE_RUNNER", runner);
    if (!c.missing) {
      ASSERT_EQ(run(*w, "Hello"), "hello\n");
      ASSERT_EQ(::kill(pid_t(w->tester().runner().childProcessId()), SIGSTOP), 0);
    }
    test::gridPhrases(*w).select(row("Hello"), 0);
    const QString edit = "function Hello() { myLog('edited'); }";
    test::txtCode(*w).setText(edit, true);
    seam_->clear();
    w->mnuRunFunction_Click();
    EXPECT_THAT(seam_->messages().join("\n").toStdString(),
                testing::HasSubstr("in procedure cmdSave_Click of Form frmPlayPhrase"));
    EXPECT_EQ(test::txtCode(*w).text(), edit);
    EXPECT_FALSE(w->tester().busy());
    if (!c.missing) {
      w->mnuRunFunction_Click();  // a fresh runner takes the edit and runs it
      EXPECT_EQ(test::txtOutput(*w).toPlainText(), "edited\n");
    }
    seam_->setAcknowledgeNotices(false);
    seam_->clear();
  }
}

// A runner that cannot be started is said once when the tester opens, with
// no error for each entry whose code it cannot show, and once a run: the
// join that would follow needs a runner too.
TEST_F(PhraseRunnerWindow, AMissingRunnerIsSaidOnceAtOpeningAndOnceARun) {
  const QString missing = program_.path() + "/NoSuchRunner";
  qputenv("VXA_PHRASE_RUNNER", QFile::encodeName(missing));
  const QString said = kRunnerFailedPrefix + "The phrase runner " + missing + " could not be started";
  auto w = open();  // a box here would be a prompt nobody scripted
  const QString opened = test::txtOutput(*w).toPlainText();
  EXPECT_TRUE(opened.startsWith(said) && opened.count('\n') == 1) << opened.toStdString();
  test::gridPhrases(*w).select(row("AskLong"), 0);
  EXPECT_TRUE(test::txtCode(*w).text().startsWith("//**Phrase code**"));

  test::menuItem(*w, "mnuPlaybackNone").setChecked(false);
  const QString ran = run(*w, "Hello");
  EXPECT_TRUE(ran.startsWith(said) && ran.endsWith(" in Hello\n") && ran.count('\n') == 1) << ran.toStdString();
}

// Each of the load's errors is one line, in Debug Mode too (where the
// functions are entries of their own): a runner that cannot be started is
// said once for the whole program, the server's header included.
TEST_F(PhraseRunnerWindow, TheLoadsErrorsAreSaidOnceInDebugMode) {
  const QString missing = program_.path() + "/NoSuchRunner";
  const struct {
    const char* name;
    QString said;  // the one line of the load
    bool missingRunner;
  } cases[] = {
      {"a missing runner", kRunnerFailedPrefix + "The phrase runner " + missing + " could not be started", true},
      {"a header that throws", "ConvProps.vxh", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.missingRunner) qputenv("VXA_PHRASE_RUNNER", QFile::encodeName(missing));
    header_ = c.missingRunner ? "var loaded = 1;" : "var loaded = 1;\nthrow 'header';";
    auto w = open();
    test::txtOutput(*w).clear();
    test::menuItem(*w, "mnuDebugMode").trigger();  // reloads
    ASSERT_TRUE(test::menuItem(*w, "mnuDebugMode").isChecked());
    const QString loaded = test::txtOutput(*w).toPlainText();
    EXPECT_EQ(loaded.count(c.said), 1) << loaded.toStdString();
    EXPECT_EQ(loaded.count('\n'), 1) << loaded.toStdString();
    test::menuItem(*w, "mnuDebugMode").trigger();
    qputenv("VXA_PHRASE_RUNNER", runner_);
  }
}

// Reload that finds the runner frozen ends it and says so; the program
// goes into a fresh runner, where the next run works.
TEST_F(PhraseRunnerWindow, ReloadSaysWhenItEndsAFrozenRunner) {
  auto w = open();
  ASSERT_EQ(run(*w, "Hello"), "hello\n");
  // Short enough for a quick test, long enough for the replacement that the
  // same Reload starts to answer on a busy machine.
  w->tester().runner().setReplyDeadline(2000);
  ASSERT_EQ(::kill(pid_t(w->tester().runner().childProcessId()), SIGSTOP), 0);
  test::txtOutput(*w).clear();
  test::toolButton(*w, "Reload").trigger();
  const QString output = test::txtOutput(*w).toPlainText();
  EXPECT_TRUE(output.startsWith(kRunnerFailedPrefix + "The phrase runner " + QString::fromLocal8Bit(runner_) +
                                " did not answer within ") &&
              output.section('\n', 0, 0).endsWith(" seconds and was ended"))
      << output.toStdString();
  // The short deadline was for the frozen runner, not its replacement.
  w->tester().runner().setReplyDeadline(kRunnerReplyDeadlineMs);
  EXPECT_EQ(run(*w, "Hello"), "hello\n");
}

// Stop during the join ends the joiner and what it started, and leaves no
// part of the join behind: not its work folder, not the joined wave.
TEST_F(PhraseRunnerWindow, StopDuringTheJoinLeavesNoFileAndNoProcess) {
  QFile wave(program_.path() + "/DummyGreeting.wav");
  ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
  wave.write(QByteArray("RIFF\x24\0\0\0WAVE", 12) + QByteArray(32, '\0'));
  wave.close();
  writeScript(kSplicewellName,
              "work=\"$TMPDIR/join\"; mkdir -p \"$work\"; echo \"$work\" > '" + program_.path().toUtf8() +
                  "/work'\n"
                  "head -c 100000 /dev/zero > \"$work/part0.wav\"\n"
                  "sleep 30 & echo $! > '" + program_.path().toUtf8() + "/helper'\n"
                  "echo $$ > '" + program_.path().toUtf8() + "/joiner'\nwait");
  auto w = open();
  test::menuItem(*w, "mnuPlaybackNone").setChecked(false);
  stopWhen(*w, [this] { return !readFile("joiner").isEmpty(); });
  const QString output = run(*w, "Joined");
  EXPECT_TRUE(output.contains(kScriptStoppedPrefix + "The script was stopped in Joined")) << output.toStdString();
  for (const char* name : {"joiner", "helper"}) {
    const qint64 pid = readFile(name).toLongLong();
    ASSERT_GT(pid, 0) << name;
    EXPECT_TRUE(eventually([pid] { return ended(pid); })) << name;
  }
  EXPECT_FALSE(QFileInfo::exists(readFile("work")));
  EXPECT_FALSE(QFileInfo::exists(w->tester().joinedWave()));
  EXPECT_TRUE(QDir(program_.path() + "/" + kJoinFolderName).isEmpty());
}

// A runner that cannot be started, ends while it loads, stops answering or
// is stopped while it reloads fails the command that needed it, never the
// IDE: each path, taken with an unsaved edit in the code pane (or without,
// to reach the run itself), reports an error and the window goes on. A
// push that failed ends Ctrl+R there: its message names the entry, and
// nothing runs. The edit stays, and once the runner is mended the next run
// starts a fresh one and runs the edit.
class RunnerAbortPath;
struct AbortPath {
  const char* name;
  // Before the window opens: the program's top-level code, the runner.
  std::function<void(RunnerAbortPath&)> before;
  // After it opened, before the edit: breaks the kept runner.
  std::function<void(RunnerAbortPath&, frmPlayPhrase&)> breakRunner;
  // Scheduled for the run, on a turn while the window waits.
  std::function<void(RunnerAbortPath&, frmPlayPhrase&)> meanwhile;
  bool missing = false;   // the runner is missing from the program folder
  bool function = false;  // the entry is a function, in Debug Mode
  QString reported;       // what the report says, "" when any report will do
  bool edit = true;       // an unsaved edit waits in the code pane
};

// The case's name in test listings, not its bytes.
void PrintTo(const AbortPath& path, std::ostream* out) { *out << path.name; }

class RunnerAbortPath : public PhraseRunnerWindow, public ::testing::WithParamInterface<AbortPath> {
public:
  QString missingRunner() const { return program_.path() + "/" + kPhraseRunnerName; }
  void loadSlowly() { header_ = "var until = Date.now() + 1500; while (Date.now() < until) {}"; }
  void useMissingRunner() { qputenv("VXA_PHRASE_RUNNER", QFile::encodeName(missingRunner())); }
  // Ends the kept runner: the next call needs a replacement runner, which
  // reloads the program.
  void replaceRunner(frmPlayPhrase& w) {
    const qint64 kept = w.tester().runner().childProcessId();
    ASSERT_EQ(::kill(pid_t(kept), SIGKILL), 0);
    // The window has seen it end: the next call starts a replacement.
    ASSERT_TRUE(eventually([&w] { return w.tester().runner().childProcessId() == 0; }));
  }
  // Escape once the runner has been asked, not before.
  void escapeWhileBusy(frmPlayPhrase& w) {
    whileBusy(w, [&w] { test::menuItem(w, "mnuStopRun").trigger(); });
  }
  void killWhileBusy(frmPlayPhrase& w) {
    whileBusy(w, [&w] { ::kill(pid_t(w.tester().runner().childProcessId()), SIGKILL); });
  }
  static void freeze(frmPlayPhrase& w, int replyDeadline) {
    w.tester().runner().setReplyDeadline(replyDeadline);
    ASSERT_EQ(::kill(pid_t(w.tester().runner().childProcessId()), SIGSTOP), 0);
  }
};

const AbortPath kAbortPaths[] = {
    {"EscapeWhileAReplacementRunnerReloadsSlowTopLevelCode", &RunnerAbortPath::loadSlowly,
     &RunnerAbortPath::replaceRunner, &RunnerAbortPath::escapeWhileBusy},
    {"TheRunnerIsMissing", &RunnerAbortPath::useMissingRunner, nullptr, nullptr, true, false,
     "could not be started"},
    {"TheRunnerIsMissingAndAFunctionRunsInDebugMode", &RunnerAbortPath::useMissingRunner, nullptr, nullptr, true,
     true, "could not be started"},
    {"TheRunnerEndsWhileItReloads", &RunnerAbortPath::loadSlowly, &RunnerAbortPath::replaceRunner,
     &RunnerAbortPath::killWhileBusy},
    {"TheRunnerStopsAnswering", nullptr, [](RunnerAbortPath&, frmPlayPhrase& w) { RunnerAbortPath::freeze(w, 300); },
     nullptr},
    {"TheRunnerStopsAnsweringAndAFunctionIsPushed", nullptr,
     [](RunnerAbortPath&, frmPlayPhrase& w) { RunnerAbortPath::freeze(w, 300); }, nullptr, false, true,
     "did not answer within"},
    {"EscapeWhileAFunctionsPushReloadsSlowTopLevelCode", &RunnerAbortPath::loadSlowly, &RunnerAbortPath::replaceRunner,
     &RunnerAbortPath::escapeWhileBusy, false, true, "The script was stopped"},
    // Only Escape ends this wait.
    {"TheRunnerStopsAnsweringAndEscapeStopsAFunction", nullptr,
     [](RunnerAbortPath&, frmPlayPhrase& w) { RunnerAbortPath::freeze(w, 30000); },
     &RunnerAbortPath::escapeWhileBusy, false, true, kScriptStoppedPrefix + "The script was stopped in Ping", false},
};

TEST_P(RunnerAbortPath, IsAReportedErrorAndTheEditStays) {
  const AbortPath& path = GetParam();
  if (path.before) path.before(*this);
  seam_->setAcknowledgeNotices(true);  // the load's and the push's notices
  auto w = open();
  if (path.function) test::menuItem(*w, "mnuDebugMode").trigger();
  const QString entry = path.function ? "Ping" : "Hello";
  const QString edited = "function " + entry + "() { myLog('edited'); }";
  test::gridPhrases(*w).select(row(entry), 0);
  const QString shown = test::txtCode(*w).text();
  if (path.breakRunner) path.breakRunner(*this, *w);
  test::txtOutput(*w).clear();
  seam_->clear();
  if (path.edit) test::txtCode(*w).setText(edited, true);
  if (path.meanwhile) path.meanwhile(*this, *w);
  w->mnuRunFunction_Click();  // Ctrl+R: pushes the edit, then runs

  const QString output = test::txtOutput(*w).toPlainText();
  const QString boxes = seam_->messages().join("\n");
  // A failed push is its message box, and no run follows; without an edit
  // the run's own line reports.
  const QString report = path.edit ? boxes : output;
  if (path.edit) {
    EXPECT_EQ(output, "");
    EXPECT_THAT(boxes.toStdString(),
                testing::HasSubstr((" - " + entry + " was not pushed and did not run) in procedure cmdSave_Click "
                                                    "of Form frmPlayPhrase")
                                       .toStdString()));
  } else {
    EXPECT_TRUE(output.startsWith("[ERROR]")) << output.toStdString();
  }
  if (!path.reported.isEmpty()) EXPECT_TRUE(report.contains(path.reported)) << report.toStdString();
  // The report names the program and the entry that was to run.
  if (path.missing)
    EXPECT_TRUE(report.contains("The phrase runner " + missingRunner() + " could not be started") &&
                report.contains(entry))
        << report.toStdString();
  EXPECT_EQ(test::txtCode(*w).text(), path.edit ? edited : shown);
  EXPECT_FALSE(w->tester().busy());

  // Mended, the next run starts a fresh runner that holds the whole program.
  if (path.missing) ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(runner_), missingRunner()));
  // The short deadline was for the frozen runner; a fresh one on a busy
  // machine may take longer than that to start answering.
  w->tester().runner().setReplyDeadline(kRunnerReplyDeadlineMs);
  seam_->setAcknowledgeNotices(false);
  test::txtOutput(*w).clear();
  w->mnuRunFunction_Click();
  EXPECT_EQ(test::txtOutput(*w).toPlainText(), path.edit ? "edited\n" : "ping\n");
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerAbortPath, ::testing::ValuesIn(kAbortPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// No runner, no program it started and no folder of theirs outlives the
// IDE, whichever way it ends: the exit path (File > Exit and the window's
// close both end there) idle or during a join, and the tester's own end.
struct Leftover {
  const char* name;
  const char* phrase;  // runs while the IDE ends; "" for an idle tester
  bool destroyWindow;  // the tester window is destroyed instead of an exit
};

void PrintTo(const Leftover& how, std::ostream* out) { *out << how.name; }

class RunnerLeftovers : public PhraseRunnerWindow, public ::testing::WithParamInterface<Leftover> {};

const Leftover kLeftovers[] = {
    {"ExitWithTheTesterIdle", "", false},
    {"ExitDuringAJoin", "Joined", false},
    {"TheTesterWindowEnds", "", true},
};

TEST_P(RunnerLeftovers, NothingOutlivesTheIde) {
  const Leftover& how = GetParam();
  QFile wave(program_.path() + "/DummyGreeting.wav");
  ASSERT_TRUE(wave.open(QIODevice::WriteOnly));
  wave.write(QByteArray("RIFF\x24\0\0\0WAVE", 12) + QByteArray(32, '\0'));
  wave.close();
  writeScript(kSplicewellName, "head -c 100000 /dev/zero > \"$TMPDIR/part0.wav\"\n"
                               "sleep 30 & echo $! > '" + program_.path().toUtf8() + "/helper'\n"
                               "echo $$ > '" + program_.path().toUtf8() + "/joiner'\nwait");
  auto w = open();
  qint64 runner = 0;
  QString folder;
  const auto exitNow = [&] {
    runner = w->tester().runner().childProcessId();
    folder = w->tester().runner().childFolder();
    EXPECT_THROW(endProcess(0), ProcessEnded);  // what File > Exit ends in
  };
  if (*how.phrase) {
    test::menuItem(*w, "mnuPlaybackNone").setChecked(false);
    auto* timer = new QTimer(w.get());
    QObject::connect(timer, &QTimer::timeout, w.get(), [&, timer] {
      if (readFile("joiner").isEmpty()) return;
      timer->stop();
      exitNow();
    });
    timer->start(20);
    run(*w, how.phrase);
    for (const char* name : {"joiner", "helper"}) {
      const qint64 pid = readFile(name).toLongLong();
      ASSERT_GT(pid, 0) << name;
      EXPECT_TRUE(eventually([pid] { return ended(pid); })) << name;
    }
  } else {
    EXPECT_EQ(run(*w, "Hello"), "hello\n");
    if (how.destroyWindow) {
      runner = w->tester().runner().childProcessId();
      folder = w->tester().runner().childFolder();
      w.reset();
    } else {
      exitNow();
    }
  }
  ASSERT_GT(runner, 0);
  EXPECT_TRUE(folder.contains(kRunnerFolderPrefix + QString::number(QCoreApplication::applicationPid()) + "-"));
  EXPECT_TRUE(eventually([runner] { return ended(runner); }));
  EXPECT_FALSE(QFileInfo::exists(folder));
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerLeftovers, ::testing::ValuesIn(kLeftovers),
                         [](const auto& info) { return std::string(info.param.name); });

// Not a test of its own: the IDE that KillOfTheIdeEndsItsRunner kills,
// started as a process of this program. It runs an endless loop in a
// runner and tells where the runner is.
TEST(RunnerStandIn, RunsALoopAsTheIde) {
  const QString report = qEnvironmentVariable("VXA_RUNNER_STAND_IN");
  if (report.isEmpty()) GTEST_SKIP() << "only as the IDE that KillOfTheIdeEndsItsRunner kills";
  ChildScriptEngine engine(
      phraseRunnerProgram({}), [](const QString&, const QVariantList&) { return QVariant(); }, {});
  ASSERT_TRUE(engine.addCode("function Spin() { for (;;) {} }"));
  QFile file(report + ".part");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::number(engine.childProcessId()) + '\n' + QFile::encodeName(engine.childFolder()));
  file.close();
  ASSERT_TRUE(file.rename(report));
  engine.run("Spin");
}

// A killed IDE cleans nothing up: its runner ends by itself, at once, in
// the middle of a loop, and the next start of the IDE removes its folder.
TEST(RunnerKill, KillOfTheIdeEndsItsRunnerAndTheNextStartRemovesItsFolder) {
  QTemporaryDir temp;
  const QString report = temp.path() + "/report";
  QProcess ide;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VXA_RUNNER_STAND_IN", report);
  env.insert("TMPDIR", temp.path());
  ide.setProcessEnvironment(env);
  ide.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  ide.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RunnerStandIn.RunsALoopAsTheIde"});
  ASSERT_TRUE(eventually([&] { return QFileInfo::exists(report); }));
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_EQ(lines.size(), 2);
  const qint64 runner = lines[0].toLongLong();
  const QString folder = QFile::decodeName(lines[1]);
  ASSERT_GT(runner, 0);
  ASSERT_TRUE(QFileInfo(folder).isDir());
  QThread::msleep(200);  // the loop is under way
  ASSERT_FALSE(ended(runner));
  ::kill(pid_t(ide.processId()), SIGKILL);
  ide.waitForFinished();
  EXPECT_TRUE(eventually([runner] { return ended(runner); }));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(removeAbandonedRunnerFolders(temp.path()), 1);
  EXPECT_FALSE(QFileInfo::exists(folder));
}

// At its start the IDE removes only the runner folders no living IDE owns:
// never one of a process that lives, a link (nor what it points to), a
// file, or a folder of another name.
TEST(RunnerFolders, TheStartRemovesOnlyFoldersNoLivingIdeOwns) {
  QProcess gone;  // a process that has ended: its id names no living IDE
  gone.start("sh", {"-c", "echo $$"});
  ASSERT_TRUE(gone.waitForFinished());
  const QString dead = QString::fromLatin1(gone.readAllStandardOutput()).trimmed();
  ASSERT_GT(dead.toLongLong(), 0);
  QTemporaryDir temp, outside;
  QFile kept(outside.path() + "/kept");
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.close();
  const QString live = QString::number(QCoreApplication::applicationPid());
  struct Entry {
    QString name;
    enum Kind { Folder, Link, File } kind;
    bool removed;
  };
  const QList<Entry> entries = {
      {kRunnerFolderPrefix + dead + "-a1B2c3", Entry::Folder, true},
      {kRunnerFolderPrefix + live + "-a1B2c3", Entry::Folder, false},
      {kRunnerFolderPrefix + dead + "-LinkAB", Entry::Link, false},
      {kRunnerFolderPrefix + dead + "-FileAB", Entry::File, false},
      {kRunnerFolderPrefix + dead + "-toolongname", Entry::Folder, false},
      {"Other-" + dead + "-a1B2c3", Entry::Folder, false},
  };
  for (const Entry& e : entries) {
    const QString path = temp.path() + "/" + e.name;
    if (e.kind == Entry::Folder) {
      ASSERT_TRUE(QDir().mkpath(path));
      // A link inside is removed as a link, never followed.
      ASSERT_TRUE(QFile::link(outside.path(), path + "/link"));
    } else if (e.kind == Entry::Link) {
      ASSERT_TRUE(QFile::link(outside.path(), path));
    } else {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  EXPECT_EQ(removeAbandonedRunnerFolders(temp.path()), 1);
  for (const Entry& e : entries)
    EXPECT_EQ(QFileInfo(temp.path() + "/" + e.name).exists() || QFileInfo(temp.path() + "/" + e.name).isSymLink(),
              !e.removed)
        << e.name.toStdString();
  EXPECT_TRUE(QFileInfo::exists(kept.fileName()));
}

}  // namespace
