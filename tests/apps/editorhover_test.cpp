// Hover texts and click expansions on the compiled sample conversation
// against the test server: a macro shows its value, a prompt of the phrase
// server its wave, and a click on a prompt in the script fetches its
// wording from the prompt list of the wave's folder on the server.
#include "apps/quindlefixture.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "shell/cTooltip.h"
#include "shell/frmTextView.h"
#include "support/editorpoints.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// The line of the editor that starts with the text, -1 when none does.
int lineStarting(const CodeEditor& editor, const QString& start) {
  for (int line = 0; line < editor.lineCount(); ++line)
    if (editor.lineText(line).trimmed().startsWith(start)) return line;
  return -1;
}

// A point in the middle of the word at the start of that line.
QPoint pointOn(CodeEditor& editor, int line, const QString& word) {
  return test::pointOfCharacter(editor, line, int(editor.lineText(line).indexOf(word)) + int(word.size()) / 2);
}

void sendMouse(CodeEditor& editor, QEvent::Type type, const QPoint& at, Qt::MouseButton button) {
  QMouseEvent event(type, QPointF(at), editor.viewport()->mapToGlobal(QPointF(at)), button,
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
  QApplication::sendEvent(editor.viewport(), &event);
}

class EditorHoverTest : public test::QuindleAppTest {};

}  // namespace

TEST_F(EditorHoverTest, MacrosShowTheirValuesAndPromptsFindTheirWavesThroughTheServersPromptLists) {
  startAndOpen(test::kTui + "MainMenu.vxa");
  Form1& form = form1();
  ASSERT_EQ(tabs().caption(2), "MainMenu_ENU.ps");
  CodeEditor& script = *form.findChild<CodeEditor*>("CodeMaxVXA");

  // A macro of the compiled script, hovered in the script editor.
  const int retries = lineStarting(script, "Retries = MAX_RETRIES");
  ASSERT_GE(retries, 0);
  sendMouse(script, QEvent::MouseMove, pointOn(script, retries, "MAX_RETRIES"), Qt::NoButton);
  EXPECT_EQ(form.objTooltip().ToolText(&script), "3");

  // A prompt hovered in the phrase server shows its wave.
  tabs().selectTab(2);
  CodeEditor& phrase = *form.findChild<CodeEditor*>("CodeMaxPhrase");
  const int welcome = lineStarting(phrase, "Welcome = Greetings");
  ASSERT_GE(welcome, 0);
  sendMouse(phrase, QEvent::MouseMove, pointOn(phrase, welcome, "Welcome"), Qt::NoButton);
  EXPECT_TRUE(form.objTooltip().ToolText(&phrase).endsWith("/prompts/ENU/PCM/Greetings/GreetingsENU001.wav"))
      << form.objTooltip().ToolText(&phrase).toStdString();
  // A macro of the phrase server, in the phrase server.
  const int company = lineStarting(phrase, "COMPANY_NAME");
  ASSERT_GE(company, 0);
  sendMouse(phrase, QEvent::MouseMove, pointOn(phrase, company, "COMPANY_NAME"), Qt::NoButton);
  EXPECT_EQ(form.objTooltip().ToolText(&phrase), "Quarnel Telecom");

  // A click on the prompt in the script: its wave and its wording, fetched
  // from the prompt list of the wave's folder on the server.
  form.findChild<QAction*>("mnuShowMacroExpansions")->trigger();
  ASSERT_TRUE(form.findChild<QAction*>("mnuShowMacroExpansions")->isChecked());
  tabs().selectTab(1);
  const int state = lineStarting(script, "Welcome = PlayPhrase");
  ASSERT_GE(state, 0);
  const QPoint at = pointOn(script, state, "Welcome");
  sendMouse(script, QEvent::MouseButtonPress, at, Qt::LeftButton);
  sendMouse(script, QEvent::MouseButtonRelease, at, Qt::LeftButton);
  const QString expansion = form.findChild<CodeEditor*>("CodeMaxMacro")->text();
  EXPECT_TRUE(expansion.startsWith("/opt/quarnel/sombreline/share/prompts/ENU/PCM/Greetings/GreetingsENU001.wav\r\n"))
      << expansion.toStdString();
  EXPECT_TRUE(expansion.endsWith("\"Welcome to Quarnel Telecom.\"")) << expansion.toStdString();
  EXPECT_EQ(textView().macroEditor()->text(), expansion);
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
  unloadTextView();
}
