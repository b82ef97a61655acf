#include "shell/CommandScope.h"

#include "platform/forms.h"

#include <QList>
#include <QSet>

namespace vxa {
namespace {

// A command's waits let events run, so a second command can start in the
// middle of the first: it begins deeper in the event processing and is a
// command of its own, which says what it meets itself.
struct Frame {
  int depth = 0;
  QSet<QString> noted;
};

QList<Frame>& frames() {
  static QList<Frame> running;
  return running;
}

}  // namespace

CommandScope::CommandScope(Start start) {
  QList<Frame>& running = frames();
  const int depth = eventProcessingDepth();
  if (start == Start::New || running.isEmpty() || depth > running.last().depth) {
    running.append(Frame{depth, {}});
    outermost_ = true;
  }
}

CommandScope::~CommandScope() {
  QList<Frame>& running = frames();
  if (outermost_ && !running.isEmpty()) running.removeLast();
}

bool CommandScope::noteFirstTime(const QString& fact) {
  QList<Frame>& running = frames();
  if (running.isEmpty()) return true;
  QSet<QString>& noted = running.last().noted;
  if (noted.contains(fact)) return false;
  noted.insert(fact);
  return true;
}

bool CommandScope::noted(const QString& fact) {
  const QList<Frame>& running = frames();
  return !running.isEmpty() && running.last().noted.contains(fact);
}

}  // namespace vxa
