#pragma once
// The questions of a keyboard-interactive login, asked one by one in a small
// window titled "Keyboard authentication"; an answer the server does not
// want shown is typed masked.
#include "platform/sshclient.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace vxa::tailwick {

class frmKeyboardAnswer : public QDialog {
  Q_OBJECT
public:
  explicit frmKeyboardAnswer(const KeyboardQuestion& question);
  QLineEdit* txtAnswer() const { return txtAnswer_; }
  // True when closed with OK.
  bool Executed = false;

private:
  QLabel* lblPrompt_;
  QLineEdit* txtAnswer_;
};

// One answer per question, in their order; a question the user cancelled
// gets an empty answer.
QStringList answerKeyboardQuestions(const QList<KeyboardQuestion>& questions);

}  // namespace vxa::tailwick
