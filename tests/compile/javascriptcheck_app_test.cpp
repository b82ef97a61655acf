// The main window's JavaScript check in the running IDE against the test
// server: the File menu command checks the open conversation's tabs through
// the phrase tester, lists an error at the phrase server's line, and refuses
// while the tester is shown.
#include "apps/quindlefixture.h"
#include "compile/ErrorGrid.h"
#include "compile/JavaScriptSyntaxCheck.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

class JavaScriptCheckAppTest : public test::QuindleAppTest {};

TEST_F(JavaScriptCheckAppTest, TheMenuChecksTheOpenTabsAndRefusesWhileTheTesterIsShown) {
  startAndOpen(test::kTui + "MainMenu.vxa");
  Form1& form = form1();
  QAction* item = form.findChild<QAction*>("mnuCheckJavaScriptSyntax");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));

  seam->answerMessage(Answer::OK, kNoJavaScriptErrorText);
  item->trigger();
  EXPECT_TRUE(seam->allAnswersUsed()) << seam->messages().join("\n").toStdString();

  // An unsaved edit is checked as it stands: a broken line after the phrase
  // Welcome's opening line is listed at its own editor line.
  CodeEditor& phrase = *form.findChild<CodeEditor*>("CodeMaxPhrase");
  int opening = -1;
  for (int line = 0; line < phrase.lineCount() && opening < 0; ++line)
    if (phrase.lineText(line).startsWith("Welcome = JavaScript")) opening = line;
  ASSERT_GE(opening, 0);
  QStringList lines = phrase.text().split("\r\n");
  lines.insert(opening + 1, "    var = 1;");
  phrase.setText(lines.join("\r\n"), true);
  item->trigger();
  Grid& grid = *form.findChild<Grid*>("gridError");
  ASSERT_EQ(grid.rows(), 1);
  EXPECT_EQ(grid.text(0, errorgrid::kFileName), programVariables().strCurrentPhrasePath);
  EXPECT_EQ(grid.text(0, errorgrid::kLineNumber).trimmed(), QString::number(opening + 1));
  EXPECT_TRUE(grid.isVisibleTo(&form));

  form.findChild<QAction*>("mnuPlayPhrase")->trigger();
  seam->clear();
  grid.setRows(0);
  seam->answerMessage(Answer::OK, kCloseTesterFirstText);
  item->trigger();
  EXPECT_EQ(grid.rows(), 0);
}

// A function of an included header file that does not parse is listed at
// the index of its broken line, as the editor counts lines (the tester's
// note, counting from 1 as files do, names the line after it), and the
// row's jump selects that very line.
TEST_F(JavaScriptCheckAppTest, ABrokenHeaderFunctionIsListedAndShownAtItsLine) {
  const QString header = test::kTui + "CheckHelpers.vxh";
  const QString script = test::kTui + "CheckHelpers.vxa";
  QByteArray main = test::readServerFile(test::kTui + "MainMenu.vxa");
  ASSERT_TRUE(main.contains("#include \"MainMenu.vxh\""));
  main.replace("#include \"MainMenu.vxh\"", "#include \"MainMenu.vxh\"\n#include \"CheckHelpers.vxh\"");
  ASSERT_TRUE(test::writeServerFile(script, main));
  // The broken line is the file's line 7, the editor's line 6.
  ASSERT_TRUE(test::writeServerFile(header, "// Helpers\n\nHelp = JavaState\n{\n    script = ;\n"
                                            "        function Helper() {\n        var x = ;\n        }\n    <end>\n"
                                            "    next = Default, Help\n}\n"));
  startAndOpen(script);
  Form1& form = form1();
  seam->setAcknowledgeNotices(true);
  form.findChild<QAction*>("mnuCheckJavaScriptSyntax")->trigger();
  Grid& grid = *form.findChild<Grid*>("gridError");
  ASSERT_GT(grid.rows(), 0);
  for (int row = 0; row < grid.rows(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(grid.text(row, errorgrid::kFileName), header);
    EXPECT_EQ(grid.text(row, errorgrid::kLineNumber).trimmed(), "6");
    grid.select(row, 1);
    const auto* editor = qobject_cast<CodeEditor*>(tabs().editor(tabs().selectedTab()));
    ASSERT_TRUE(editor);
    EXPECT_EQ(tabs().serverPath(tabs().selectedTab()), header);
    EXPECT_EQ(editor->selection().startLine, 6);
    EXPECT_EQ(editor->lineText(6).trimmed(), "var x = ;");
  }
  test::removeServerFile(script);
  test::removeServerFile(header);
}

}  // namespace
