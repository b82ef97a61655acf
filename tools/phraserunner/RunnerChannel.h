#pragma once
// The phrase runner's end of the pipes to the IDE. A reader thread takes
// every frame off standard input as it comes, so a stop reaches the engine
// while it runs; the other frames wait in a queue for the main thread.
// Standard output carries frames only: anything else written there goes to
// standard error, and the programs the runner starts never see the pipes.
#include <QVariantList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vxa::runner {

// Ends the runner and, when it leads its own group (as the IDE starts it),
// every program it started. Safe in a signal handler.
[[noreturn]] void endWithEverythingStarted();

class RunnerChannel {
public:
  // onInterrupt is called on the reader thread.
  explicit RunnerChannel(std::function<void()> onInterrupt);
  ~RunnerChannel();

  // The next frame that is no interrupt. When the IDE is gone the runner
  // ends (endWithEverythingStarted) instead.
  std::optional<QVariantList> take();
  // False, and nothing written, for a frame longer than the IDE takes
  // (kMaxRunnerFrameBytes).
  [[nodiscard]] bool write(const QVariantList& frame);

private:
  void readLoop();

  int in_ = -1, out_ = -1;
  std::function<void()> onInterrupt_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<QVariantList> frames_;
  std::thread reader_;
};

}  // namespace vxa::runner
