#include "platform/filesync.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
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

bool replaceFileBytes(const QString& path, const QByteArray& bytes, Durability durability) {
  // A link is followed, as an editor's save follows it: its target changes.
  const QFileInfo info(path);
  const QByteArray target = QFile::encodeName(info.isSymLink() ? info.canonicalFilePath() : path);
  struct stat old {};
  if (::stat(target.constData(), &old) != 0) return false;
  QByteArray temporary;
  const int handle = createBeside(target, temporary, 0600);
  if (handle < 0) return false;
  const bool written = ::fchmod(handle, old.st_mode & 07777) == 0 && writeAllBytes(handle, bytes) &&
                       (durability == Durability::NotSynced || syncFileData(handle));
  int error = errno;
  const bool closed = ::close(handle) == 0;
  if (written && !closed) error = errno;
  if (written && closed && ::rename(temporary.constData(), target.constData()) == 0) return true;
  if (written && closed) error = errno;
  ::unlink(temporary.constData());
  errno = error;
  return false;
}

}  // namespace vxa
