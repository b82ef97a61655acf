#include "RunnerChannel.h"

#include "platform/runnerframes.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vxa::runner {

void endWithEverythingStarted() {
  // Only the leader of its own group may end the group: a runner started
  // some other way would end its starter's.
  if (::getpgrp() == ::getpid()) ::kill(0, SIGKILL);
  ::_exit(0);
}

namespace {
int keepPrivate(int fd) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  return copy;
}
}  // namespace

RunnerChannel::RunnerChannel(std::function<void()> onInterrupt) : onInterrupt_(std::move(onInterrupt)) {
  in_ = keepPrivate(STDIN_FILENO);
  out_ = keepPrivate(STDOUT_FILENO);
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, STDIN_FILENO);
    ::close(null);
  }
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  reader_ = std::thread([this] { readLoop(); });
}

RunnerChannel::~RunnerChannel() {
  // The reader blocks in read() until the IDE closes the pipe; the process
  // is ending, so it is left to end with it.
  reader_.detach();
}

// The end of the input is the IDE's end (or a peer that cannot be read):
// the runner ends at once with everything it started, even while a phrase
// runs and the main thread is busy in the engine.

void RunnerChannel::readLoop() {
  FrameBuffer buffer;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(in_, chunk, sizeof chunk);
    if (got <= 0) break;
    buffer.append(QByteArray(chunk, int(got)));
    while (auto frame = buffer.next()) {
      if (Frame(frame->value(0).toInt()) == Frame::Interrupt) {
        onInterrupt_();
        continue;
      }
      std::lock_guard lock(mutex_);
      frames_.push_back(std::move(*frame));
      arrived_.notify_one();
    }
    if (buffer.broken()) break;
  }
  endWithEverythingStarted();
}

std::optional<QVariantList> RunnerChannel::take() {
  std::unique_lock lock(mutex_);
  arrived_.wait(lock, [this] { return !frames_.empty(); });
  QVariantList frame = std::move(frames_.front());
  frames_.pop_front();
  return frame;
}

bool RunnerChannel::write(const QVariantList& frame) {
  const QByteArray bytes = encodeFrame(frame);
  if (bytes.size() - 4 > qsizetype(kMaxRunnerFrameBytes)) return false;
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(out_, bytes.constData() + done, size_t(bytes.size() - done));
    if (n <= 0) endWithEverythingStarted();  // the IDE is gone
    done += n;
  }
  return true;
}

}  // namespace vxa::runner
