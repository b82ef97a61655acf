// The tester window offscreen, driven through the scripted seam: loading,
// selecting, pushing an edit, running, the busy state, closing and the
// settings kept between openings.
#include "../platform/settings_folder.h"
#include "phrasetester/PhraseRun.h"
#include "phrasetester/PlayPhraseLayout.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "platform/profile.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::phrasetester;

namespace {

const QStringList kPhraseServer = {
    "[Phrases]",         "Hello = JavaScript", "  DumpText('hi');", "  myLog('<b>Hello</b>', 16711680);",
    "<end>",             "Spin = JavaScript",  "  for (;;) {}",     "<end>",
    "[Functions]",       "function Twice(n) {", "  myLog('twice ' + 2 * n);", "}",
};

class PlayPhraseWindow : public ::testing::Test {
protected:
  void SetUp() override {
    qputenv("VXA_PROGRAM_FOLDER", QFile::encodeName(program_.path()));
    doc_.load_string("<Script><Phrases><Phrase name=\"Hello\" file=\"/p.ps\" line=\"2\"/>"
                     "<Phrase name=\"Spin\" file=\"/p.ps\" line=\"6\"/></Phrases></Script>");
  }
  void TearDown() override { qunsetenv("VXA_PROGRAM_FOLDER"); }

  std::unique_ptr<frmPlayPhrase> open(bool withFunction = true) {
    PlayPhraseContext context;
    context.currentScriptPath = "/opt/tui/Dayplan.VXA";
    context.programInputs = [this, withFunction] {
      ProgramInputs in;
      in.phraseXml = &doc_;
      in.states = {{"PlayPhrase", "Hello", "Hello", {}, {}}, {"PlayPhrase", "Spin", "Spin", {}, {}}};
      if (withFunction) in.states.append({"Function", {}, "Twice", "/p.ps", "8"});
      in.editorLines = [](const QString&) -> std::optional<QStringList> { return kPhraseServer; };
      return in;
    };
    auto window = std::make_unique<frmPlayPhrase>(context);
    window->action("mnuPlaybackNone")->setChecked(true);
    window->Form_Load();
    return window;
  }
  QStringList entries(frmPlayPhrase& w) {
    QStringList names;
    for (int row = 1; row < w.gridPhrases().rows(); ++row) names << w.gridPhrases().text(row, "Name");
    return names;
  }

  QTemporaryDir program_, settings_;
  test::ScopedStoreFolder store_{settings_.path()};
  test::ScopedScriptedInteraction seam_;
  pugi::xml_document doc_;
};

TEST_F(PlayPhraseWindow, LoadsListsAndShowsTheFirstEntry) {
  auto w = open();
  EXPECT_EQ(w->windowTitle(), "VXA Studio - Play Phrase");
  EXPECT_EQ(w->strCurrentConversationName, "Dayplan");
  EXPECT_EQ(entries(*w), QStringList({"Hello", "Spin"}));
  EXPECT_TRUE(w->txtCode().text().startsWith("//**Phrase code**\r\nfunction Hello()"));
  // Debug mode lists the functions too, in red.
  w->action("mnuDebugMode")->trigger();
  EXPECT_EQ(entries(*w), QStringList({"Hello", "Spin", "Twice"}));
  EXPECT_EQ(w->gridPhrases().cellForeColor(3, 0), QColor(255, 0, 0));
}

TEST_F(PlayPhraseWindow, RunsLogPlainTextInColourAndAPushedEditChangesTheNextRun) {
  auto w = open();
  w->mnuRunFunction_Click();
  EXPECT_EQ(w->txtOutput().toPlainText(), "<b>Hello</b>\n");  // as text, not markup
  EXPECT_EQ(w->txtOutput().textCursor().charFormat().foreground().color(), QColor(0, 0, 255));

  w->txtCode().setText("function Hello() { myLog('edited'); }", true);
  EXPECT_TRUE(w->toolButton("Save")->isEnabled());
  w->mnuRunFunction_Click();  // pushes the pending edit first
  EXPECT_EQ(w->txtOutput().toPlainText(), "edited\n");
  EXPECT_TRUE(w->gridPhrases().cellFontBold(1, 0));
  EXPECT_TRUE(w->bEditsMadeToPhrases());

  // An edit the engine rejects is reported and not marked as pushed.
  w->gridPhrases().setCellData(1, w->gridPhrases().colIndex("Modified"), 0);
  w->txtCode().setText("function Hello( {", true);
  w->Toolbar1_ButtonClick("Save");
  EXPECT_FALSE(w->bEditsMadeToPhrases());
  ASSERT_EQ(seam_->messages().size(), 1);
  EXPECT_TRUE(seam_->messages()[0].contains("cmdSave_Click")) << seam_->messages()[0].toStdString();
}

TEST_F(PlayPhraseWindow, AnEndlessLoopIsStoppedByTheTimeLimit) {
  auto w = open();
  w->tester().engine().setTimeLimit(300);
  w->gridPhrases().select(2, 0);
  w->mnuRunFunction_Click();
  EXPECT_TRUE(w->txtOutput().toPlainText().startsWith(kScriptErrorPrefix + "The script ran longer than its time limit"))
      << w->txtOutput().toPlainText().toStdString();
  EXPECT_TRUE(w->toolButton("RunFunction")->isEnabled());
}

TEST_F(PlayPhraseWindow, OneBusyStateWhileAQuestionWaits) {
  auto w = open();
  w->action("mnuDebugMode")->trigger();
  w->gridPhrases().select(3, 0);
  bool sawDisabled = false;
  bool closeRefused = false;
  seam_->answerInput(QString("21"));  // "Enter params for function"
  // The run asks for the arguments while busy: nothing else may start.
  QObject::connect(w->toolButton("Reload"), &QAction::changed, w.get(), [&] {
    if (!w->toolButton("Reload")->isEnabled()) {
      sawDisabled = !w->toolButton("RunFunction")->isEnabled() && !w->action("mnuExit")->isEnabled();
      closeRefused = !w->Form_Unload();
    }
  });
  w->mnuRunFunction_Click();
  EXPECT_TRUE(sawDisabled);
  EXPECT_TRUE(closeRefused);
  EXPECT_TRUE(w->txtOutput().toPlainText().contains("twice 42")) << w->txtOutput().toPlainText().toStdString();
  EXPECT_TRUE(w->toolButton("Reload")->isEnabled());
}

TEST_F(PlayPhraseWindow, ClosingAsksAboutEditsAndKeepsTheSettings) {
  {
    auto w = open();
    w->txtCode().setText("function Hello() {}", true);  // unsaved pane edit
    seam_->answerMessage(Answer::No, kExitQuestion);
    EXPECT_FALSE(w->Form_Unload());
    EXPECT_EQ(GetSetting(kSettingsApp, kSettingsSection, "Debug"), "");
    w->action("mnuInsertEntryNotices")->setChecked(true);
    seam_->answerMessage(Answer::Yes, kExitQuestion);
    EXPECT_TRUE(w->Form_Unload());
  }
  EXPECT_EQ(GetSetting(kSettingsApp, kSettingsSection, "InsertFunctionDump"), "True");
  auto again = open();
  EXPECT_TRUE(again->action("mnuInsertEntryNotices")->isChecked());
  EXPECT_TRUE(again->txtCode().text().contains("DumpText(\"[ENTERING] Hello\" );"));
  EXPECT_TRUE(seam_->allAnswersUsed());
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

}  // namespace
