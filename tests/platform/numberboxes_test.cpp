// The platform's boxes that take a whole number, each driven by the one
// table of typed texts: Go To Line and the editor options' font size and
// tab width. A box takes the whole text's number when it lies in its range
// and refuses anything else; a spin box refuses each keystroke that would
// leave no number in range, so what it shows is what it holds.
#include "platform/codeeditor.h"
#include "platform/codeeditorcommands.h"
#include "platform/codeeditoroptionsdialog.h"
#include "platform/wholenumber.h"
#include "support/numberinputs.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <limits>

using namespace vxa;

TEST(NumberBoxes, GoToLineTakesTheWholeNumberOrSaysItIsNone) {
  test::ScopedScriptedInteraction seam;
  CodeEditor editor;
  QStringList lines;
  for (int i = 0; i < 100; ++i) lines << QString::number(i);
  editor.setText(lines.join('\n'));
  for (const test::NumberInput& input : test::numberInputs()) {
    SCOPED_TRACE(input.text.toStdString());
    seam->clear();
    editor.setCaretPosition(40, 0);
    seam->answerInput(input.text);
    const bool taken = input.takenIn(1, std::numeric_limits<int>::max());
    const bool refused = !taken && input.kind != test::NumberInput::Blank;
    if (refused) seam->answerMessage(Answer::OK, "\"" + input.text.trimmed() + "\" is not a line number.");
    editor.execute(EditorCommand::GotoLine, -1);
    // A line past the last goes to the last.
    EXPECT_EQ(editor.caretPosition().line, taken ? int(std::min<qint64>(input.number, 100)) - 1 : 40);
    EXPECT_TRUE(seam->allAnswersUsed());
  }
}

namespace {

// Types the text over the spin box's whole text, key by key, then Enter.
void typeInto(QSpinBox* box, const QString& text) {
  QLineEdit* edit = box->findChild<QLineEdit*>();
  edit->selectAll();
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(edit, &enter);
}

}  // namespace

TEST(NumberBoxes, TheEditorOptionsSpinBoxesHoldWhatTheyShow) {
  EditorProfile profile;
  profile.tabWidth = 4;
  CodeEditorOptionsDialog dialog(profile, {});
  for (const char* name : {"spnFontSize", "spnTabWidth"}) {
    auto* box = dialog.findChild<QSpinBox*>(name);
    ASSERT_NE(box, nullptr) << name;
    for (const test::NumberInput& input : test::numberInputs()) {
      SCOPED_TRACE(std::string(name) + ": " + input.text.toStdString());
      const int before = box->minimum() + 1;
      box->setValue(before);
      typeInto(box, input.text);
      const WholeNumber shown = readWholeNumber(box->text(), box->minimum(), box->maximum());
      if (input.takenIn(box->minimum(), box->maximum())) {
        EXPECT_EQ(box->value(), input.number);
      }
      // Whatever was typed, the box holds the number it shows, or what it held.
      if (shown.reading == NumberReading::Number)
        EXPECT_EQ(box->value(), shown.value) << box->text().toStdString();
      else
        EXPECT_EQ(box->value(), before) << box->text().toStdString();
      EXPECT_EQ(dialog.profile().tabWidth, box->objectName() == "spnTabWidth" ? box->value() : 4);
    }
  }
}
