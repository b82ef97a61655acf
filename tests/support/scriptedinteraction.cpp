#include "support/scriptedinteraction.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <sstream>

namespace vxa::test {

void ScriptedInteraction::answerMessage(Answer answer, const QString& expectedText) {
  answers_.push_back(MessageAnswer{answer, expectedText, std::nullopt});
}
void ScriptedInteraction::answerMessageThat(Answer answer, testing::Matcher<const std::string&> text) {
  answers_.push_back(MessageAnswer{answer, QString(), std::move(text)});
}
void ScriptedInteraction::answerInput(std::optional<QString> answer) {
  answers_.push_back(InputAnswer{std::move(answer)});
}
void ScriptedInteraction::answerFile(const QString& path) { answers_.push_back(FileAnswer{path}); }
void ScriptedInteraction::answerColour(std::optional<QColor> colour) {
  answers_.push_back(ColourAnswer{colour});
}
void ScriptedInteraction::answerForm(FormScript script) { answers_.push_back(std::move(script)); }
void ScriptedInteraction::answerPrinter(PrinterScript script) {
  answers_.push_back(PrinterAnswer{std::move(script)});
}

ScriptedInteraction::~ScriptedInteraction() { expectAllAnswersUsed(); }

QString ScriptedInteraction::describe(const Scripted& answer) {
  struct Describe {
    QString operator()(const MessageAnswer& a) const {
      if (a.matcher) {
        std::ostringstream described;
        a.matcher->DescribeTo(&described);
        return QStringLiteral("an answer to a message box whose text ") + QString::fromStdString(described.str());
      }
      return a.expectedText.isEmpty() ? QStringLiteral("an answer to a message box")
                                      : QStringLiteral("an answer to the message box \"%1\"").arg(a.expectedText);
    }
    QString operator()(const InputAnswer& a) const {
      return QStringLiteral("an input box answer \"%1\"").arg(a.answer.value_or(QStringLiteral("(cancel)")));
    }
    QString operator()(const FileAnswer& a) const { return QStringLiteral("a file or folder \"%1\"").arg(a.path); }
    QString operator()(const ColourAnswer&) const { return QStringLiteral("a colour"); }
    QString operator()(const FormScript&) const { return QStringLiteral("a script for a modal form"); }
    QString operator()(const PrinterAnswer&) const { return QStringLiteral("a print dialog script"); }
  };
  return std::visit(Describe{}, answer);
}

void ScriptedInteraction::expectAllAnswersUsed() {
  QStringList unasked;
  for (const Scripted& answer : answers_) unasked << describe(answer);
  answers_.clear();
  // An assertion that ended the test early leaves its later answers
  // unasked: that failure is the one to read.
  if (testing::Test::HasFatalFailure()) return;
  if (!unasked.isEmpty())
    ADD_FAILURE() << "scripted but never asked for: " << unasked.join(QStringLiteral("; ")).toStdString();
}

void ScriptedInteraction::clear() {
  expectAllAnswersUsed();
  messages_.clear();
  titles_.clear();
  forms_.clear();
}

template <typename T>
std::optional<T> ScriptedInteraction::take(const QString& what) {
  if (answers_.empty() || !std::holds_alternative<T>(answers_.front())) {
    ADD_FAILURE() << "unexpected prompt: " << what.toStdString();
    return std::nullopt;
  }
  T answer = std::get<T>(answers_.front());
  answers_.pop_front();
  return answer;
}

Answer ScriptedInteraction::message(const MessageRequest& request) {
  messages_ << request.text;
  titles_ << request.title;
  bool scripted = !answers_.empty() && std::holds_alternative<MessageAnswer>(answers_.front());
  if (!scripted && request.buttons == Buttons::OK && acknowledgeNotices_) return Answer::OK;
  auto answer = take<MessageAnswer>(QStringLiteral("message box: ") + request.text);
  if (!answer) return request.buttons == Buttons::OK ? Answer::OK : Answer::Cancel;
  if (!answer->expectedText.isEmpty()) EXPECT_EQ(request.text.toStdString(), answer->expectedText.toStdString());
  if (answer->matcher) EXPECT_THAT(request.text.toStdString(), *answer->matcher);
  return answer->answer;
}

std::optional<QString> ScriptedInteraction::input(const QString& prompt, const QString& title,
                                                  const QString&) {
  messages_ << prompt;
  titles_ << title;
  auto answer = take<InputAnswer>(QStringLiteral("input box: ") + prompt);
  return answer ? answer->answer : std::nullopt;
}

QString ScriptedInteraction::openFileName(const QString& title, const QString&, const QString&) {
  auto answer = take<FileAnswer>(QStringLiteral("open file dialog: ") + title);
  return answer ? answer->path : QString();
}
QString ScriptedInteraction::saveFileName(const QString& title, const QString&, const QString&) {
  auto answer = take<FileAnswer>(QStringLiteral("save file dialog: ") + title);
  return answer ? answer->path : QString();
}
QString ScriptedInteraction::folder(const QString& title, const QString&) {
  auto answer = take<FileAnswer>(QStringLiteral("folder dialog: ") + title);
  return answer ? answer->path : QString();
}
std::optional<QColor> ScriptedInteraction::colour(const QColor&, const QString& title) {
  auto answer = take<ColourAnswer>(QStringLiteral("colour dialog: ") + title);
  return answer ? answer->colour : std::nullopt;
}

bool ScriptedInteraction::choosePrinter(QPrinter& printer, QWidget*) {
  auto answer = take<PrinterAnswer>(QStringLiteral("print dialog"));
  return answer && answer->script && answer->script(printer);
}

void ScriptedInteraction::showModal(QWidget* form) {
  forms_ << form->objectName();
  auto script = take<FormScript>(QStringLiteral("modal form: ") + form->objectName());
  if (script && *script) (*script)(form);
  form->hide();
}

ScopedScriptedInteraction::ScopedScriptedInteraction()
    : seam_(std::make_shared<ScriptedInteraction>()), previous_(installedInteraction()) {
  setInteraction(seam_);
}
ScopedScriptedInteraction::~ScopedScriptedInteraction() {
  // Checked here, not only when the last holder lets the fake go, so the
  // failure belongs to the test that scripted the answers.
  seam_->expectAllAnswersUsed();
  setInteraction(previous_);
}

}  // namespace vxa::test
