// The questions of a keyboard-interactive login: asked in order, each in its
// own window, masked when the server asks so, and Cancel as an empty answer.
#include "logviewer/KeyboardAuthentication.h"
#include "support/scriptedinteraction.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vxa;

TEST(KeyboardAuthentication, EachQuestionIsAnsweredInOrderMaskedWhenAsked) {
  test::ScopedScriptedInteraction seam;
  auto answer = [](const QString& text, bool masked, bool ok) {
    return [=](QWidget* form) {
      EXPECT_EQ(form->windowTitle(), "Keyboard authentication");
      auto* box = form->findChild<QLineEdit*>("txtAnswer");
      EXPECT_EQ(box->echoMode() == QLineEdit::Password, masked);
      box->setText(text);
      form->findChild<QPushButton*>(ok ? "btnOK" : "btnCancel")->click();
    };
  };
  seam->answerForm(answer("operator", false, true));
  seam->answerForm(answer("secret", true, true));
  seam->answerForm(answer("typed then cancelled", true, false));
  const QStringList answers = tailwick::answerKeyboardQuestions(
      {{"Login:", true}, {"Password:", false}, {"One-time code:", false}});
  EXPECT_EQ(answers, (QStringList{"operator", "secret", ""}));
  EXPECT_TRUE(seam->allAnswersUsed());
}
