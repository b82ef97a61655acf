#pragma once
// One run of the program's work (opening a file, a full check) can raise the
// same kind of notice hundreds of times: a compiled script whose 300 states
// lack their attributes, or name files the server does not have. While a
// MessageGathering lives, OK-only message boxes are held back; when the
// outermost one ends, each kind is shown once: a message met once as it
// was, a repeated one as one message with the count and the first few
// texts. A question (or any other dialog) first shows what was held, so
// the user reads the notices in the order they came before answering.
#include "platform/interaction.h"

#include <QList>
#include <functional>

namespace vxa {

class MessageGathering {
public:
  // Starts gathering, or joins the gathering that runs already.
  MessageGathering();
  // The outermost shows what was gathered.
  ~MessageGathering();
  MessageGathering(const MessageGathering&) = delete;
  MessageGathering& operator=(const MessageGathering&) = delete;

private:
  bool outermost_ = false;
};

// Runs a loop over many items with its notices gathered as above; what was
// gathered is shown also when the user stops the loop (a DeliberateEnd
// passing through), which then goes on its way.
void withMessagesGathered(const std::function<void()>& work);

// Two notices are of one kind when their titles agree and their texts agree
// up to the first path ("/") they name, or wholly when they name none.
QString messageKind(const QString& text);

// The message boxes that show a list of held notices, in the order each
// kind first came.
QList<MessageRequest> gatheredMessages(const QList<MessageRequest>& held);

// The items a message lists when a loop over many met them (files not
// found, files not saved), bounded so the box stays on the screen: the first
// `shown` items, one a line, each cut to a readable length with a note of
// how much was cut, then a line with the count of those not shown.
QString boundedList(const QStringList& items, int shown = 10);

}  // namespace vxa
