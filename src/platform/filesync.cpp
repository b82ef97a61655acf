#include "platform/filesync.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa {
namespace {

std::atomic<quint64> syncs{0};
std::atomic<quint64> syncsOnWindowThread{0};

bool onWindowThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application && QThread::currentThread() == application->thread();
}

int createBeside(const QByteArray& target, QByteArray& name, int mode) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + ".part-" + QByteArray::number(quint64(random()), 36);
    const int handle = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (handle >= 0 || errno != EEXIST) return handle;
  }
  return -1;
}

}  // namespace

bool writeAllBytes(int handle, const QByteArray& bytes) {
  const char* at = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(handle, at, size_t(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += written;
    left -= written;
  }
  return true;
}


bool syncFileData(int handle) {
  ++syncs;
  if (onWindowThread()) ++syncsOnWindowThread;
  return ::fdatasync(handle) == 0;
}

bool syncFileDataAt(const QString& path) {
  const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) return false;
  const bool synced = syncFileData(handle);
  const int error = errno;
  ::close(handle);
  errno = error;
  return synced;
}

quint64 fileDataSyncs() { return syncs; }
quint64 fileDataSyncsOnWindowThread() { return syncsOnWindowThread; }

int createFileBeside(const QString& target, QString& temporaryName, int mode) {
  QByteArray name;
  const int handle = createBeside(QFile::encodeName(target), name, mode);
  temporaryName = QFile::decodeName(name);
  return handle;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

WholeFileWrite::WholeFileWrite(const QString& path, WriteTarget target, int newFileMode) {
  const QFileInfo info(path);
  QString resolved = path;
  if (info.isSymLink()) {
    resolved = info.canonicalFilePath();
    if (resolved.isEmpty()) {
      fail(0, path + QStringLiteral(" is a link to nothing"));
      return;
    }
  }
  target_ = QFile::encodeName(resolved);
  newFileOnly_ = target == WriteTarget::New;
  struct stat old {};
  const bool there = ::lstat(target_.constData(), &old) == 0;
  if (!there && errno != ENOENT) {
    fail(errno);
    return;
  }
  if (there && (target == WriteTarget::New || !S_ISREG(old.st_mode))) {
    fail(0, S_ISREG(old.st_mode) ? path + QStringLiteral(" is there already")
                                 : path + QStringLiteral(" is not a regular file"));
    return;
  }
  if (!there && target == WriteTarget::Existing) {
    fail(ENOENT);
    return;
  }
  handle_ = createBeside(target_, temporary_, there ? 0600 : newFileMode);
  if (handle_ < 0) {
    temporary_.clear();
    fail(errno);
    return;
  }
  if (there && ::fchmod(handle_, old.st_mode & 07777) != 0) fail(errno);
}

WholeFileWrite::~WholeFileWrite() { discard(); }

bool WholeFileWrite::fail(int error, const QString& reason) {
  if (failed_) return false;
  failed_ = true;
  error_ = error;
  reason_ = reason.isEmpty() ? systemReason(error) : reason;
  discard();
  return false;
}

void WholeFileWrite::discard() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
  if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
  temporary_.clear();
}

bool WholeFileWrite::append(const QByteArray& piece) {
  if (failed_) return false;
  errno = 0;
  if (!writeAllBytes(handle_, piece)) return fail(errno ? errno : EIO);
  written_ += piece.size();
  return true;
}

bool WholeFileWrite::commit(Durability durability) {
  if (failed_) return false;
  if (durability == Durability::Synced && !syncFileData(handle_)) return fail(errno);
  // What the disk took, not what was handed over: a write the disk did not
  // keep shows here rather than as a short file in the target's place.
  struct stat written {};
  if (::fstat(handle_, &written) != 0) return fail(errno);
  if (!S_ISREG(written.st_mode) || written.st_size != written_) return fail(EIO);
  const int handle = handle_;
  handle_ = -1;
  if (::close(handle) != 0) return fail(errno);
  // The target may have become something else meanwhile.
  struct stat now {};
  if (::lstat(target_.constData(), &now) == 0 && (newFileOnly_ || !S_ISREG(now.st_mode)))
    return fail(0, QFile::decodeName(target_) + (newFileOnly_ ? QStringLiteral(" is there already")
                                                              : QStringLiteral(" is not a regular file")));
  // A new file only: a link cannot replace what appeared meanwhile.
  if (newFileOnly_) {
    if (::link(temporary_.constData(), target_.constData()) != 0) return fail(errno);
    ::unlink(temporary_.constData());
  } else if (::rename(temporary_.constData(), target_.constData()) != 0) {
    return fail(errno);
  }
  temporary_.clear();
  return true;
}

QString writeWholeFile(const QString& path, const QByteArray& bytes, Durability durability, WriteTarget target) {
  WholeFileWrite write(path, target);
  if (write.append(bytes) && write.commit(durability)) return {};
  return write.reason();
}

QString unwrittenFileText(const QString& path, const QString& reason) {
  return path + QStringLiteral(" could not be written (") + reason + QStringLiteral("); the file was left as it was");
}

bool replaceFileBytes(const QString& path, const QByteArray& bytes, Durability durability) {
  WholeFileWrite write(path, WriteTarget::Existing);
  if (write.append(bytes) && write.commit(durability)) return true;
  errno = write.error() ? write.error() : EINVAL;
  return false;
}

}  // namespace vxa
