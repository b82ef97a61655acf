// The main window's JavaScript check over editor tabs holding the sample
// phrase servers: it parses every block in the phrase tester's check, lists
// each problem at its file and editor line, and runs none of the code.
#include "compile/ErrorGrid.h"
#include "compile/JavaScriptBlocks.h"
#include "compile/JavaScriptSyntaxCheck.h"
#include "editor/EditorTabStrip.h"
#include "phrasetester/PhraseProgram.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "platform/javascriptsyntax.h"
#include "support/scriptedinteraction.h"

#include <QFile>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vxa {
namespace {

const QString kServerTui = "/opt/quarnel/sombreline/share/tui/";

QString sampleText(const QString& name) {
  QFile file(QStringLiteral(VXA_SOURCE_DIR "/testserver/samples/tui/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return QString::fromUtf8(file.readAll());
}

class JavaScriptSyntaxCheckTest : public ::testing::Test, public JavaScriptCheckHost {
protected:
  void SetUp() override { setUpErrorGridColumns(gridError_); }

  void openTab(const QString& name, const QString& text) {
    editors_.push_back(std::make_unique<CodeEditor>());
    editors_.back()->setText(text, false);
    const int n = tabs_.tabCount() + 1;
    tabs_.addTab(QString("TAB%1").arg(n), name, 0, editors_.back().get(), TabDocument::Extra, kServerTui + name);
  }
  void openSample(const QString& name) { openTab(name, sampleText(name)); }

  void check() { mnuCheckJavaScriptSyntax_Click({tabs_, gridError_, *this}); }

  phrasetester::frmPlayPhrase& playPhraseWindow() override { return window_ ? *window_ : tester_; }
  void AddErrorToGrid(const QString& d, int line, const QString& path, bool bError, int tab) override {
    vxa::AddErrorToGrid(gridError_, d, line, path, bError, tab);
  }
  void showErrorGrid(bool show) override { hidden_ = !show; }

  test::ScopedScriptedInteraction seam_;
  EditorTabStrip tabs_;
  std::vector<std::unique_ptr<CodeEditor>> editors_;
  Grid gridError_;
  phrasetester::frmPlayPhrase tester_{phrasetester::PlayPhraseContext{}};
  // A tester over a conversation of the test's own, when it has one.
  phrasetester::frmPlayPhrase* window_ = nullptr;
  bool hidden_ = false;
};

TEST_F(JavaScriptSyntaxCheckTest, RefusesWhileTheTesterIsShown) {
  vxa::AddErrorToGrid(gridError_, "from the compile", 3, kServerTui + "Menu.vxa", true, 1);
  const int rows = gridError_.rows();
  openSample("JsCheckSyntax_ENU.ps");
  tester_.show();
  seam_->answerMessage(Answer::OK, kCloseTesterFirstText);
  check();
  EXPECT_EQ(gridError_.rows(), rows);
}

// The syntax error of its phrase CountDown is on the file's line 15, editor
// line 14. The undefined name and the property of null are run-time
// errors: only a run finds them (the tester's own check runs the entry),
// so the parse lets them pass.
TEST_F(JavaScriptSyntaxCheckTest, ListsTheSyntaxErrorAtItsFileAndLineAndRunsNothing) {
  for (const char* name : {"JsCheckClean_ENU.ps", "JsCheckUndefined_ENU.ps", "JsCheckSyntax_ENU.ps",
                           "JsCheckObjectExpected_ENU.ps"})
    openSample(name);
  openTab("spin.js", "while (1);\nranByTheCheck = 1;\n");
  // The tester of this fixture has no conversation to take phrases from.
  seam_->answerMessage(Answer::OK, phrasetester::kNoPhrasesText);
  check();
  ASSERT_EQ(gridError_.rows(), 1);
  EXPECT_TRUE(gridError_.text(0, errorgrid::kDescription).startsWith(kJavaScriptPrefix));
  EXPECT_TRUE(gridError_.text(0, errorgrid::kDescription).endsWith(" -- [if ( n > 0 {]"))
      << gridError_.text(0, errorgrid::kDescription).toStdString();
  EXPECT_EQ(gridError_.text(0, errorgrid::kFileName), kServerTui + "JsCheckSyntax_ENU.ps");
  EXPECT_EQ(gridError_.text(0, errorgrid::kLineNumber).trimmed(), "14");
  EXPECT_FALSE(hidden_);
  EXPECT_FALSE(tester_.loaded());
  EXPECT_TRUE(tester_.tester().engine().eval("typeof ranByTheCheck == 'undefined'").toBool());
}

// Loading the conversation's phrases for the check evaluates none of them:
// a phrase whose braces close early has not run when the next is read.
TEST_F(JavaScriptSyntaxCheckTest, LoadingThePhrasesRunsNoneOfTheirCode) {
  pugi::xml_document doc;
  doc.load_string("<Script><Phrases><Phrase name=\"Breakout\" file=\"/p.ps\" line=\"2\"/>"
                  "<Phrase name=\"Probe\" file=\"/q.ps\" line=\"2\"/></Phrases></Script>");
  QString seenByProbe;
  phrasetester::PlayPhraseContext context;
  context.programInputs = [&] {
    phrasetester::ProgramInputs in;
    in.phraseXml = &doc;
    in.states = {{"PlayPhrase", "Breakout", "Breakout", {}, {}}, {"PlayPhrase", "Probe", "Probe", {}, {}}};
    in.editorLines = [&](const QString& path) -> std::optional<QStringList> {
      if (path == "/q.ps") {
        seenByProbe = window_->tester().engine().eval("typeof ranByTheCheck").toString();
        return QStringList{"", "Probe = JavaScript", "<end>"};
      }
      return QStringList{"", "Breakout = JavaScript", "  }; ranByTheCheck = 1; function Other() {", "<end>"};
    };
    return in;
  };
  phrasetester::frmPlayPhrase window(context);
  window_ = &window;
  openTab("clean.js", "var ok = 1;\n");
  seam_->answerMessage(Answer::OK, kNoJavaScriptErrorText);
  check();
  EXPECT_EQ(seenByProbe, "undefined");
}

// A phrase body that would define a function named Function, were it ever
// evaluated to find its error's line, changes nothing for the checks after
// it: the next tab's error is still listed.
TEST_F(JavaScriptSyntaxCheckTest, APhraseDefiningFunctionLeavesTheLaterChecksAsTheyWere) {
  openTab("Replacer_ENU.ps", "[Phrases]\r\nReplacer = JavaScript\r\n  });\r\n"
                             "  function Function(a, b) { return function () {}; }\r\n  (function () {\r\n<end>\r\n");
  openTab("broken.js", "var n = 1;\nif ( n > 0 {\n");
  seam_->answerMessage(Answer::OK, phrasetester::kNoPhrasesText);
  check();
  ASSERT_EQ(gridError_.rows(), 2);
  EXPECT_EQ(gridError_.text(0, errorgrid::kFileName), kServerTui + "Replacer_ENU.ps");
  EXPECT_EQ(gridError_.text(0, errorgrid::kLineNumber).trimmed(), "2");
  EXPECT_EQ(gridError_.text(1, errorgrid::kFileName), kServerTui + "broken.js");
  EXPECT_EQ(gridError_.text(1, errorgrid::kLineNumber).trimmed(), "1");
}

// A regular expression nested too deep for the engine's compiler is listed
// at its editor line in a .js tab and in a block, even inside a template's
// substitution or after a line separator in a comment (the editor ends no
// line there), and the check goes on.
TEST_F(JavaScriptSyntaxCheckTest, ARegularExpressionTooDeepToCompileIsListedAtItsLine) {
  const QString deep = "/" + QString("(").repeated(60000) + "a" + QString(")").repeated(60000) + "/";
  openTab("deep.js", "var a = 1; /* \u2028 */\n\nvar r = " + deep + ";\n");
  openTab("Deep_ENU.ps", "[Phrases]\r\nDeep = JavaScript\r\n  AddPrompt(`${" + deep + "}`);\r\n<end>\r\n");
  seam_->answerMessage(Answer::OK, phrasetester::kNoPhrasesText);
  check();
  ASSERT_EQ(gridError_.rows(), 2);
  for (int row = 0; row < 2; ++row) {
    EXPECT_TRUE(gridError_.text(row, errorgrid::kDescription).startsWith(kJavaScriptPrefix + kRegExpTooDeepText))
        << row;
    EXPECT_EQ(gridError_.text(row, errorgrid::kLineNumber).trimmed(), "2") << row;
  }
}

// The conversation's functions are checked as its phrases are: one the
// tester would not load is listed at its file and editor line (the
// tester's own note names the same line counted from 1), a good one is
// not. Nothing is run, so no phrase runner is started, and the tester
// speaks again after the check.
TEST_F(JavaScriptSyntaxCheckTest, ConversationFunctionsAreListedAtTheirFileAndLine) {
  const QString helpers = kServerTui + "Helpers.vxh";
  const QString substitutions = "`" + QString("${1}").repeated(1100) + "`";
  struct Case {
    const char* what;
    QStringList lines;  // the function's opening line follows the first
    QString description;
    int line;  // the editor line listed; -1: nothing listed
  } cases[] = {
      {"a statement that does not parse", {"// helpers", "function Helper() {", "  var x = ;", "}"}, {}, 2},
      {"a template of 1,100 substitutions",
       {"// helpers", "function Helper() {", "  var a = 1;", "", "", "", "  return " + substitutions + ";", "}"},
       "Template literal with more than 1000 substitutions",
       6},
      {"a function that parses", {"// helpers", "function Helper() {", "  return 1;", "}"}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    phrasetester::PlayPhraseContext context;
    context.programInputs = [&] {
      phrasetester::ProgramInputs in;
      in.states = {{"Function", {}, "Helper", helpers, "0"}};
      in.editorLines = [&](const QString& path) -> std::optional<QStringList> {
        if (path == helpers) return c.lines;
        return std::nullopt;
      };
      return in;
    };
    phrasetester::frmPlayPhrase window(context);
    window_ = &window;
    gridError_.setRows(0);
    seam_->answerMessage(Answer::OK, phrasetester::kNoPhrasesText);
    if (c.line < 0) seam_->answerMessage(Answer::OK, kNoJavaScriptErrorText);
    check();
    EXPECT_TRUE(seam_->allAnswersUsed());
    if (c.line < 0) {
      EXPECT_EQ(gridError_.rows(), 0);
    } else {
      ASSERT_EQ(gridError_.rows(), 1);
      const QString description = gridError_.text(0, errorgrid::kDescription);
      EXPECT_TRUE(description.startsWith(kJavaScriptPrefix + c.description)) << description.toStdString();
      EXPECT_EQ(gridError_.text(0, errorgrid::kFileName), helpers);
      EXPECT_EQ(gridError_.text(0, errorgrid::kLineNumber).trimmed(), QString::number(c.line));
    }
    EXPECT_EQ(window.tester().runner().childProcessId(), 0);
    window.myLog("after the check");
    EXPECT_TRUE(window.findChild<QTextEdit*>("txtOutput")->toPlainText().contains("after the check"));
    window_ = nullptr;
    seam_->clear();
  }
}

TEST_F(JavaScriptSyntaxCheckTest, CleanTabsEmptyAndHideTheGrid) {
  vxa::AddErrorToGrid(gridError_, "from the compile", 3, kServerTui + "Menu.vxa", true, 1);
  openSample("JsCheckClean_ENU.ps");
  openTab("Menu.vxa", "Check = JavaState\n{\n    script = var ok = 1;\n    ok++;\n    <end>\n}\n");
  // The tester holds no conversation, so its phrases say so first.
  seam_->answerMessage(Answer::OK, phrasetester::kNoPhrasesText);
  seam_->answerMessage(Answer::OK, kNoJavaScriptErrorText);
  check();
  EXPECT_EQ(gridError_.rows(), 0);
  EXPECT_TRUE(hidden_);
}

}  // namespace
}  // namespace vxa
