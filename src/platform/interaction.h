#pragma once
// The one seam through which code above the platform talks to the user:
// every message box, input box, file, folder and colour dialog and every
// modal show of a form goes through here, so windows can be driven by a
// scripted fake in tests.
#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

namespace vxa {

// Button sets and answers of the classic message box.
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Question, Exclamation, Critical };
enum class Answer { OK, Cancel, Yes, No, Retry };

struct MessageRequest {
  QString text;
  QString title;
  Buttons buttons = Buttons::OK;
  Icon icon = Icon::None;
  Answer defaultAnswer = Answer::OK;
};

class Interaction {
public:
  virtual ~Interaction() = default;
  virtual Answer message(const MessageRequest& request) = 0;
  // Returns nothing when the user cancelled (the classic input box gives "").
  virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                       const QString& defaultText) = 0;
  virtual QString openFileName(const QString& title, const QString& folder,
                               const QString& filter) = 0;
  virtual QString saveFileName(const QString& title, const QString& folder,
                               const QString& filter) = 0;
  virtual QString folder(const QString& title, const QString& start) = 0;
  virtual std::optional<QColor> colour(const QColor& initial, const QString& title) = 0;
  // Lets the user choose and set up the printer; false when cancelled.
  virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
  // Shows a form modally and returns when it is closed. A form that sets its
  // own result variables (Executed, strRemoteFile, ...) is read by the caller
  // afterwards: the form, not the seam, knows what its answer is.
  virtual void showModal(QWidget* form) = 0;
};

// The seam of a process with no windows of its own (the phrase runner, a
// fuzz target): it asks messages and input boxes only; every chooser
// answers "nothing chosen" and no form is shown.
class WindowlessInteraction : public Interaction {
public:
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString folder(const QString&, const QString&) override { return {}; }
  std::optional<QColor> colour(const QColor&, const QString&) override { return std::nullopt; }
  bool choosePrinter(QPrinter&, QWidget*) override { return false; }
  void showModal(QWidget*) override {}
};

// The installed seam. The application installs the Qt one at start; tests
// install a scripted one.
Interaction& interaction();
void setInteraction(std::shared_ptr<Interaction> seam);
// The installed seam itself, for a seam that stands in front of it for a while.
std::shared_ptr<Interaction> installedInteraction();

// Plain message box with OK only; the most common call.
void msgBox(const QString& text, const QString& title = QString(), Icon icon = Icon::None);
Answer msgBox(const QString& text, Buttons buttons, const QString& title = QString(),
              Icon icon = Icon::None, Answer defaultAnswer = Answer::OK);

// The title every message box gets when its caller names none: the program's
// title, as the classic runtime did.
void setApplicationTitle(const QString& title);
QString applicationTitle();

}  // namespace vxa
