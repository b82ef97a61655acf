#include "RunnerChannel.h"

#include "platform/runnerframes.h"

#include <fcntl.h>
#include <unistd.h>

namespace vxa::runner {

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
  std::lock_guard lock(mutex_);
  closed_ = true;
  arrived_.notify_one();
}

std::optional<QVariantList> RunnerChannel::take() {
  std::unique_lock lock(mutex_);
  arrived_.wait(lock, [this] { return closed_ || !frames_.empty(); });
  if (frames_.empty()) return std::nullopt;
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
    if (n <= 0) ::_exit(0);  // the IDE is gone
    done += n;
  }
  return true;
}

}  // namespace vxa::runner
