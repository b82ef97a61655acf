#include "support/rawfiles.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa::test {

void writeRaw(const QByteArray& path, const QByteArray& bytes) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path.toStdString();
  EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size()) << path.toStdString();
  ::close(fd);
}

QByteArray readRaw(const QByteArray& path) {
  QFile file;
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "<missing>";
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return "<missing>";
  }
  return file.readAll();
}

bool existsRaw(const QByteArray& path) {
  struct stat st {};
  return ::lstat(path.constData(), &st) == 0;
}

QByteArray onDisk(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void putOnDisk(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | mode));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace vxa::test
