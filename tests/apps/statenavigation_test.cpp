// Navigating the compiled sample conversation on the test server: the state
// tree and its export, the references window in both modes, the jump into
// the conversation a state runs, and the freshly compiled XML.
#include "apps/quindlefixture.h"
#include "editor/ActiveEditor.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/ExplorerPane.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "scriptmodel/StateJumps.h"
#include "scriptmodel/StateList.h"
#include "scriptmodel/StateTree.h"
#include "scriptmodel/TreeExport.h"
#include "scriptmodel/frmStateReferencesList.h"
#include "shell/ProgramVariables.h"
#include "shell/StartupPorts.h"
#include "shell/frmTextView.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

const QString kMainMenu = test::kTui + "MainMenu.vxa";

int rowOfState(const Grid& list, const QString& name) {
  for (int row = list.fixedRows(); row < list.rows(); ++row)
    if (list.text(row, statelist::kState) == name) return row;
  return -1;
}

QTreeWidgetItem* childNamed(QTreeWidgetItem* node, const QString& text) {
  for (int i = 0; i < node->childCount(); ++i)
    if (node->child(i)->text(0) == text) return node->child(i);
  ADD_FAILURE() << "no child " << text.toStdString();
  return node;
}

// Index (from 0) of the line of the server file that holds the fragment.
int serverLineOf(const QString& path, const QByteArray& fragment) {
  const QList<QByteArray> lines = test::readServerFile(path).split('\n');
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].contains(fragment)) return i;
  return -1;
}

class StateNavigationTest : public test::QuindleAppTest {};

TEST_F(StateNavigationTest, TheTreeUnfoldsFromTheRootAndExportsAsTheExpectedText) {
  startAndOpen(kMainMenu);
  StateTree& tree = *form1().findChild<StateTree*>("gridTree");
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree.topLevelItem(0);
  EXPECT_EQ(root->text(0), "Welcome");
  QTreeWidgetItem* check = childNamed(root, "Default: CheckCaller");
  check->setExpanded(true);
  QTreeWidgetItem* menu = childNamed(check, "Known: MainMenu");
  menu->setExpanded(true);
  menu->setExpanded(false);
  childNamed(check, "Unknown: AskAccount")->setExpanded(true);

  // A click on a node shows the state's definition in the script's tab.
  emit tree.nodeClick(check);
  EXPECT_EQ(tabs().selectedTab(), 1);
  EXPECT_EQ(form1().findChild<CodeEditor*>("CodeMaxVXA")->selection().startLine, serverLineOf(kMainMenu, "CheckCaller = Backend"));

  QTemporaryDir out;
  const QString path = out.filePath("tree.txt");
  seam->answerFile(path);
  seam->answerMessage(Answer::No, kExportDoneText);
  form1().findChild<QAction*>("mnuExportTreeViewToFile")->trigger();
  QFile written(path), expected(VXA_SOURCE_DIR "/tests/scriptmodel/expected/MainMenu.vxa_TreeOutput_.TXT");
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), expected.readAll());
  EXPECT_TRUE(seam->allAnswersUsed());
  seam->clear();

  // Any state of the list starts a new tree.
  Grid& list = *form1().findChild<Grid*>("gridList");
  form1().findChild<ExplorerPane*>("tabExplore")->setTab(ExplorerPane::List);
  list.select(rowOfState(list, "Goodbye"), 1);
  form1().findChild<QAction*>("mnuStartNewTreeWithThisState")->trigger();
  EXPECT_EQ(form1().findChild<ExplorerPane*>("tabExplore")->Tab(), ExplorerPane::Tree);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "Goodbye");
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

TEST_F(StateNavigationTest, TheReferencesWindowListsReferrersAndTheUnusedStates) {
  startAndOpen(kMainMenu);
  Grid& list = *form1().findChild<Grid*>("gridList");
  form1().findChild<ExplorerPane*>("tabExplore")->setTab(ExplorerPane::List);
  list.select(rowOfState(list, "MainMenu"), 1);

  QStringList referrers;
  seam->answerForm([&](QWidget* shown) {
    auto* window = qobject_cast<frmStateReferencesList*>(shown);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "MainMenu");
    Grid& grid = *window->findChild<Grid*>("gridList");
    for (int row = 1; row < grid.rows(); ++row) referrers << grid.text(row, statereferences::kStateName);
    grid.select(referrers.indexOf("AnythingElse") + 1, 0);
    emit grid.dblClick();
  });
  form1().findChild<QAction*>("mnuViewAllStatesThatReferenceSelectedState")->trigger();
  EXPECT_EQ(referrers, (QStringList{"CheckCaller", "ValidateAccount", "AnythingElse", "SpringPromotion"}));
  // The double-click showed the referrer's own definition line.
  EXPECT_EQ(form1().findChild<CodeEditor*>("CodeMaxVXA")->selection().startLine, serverLineOf(kMainMenu, "AnythingElse = PlayPhrase"));

  QString report;
  seam->answerForm([&](QWidget* shown) {
    auto* window = qobject_cast<frmStateReferencesList*>(shown);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), kFindUnusedStatesCaption);
    report = window->txtOutput()->toPlainText();
  });
  form1().findChild<QAction*>("mnuFindUnusedStates")->trigger();
  QStringList unused;
  for (const QString& line : report.split('\n'))
    if (line.endsWith(": {none}")) unused << line.chopped(8);
  unused.sort();
  EXPECT_EQ(unused, (QStringList{"SpringPromotion", "Welcome"}));
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST_F(StateNavigationTest, LoadThisConversationOpensTheGosubScriptAndShowXmlRecompiles) {
  startAndOpen(kMainMenu);
  Grid& list = *form1().findChild<Grid*>("gridList");
  form1().findChild<ExplorerPane*>("tabExplore")->setTab(ExplorerPane::List);
  list.select(rowOfState(list, "PlaceOrder"), 1);
  form1().findChild<QAction*>("mnuLoadConversation")->trigger();
  EXPECT_EQ(programVariables().strCurrentScriptPath, test::kTui + "Orders.vxa");
  EXPECT_EQ(tabs().caption(1), "Orders.vxa");
  EXPECT_EQ(form1().findChild<StateTree*>("gridTree")->topLevelItem(0)->text(0),
            QString::fromUtf8(form1().scriptModel().xmlDocScript.child("Script").attribute("RootState").value()));

  form1().findChild<QAction*>("mnuShowXML")->trigger();
  ASSERT_TRUE(textViewLoaded());
  const QString xml = textView().macroEditor()->text();
  EXPECT_TRUE(xml.contains("Orders.vxa")) << xml.left(200).toStdString();
  EXPECT_TRUE(xml.contains("<States>"));
  unloadTextView();
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

// The jump into another conversation and the exit procedure hear of an
// unsaved edit in any tab, the script's, the phrase server's and an extra
// file's alike: both ask the editing side. Yes to the jump's question
// keeps the edit and the open conversation.
TEST_F(StateNavigationTest, AnEditInAnyTabHoldsTheJumpIntoAnotherConversation) {
  startAndOpen(kMainMenu);
  Grid& list = *form1().findChild<Grid*>("gridList");
  form1().findChild<ExplorerPane*>("tabExplore")->setTab(ExplorerPane::List);
  ASSERT_GE(tabs().tabCount(), 3);
  for (int tab = 1; tab <= 3; ++tab) {
    SCOPED_TRACE(tab);
    CodeEditor* editor = editorOfTab(tabs(), tab);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(startupServices().documents().anyEditorModified());
    editor->insertAt("x", 0, 0);
    EXPECT_TRUE(startupServices().documents().anyEditorModified());
    EXPECT_TRUE(form1().editing().anyEditorModified());

    list.select(rowOfState(list, "PlaceOrder"), 1);
    seam->answerMessage(Answer::Yes, kJumpLosesEditsQuestion);
    form1().findChild<QAction*>("mnuLoadConversation")->trigger();
    EXPECT_TRUE(seam->allAnswersUsed());
    EXPECT_EQ(programVariables().strCurrentScriptPath, kMainMenu);
    EXPECT_TRUE(editor->modified());
    editor->setModified(false);
  }
  EXPECT_EQ(seam->messages(), QStringList(3, kJumpLosesEditsQuestion));
}

// Edits since the compile move the states' definitions away from the lines
// the compile gave them; a click in the list still lands on the state's own
// definition, whether the edit was saved or not.
class StaleStateLinesTest : public test::OwnScriptAppTest {
protected:
  StaleStateLinesTest() : OwnScriptAppTest(test::kTui + "StaleStateLines.vxa") {}
};

TEST_F(StaleStateLinesTest, AClickAfterAnEditLandsOnTheStatesOwnDefinition) {
  startAndOpen(test::kTui + "StaleStateLines.vxa");
  CodeEditor& editor = *form1().findChild<CodeEditor*>("CodeMaxVXA");
  Grid& list = *form1().findChild<Grid*>("gridList");
  form1().findChild<ExplorerPane*>("tabExplore")->setTab(ExplorerPane::List);
  const QString eol = editor.text(0).endsWith("\r\n") ? "\r\n" : "\n";
  auto lineOf = [&](const QString& start) {
    for (int line = 0; line < editor.lineCount(); ++line)
      if (editor.lineText(line).startsWith(start)) return line;
    return -1;
  };
  auto removeLine = [&](int line) {
    editor.selectLine(line);
    editor.removeSelectedText();
  };
  // Each edit comes on top of those before it; nothing compiles in between.
  struct Edit {
    const char* what;
    std::function<void()> apply;
    bool save;
  } edits[] = {
      {"no edit", [] {}, false},
      {"a line added at the top", [&] { editor.insertAt("// one more line" + eol, 0, 0); }, false},
      {"the same, saved", [] {}, true},
      {"three lines added above SayBalance",
       [&] { editor.insertAt(QString("// more" + eol).repeated(3), lineOf("SayBalance = "), 0); }, false},
      {"the first two lines removed, saved", [&] {
         removeLine(0);
         removeLine(0);
       }, true},
  };
  const QStringList states = {"SayBalance", "ValidateAccount", "Welcome", "AnythingElse", "MainMenu"};
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    edit.apply();
    if (edit.save) {
      form1().editing().files().mnuSave->trigger();
      ASSERT_FALSE(editor.modified());
    }
    for (const QString& state : states) {
      SCOPED_TRACE(state.toStdString());
      list.select(rowOfState(list, state), 1);
      EXPECT_EQ(tabs().selectedTab(), 1);
      EXPECT_EQ(editor.selection().startLine, lineOf(state + " = "));
    }
  }
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

// After an edit, lines that mention a state near their start stand nearer
// the compiled line than its definition: comments above it or in its body,
// and states whose names hold its name (Ask in AskAccount, Order in
// ReOrder). The jump still lands on the definition, edit unsaved or saved.
class MentionedStatesTest : public test::OwnScriptAppTest {
protected:
  MentionedStatesTest() : OwnScriptAppTest(kScript) {}
  static inline const QString kScript = test::kTui + "MentionedStates.vxa";
};

TEST_F(MentionedStatesTest, AJumpAfterAnEditLandsOnTheDefinitionNotOnAMention) {
  // MainMenu with a comment in SayBalance's body, Ask just below AskAccount
  // and ReOrder just above Order.
  QString script = QString::fromUtf8(original);
  const QString eol = script.contains("\r\n") ? "\r\n" : "\n";
  auto block = [&](const QString& name) {
    return name + " = Backend" + eol + "{" + eol + "    Function = Lookup" + name + eol +
           "    next = Default, AnythingElse" + eol + "}" + eol + eol;
  };
  const QString sayBalanceEnd = "    next = Success, PlayBalance" + eol + "    next = Error, SystemError" + eol;
  ASSERT_TRUE(script.contains(sayBalanceEnd));
  script.replace(sayBalanceEnd, sayBalanceEnd + "    //SayBalance needs the account number" + eol);
  ASSERT_TRUE(script.contains("ValidateAccount = "));
  script.replace("ValidateAccount = ", block("Ask") + "ValidateAccount = ");
  script += eol + block("ReOrder") + block("Order");
  ASSERT_TRUE(test::writeServerFile(kScript, script.toUtf8()));

  startAndOpen(kScript);
  CodeEditor& editor = *form1().findChild<CodeEditor*>("CodeMaxVXA");
  Grid& list = *form1().findChild<Grid*>("gridList");
  form1().findChild<ExplorerPane*>("tabExplore")->setTab(ExplorerPane::List);
  const QString opened = editor.text();
  auto lineOf = [&](const QString& start) {
    for (int line = 0; line < editor.lineCount(); ++line)
      if (editor.lineText(line).startsWith(start)) return line;
    return -1;
  };
  auto insertAbove = [&](const QString& state, const QString& text) { editor.insertAt(text, lineOf(state + " = "), 0); };
  // A state of as many lines as lie between two definitions, so that the
  // lower one's compiled line shows the upper one after the insert.
  auto stateSpanning = [&](const QString& upper, const QString& lower) {
    const int lines = lineOf(lower + " = ") - lineOf(upper + " = ");
    return "Inserted = Backend" + eol + "{" + eol + QString("    next = Default, AnythingElse" + eol).repeated(lines - 3) +
           "}" + eol;
  };
  struct Edit {
    const char* what;
    std::function<void()> apply;
  } edits[] = {
      {"//Name above the definition", [&] { insertAbove("SayBalance", "//SayBalance fetches the balance" + eol); }},
      {"; Name above the definition", [&] { insertAbove("SayBalance", "; SayBalance comes next" + eol); }},
      {"\"Name\" above the definition", [&] { insertAbove("SayBalance", "\"SayBalance\" is said below" + eol); }},
      {"//Order above Order", [&] { insertAbove("Order", "//Order comes last" + eol); }},
      {"three lines removed at the top: a comment in the body is nearer", [&] {
         editor.selectLine(0);
         editor.removeSelectedText();
         editor.selectLine(0);
         editor.removeSelectedText();
         editor.selectLine(0);
         editor.removeSelectedText();
       }},
      {"a new state above AskAccount", [&] { insertAbove("AskAccount", stateSpanning("AskAccount", "Ask")); }},
      {"a new state above ReOrder", [&] { insertAbove("ReOrder", stateSpanning("ReOrder", "Order")); }},
      {"40 lines added at the top", [&] { editor.insertAt(QString("// more" + eol).repeated(40), 0, 0); }},
      {"three comment lines above ReOrder", [&] { insertAbove("ReOrder", QString("// more" + eol).repeated(3)); }},
  };
  const QStringList states = {"SayBalance", "Ask", "AskAccount", "Order", "ReOrder", "Welcome", "MainMenu"};
  for (const bool save : {false, true}) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(edit.what) + (save ? ", saved" : ", unsaved"));
      // Each edit on the text as opened; nothing compiles in between.
      editor.setText(opened, true);
      edit.apply();
      if (save) {
        form1().editing().files().mnuSave->trigger();
        ASSERT_FALSE(editor.modified());
      }
      for (const QString& state : states) {
        SCOPED_TRACE(state.toStdString());
        const int row = rowOfState(list, state);
        ASSERT_GT(row, 0);
        list.select(row, 1);
        EXPECT_EQ(tabs().selectedTab(), 1);
        EXPECT_EQ(editor.selection().startLine, lineOf(state + " = "));
      }
    }
  }
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}

}  // namespace
