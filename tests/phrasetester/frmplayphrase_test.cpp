// The tester window offscreen, driven through the scripted seam: loading,
// selecting, pushing an edit, running, the busy state, closing and the
// settings kept between openings.
#include "../platform/settings_folder.h"
#include "phrasetester/PhraseRun.h"
#include "phrasetester/PlayPhraseLayout.h"
#include "phrasetester/PlayPhraseSettings.h"
#include "phrasetester/frmPlayPhrase.h"
#include "phrasetester/ResponseFiles.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/javascriptsyntax.h"
#include "platform/profile.h"
#include "support/editorpoints.h"
#include "support/rightpress.h"
#include "support/scriptedinteraction.h"
#include "testerparts.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QFrame>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using namespace vxa;
using namespace vxa::phrasetester;

namespace {

const QStringList kPhraseServer = {
    "[Phrases]",         "Hello = JavaScript", "  DumpText('hi');", "  myLog('<b>Hello</b>', 16711680);",
    "<end>",             "Spin = JavaScript",  "  for (;;) {}",     "<end>",
    "[Functions]",       "function Twice(n) {", "  myLog('twice ' + 2 * n);", "}",
    "function Sum(a, b) {", "  myLog('sum ' + (a + b));", "}",
    // A body whose braces close early: its middle would run at top level.
    "Breakout = JavaScript", "  }; ranAtLoad = 1; function Other() {", "<end>",
    "Pause = JavaScript", "  FunctionBreak();", "<end>",
    "Speaker = JavaScript", "  for (var i = 0; i < turns; ++i) AddTTS('turn ' + i);", "  myLog('finished');", "<end>",
    // File lines 26 to 29: a syntax error on line 28.
    "Broken = JavaScript", "  var ok = 1;", "  var = 1;", "<end>",
    // 30 to 32: a regular expression too deep for the engine to compile.
    "Deep = JavaScript", "  var r = /" + QString("(").repeated(60000) + "a" + QString(")").repeated(60000) + "/;",
    "<end>",
    // 33 to 37: replaces the parser's Function wherever this body is
    // evaluated to find its error's line.
    "Replacer = JavaScript", "  });", "  function Function(a, b) { return function () {}; }", "  (function () {",
    "<end>",
    // 38 to 42: closes early around a statement that would run at load.
    "Runner = JavaScript", "  }", "  ranAtLoad = 'Runner';", "  function More() {", "<end>",
    // 43 to 45: a function with a syntax error on line 44.
    "function Bad(n) {", "  var = n;", "}",
};
const StateEntry kSum{"Function", {}, "Sum", "/p.ps", "11"};
const StateEntry kBreakout{"PlayPhrase", "Breakout", "Breakout", {}, {}};
const StateEntry kPause{"PlayPhrase", "Pause", "Pause", {}, {}};
const StateEntry kSpeaker{"PlayPhrase", "Speaker", "Speaker", {}, {}};
const StateEntry kBroken{"PlayPhrase", "Broken", "Broken", {}, {}};
const StateEntry kDeep{"PlayPhrase", "Deep", "Deep", {}, {}};
const StateEntry kReplacer{"PlayPhrase", "Replacer", "Replacer", {}, {}};
const StateEntry kRunner{"PlayPhrase", "Runner", "Runner", {}, {}};
const StateEntry kBad{"Function", {}, "Bad", "/p.ps", "41"};

class PlayPhraseWindow : public ::testing::Test {
protected:
  void SetUp() override {
    qputenv("VXA_PROGRAM_FOLDER", QFile::encodeName(program_.path()));
    doc_.load_string("<Script><Phrases><Phrase name=\"Hello\" file=\"/p.ps\" line=\"2\"/>"
                     "<Phrase name=\"Spin\" file=\"/p.ps\" line=\"6\"/>"
                     "<Phrase name=\"Breakout\" file=\"/p.ps\" line=\"16\"/>"
                     "<Phrase name=\"Pause\" file=\"/p.ps\" line=\"19\"/>"
                     "<Phrase name=\"Speaker\" file=\"/p.ps\" line=\"22\"/>"
                     "<Phrase name=\"Broken\" file=\"/p.ps\" line=\"26\"/>"
                     "<Phrase name=\"Deep\" file=\"/p.ps\" line=\"30\"/>"
                     "<Phrase name=\"Replacer\" file=\"/p.ps\" line=\"33\"/>"
                     "<Phrase name=\"Runner\" file=\"/p.ps\" line=\"38\"/></Phrases></Script>");
    phraseLanguage_.loadFile(VXA_SOURCE_DIR "/resources/program/Phrase.lng");
  }
  void TearDown() override { qunsetenv("VXA_PROGRAM_FOLDER"); }

  std::unique_ptr<frmPlayPhrase> open(bool withFunction = true, const QList<StateEntry>& more = {}) {
    PlayPhraseContext context;
    context.phraseLanguage = [this] { return &phraseLanguage_; };
    context.conversation = [this] { return PlayPhraseConversation{scriptPath_, language_}; };
    context.programInputs = [this, withFunction, more] {
      ProgramInputs in;
      in.phraseXml = &doc_;
      in.states = {{"PlayPhrase", "Hello", "Hello", {}, {}}, {"PlayPhrase", "Spin", "Spin", {}, {}}};
      if (withFunction) in.states.append({"Function", {}, "Twice", "/p.ps", "8"});
      in.states << more;
      in.editorLines = [](const QString&) -> std::optional<QStringList> { return kPhraseServer; };
      return in;
    };
    return test::loadQuietTester(context);
  }
  QStringList entries(frmPlayPhrase& w) {
    QStringList names;
    for (int row = 1; row < test::gridPhrases(w).rows(); ++row) names << test::gridPhrases(w).text(row, "Name");
    return names;
  }

  QString outputOf(frmPlayPhrase& w) { return test::txtOutput(w).toPlainText(); }

  // Puts a stand-in for the speech program into the program folder.
  void fakeVoicelet(const QByteArray& script) {
    QFile voicelet(program_.path() + "/" + kVoiceletName);
    ASSERT_TRUE(voicelet.open(QIODevice::WriteOnly));
    voicelet.write("#!/bin/sh\n" + script + "\n");
    voicelet.close();
    voicelet.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QTemporaryDir program_, settings_;
  test::ScopedStoreFolder store_{settings_.path()};
  test::ScopedScriptedInteraction seam_;
  pugi::xml_document doc_;
  EditorLanguage phraseLanguage_;
  // The conversation the main window has open at each load.
  QString scriptPath_ = "/opt/tui/Dayplan.VXA";
  QString language_ = "ENU";
};

TEST_F(PlayPhraseWindow, LoadsListsAndShowsTheFirstEntry) {
  auto w = open();
  EXPECT_EQ(w->windowTitle(), "VXA Studio - Play Phrase");
  EXPECT_EQ(w->strCurrentConversationName, "Dayplan");
  EXPECT_EQ(entries(*w), QStringList({"Hello", "Spin"}));
  EXPECT_TRUE(test::txtCode(*w).text().startsWith("//**Phrase code**\r\nfunction Hello()"));
  // Debug mode lists the functions too, in red.
  test::menuItem(*w, "mnuDebugMode").trigger();
  EXPECT_EQ(entries(*w), QStringList({"Hello", "Spin", "Twice"}));
  EXPECT_EQ(test::gridPhrases(*w).cellForeColor(3, 0), QColor(255, 0, 0));
}

TEST_F(PlayPhraseWindow, RunsLogPlainTextInColourAndAPushedEditChangesTheNextRun) {
  auto w = open();
  w->mnuRunFunction_Click();
  EXPECT_EQ(outputOf(*w), "<b>Hello</b>\n");  // as text, not markup
  EXPECT_EQ(test::txtOutput(*w).textCursor().charFormat().foreground().color(), QColor(0, 0, 255));

  test::txtCode(*w).setText("function Hello() { myLog('edited'); }", true);
  EXPECT_TRUE(test::toolButton(*w, "Save").isEnabled());
  w->mnuRunFunction_Click();  // pushes the pending edit first
  EXPECT_EQ(outputOf(*w), "edited\n");
  EXPECT_TRUE(test::gridPhrases(*w).cellFontBold(1, 0));
  EXPECT_TRUE(w->bEditsMadeToPhrases());

  // An edit the engine rejects is reported and not marked as pushed.
  test::gridPhrases(*w).setCellData(1, test::gridPhrases(*w).colIndex("Modified"), 0);
  test::txtCode(*w).setText("function Hello( {", true);
  // The engine's own words for the error are its own.
  seam_->answerMessageThat(Answer::OK,
                           testing::AllOf(testing::StartsWith("Error "),
                                          testing::EndsWith(" in procedure cmdSave_Click of Form frmPlayPhrase")));
  test::toolButton(*w, "Save").trigger();
  EXPECT_FALSE(w->bEditsMadeToPhrases());
}

TEST_F(PlayPhraseWindow, AnEndlessLoopIsStoppedByTheTimeLimit) {
  auto w = open();
  w->tester().engine().setTimeLimit(300);
  test::gridPhrases(*w).select(2, 0);
  w->mnuRunFunction_Click();
  EXPECT_TRUE(outputOf(*w).startsWith(kScriptStoppedPrefix + "The script ran longer than its time limit"))
      << outputOf(*w).toStdString();
  EXPECT_TRUE(test::toolButton(*w, "RunFunction").isEnabled());
}

// A loop of host calls that wait for the speech program: the limit counts
// the run's time across the calls, so the loop ends at the limit, with the
// speech program's time counted.
TEST_F(PlayPhraseWindow, AHostCallLoopIsStoppedByTheTimeLimit) {
  fakeVoicelet("exec sleep 0.1");
  auto w = open(true, {kSpeaker});
  w->tester().engine().executeStatement("var turns = 40");  // 4 s of speech
  w->tester().engine().setTimeLimit(500);
  test::gridPhrases(*w).select(3, 0);
  w->mnuRunFunction_Click();
  EXPECT_TRUE(outputOf(*w).contains(kScriptStoppedPrefix + "The script ran longer than its time limit"))
      << outputOf(*w).toStdString();
  EXPECT_FALSE(outputOf(*w).contains("finished"));
}

// Stop (Escape) is obeyed while a host call waits for the speech program:
// the program is ended, the run says it was stopped and nothing more runs.
TEST_F(PlayPhraseWindow, StopEndsARunThatWaitsForTheSpeechProgram) {
  const QString pidFile = program_.path() + "/voicelet.pid";
  fakeVoicelet("echo $$ > '" + pidFile.toUtf8() + "'\nexec sleep 5");
  auto w = open(true, {kSpeaker});
  w->tester().engine().executeStatement("var turns = 2");
  w->tester().engine().setTimeLimit(60000);
  test::gridPhrases(*w).select(3, 0);
  QAction& stop = test::menuItem(*w, "mnuStopRun");
  EXPECT_EQ(stop.shortcut(), QKeySequence(Qt::Key_Escape));
  QTimer::singleShot(500, w.get(), [&stop] { stop.trigger(); });
  w->mnuRunFunction_Click();
  EXPECT_TRUE(outputOf(*w).contains(kScriptStoppedPrefix + "The script was stopped")) << outputOf(*w).toStdString();
  EXPECT_FALSE(outputOf(*w).contains("turn 1"));
  EXPECT_FALSE(outputOf(*w).contains("finished"));
  QFile pid(pidFile);
  ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
  errno = 0;
  EXPECT_EQ(::kill(pid_t(pid.readAll().trimmed().toLongLong()), 0), -1);  // the speech program is gone
  EXPECT_EQ(errno, ESRCH);
  EXPECT_TRUE(test::toolButton(*w, "RunFunction").isEnabled());
  EXPECT_FALSE(stop.isEnabled());
}

// A statement typed at a break that never ends is stopped at once by the
// break window itself, whose modality keeps the tester's Stop out of reach:
// by Escape in its editor or by its close box, also after an Enter typed
// while it ran. The run then ends as a stopped run does (not at its time
// limit), the window is gone, nothing of the break runs on out of sight,
// and the next run works.
TEST_F(PlayPhraseWindow, EscapeOrTheCloseBoxOfTheBreakWindowStopsARunningStatement) {
  struct Case {
    const char* name;
    std::function<void(QWidget* form)> stopIt;
  };
  auto key = [](QWidget* target, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QCoreApplication::sendEvent(target, &press);
  };
  auto editorOf = [](QWidget* form) { return form->findChild<CodeEditor*>("txtImmediate"); };
  const Case cases[] = {
      {"Escape", [&](QWidget* form) { key(editorOf(form), Qt::Key_Escape); }},
      {"close box", [](QWidget* form) { form->close(); }},
      {"Enter, then Escape",
       [&](QWidget* form) {
         key(editorOf(form), Qt::Key_Return);
         key(editorOf(form), Qt::Key_Escape);
       }},
      {"Enter, then the close box",
       [&](QWidget* form) {
         key(editorOf(form), Qt::Key_Return);
         form->close();
       }},
  };
  auto w = open(true, {kPause});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::txtOutput(*w).clear();
    // A limit no test run reaches: only the user's stop can end the statement.
    w->tester().engine().setTimeLimit(600000);
    bool shownAfter = true;
    int result = -1;
    seam_->answerForm([&](QWidget* form) {
      form->show();
      // Fires once the statement runs: the window's events are read meanwhile.
      QTimer::singleShot(0, form, [&, form] { c.stopIt(form); });
      test::enterImmediateLine(form, "__spun = 1; while (1);");
      shownAfter = form->isVisible();
      result = static_cast<QDialog*>(form)->result();
    });
    test::gridPhrases(*w).select(int(entries(*w).indexOf("Pause")) + 1, 0);
    w->mnuRunFunction_Click();
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_FALSE(shownAfter);
    EXPECT_EQ(result, int(QDialog::Rejected));
    const QString out = outputOf(*w);
    EXPECT_TRUE(out.contains(kScriptStoppedPrefix + "The script was stopped")) << out.toStdString();
    EXPECT_FALSE(out.contains("time limit")) << out.toStdString();
    EXPECT_FALSE(out.contains("busy")) << out.toStdString();
    EXPECT_EQ(out.count("[IMMEDIATE] __spun"), 1) << out.toStdString();
    EXPECT_FALSE(test::menuItem(*w, "mnuStopRun").isEnabled());
    // The stopped run left nothing behind: the next run is a fresh one.
    test::txtOutput(*w).clear();
    test::gridPhrases(*w).select(int(entries(*w).indexOf("Hello")) + 1, 0);
    w->mnuRunFunction_Click();
    EXPECT_TRUE(outputOf(*w).contains("Hello")) << outputOf(*w).toStdString();
  }
}

TEST_F(PlayPhraseWindow, OneBusyStateWhileAQuestionWaits) {
  auto w = open();
  test::menuItem(*w, "mnuDebugMode").trigger();
  test::gridPhrases(*w).select(3, 0);
  bool sawDisabled = false;
  bool closeRefused = false;
  // The close tried while the keys are grey is refused with a word.
  seam_->answerMessage(Answer::OK, kBusyText);
  seam_->answerInput(QString("21"));  // "Enter params for function"
  // The run asks for the arguments while busy: nothing else may start.
  QObject::connect(&test::toolButton(*w, "Reload"), &QAction::changed, w.get(), [&] {
    if (!test::toolButton(*w, "Reload").isEnabled()) {
      sawDisabled = !test::toolButton(*w, "RunFunction").isEnabled() && !test::menuItem(*w, "mnuExit").isEnabled();
      closeRefused = !w->Form_Unload();
    }
  });
  w->mnuRunFunction_Click();
  EXPECT_TRUE(sawDisabled);
  EXPECT_TRUE(closeRefused);
  EXPECT_TRUE(outputOf(*w).contains("twice 42")) << outputOf(*w).toStdString();
  EXPECT_TRUE(test::toolButton(*w, "Reload").isEnabled());
}

TEST_F(PlayPhraseWindow, ClosingAsksAboutEditsAndKeepsTheSettings) {
  {
    auto w = open();
    test::txtCode(*w).setText("function Hello() {}", true);  // unsaved pane edit
    seam_->answerMessage(Answer::No, kExitQuestion);
    EXPECT_FALSE(w->Form_Unload());
    EXPECT_EQ(GetSetting(kSettingsApp, kSettingsSection, "Debug"), "");
    test::menuItem(*w, "mnuInsertEntryNotices").setChecked(true);
    seam_->answerMessage(Answer::Yes, kExitQuestion);
    EXPECT_TRUE(w->Form_Unload());
  }
  EXPECT_EQ(GetSetting(kSettingsApp, kSettingsSection, "InsertFunctionDump"), "True");
  auto again = open();
  EXPECT_TRUE(test::menuItem(*again, "mnuInsertEntryNotices").isChecked());
  EXPECT_TRUE(test::txtCode(*again).text().contains("DumpText(\"[ENTERING] Hello\" );"));
  EXPECT_TRUE(seam_->allAnswersUsed());
}

// Loading lists such a phrase and reports it; none of its code runs, and
// the other entries load and run as before.
TEST_F(PlayPhraseWindow, APhraseWhoseBracesCloseEarlyIsReportedAndNeverRun) {
  auto w = open(true, {kBreakout});
  EXPECT_EQ(entries(*w), QStringList({"Hello", "Spin", "Breakout"}));
  EXPECT_EQ(w->tester().engine().eval("typeof ranAtLoad").toString(), "undefined");
  EXPECT_EQ(w->tester().engine().eval("typeof Other").toString(), "undefined");
  EXPECT_TRUE(outputOf(*w).contains("[ERROR] Breakout was not loaded: ")) << outputOf(*w).toStdString();
  w->mnuRunFunction_Click();
  EXPECT_TRUE(outputOf(*w).contains("<b>Hello</b>"));
}

// A phrase that defines a function named Function, and one whose braces
// close around a statement, are refused on their syntax tree: nothing of
// either runs, and the phrases after them are judged as before.
TEST_F(PlayPhraseWindow, APhraseDefiningFunctionRunsNothingAndLaterPhrasesAreStillJudged) {
  auto w = open(true, {kReplacer, kRunner, kBroken});
  EXPECT_EQ(w->tester().engine().eval("typeof ranAtLoad").toString(), "undefined");
  EXPECT_EQ(w->tester().engine().eval("typeof More").toString(), "undefined");
  for (const char* name : {"Replacer", "Runner", "Broken"})
    EXPECT_TRUE(outputOf(*w).contains(QString("[ERROR] %1 was not loaded: ").arg(name))) << name;
  w->mnuRunFunction_Click();
  EXPECT_TRUE(outputOf(*w).contains("<b>Hello</b>"));
}

// A regular expression nested too deep for the engine's compiler is the
// phrase's syntax error at its line, not a crash of the IDE.
TEST_F(PlayPhraseWindow, ARegularExpressionTooDeepToCompileIsReportedAtItsLine) {
  auto w = open(true, {kDeep});
  EXPECT_TRUE(outputOf(*w).contains("[ERROR] Deep was not loaded: " + kRegExpTooDeepText + " on line 31"))
      << outputOf(*w).left(300).toStdString();
  EXPECT_EQ(entries(*w), QStringList({"Hello", "Spin", "Deep"}));
}

// The load note names the line of the file, with or without the entry
// notices the tester puts into each function.
TEST_F(PlayPhraseWindow, TheLoadNoteNamesTheFileLineOfTheError) {
  auto w = open(true, {kBroken, kBad});
  for (bool notices : {false, true}) {
    test::txtOutput(*w).clear();
    test::menuItem(*w, "mnuInsertEntryNotices").setChecked(notices);
    test::toolButton(*w, "Reload").trigger();
    const QString output = outputOf(*w);
    EXPECT_TRUE(output.contains(QRegularExpression("\\[ERROR\\] Broken was not loaded: .* on line 28\n")))
        << notices << output.toStdString();
    EXPECT_TRUE(output.contains(QRegularExpression("\\[ERROR\\] Bad was not loaded: .* on line 44\n")))
        << notices << output.toStdString();
  }
}

// The key puts the pane's code into the engine: the entry counts as edited,
// so a reload and a close ask before they discard it.
TEST_F(PlayPhraseWindow, TheJavaScriptKeyMarksTheEntryAsPushed) {
  auto w = open();
  test::txtCode(*w).setText("function Hello() { myLog('checked'); }", true);
  test::toolButton(*w, "JavaScript").trigger();
  EXPECT_TRUE(outputOf(*w).endsWith("[COMPILE] Java script compiled OK\n")) << outputOf(*w).toStdString();
  EXPECT_TRUE(w->bEditsMadeToPhrases());
  EXPECT_TRUE(test::gridPhrases(*w).cellFontBold(1, 0));
  seam_->answerMessage(Answer::No, kReloadQuestion);
  test::toolButton(*w, "Reload").trigger();
  EXPECT_TRUE(seam_->allAnswersUsed());
  w->mnuRunFunction_Click();
  EXPECT_EQ(outputOf(*w), "checked\n");  // the checked code was kept
  seam_->answerMessage(Answer::No, kExitQuestion);
  EXPECT_FALSE(w->Form_Unload());

  // Code the engine rejects replaced nothing and marks nothing.
  auto fresh = open();
  test::txtCode(*fresh).setText("function Hello( {", true);
  test::toolButton(*fresh, "JavaScript").trigger();
  EXPECT_FALSE(fresh->bEditsMadeToPhrases());
  EXPECT_TRUE(seam_->allAnswersUsed());
}

// A tester first made with no conversation open takes the one open at its
// next load: its name, its response folder and its phrase language.
TEST_F(PlayPhraseWindow, EachLoadTakesTheConversationOpenThen) {
  scriptPath_.clear();
  auto w = open();
  EXPECT_EQ(w->strCurrentConversationName, "");
  seam_->answerInput(QString("default.txt"));
  seam_->answerMessage(Answer::OK, kUnsafeResponseNameText + "\"\"");
  w->cmdSavePropBag_Click();
  const qsizetype shown = seam_->messages().size();

  ASSERT_TRUE(w->Form_Unload());
  scriptPath_ = "/opt/tui/Menu.vxa";
  language_ = "FRA";
  w->Form_Load();
  EXPECT_EQ(w->strCurrentConversationName, "Menu");
  EXPECT_EQ(w->strResponseScriptRoot, program_.path() + "/ResponseScripts/FRA/");
  seam_->answerInput(QString("default.txt"));
  w->cmdSavePropBag_Click();
  EXPECT_TRUE(QFileInfo::exists(program_.path() + "/ResponseScripts/FRA/Menu/Hello/default.txt"));
  EXPECT_EQ(seam_->messages().mid(shown), QStringList{"File name"});
  EXPECT_TRUE(seam_->allAnswersUsed());
}

// The pane is the phrase-server language's: JavaScript is coloured and the
// comment commands work; so does the immediate window of a break.
TEST_F(PlayPhraseWindow, TheCodePaneAndTheImmediateWindowSpeakThePhraseLanguage) {
  auto w = open(true, {kPause});
  CodeEditor& pane = test::txtCode(*w);
  EXPECT_EQ(pane.language(), &phraseLanguage_);
  EXPECT_EQ(pane.styleNameAt({1, 0}), "JavaScript");  // "function"
  pane.setCaretPosition(3, 3);
  test::menuItem(*w, "mnuCommentBlock").trigger();
  EXPECT_TRUE(pane.lineText(3).startsWith("//  DumpText")) << pane.lineText(3).toStdString();
  test::toolButton(*w, "UnCommentBlock").trigger();
  EXPECT_TRUE(pane.lineText(3).startsWith("  DumpText")) << pane.lineText(3).toStdString();

  EditorLanguage* immediateLanguage = nullptr;
  seam_->answerMessage(Answer::Yes, kDiscardQuestion);  // the commented line was never pushed
  seam_->answerForm([&](QWidget* form) {
    if (auto* editor = form->findChild<CodeEditor*>("txtImmediate")) immediateLanguage = editor->language();
  });
  test::gridPhrases(*w).select(3, 0);
  w->mnuRunFunction_Click();
  EXPECT_EQ(immediateLanguage, &phraseLanguage_);
  EXPECT_TRUE(seam_->allAnswersUsed());
}

// The splitters follow a drag between press and release, and the window
// does not get smaller than its smallest size.
TEST_F(PlayPhraseWindow, SplittersDragAndTheWindowKeepsItsSmallestSize) {
  auto w = open();
  w->show();
  auto* vertical = w->findChild<QFrame*>("imgSplitter_Vertical");
  auto* horizontal = w->findChild<QFrame*>("imgSplitter_Hor");
  ASSERT_TRUE(vertical && horizontal);
  auto mouse = [](QWidget* target, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
  };
  const int codeLeft = test::txtCode(*w).x(), codeTop = test::txtOutput(*w).y();
  mouse(vertical, QEvent::MouseMove, {100, 5});  // no press: nothing moves
  EXPECT_EQ(test::txtCode(*w).x(), codeLeft);
  mouse(vertical, QEvent::MouseButtonPress, {1, 5});
  mouse(vertical, QEvent::MouseMove, {100, 5});
  mouse(vertical, QEvent::MouseButtonRelease, {100, 5});
  EXPECT_NEAR(test::txtCode(*w).x(), codeLeft + 100, 2);
  mouse(horizontal, QEvent::MouseButtonPress, {5, 1});
  mouse(horizontal, QEvent::MouseMove, {5, 40});
  mouse(horizontal, QEvent::MouseButtonRelease, {5, 40});
  EXPECT_NEAR(test::txtOutput(*w).y(), codeTop + 40, 2);

  // Dragged far below the window, the lower splitter stops above the
  // bottom; the window does not grow (off the screen).
  const QSize size = w->size();
  mouse(horizontal, QEvent::MouseButtonPress, {5, 1});
  mouse(horizontal, QEvent::MouseMove, {5, 3000});
  mouse(horizontal, QEvent::MouseMove, {5, 6000});
  mouse(horizontal, QEvent::MouseButtonRelease, {5, 6000});
  EXPECT_EQ(w->size(), size);
  EXPECT_LT(test::txtOutput(*w).y(), w->height());

  w->resize(100, 100);
  QCoreApplication::processEvents();
  EXPECT_GE(w->width(), twipsToPixels(9400));
  EXPECT_GE(w->height(), twipsToPixels(5000));
}

// File > Exit chosen from the menu closes the window whatever has the
// focus; its key Ctrl+X typed in the code pane cuts there instead.
TEST_F(PlayPhraseWindow, ExitFromTheMenuExitsAndCtrlXInTheCodePaneCuts) {
  auto w = open();
  CodeEditor& pane = test::txtCode(*w);
  auto focusPaneWithSelection = [&] {
    w->show();
    w->activateWindow();
    QCoreApplication::processEvents();
    // A click in the pane gives it the focus.
    const QPoint at = test::pointOfCharacter(pane, 0, 1);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent click(type, QPointF(at), pane.viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(pane.viewport(), &click);
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(pane.hasFocus());
    pane.setSelection({0, 0, 0, 2});  // "//"
  };
  focusPaneWithSelection();
  const QString text = pane.text();
  ASSERT_TRUE(QApplication::focusWidget());
  test::pressKey(*QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier, "\x18");
  EXPECT_EQ(pane.text(), text.mid(2));
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->loaded());

  seam_->answerMessage(Answer::Yes, kExitQuestion);  // the cut is an edit not pushed
  focusPaneWithSelection();
  test::menuItem(*w, "mnuExit").trigger();  // as a click on the item does
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(w->loaded());
  EXPECT_TRUE(seam_->allAnswersUsed());
}

// Edits given up with "all edits will be lost" stay lost: the next opening
// lists the conversation's code and has nothing to ask about.
TEST_F(PlayPhraseWindow, EditsLostAtCloseDoNotComeBackAtTheNextOpening) {
  auto w = open();
  test::txtCode(*w).setText("function Hello() { myLog('edited'); }", true);
  test::toolButton(*w, "Save").trigger();
  ASSERT_TRUE(w->bEditsMadeToPhrases());
  w->show();
  seam_->answerMessage(Answer::Yes, kExitQuestion);
  w->close();
  ASSERT_FALSE(w->loaded());
  EXPECT_TRUE(seam_->allAnswersUsed());

  w->Form_Load();  // no "replace all edits?" question
  EXPECT_FALSE(w->bEditsMadeToPhrases());
  EXPECT_FALSE(test::toolButton(*w, "Save").isEnabled());
  EXPECT_FALSE(test::txtCode(*w).text().contains("edited"));
  w->mnuRunFunction_Click();
  EXPECT_EQ(outputOf(*w), "<b>Hello</b>\n");
  EXPECT_TRUE(seam_->allAnswersUsed());
}

// A tester opened with no conversation takes the one opened later at its
// next response-file action or reload; one opened with a conversation keeps
// it until it is opened again.
TEST_F(PlayPhraseWindow, ATesterOpenedWithoutAConversationTakesTheOneOpenedLater) {
  scriptPath_.clear();
  auto saving = open();
  scriptPath_ = "/opt/tui/Menu.vxa";
  seam_->answerInput(QString("default.txt"));
  saving->cmdSavePropBag_Click();
  EXPECT_EQ(saving->strCurrentConversationName, "Menu");
  EXPECT_TRUE(QFileInfo::exists(program_.path() + "/ResponseScripts/ENU/Menu/Hello/default.txt"));
  EXPECT_EQ(seam_->messages(), QStringList{"File name"});  // nothing refused

  scriptPath_.clear();
  auto reloading = open();
  scriptPath_ = "/opt/tui/Menu.vxa";
  language_ = "FRA";
  test::toolButton(*reloading, "Reload").trigger();
  EXPECT_EQ(reloading->strCurrentConversationName, "Menu");
  EXPECT_EQ(reloading->strResponseScriptRoot, program_.path() + "/ResponseScripts/FRA/");
  scriptPath_ = "/opt/tui/Other.vxa";
  test::toolButton(*reloading, "Reload").trigger();
  EXPECT_EQ(reloading->strCurrentConversationName, "Menu");
  EXPECT_TRUE(seam_->allAnswersUsed());
}

// A right press in the code pane opens the tester's menu alone, not the
// editor component's own on top of it.
TEST_F(PlayPhraseWindow, ARightPressInTheCodePaneOpensTheTestersMenuAlone) {
  auto w = open();
  w->show();
  CodeEditor& pane = test::txtCode(*w);
  test::rightPress(pane, test::pointOfCharacter(pane, 1, 2));
  QStringList shown;
  for (QMenu* menu : test::visibleMenus()) {
    shown << menu->objectName();
    menu->hide();
  }
  EXPECT_EQ(shown, QStringList{"mnuPopupCodePage"});
}

// At the design size every key of the toolbar is in view as a picture,
// none behind the overflow arrow, and each button is named by its hint.
TEST_F(PlayPhraseWindow, EveryToolbarKeyIsAPictureInViewAtTheDesignSize) {
  auto w = open();
  w->resize(twipsToPixels(15915), twipsToPixels(9075));
  w->show();
  QCoreApplication::processEvents();
  auto* toolbar = w->findChild<QToolBar*>("Toolbar1");
  ASSERT_TRUE(toolbar);
  QStringList keys;
  for (QAction* action : toolbar->actions()) {
    if (action->isSeparator()) continue;
    keys << action->objectName();
    EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
    QWidget* button = toolbar->widgetForAction(action);
    ASSERT_TRUE(button) << action->objectName().toStdString();
    EXPECT_TRUE(button->isVisible()) << action->objectName().toStdString();
    EXPECT_EQ(button->accessibleName(), action->toolTip());
  }
  EXPECT_EQ(keys.size(), 15);
  EXPECT_TRUE(keys.contains("tbrReload"));
  if (auto* more = toolbar->findChild<QToolButton*>("qt_toolbar_ext_button")) EXPECT_FALSE(more->isVisible());
  EXPECT_EQ(test::toolButton(*w, "RunFunction").toolTip(), "Run current function");
}

// "1,2" is two numbers, each its own argument; a text is one string.
TEST_F(PlayPhraseWindow, NumbersSeparatedByCommasAreArgumentsOfTheirOwn) {
  auto w = open(true, {kSum});
  test::menuItem(*w, "mnuDebugMode").trigger();
  ASSERT_EQ(entries(*w), QStringList({"Hello", "Spin", "Twice", "Sum"}));
  test::gridPhrases(*w).select(4, 0);
  for (const auto& [answer, logged] : {std::pair{"1,2", "sum 3\n"}, std::pair{"a,b", "sum a,bundefined\n"}}) {
    seam_->answerInput(QString(answer));
    w->mnuRunFunction_Click();
    EXPECT_EQ(outputOf(*w), logged) << answer;
  }
}

// Indent and unindent with the caret inside a line act on the whole line,
// as in the main window's editors.
TEST_F(PlayPhraseWindow, IndentAndUnindentTakeTheCaretsWholeLine) {
  auto w = open();
  CodeEditor& pane = test::txtCode(*w);
  pane.setText("abc\ndef", true);
  pane.setCaretPosition(0, 1);
  test::toolButton(*w, "Indent").trigger();
  EXPECT_NE(pane.lineText(0), "abc");
  EXPECT_EQ(pane.lineText(0).trimmed(), "abc") << pane.lineText(0).toStdString();
  pane.setCaretPosition(0, 2);
  test::menuItem(*w, "mnuUnIndent").trigger();
  EXPECT_EQ(pane.lineText(0), "abc");
  EXPECT_EQ(pane.lineText(1), "def");
}

// Undo and Redo follow what the pane can undo and redo; the line-number
// key pressed twice returns the pane and its button to their first state.
TEST_F(PlayPhraseWindow, UndoRedoAndLineNumberButtonsFollowThePane) {
  auto w = open();
  CodeEditor& pane = test::txtCode(*w);
  QAction& undo = test::toolButton(*w, "Undo");
  QAction& redo = test::toolButton(*w, "Redo");
  EXPECT_FALSE(undo.isEnabled());
  pane.insertAt("x", 0, 0);
  EXPECT_TRUE(undo.isEnabled());
  undo.trigger();
  EXPECT_FALSE(undo.isEnabled());
  EXPECT_TRUE(redo.isEnabled());
  test::menuItem(*w, "mnuReDo").trigger();
  EXPECT_TRUE(pane.text().startsWith("x//**Phrase code**")) << pane.text().toStdString();

  QAction& lineNumbers = test::toolButton(*w, "ToggleLineNumbers");
  const bool shown = pane.lineNumbers();
  for (bool expected : {!shown, shown}) {
    lineNumbers.trigger();
    EXPECT_EQ(pane.lineNumbers(), expected);
    EXPECT_EQ(lineNumbers.isChecked(), expected);
  }
}

// A stored value that cannot be read gets its design value, without a
// message, whatever the window had; the values beside it are read as
// stored, and a key with nothing stored keeps the window's value.
TEST_F(PlayPhraseWindow, ADamagedSettingCostsOnlyItsOwnValueAndSaysNothing) {
  const char* const unreadable[] = {"maybe", "", " ", "abc", "nan", "inf", "1e309", "0x10", "Truee", "1", "-0",
                                    "\xff\xfe", "2147483648", "-2147483649", "1e20"};
  PlayPhraseSettings current;
  current.geometry = {1, 2, 3000, 4000};
  current.options = {.debug = true, .insertEntryNotices = true, .loadDefaultResponses = true,
                     .playbackBuiltIn = true, .playbackExternal = false, .playbackNone = true};
  current.horSplitter = 5000;
  current.verSplitter = 4000;
  const PlayPhraseOptions design;
  for (const char* value : unreadable) {
    SCOPED_TRACE(value);
    for (const char* key : {"Debug", "AudioNone", "AudioBuiltIn", "AudioExternal", "InsertFunctionDump",
                            "LoadDefaultResponses", "HorSplitter", "VerSplitter"})
      SaveSetting(kSettingsApp, kSettingsSection, key, value);
    SaveSetting(kSettingsApp, kSettingsSection, "Width", "wide");
    const PlayPhraseSettings read = readPlayPhraseSettings(current);
    EXPECT_EQ(read.geometry, current.geometry);
    EXPECT_EQ(read.options.debug, design.debug);
    EXPECT_EQ(read.options.playbackNone, design.playbackNone);
    EXPECT_EQ(read.options.playbackBuiltIn, design.playbackBuiltIn);
    EXPECT_EQ(read.options.playbackExternal, design.playbackExternal);
    EXPECT_EQ(read.options.insertEntryNotices, design.insertEntryNotices);
    EXPECT_EQ(read.options.loadDefaultResponses, design.loadDefaultResponses);
    // A number such as -0 or 1 is read; the window checks its range.
    if (QString(value) != "-0" && QString(value) != "1") {
      EXPECT_EQ(read.horSplitter, kDesignHorSplitter);
      EXPECT_EQ(read.verSplitter, kDesignVerSplitter);
    }
    EXPECT_EQ(read.wavePlayer, kDefaultWavePlayer);
    EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join("\n").toStdString();
  }
  // Readable values beside damaged ones; nothing stored keeps the window's.
  QTemporaryDir fresh;
  test::ScopedStoreFolder store{fresh.path()};
  SaveSetting(kSettingsApp, kSettingsSection, "AudioNone", " true ");
  SaveSetting(kSettingsApp, kSettingsSection, "AudioExternal", "FALSE");
  SaveSetting(kSettingsApp, kSettingsSection, "HorSplitter", " 4100 ");
  SaveSetting(kSettingsApp, kSettingsSection, "Debug", "maybe");
  const PlayPhraseSettings read = readPlayPhraseSettings(current);
  EXPECT_TRUE(read.options.playbackNone);
  EXPECT_FALSE(read.options.playbackExternal);
  EXPECT_EQ(read.horSplitter, 4100);
  EXPECT_FALSE(read.options.debug);
  EXPECT_EQ(read.verSplitter, current.verSplitter);
  EXPECT_EQ(read.options.playbackBuiltIn, current.options.playbackBuiltIn);
  EXPECT_TRUE(seam_->messages().isEmpty());
}

// Stored splitters the screen cannot hold (kept on a taller screen, huge,
// unreadable, empty, negative) give the design places without a message:
// the window opens within the screen, its panes at no less than their
// least sizes, and it comes back the same on the next start (no drift).
// Splitters the screen holds are kept.
TEST_F(PlayPhraseWindow, StoredSplittersNeverCarryTheWindowPastTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const int roomHeight = int(pixelsToTwips(area.height()));
  struct Case {
    QString hor, ver;
    int wantHor, wantVer;
  };
  const Case cases[] = {
      {"20000", "30000", kDesignHorSplitter, kDesignVerSplitter},
      {"1e6", "1e6", kDesignHorSplitter, kDesignVerSplitter},
      {"abc", "", kDesignHorSplitter, kDesignVerSplitter},
      {"-5", "-1e308", kDesignHorSplitter, kDesignVerSplitter},
      {"1999", "2899", kDesignHorSplitter, kDesignVerSplitter},
      {QString::number(roomHeight - 1000), "2900", kDesignHorSplitter, 2900},
      {"4100", "5000", 4100, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.hor + " / " + c.ver).toStdString());
    SaveSetting(kSettingsApp, kSettingsSection, "HorSplitter", c.hor);
    SaveSetting(kSettingsApp, kSettingsSection, "VerSplitter", c.ver);
    QSize first;
    for (int start = 0; start < 3; ++start) {
      auto w = open();
      w->show();
      QApplication::processEvents();
      const QRect outer = w->frameGeometry();
      // Top to bottom on the screen (the design width is wider than this
      // screen, so across it the window lies at its left edge).
      EXPECT_GE(outer.top(), area.top());
      EXPECT_LE(outer.bottom(), area.bottom()) << outer.height();
      EXPECT_GE(outer.left(), area.left());
      // The buttons under the lower panes are within the window.
      auto* button = w->findChild<QPushButton*>("cmdAddProp");
      ASSERT_TRUE(button);
      EXPECT_LE(button->mapTo(w.get(), QPoint(0, button->height())).y(), w->height());
      if (start == 0) first = outer.size();
      EXPECT_EQ(outer.size(), first);
      EXPECT_TRUE(w->Form_Unload());
      // What was kept is what the window used: the damage is repaired.
      EXPECT_EQ(GetSetting(kSettingsApp, kSettingsSection, "HorSplitter"), QString::number(c.wantHor));
      EXPECT_EQ(GetSetting(kSettingsApp, kSettingsSection, "VerSplitter"), QString::number(std::max(c.wantVer, 2900)));
      EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join("\n").toStdString();
    }
  }
}

// Each place value the window cannot use, on its own: no message, the
// design size held to the screen (the design is wider than the test's
// screen), and the window on the screen as far as its size allows.
TEST_F(PlayPhraseWindow, AStoredPlaceValueThatCannotBeUsedGivesTheDesignWithoutAMessage) {
  const char* const values[] = {"abc", "", "nan", "inf", "-inf", "1e309", "0x10", " 12 ", "12.5", "-300", "2147483648"};
  const char* const keys[] = {"Left", "Top", "Width", "Height"};
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Stored usable: 700 x 500 at (15, 15).
  const QSize stored(700, 500), design = QSize(1061, 605).boundedTo(area.size());
  for (const char* key : keys) {
    for (const char* value : values) {
      SCOPED_TRACE(testing::Message() << key << "=" << value);
      const std::pair<const char*, const char*> place[] = {
          {"Left", "225"}, {"Top", "225"}, {"Width", "10500"}, {"Height", "7500"}};
      for (const auto& [name, twips] : place) SaveSetting(kSettingsApp, kSettingsSection, name, twips);
      SaveSetting(kSettingsApp, kSettingsSection, key, value);
      auto w = open();
      w->show();
      QApplication::processEvents();
      const QRect outer = w->frameGeometry();
      EXPECT_EQ(outer.size(), QSize(QString(key) == "Width" ? design.width() : stored.width(),
                                    QString(key) == "Height" ? design.height() : stored.height()));
      EXPECT_GE(outer.left(), area.left());
      EXPECT_GE(outer.top(), area.top());
      if (outer.width() <= area.width()) EXPECT_LE(outer.right(), area.right());
      if (outer.height() <= area.height()) EXPECT_LE(outer.bottom(), area.bottom());
      EXPECT_TRUE(seam_->messages().filter("LoadSettings").isEmpty()) << seam_->messages().join("\n").toStdString();
      seam_->clear();
    }
  }
}

// The date dialog starts from the last choice made with OK; closed without
// OK it gives no date and starts from the current moment the next time.
TEST_F(PlayPhraseWindow, TheDateDialogStartsFromTheLastChoice) {
  auto w = open();
  const QDateTime chosen(QDate(2020, 1, 2), QTime(3, 4, 5));
  QDateTime shown;
  auto dialog = [&](bool pick, bool ok) {
    seam_->answerForm([&, pick, ok](QWidget* form) {
      auto* dtDate = form->findChild<QDateTimeEdit*>("dtDate");
      ASSERT_TRUE(dtDate);
      shown = dtDate->dateTime();
      if (pick) dtDate->setDateTime(chosen);
      if (ok) form->findChild<QPushButton*>("cmdOk")->click();
    });
  };
  dialog(true, true);
  EXPECT_EQ(w->tester().askDate("Get date time: Due"), chosen);
  dialog(false, true);
  EXPECT_EQ(w->tester().askDate("Get date time: Due"), chosen);
  EXPECT_EQ(shown, chosen);
  dialog(false, false);
  EXPECT_FALSE(w->tester().askDate("Get date time: Due").isValid());
  EXPECT_EQ(shown, chosen);
  dialog(false, true);
  w->tester().askDate("Get date time: Due");
  EXPECT_NE(shown.date(), chosen.date());
  EXPECT_TRUE(seam_->allAnswersUsed());
}

// The bag's buttons are commands like the menu items: whatever fails while
// one runs, in its own work or in a window event it lets through while it
// waits, is reported under its click procedure, and the window goes on.
TEST_F(PlayPhraseWindow, TheBagButtonsReportAFailureUnderTheirProcedures) {
  auto w = open();
  seam_->answerInput(QString("default.txt"));
  w->cmdSavePropBag_Click();  // a response file for Load to offer
  const auto broken = [] { throw RuntimeError(5, "broken"); };
  struct Case {
    const char* button;
    std::function<void()> breakIt;
  } cases[] = {
      {"cmdClearPropBag", [&] { QTimer::singleShot(0, w.get(), broken); }},
      {"cmdLoadPropBag", [&] { seam_->answerForm([&](QWidget*) { broken(); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    c.breakIt();
    seam_->answerMessage(Answer::OK,
                         QString("Error 5 (broken) in procedure %1_Click of Form frmPlayPhrase").arg(c.button));
    w->findChild<QPushButton*>(c.button)->click();
    EXPECT_TRUE(seam_->allAnswersUsed());
  }
}

TEST(PlayPhraseLayoutTable, LimitsAndPlaces) {
  struct Case {
    PlayPhraseSizes in;
    int width, height, ver, hor;
  } cases[] = {
      {{15915, 9075, 2790, 3960}, 15915, 9075, 2900, 3960},
      {{8000, 4000, 2790, 3960}, 9400, 5960, 2900, 3560},     // held to the minimum
      {{15915, 6000, 2790, 4000, 0, 420, 315, true}, 15915, 6000, 2900, 3600},
      {{10000, 9075, 9000, 3960}, 10000, 9075, 7800, 3960},  // W - 2200
  };
  for (const Case& c : cases) {
    const PlayPhraseLayout l = layoutPlayPhrase(c.in);
    EXPECT_EQ(l.width, c.width);
    EXPECT_EQ(l.height, c.height);
    EXPECT_EQ(l.verSplitter, c.ver);
    EXPECT_EQ(l.horSplitter, c.hor);
    EXPECT_EQ(l.txtCode.width, l.txtOutput.width);
    EXPECT_EQ(l.txtOutput.left, l.verSplitter + 90);
  }
}

TEST(PlayPhraseLayoutTable, DraggedSplitters) {
  struct Case {
    int position, extent, offset, vertical, horizontal;
  } cases[] = {
      {3000, 15915, 150, 3150, 3150},    // follows the pointer
      {1500, 15915, 150, 2000, 2000},    // below 2000: back to 2000
      {13800, 15915, 10, 13415, 13810},  // too near the far edge (2500 / 2000)
      {3000, 9075, 40000, 32767, 7075},  // never below 2000 above the bottom: the window keeps its height
      {3000, 60000, 40000, 32767, 32767},  // held to 16 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(draggedVerticalSplitter(c.position, c.extent, c.offset), c.vertical) << c.position;
    EXPECT_EQ(draggedHorizontalSplitter(c.position, c.extent, c.offset), c.horizontal) << c.position;
  }
}

}  // namespace
