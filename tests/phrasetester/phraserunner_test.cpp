// Phrases run in the phrase runner, a child process: through the tester
// window (offscreen, scripted seam), a phrase that hangs the engine beyond
// its interrupt, one that crashes it, one that keeps asking and a stop
// during the join end only the run; the window answers meanwhile and the
// next run works.
#include "platform/sanitizedbuild.h"
#include "../platform/settings_folder.h"
#include "phrasetester/PhraseRun.h"
#include "phrasetester/PropertyBag.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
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
#include <QTemporaryDir>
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
};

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
    doc_.load_string((xml + "</Phrases></Script>").toUtf8().constData());
  }
  void TearDown() override { qunsetenv("VXA_PROGRAM_FOLDER"); }

  std::unique_ptr<frmPlayPhrase> open() {
    PlayPhraseContext context;
    context.conversation = [] { return PlayPhraseConversation{"/opt/tui/Dayplan.VXA", "ENU"}; };
    context.programInputs = [this] {
      ProgramInputs in;
      in.phraseXml = &doc_;
      for (const Phrase& p : kPhrases) in.states.append({"PlayPhrase", p.name, p.name, {}, {}});
      in.editorLines = [this](const QString&) -> std::optional<QStringList> { return lines_; };
      return in;
    };
    auto window = std::make_unique<frmPlayPhrase>(context);
    test::menuItem(*window, "mnuPlaybackNone").setChecked(true);
    window->Form_Load();
    return window;
  }

  int row(const QString& name) {
    for (int i = 0; i < kPhrases.size(); ++i)
      if (kPhrases[i].name == name) return i + 1;
    return 0;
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

  QTemporaryDir program_, settings_;
  test::ScopedStoreFolder store_{settings_.path()};
  test::ScopedScriptedInteraction seam_;
  pugi::xml_document doc_;
  QStringList lines_;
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
    EXPECT_TRUE(output.startsWith(kScriptErrorPrefix + "The script was stopped")) << output.toStdString();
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
  EXPECT_TRUE(output.startsWith(kScriptErrorPrefix + "The script ran longer than its time limit")) << output.toStdString();
  EXPECT_TRUE(output.contains(" in Regex")) << output.toStdString();
  EXPECT_EQ(run(*w, "Hello"), "hello\n");
}

// A phrase that crashes the engine ends only the runner: the run reports
// the signal and the phrase, the pane's edit stays, and the next run works.
TEST_F(PhraseRunnerWindow, ACrashOfTheEngineIsTheRunsErrorAndTheNextRunWorks) {
  auto w = open();
  w->tester().engine().setTimeLimit(60000);
  const QString output = run(*w, "Crash");
  EXPECT_TRUE(output.startsWith(kScriptErrorPrefix + "The phrase runner ended with signal")) << output.toStdString();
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
  EXPECT_TRUE(output.contains(kScriptErrorPrefix + "The script was stopped in Asker")) << output.toStdString();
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
      EXPECT_TRUE(output.contains(kScriptErrorPrefix + "The script was stopped in " + c.phrase)) << output.toStdString();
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
  EXPECT_TRUE(output.contains(kScriptErrorPrefix + "The script was stopped in Spin")) << output.toStdString();
  EXPECT_EQ(probe.seen, 1);  // the key went to Stop, not to the pane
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
  EXPECT_TRUE(output.contains(kScriptErrorPrefix + "The script was stopped in Joined")) << output.toStdString();
  for (const char* name : {"joiner", "helper"}) {
    const qint64 pid = readFile(name).toLongLong();
    ASSERT_GT(pid, 0) << name;
    EXPECT_TRUE(eventually([pid] { return ended(pid); })) << name;
  }
  EXPECT_FALSE(QFileInfo::exists(readFile("work")));
  EXPECT_FALSE(QFileInfo::exists(w->tester().joinedWave()));
  EXPECT_TRUE(QDir(program_.path() + "/" + kJoinFolderName).isEmpty());
}

}  // namespace
