#pragma once
// A file that another program writes, watched as a program at rest watches
// one: inotify wakes the event loop at each write, and the file's size, or
// what it gained since the last look, is read then. The OpenSSH references
// write their output into such a file, as a user would (`ssh ... > file`):
// a file takes the client's output at once, where a pipe makes the client
// wait for its reader and wake up for every few kilobytes.
#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

class FileGrowth {
public:
  // The file must exist; it is watched from here on.
  explicit FileGrowth(const QString& path) : path_(QFile::encodeName(path)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    if (inotify_add_watch(fd_, path_.constData(), IN_MODIFY) < 0) return;
    // Each wake-up only empties the queue: whoever waits looks at the file.
    // The writes of a flood come thousands a second; the watch rests a
    // millisecond after each wake-up, so that the watcher does not take
    // the CPU from the client it watches, and the writes meanwhile wake it
    // once.
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    rest_.setSingleShot(true);
    rest_.setTimerType(Qt::PreciseTimer);
    rest_.setInterval(1);
    QObject::connect(&rest_, &QTimer::timeout, [this] { notifier_->setEnabled(true); });
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
      char events[4096];
      while (::read(fd_, events, sizeof events) > 0) {
      }
      notifier_->setEnabled(false);
      rest_.start();
    });
  }
  ~FileGrowth() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
  }
  FileGrowth(const FileGrowth&) = delete;
  FileGrowth& operator=(const FileGrowth&) = delete;

  bool watching() const { return notifier_ != nullptr; }

  qint64 size() const {
    struct stat status {};
    return ::stat(path_.constData(), &status) == 0 ? status.st_size : -1;
  }

  // What the file gained since the last call (from its start the first
  // time), appended to everything read so far.
  const QByteArray& readSoFar() {
    QFile file(QFile::decodeName(path_));
    if (file.open(QIODevice::ReadOnly) && file.seek(read_.size())) read_ += file.readAll();
    return read_;
  }

private:
  QByteArray path_;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer rest_;
  QByteArray read_;
};

}  // namespace bench
