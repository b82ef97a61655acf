// Opening conversations against the test server and its simulated compiler:
// the state list and the compiled documents, the phrase server in tab 2 and
// the related files in extra tabs, the error grid of a conversation that
// does not compile, and switching the phrase language, which recompiles.
#include "editor/Editing.h"
#include "editor/CaretStatus.h"
#include "editor/ToolbarCommands.h"
#include "apps/quindlefixture.h"
#include "compile/ErrorGrid.h"
#include "compile/PhraseLanguage.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "shell/LanguageCodes.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"
#include "platform/grid.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/StateList.h"
#include "shell/ProgramVariables.h"
#include "shell/frmTextView.h"

#include <QScopeGuard>
#include <QStatusBar>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// The tests' own copies of the sample conversation, so the samples stay as
// they are; the phrase servers they name are the samples'.
const QString kScript = test::kTui + "CompileAndModel.vxa";
const QString kBroken = test::kTui + "BrokenMenu.vxa";
const QString kPhraseENU = test::kTui + "MainMenu_ENU.ps";
const QString kPhraseDEU = test::kTui + "MainMenu_DEU.ps";

QString dosText(const QByteArray& unixText) { return QString::fromUtf8(unixText).replace("\n", "\r\n"); }

// Index (from 0) of the first line of the text that holds the fragment.
int lineIndexOf(const QByteArray& text, const QByteArray& fragment) {
  const QList<QByteArray> lines = text.split('\n');
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].contains(fragment)) return i;
  return -1;
}

int rowOfState(const Grid& list, const QString& name) {
  for (int row = list.fixedRows(); row < list.rows(); ++row)
    if (list.text(row, statelist::kState) == name) return row;
  return -1;
}

QList<QAction*> languageItems() { return form1().findChild<QMenu*>("mnuPhraseLanguages")->actions(); }

QAction* languageItem(const QString& code) {
  for (QAction* item : languageItems())
    if (strLanguageCodeOfTag(item->property("Tag").toString()) == code) return item;
  return nullptr;
}

QStringList menuLanguageCodes() {
  QStringList codes;
  for (QAction* item : languageItems()) codes << strLanguageCodeOfTag(item->property("Tag").toString());
  codes.sort();
  return codes;
}

class CompileAndModelTest : public test::QuindleAppTest {
protected:
  void SetUp() override {
    QuindleAppTest::SetUp();
    if (IsSkipped()) return;
    for (const QString& path : {kPhraseENU, kPhraseDEU}) {
      phraseServers << test::readServerFile(path);
      ASSERT_FALSE(phraseServers.last().isEmpty());
    }
    // The sample conversation with a function in its JavaState's code.
    script = test::readServerFile(test::kTui + "MainMenu.vxa");
    ASSERT_TRUE(script.contains("    script = ;\n"));
    script.replace("    script = ;\n",
                   "    script = ;\n"
                   "        function accountIsValid( account )\n"
                   "        {\n"
                   "            return account.length == 8;\n"
                   "        }\n");
    ASSERT_TRUE(test::writeServerFile(kScript, script));
  }

  void TearDown() override {
    if (!IsSkipped()) {
      test::removeServerFile(kScript);
      // Should a test fail to drop an edit, the next tests still find the samples.
      const QStringList paths{kPhraseENU, kPhraseDEU};
      for (int i = 0; i < paths.size() && i < phraseServers.size(); ++i)
        if (test::readServerFile(paths[i]) != phraseServers[i]) test::writeServerFile(paths[i], phraseServers[i]);
    }
    QuindleAppTest::TearDown();
  }

  QStringList extraTabCaptions() {
    QStringList captions;
    for (int tab = 3; tab <= tabs().tabCount(); ++tab) captions << tabs().caption(tab);
    captions.sort();
    return captions;
  }

  QByteArray script;
  QList<QByteArray> phraseServers;
};

}  // namespace

TEST_F(CompileAndModelTest, ACompiledConversationFillsTheStateListOpensItsFilesAndAnswersLookups) {
  startAndOpen(kScript);
  Form1& form = form1();
  EXPECT_TRUE(startMessages.isEmpty()) << startMessages.join("\n").toStdString();
  EXPECT_EQ(programVariables().iErrorCount, 0);
  EXPECT_TRUE(form.compile().lastCompile().bModelLoaded);
  EXPECT_TRUE(form.findChild<Grid*>("gridError")->isHidden());
  EXPECT_TRUE(form.findChild<QAction*>("mnuShowNavigationTree")->isEnabled());

  // Eleven states of the script, three of its header, one function.
  const Grid& list = *form.findChild<Grid*>("gridList");
  EXPECT_EQ(list.rows(), list.fixedRows() + 15);
  const int stateCol = list.colIndex(statelist::kState);
  const int welcome = rowOfState(list, "Welcome");
  ASSERT_GT(welcome, 0);
  EXPECT_EQ(list.cellForeColor(welcome, stateCol), statelist::kRootStateColour);
  EXPECT_TRUE(list.cellFontBold(welcome, stateCol));
  EXPECT_EQ(list.text(welcome, statelist::kLineNumber),
            strSignedNumberText(lineIndexOf(script, "Welcome = PlayPhrase")));
  EXPECT_EQ(list.text(welcome, statelist::kFileName), kScript);

  const int header = rowOfState(list, "TransferToAgent");
  ASSERT_GT(header, 0);
  EXPECT_EQ(list.cellForeColor(header, stateCol), statelist::kOtherFileColour);
  EXPECT_EQ(list.text(header, statelist::kFileName), test::kTui + "MainMenu.vxh");
  EXPECT_FALSE(list.cellForeColor(rowOfState(list, "CheckCaller"), stateCol).isValid());

  const int function = rowOfState(list, "accountIsValid");
  ASSERT_GT(function, 0);
  EXPECT_EQ(list.cellForeColor(function, stateCol), statelist::kFunctionColour);
  EXPECT_EQ(list.text(function, statelist::kType), "Function");
  EXPECT_EQ(list.text(function, statelist::kPhraseID), "<spanky>");
  EXPECT_EQ(list.text(function, statelist::kFileName), kScript);
  // The editor's line index less one: the jump selects the line after it.
  EXPECT_EQ(list.text(function, statelist::kLineNumber),
            strSignedNumberText(lineIndexOf(script, "function accountIsValid(") - 1));
  EXPECT_TRUE(form.lang()->wordList("States").contains("Welcome"));
  EXPECT_TRUE(form.PhraseLang()->wordList("States").contains("accountIsValid"));
  EXPECT_FALSE(form.PhraseLang()->wordList("States").contains("Welcome"));

  // The phrase server of "ENU" in tab 2; the header and the common phrase
  // server each in one extra tab.
  EXPECT_EQ(programVariables().strCurrentPhrasePath, kPhraseENU);
  EXPECT_EQ(tabs().key(2), "TAB2");
  EXPECT_EQ(tabs().caption(2), "MainMenu_ENU.ps");
  EXPECT_EQ(form.findChild<CodeEditor*>("CodeMaxPhrase")->text(), dosText(phraseServers[0]));
  EXPECT_EQ(extraTabCaptions(), (QStringList{"Common_ENU.ps", "MainMenu.vxh"}));
  EXPECT_EQ(tabs().selectedTab(), 1);

  // The languages found, the current one checked.
  EXPECT_TRUE(form.findChild<QMenu*>("mnuPhraseLanguages")->isEnabled());
  EXPECT_EQ(menuLanguageCodes(), (QStringList{"DEU", "ENU"}));
  ASSERT_NE(languageItem("ENU"), nullptr);
  EXPECT_TRUE(languageItem("ENU")->isChecked());
  EXPECT_FALSE(languageItem("DEU")->isChecked());
  EXPECT_EQ(languageItem("DEU")->text(), "German (Germany)");

  // Lookups answer from the script, the phrase server and the common one.
  const ScriptModel& model = form.scriptModel();
  EXPECT_EQ(strFetchMacro(model, "MAX_RETRIES"), "3");
  EXPECT_EQ(strFetchMacro(model, "COMPANY_NAME"), "Quarnel Telecom");
  EXPECT_EQ(strFetchMacro(model, "SUPPORT_NUMBER"), "800 555 0100");
  QString wording, readable;
  EXPECT_TRUE(strFetchPrompt(model, form.serverFiles(), "Welcome", &wording, &readable, true)
                  .endsWith("/prompts/ENU/PCM/Greetings/GreetingsENU001.wav"));
  EXPECT_EQ(wording, "Welcome to Quarnel Telecom.");
  EXPECT_EQ(readable, "Welcome");
  EXPECT_TRUE(strFetchPrompt(model, form.serverFiles(), "PleaseHold").endsWith("/ENU/PCM/Common/CommonENU010.wav"));
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

TEST_F(CompileAndModelTest, AConversationWithErrorsListsThemAndLoadsNoModel) {
  startAndOpen(kBroken);
  Form1& form = form1();
  EXPECT_TRUE(startMessages.isEmpty()) << startMessages.join("\n").toStdString();
  EXPECT_EQ(programVariables().iErrorCount, 4);

  // Missing include, unknown target, duplicate state, unclosed script block.
  const Grid& grid = *form.findChild<Grid*>("gridError");
  EXPECT_FALSE(grid.isHidden());
  EXPECT_TRUE(form.findChild<QAction*>("mnuShowErrorFile")->isEnabled());
  ASSERT_EQ(grid.rows(), 4);
  QStringList lines;
  for (int row = 0; row < grid.rows(); ++row) {
    EXPECT_EQ(grid.text(row, errorgrid::kFileName), kBroken);
    EXPECT_EQ(grid.text(row, errorgrid::kSeverity), "[error]");
    EXPECT_FALSE(grid.text(row, errorgrid::kDescription).isEmpty());
    lines << grid.text(row, errorgrid::kLineNumber);
  }
  // The first message is shown: its own line is selected in tab 1.
  EXPECT_EQ(grid.row(), 0);
  EXPECT_EQ(tabs().selectedTab(), 1);
  EXPECT_EQ(QString::number(form.findChild<CodeEditor*>("CodeMaxVXA")->selection().startLine), lines.first());
  lines.sort();
  EXPECT_EQ(lines, (QStringList{"1", "15", "23", "30"}));

  // No model: no states, no phrase server, no extra tab, no tree.
  EXPECT_FALSE(form.compile().lastCompile().bModelLoaded);
  EXPECT_EQ(form.findChild<Grid*>("gridList")->rows(), form.findChild<Grid*>("gridList")->fixedRows());
  EXPECT_FALSE(form.scriptModel().xmlDocScript.first_child());
  EXPECT_EQ(tabs().tabCount(), 1);
  EXPECT_EQ(programVariables().strCurrentPhrasePath, "");
  EXPECT_FALSE(form.findChild<QMenu*>("mnuPhraseLanguages")->isEnabled());
  EXPECT_FALSE(form.findChild<QAction*>("mnuShowNavigationTree")->isEnabled());
  EXPECT_TRUE(form.findChild<ExplorerPane*>("tabExplore")->isHidden());

  // The full check comes to the same and says so; counted errors leave
  // nothing to close.
  form.findChild<QAction*>("mnuCheckScriptSyntax")->trigger();
  EXPECT_EQ(programVariables().iErrorCount, 4);
  EXPECT_EQ(form.findChild<QLabel*>("FullPath")->text(), "Errors encountered during script compile.");
  emit form.findChild<Grid*>("gridError")->mouseDown(2, 0, 0, 0);
  EXPECT_FALSE(form.findChild<QMenu*>("mnuPopupCloseErrorWindow")->isVisible());

  // The raw error file opens in the program's own text view.
  form.findChild<QAction*>("mnuShowErrorFile")->trigger();
  ASSERT_TRUE(textViewLoaded());
  EXPECT_TRUE(textView().isVisible());
  EXPECT_TRUE(textView().macroEditor()->text().contains(QStringLiteral("$LINE:")));
  EXPECT_TRUE(textView().windowTitle().endsWith(QStringLiteral("XMLConvCompile.Err")));
  unloadTextView();
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

// An open starts its script's compile on the server before it has the
// script. When that open goes no further (the file is gone, or too short to
// compile), the compile it started must end unseen: the next open's compile
// is its own, with its own results.
TEST_F(CompileAndModelTest, ACompileStartedByAnOpenThatWentNoFurtherIsNotTakenForTheNext) {
  const QString tiny = test::kTui + "CompileAndModel tiny.vxa";
  ASSERT_TRUE(test::writeServerFile(tiny, "X = Y\n"));
  const auto removeTiny = qScopeGuard([&] { test::removeServerFile(tiny); });
  startAndOpen(kBroken);
  ASSERT_EQ(programVariables().iErrorCount, 4);
  struct Case {
    const char* name;
    QString path;
    QStringList messages;
  };
  const Case cases[] = {
      {"the script is gone", test::kTui + "CompileAndModel gone.vxa",
       {"could not find remote file: " + test::kTui + "CompileAndModel gone.vxa"}},
      {"the script is too short to compile", tiny, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seam->clear();
    for (const QString& message : c.messages) seam->answerMessage(Answer::OK, message);
    form1().editing().opening().LoadUpFile(c.path);
    EXPECT_EQ(seam->messages(), c.messages);
    form1().editing().opening().LoadUpFile(kScript);
    EXPECT_EQ(programVariables().iErrorCount, 0);
    EXPECT_TRUE(form1().compile().lastCompile().bModelLoaded);
    const Grid& list = *form1().findChild<Grid*>("gridList");
    EXPECT_EQ(list.rows(), list.fixedRows() + 15);
    EXPECT_EQ(programVariables().strCurrentPhrasePath, kPhraseENU);
    EXPECT_EQ(seam->messages(), c.messages) << "nothing more said";
    form1().editing().opening().LoadUpFile(kBroken);
    EXPECT_EQ(programVariables().iErrorCount, 4);
  }
}

TEST_F(CompileAndModelTest, SwitchingThePhraseLanguageDropsEditsWhenAskedAndRecompiles) {
  startAndOpen(kScript);
  Form1& form = form1();
  ASSERT_EQ(tabs().caption(2), "MainMenu_ENU.ps");
  ASSERT_NE(languageItem("DEU"), nullptr);
  form.findChild<CodeEditor*>("CodeMaxVXA")->insertAt("// not kept\r\n", 0, 0);
  form.findChild<CodeEditor*>("CodeMaxPhrase")->insertAt("; not kept\r\n", 0, 0);

  // Cancel at the question changes nothing.
  seam->answerMessage(Answer::Cancel, kDiscardForLanguageText);
  languageItem("DEU")->trigger();
  EXPECT_EQ(programVariables().strLanguage, "ENU");
  EXPECT_EQ(programVariables().strCurrentPhrasePath, kPhraseENU);
  EXPECT_TRUE(languageItem("ENU")->isChecked());
  EXPECT_FALSE(languageItem("DEU")->isChecked());
  EXPECT_TRUE(form.findChild<CodeEditor*>("CodeMaxPhrase")->modified());
  EXPECT_EQ(tabs().caption(2), "MainMenu_ENU.ps *");

  // OK: the edits are dropped, the mirror emptied, and the recompile opens
  // the German phrase server and its common phrase server.
  seam->answerMessage(Answer::OK, kDiscardForLanguageText);
  languageItem("DEU")->trigger();
  EXPECT_TRUE(seam->allAnswersUsed());
  EXPECT_EQ(programVariables().strLanguage, "DEU");
  EXPECT_EQ(programVariables().strCurrentPhrasePath, kPhraseDEU);
  EXPECT_EQ(tabs().caption(2), "MainMenu_DEU.ps");
  EXPECT_EQ(form.findChild<CodeEditor*>("CodeMaxPhrase")->text(), dosText(phraseServers[1]));
  EXPECT_EQ(form.findChild<CodeEditor*>("CodeMaxVXA")->text(), dosText(script));
  EXPECT_FALSE(form.editing().anyEditorModified());
  EXPECT_EQ(extraTabCaptions(), (QStringList{"Common_DEU.ps", "MainMenu.vxh"}));
  EXPECT_EQ(strFetchMacro(form.scriptModel(), "SUPPORT_NUMBER"), "0800 555 0100");
  EXPECT_TRUE(strFetchPrompt(form.scriptModel(), form.serverFiles(), "Welcome").contains("/prompts/DEU/PCM/"));
  EXPECT_TRUE(languageItem("DEU")->isChecked());
  EXPECT_FALSE(languageItem("ENU")->isChecked());
  EXPECT_TRUE(form.findChild<QMenu*>("mnuPhraseLanguages")->isEnabled());
  EXPECT_EQ(form.findChild<QLabel*>("FullPath")->text(), "Conversation script compiled OK");

  // Nothing was written: neither the edits nor a phrase server under the
  // new language's path.
  EXPECT_EQ(test::readServerFile(kScript), script);
  EXPECT_EQ(test::readServerFile(kPhraseENU), phraseServers[0]);
  EXPECT_EQ(test::readServerFile(kPhraseDEU), phraseServers[1]);
  EXPECT_EQ(seam->messages(), QStringList({kDiscardForLanguageText, kDiscardForLanguageText}));
}
