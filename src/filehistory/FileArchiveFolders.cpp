/*
 * Makes local folders and returns a reason that a message can show when it cannot.
 * makeFolderSayingWhy makes one level after checking the path and its parent.
 * makeFolderPathSayingWhy recurses upward and makes each missing ancestor first, outermost first,
 * then hands the last level to makeFolderSayingWhy.
 */
#include "filehistory/FileArchiveFolders.h"

#include "platform/fso.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace vxa {
namespace {

QString notAFolder(const QString& path) { return path + QStringLiteral(" is a file, not a folder"); }

}  // namespace

QString makeFolderSayingWhy(const QString& folder) {
  const QString path = fso::fileSystemPath(folder);
  const QFileInfo info(path);
  if (info.isDir()) return QString();
  // A dangling symbolic link does not "exist" to QFileInfo but still takes the name, so isSymLink
  // is checked as well.
  if (info.exists() || info.isSymLink()) return notAFolder(path);
  const QString parent = fso::parentFolderName(path);
  const QFileInfo parentInfo(parent);
  if (!parentInfo.isDir()) {
    if (parentInfo.exists()) return notAFolder(parent);
    return QStringLiteral("its parent folder ") + parent + QStringLiteral(" does not exist");
  }
  std::error_code error;
  // The path is encoded with Qt's file-name encoding so non-ASCII names reach the system as Qt
  // would pass them. The error_code form reports the system's own reason without throwing.
  std::filesystem::create_directory(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
  if (!error) return QString();
  return QString::fromLocal8Bit(error.message().c_str());
}

QString makeFolderPathSayingWhy(const QString& folder) {
  const QString path = fso::fileSystemPath(folder);
  const QFileInfo info(path);
  if (info.isDir()) return QString();
  const QString parent = fso::parentFolderName(path);
  // The recursion stops at the top of the file system, where the parent is empty or equals the
  // path. A path that exists but is not a folder skips the walk, so makeFolderSayingWhy reports it
  // directly.
  if (!info.exists() && !info.isSymLink() && !parent.isEmpty() && parent != path) {
    const QString why = makeFolderPathSayingWhy(parent);
    if (!why.isEmpty()) return why;
  }
  return makeFolderSayingWhy(path);
}

}  // namespace vxa
