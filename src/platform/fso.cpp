/*
 * File and folder operations that check their inputs first and turn each failure into a
 * RuntimeError carrying a classic error number. Preconditions are tested through fileExists and
 * folderExists before std::filesystem or QFile is touched. The std::error_code results are mapped
 * by fail to "not found", "already exists", "permission denied" or the general access error. Every
 * write, a copy included, goes through WholeFileWrite: the content is appended and then committed,
 * and a failed write is reported by failToWrite using the writer's errno and reason.
 */
#include "platform/fso.h"

#include "platform/errorstep.h"
#include "platform/filesync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace vxa::fso {
namespace {

namespace fs = std::filesystem;

// QFile::encodeName gives the bytes in the encoding Qt uses for file names, so std::filesystem
// sees the same name QFile would.
fs::path native(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

[[noreturn]] void fail(int number) { throw RuntimeError(number); }

// missingNumber: "File not found" where a file was expected, "Path not found"
// where a folder was.
[[noreturn]] void fail(const std::error_code& error, int missingNumber) {
  // not_a_directory also counts as missing: "/x/a.txt/b" fails that way, and the caller chooses 53
  // or 76 for it.
  if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) fail(missingNumber);
  if (error == std::errc::file_exists) fail(errnum::kFileAlreadyExists);
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
    fail(errnum::kPermissionDenied);
  fail(errnum::kPathFileAccess);
}

// Why a file would not open: its permissions, or anything else.
int openFailure(const QFileDevice& file) {
  return file.error() == QFileDevice::PermissionsError ? errnum::kPermissionDenied : errnum::kPathFileAccess;
}

// 1 << 20 is 1,048,576 bytes per read, so a large source is never held whole in memory.
constexpr qint64 kCopyPiece = 1 << 20;

// A write the checked writer did not finish: the file and why, as 70 when
// the system refused permission, else 75.
[[noreturn]] void failToWrite(const QString& path, const WholeFileWrite& write) {
  const bool refused = write.error() == EACCES || write.error() == EPERM;
  throw RuntimeError(refused ? errnum::kPermissionDenied : errnum::kPathFileAccess,
                     unwrittenFileText(path, write.reason()));
}

void requireFile(const QString& path) {
  if (!fileExists(path)) fail(errnum::kFileNotFound);
}

}  // namespace

// An empty path is never a file; QFileInfo is not asked about the empty name.
bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool folderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

void copyFile(const QString& source, const QString& target, bool overwrite) {
  requireFile(source);
  // The target is resolved first, so a bare "b.txt" has its folder checked as the current folder
  // rather than as an empty parent.
  if (!folderExists(parentFolderName(fileSystemPath(target)))) fail(errnum::kPathNotFound);
  if (fileExists(target) && !overwrite) fail(errnum::kFileAlreadyExists);
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) fail(openFailure(in));
  // Through the one checked writer, piece by piece: the copy takes the
  // target's place whole, or the old target stays.
  WholeFileWrite out(target);
  while (!in.atEnd()) {
    const QByteArray piece = in.read(kCopyPiece);
    if (in.error() != QFileDevice::NoError) fail(errnum::kPathFileAccess);
    // A failed append ends the loop early, and the outcome is left to commit below.
    if (!out.append(piece)) break;
  }
  if (!out.commit(Durability::NotSynced)) failToWrite(target, out);
}

void deleteFile(const QString& path) {
  requireFile(path);
  std::error_code error;
  fs::remove(native(path), error);
  // remove reports through error instead of throwing; a file that vanishes after requireFile maps
  // to 53.
  if (error) fail(error, errnum::kFileNotFound);
}

void deleteFolder(const QString& path) {
  if (!folderExists(path)) fail(errnum::kPathNotFound);
  std::error_code error;
  // remove_all deletes the whole tree; a failure partway leaves what was already removed gone.
  fs::remove_all(native(path), error);
  if (error) fail(error, errnum::kPathNotFound);
}

void createFolder(const QString& path) {
  // Any existing entry, file or folder, gives 58 before the system is asked.
  if (QFileInfo::exists(path)) fail(errnum::kFileAlreadyExists);
  std::error_code error;
  // A false return with no error code falls through fail's tests to 75; a missing parent gives 76.
  if (!fs::create_directory(native(path), error) || error) fail(error, errnum::kPathNotFound);
}

qint64 fileSize(const QString& path) {
  requireFile(path);
  return QFileInfo(path).size();
}

QByteArray readAllBytes(const QString& path) {
  requireFile(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) fail(openFailure(file));
  return file.readAll();
}

void writeAllBytes(const QString& path, const QByteArray& bytes) {
  if (!folderExists(parentFolderName(fileSystemPath(path)))) fail(errnum::kPathNotFound);
  WholeFileWrite write(path);
  if (!write.append(bytes) || !write.commit(Durability::NotSynced)) failToWrite(path, write);
}

QString fileSystemPath(const QString& path) {
  if (path.isEmpty()) return path;
  // "." and ".." are resolved as text: "/x/./y/../a.txt" becomes "/x/a.txt".
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString fileName(const QString& path) {
  qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  // Only '/' separates: "a.txt" comes back unchanged, and "/x/" gives an empty name.
  return slash < 0 ? path : path.mid(slash + 1);
}

QString parentFolderName(const QString& path) {
  QString trimmed = path;
  while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
  // Trailing slashes were dropped first, so "/x/y/" gives "/x"; a lone "/" is kept as it is.
  qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return QString();
  // A slash at index 0 makes the root the parent: "/a" gives "/", while "a" gives an empty string.
  return slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
}

}  // namespace vxa::fso
