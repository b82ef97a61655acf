#include "logviewer/KeyboardAuthentication.h"

#include "platform/interaction.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vxa::tailwick {

frmKeyboardAnswer::frmKeyboardAnswer(const KeyboardQuestion& question) {
  setObjectName(QStringLiteral("frmKeyboardAnswer"));
  setWindowTitle(QStringLiteral("Keyboard authentication"));
  auto* layout = new QVBoxLayout(this);
  lblPrompt_ = new QLabel(question.prompt, this);
  lblPrompt_->setObjectName(QStringLiteral("lblPrompt"));
  txtAnswer_ = new QLineEdit(this);
  txtAnswer_->setObjectName(QStringLiteral("txtAnswer"));
  txtAnswer_->setEchoMode(question.echo ? QLineEdit::Normal : QLineEdit::Password);
  lblPrompt_->setBuddy(txtAnswer_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  layout->addWidget(lblPrompt_);
  layout->addWidget(txtAnswer_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Executed = true;
    hide();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] {
    Executed = false;
    hide();
  });
}

QStringList answerKeyboardQuestions(const QList<KeyboardQuestion>& questions) {
  QStringList answers;
  for (const KeyboardQuestion& question : questions) {
    frmKeyboardAnswer form(question);
    interaction().showModal(&form);
    answers << (form.Executed ? form.txtAnswer()->text() : QString());
  }
  return answers;
}

}  // namespace vxa::tailwick
