#include "platform/fso.h"

#include "platform/errorstep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

namespace vxa::fso {
namespace {

namespace fs = std::filesystem;

fs::path native(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

[[noreturn]] void fail(int number) {
  static const char* const texts[] = {"File not found", "File already exists", "Permission denied",
                                      "Path/File access error", "Path not found"};
  int index = number == 53 ? 0 : number == 58 ? 1 : number == 70 ? 2 : number == 76 ? 4 : 3;
  throw RuntimeError(number, QString::fromLatin1(texts[index]));
}

// missingNumber: 53 where a file was expected, 76 where a folder was.
[[noreturn]] void fail(const std::error_code& error, int missingNumber) {
  if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) fail(missingNumber);
  if (error == std::errc::file_exists) fail(58);
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) fail(70);
  fail(75);
}

void requireFile(const QString& path) {
  if (!fileExists(path)) fail(53);
}

}  // namespace

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool folderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

void copyFile(const QString& source, const QString& target, bool overwrite) {
  requireFile(source);
  if (!folderExists(parentFolderName(fileSystemPath(target)))) fail(76);
  if (fileExists(target) && !overwrite) fail(58);
  std::error_code error;
  fs::copy_file(native(source), native(target), fs::copy_options::overwrite_existing, error);
  if (error) fail(error, 53);
}

void deleteFile(const QString& path) {
  requireFile(path);
  std::error_code error;
  fs::remove(native(path), error);
  if (error) fail(error, 53);
}

void deleteFolder(const QString& path) {
  if (!folderExists(path)) fail(76);
  std::error_code error;
  fs::remove_all(native(path), error);
  if (error) fail(error, 76);
}

void createFolder(const QString& path) {
  if (QFileInfo::exists(path)) fail(58);
  std::error_code error;
  if (!fs::create_directory(native(path), error) || error) fail(error, 76);
}

qint64 fileSize(const QString& path) {
  requireFile(path);
  return QFileInfo(path).size();
}

QDateTime fileDateLastModified(const QString& path) {
  requireFile(path);
  return QFileInfo(path).lastModified();
}

QByteArray readAllBytes(const QString& path) {
  requireFile(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) fail(file.error() == QFileDevice::PermissionsError ? 70 : 75);
  return file.readAll();
}

void writeAllBytes(const QString& path, const QByteArray& bytes) {
  if (!folderExists(parentFolderName(fileSystemPath(path)))) fail(76);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail(file.error() == QFileDevice::PermissionsError ? 70 : 75);
  if (file.write(bytes) != bytes.size() || !file.commit()) fail(75);
}

QString fileSystemPath(const QString& path) {
  if (path.isEmpty()) return path;
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString fileName(const QString& path) {
  qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.mid(slash + 1);
}

QString parentFolderName(const QString& path) {
  QString trimmed = path;
  while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
  qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return QString();
  return slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
}

}  // namespace vxa::fso
