// The main window's JavaScript check in the running IDE against the test
// server: the File menu command checks the open conversation's tabs through
// the phrase tester, lists an error at the phrase server's line, and refuses
// while the tester is shown.
#include "apps/quindlefixture.h"
#include "compile/ErrorGrid.h"
#include "compile/JavaScriptSyntaxCheck.h"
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

}  // namespace
