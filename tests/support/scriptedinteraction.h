#pragma once
// A scripted stand-in for the interaction seam. A test queues the answers it
// expects to be asked for, in order; every text shown is recorded; a prompt
// nobody scripted fails the test, and so does an answer nobody asked for by
// the time the fake goes away or is cleared: a question that silently stops
// appearing is a change of behaviour, not a detail. An OK-only notice too
// must be scripted (answerMessage) where the step that shows it runs: one
// nobody scripted fails the test, so an error message that nobody expected
// cannot pass unseen, even in a test that reads messages() afterwards.
#include "platform/interaction.h"
#include "support/qtprinters.h"

#include <QStringList>
#include <gmock/gmock.h>
#include <deque>
#include <functional>
#include <memory>
#include <variant>

namespace vxa::test {

class ScriptedInteraction : public Interaction {
public:
  using FormScript = std::function<void(QWidget* form)>;
  // Sets the printer up as the user would (an output file, say); returns
  // whether the user printed or cancelled.
  using PrinterScript = std::function<bool(QPrinter& printer)>;

  ScriptedInteraction() = default;
  ScriptedInteraction(const ScriptedInteraction&) = delete;
  ScriptedInteraction& operator=(const ScriptedInteraction&) = delete;
  ~ScriptedInteraction() override;

  // Queue answers. A message expectation may name the text it expects.
  void answerMessage(Answer answer, const QString& expectedText = QString());
  // For a message whose text holds parts the test cannot know exactly (a
  // system's error description, a scratch path): the text must match.
  void answerMessageThat(Answer answer, testing::Matcher<const std::string&> text);
  void answerInput(std::optional<QString> answer);
  void answerFile(const QString& path);
  void answerColour(std::optional<QColor> colour);
  void answerForm(FormScript script);
  void answerPrinter(PrinterScript script);
  // Off by default. On, OK-only notices nobody scripted are answered OK and
  // need not be read: only for a step whose notices the test does not care
  // about and cannot know; turn it off again after that step. A question
  // always needs a script.
  void setAcknowledgeNotices(bool on) { acknowledgeNotices_ = on; }

  // Every text shown so far.
  const QStringList& messages() const { return messages_; }
  const QStringList& titles() const { return titles_; }
  QStringList formsShown() const { return forms_; }
  bool allAnswersUsed() const { return answers_.empty(); }
  // Fails the running test for every queued answer that was never asked
  // for, then forgets them. Runs by itself when the fake is destroyed.
  void expectAllAnswersUsed();
  // Starts the next step of a test: forgets what was shown, after failing
  // the test for answers the step left unasked.
  void clear();

  Answer message(const MessageRequest& request) override;
  std::optional<QString> input(const QString& prompt, const QString& title,
                               const QString& defaultText) override;
  QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
  QString saveFileName(const QString& title, const QString& folder, const QString& filter) override;
  QString folder(const QString& title, const QString& start) override;
  std::optional<QColor> colour(const QColor& initial, const QString& title) override;
  bool choosePrinter(QPrinter& printer, QWidget* parent) override;
  void showModal(QWidget* form) override;

private:
  struct MessageAnswer {
    Answer answer;
    QString expectedText;
    std::optional<testing::Matcher<const std::string&>> matcher;
  };
  struct InputAnswer { std::optional<QString> answer; };
  struct FileAnswer { QString path; };
  struct ColourAnswer { std::optional<QColor> colour; };
  struct PrinterAnswer { PrinterScript script; };
  using Scripted = std::variant<MessageAnswer, InputAnswer, FileAnswer, ColourAnswer, FormScript, PrinterAnswer>;

  template <typename T> std::optional<T> take(const QString& what);
  static QString describe(const Scripted& answer);

  std::deque<Scripted> answers_;
  QStringList messages_;
  QStringList titles_;
  QStringList forms_;
  bool acknowledgeNotices_ = false;
};

// Installs a fresh scripted seam for the lifetime of the object and restores
// the previous one after (every test program starts with a scripted seam
// that nothing is scripted on, so a box outside any scope fails the test
// instead of waiting for a user who never comes).
class ScopedScriptedInteraction {
public:
  ScopedScriptedInteraction();
  ~ScopedScriptedInteraction();
  ScriptedInteraction& operator*() { return *seam_; }
  ScriptedInteraction* operator->() { return seam_.get(); }

private:
  std::shared_ptr<ScriptedInteraction> seam_;
  std::shared_ptr<Interaction> previous_;
};

}  // namespace vxa::test
