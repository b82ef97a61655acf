#include "phrasetester/ImmediateMode.h"

#include <algorithm>

namespace vxa::phrasetester {

QString immediateStatement(const QString& line) {
  if (!line.startsWith(u'?')) return line;
  return QStringLiteral("DumpText (") + line.mid(1) + QStringLiteral(" );");
}

ImmediateSession::ImmediateSession(ScriptEngine& engine, Logger log)
    : engine_(engine), log_(std::move(log)), pause_(engine_) {}

ImmediateSession::~ImmediateSession() = default;

void ImmediateSession::ExecuteImmediateLine(const QString& line) {
  const QString statement = immediateStatement(line);
  log_(kImmediatePrefix + statement);
  // The engine times the statement alone and gives the suspended run its
  // clock back as it was, whether the statement ends, fails or is stopped.
  running_ = true;
  struct Ended {
    bool& running;
    ~Ended() { running = false; }
  } ended{running_};
  try {
    engine_.executeStatement(statement);
  } catch (const ScriptFailure& failure) {
    log_(kImmediateErrorPrefix + failure.error().description);
  } catch (const std::exception& e) {
    log_(kImmediateErrorPrefix + QString::fromLocal8Bit(e.what()));
  }
}

void ImmediateSession::stop() {
  if (!running_) return;
  stoppedByUser_ = true;
  engine_.interrupt();
}

ImmediateLayout layoutImmediateWindow(int width, int height) {
  ImmediateLayout layout;
  layout.windowWidth = std::max(width, 1000);
  layout.windowHeight = std::max(height, 1000);
  layout.editorWidth = layout.windowWidth - 100;
  layout.editorHeight = layout.windowHeight - 140;
  return layout;
}

}  // namespace vxa::phrasetester
