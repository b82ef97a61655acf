#include "remote/RemoteCommand.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/sshclient.h"
#include "platform/timelimits.h"
#include "remote/ConnectionDown.h"
#include "remote/ShellQuote.h"
#include "remote/ServerShell.h"
#include "shell/CommandScope.h"
#include "shell/frmSplash.h"

#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace vxa {
namespace {

constexpr qsizetype kTailLength = 512;

// A command is sent at most this many times more after its first wait ran out.
constexpr int kMaxResends = 3;

// The longest the wait for a command goes without letting pending events run.
constexpr int kWaitStepMilliseconds = 100;

}  // namespace

bool endsWithRootPrompt(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  return end >= 2 && text.at(end - 2) == QLatin1Char(']') && text.at(end - 1) == QLatin1Char('#');
}

void CommandCompletion::begin() {
  tail_.clear();
  complete_ = false;
}

bool CommandCompletion::add(const QString& piece) {
  tail_ += piece;
  if (tail_.size() > kTailLength) tail_ = tail_.right(kTailLength);
  // Once the prompt was seen the command is done, whatever follows.
  if (!complete_) complete_ = endsWithRootPrompt(tail_);
  return complete_;
}

bool timeLimitPassed(const QDateTime& start, const QDateTime& now, int lMaxSeconds, int secondMilliseconds) {
  if (lMaxSeconds <= 0) return false;
  return now.toMSecsSinceEpoch() / secondMilliseconds - start.toMSecsSinceEpoch() / secondMilliseconds > lMaxSeconds;
}

void ServerShell::CallRemoteFunction(const QString& strCommandString, int lMaxSeconds) {
  CallRemoteFunction(strCommandString, lMaxSeconds, {});
}

void ServerShell::CallRemoteFunction(const QString& strCommandString, int lMaxSeconds,
                                     const std::function<void()>& meanwhile) {
  const CommandScope command;
  // A command typed ahead is this one, already on its way, or one that must
  // end before the next line goes in: the shell runs one line at a time.
  if (typedAhead_) {
    const TypedCommand ahead = *std::exchange(typedAhead_, std::nullopt);
    if (ahead.command == strCommandString && bSessionActive() && !connectionFoundDown()) {
      if (meanwhile) meanwhile();
      awaitCommand(ahead);
      return;
    }
    settleTypedAhead(ahead);
  }
  // A shell that the server or the network ended is opened again first;
  // a command that found the connection down sends nothing more.
  bCommandComplete = false;
  if (connectionFoundDown() || !ensureSession()) {
    tellConnectionDown();
    return;
  }
  if (containsControlCharacter(strCommandString)) {
    msgBox(controlCharacterRefusalText(strCommandString));
    return;
  }
  TypedCommand sent{strCommandString, lMaxSeconds, {}};
  typeCommand(sent);
  if (meanwhile) meanwhile();
  awaitCommand(sent);
}

void ServerShell::sendAhead(const QString& strCommandString, int lMaxSeconds) {
  // Only a line the waiting call would type itself, on a shell that is
  // there: anything else is left to that call, which says what is wrong.
  if (typedAhead_ || connectionFoundDown() || !bSessionActive() || containsControlCharacter(strCommandString)) return;
  TypedCommand sent{strCommandString, lMaxSeconds, {}};
  typeCommand(sent);
  typedAhead_ = sent;
}

void ServerShell::typeCommand(TypedCommand& sent) {
  runStep(where("CallRemoteFunction"), [&] {
    txtInput()->setText(sent.command);
    sent.start = QDateTime::currentDateTime();
  });
  SendBtn_Click();
}

void ServerShell::settleTypedAhead(const TypedCommand& ahead) {
  // Nobody waits for its results; it only has to be over. A line that does
  // not end within its limit goes with its shell, whose prompt could
  // otherwise be taken for the end of the next command.
  while (!bCommandComplete && bSessionActive()) {
    if (timeLimitPassed(ahead.start, QDateTime::currentDateTime(), std::max(ahead.lMaxSeconds, 1),
                        timeLimits().commandSecondMilliseconds)) {
      closeShell();
      return;
    }
    client_->waitForOutput(kWaitStepMilliseconds);
    doEvents();
  }
}

void ServerShell::awaitCommand(TypedCommand sent) {
  const ProcedureName here = where("CallRemoteFunction");
  const int lMaxSeconds = sent.lMaxSeconds;
  int attempts = 0;
  for (;;) {
    if (bCommandComplete) return;
    // Without a limit nothing else would end the wait once the session is
    // gone: no prompt can come back on a closed shell.
    if (lMaxSeconds <= 0 && !bSessionActive()) {
      tellConnectionDown();
      return;
    }
    if (timeLimitPassed(sent.start, QDateTime::currentDateTime(), lMaxSeconds,
                        timeLimits().commandSecondMilliseconds)) {
      if (attempts >= kMaxResends) {
        msgBox(QStringLiteral("Command took too much time to complete: ") + sent.command);
        return;
      }
      runStep(here, [&] {
        splash().appendStatus(QStringLiteral("** Socket closed to Sombreline - reestablishing and resending command **"));
      });
      // Returns once the new shell showed its prompt; a server that cannot
      // be reached is not waited for again.
      if (!reconnectShell()) {
        tellConnectionDown();
        return;
      }
      ++attempts;
      runStep(here, [&] {
        splash().appendStatus(QStringLiteral("** reissuing last failed command **"));
        splash().appendStatus(sent.command);
      });
      typeCommand(sent);
    }
    // Ends as soon as output arrives: the prompt is usually in it.
    client_->waitForOutput(kWaitStepMilliseconds);
    doEvents();
  }
}

}  // namespace vxa
