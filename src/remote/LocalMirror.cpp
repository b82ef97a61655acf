#include "remote/LocalMirror.h"

#include "platform/errorstep.h"
#include "platform/forms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa {

QString defaultMirrorRoot() { return QDir::cleanPath(appPath(kMirrorFolderName)); }

bool makeMirrorRootPrivate(const QString& mirrorRoot) {
  const QString root = QDir::cleanPath(mirrorRoot);
  if (!QDir().mkpath(QFileInfo(root).path())) return false;
  // Made with its final mode, so it is never open to others for a moment.
  if (::mkdir(QFile::encodeName(root).constData(), 0700) == 0) return true;
  return ::chmod(QFile::encodeName(root).constData(), 0700) == 0;
}

QString mirrorRootUnwritableReason(const QString& mirrorRoot) {
  const QString root = QDir::cleanPath(mirrorRoot);
  const QByteArray path = QFile::encodeName(root);
  auto refused = [&](int error) {
    return QStringLiteral("the folder \"%1\" cannot be written (%2)")
        .arg(root, QString::fromLocal8Bit(std::strerror(error)));
  };
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return refused(errno);
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) return refused(errno);
  if (!S_ISDIR(st.st_mode)) return refused(ENOTDIR);
  if (::chmod(path.constData(), 0700) != 0) return refused(errno);
  // The system's own answer for this user, a read-only mount included.
  if (::access(path.constData(), W_OK | X_OK) != 0) return refused(errno);
  return {};
}

void makeWorkingCopy(const QString& mirrorPath) {
  const QString root = defaultMirrorRoot();
  if (!serverPathFromMirrorPath(root, mirrorPath).isEmpty()) makeMirrorRootPrivate(root);
  if (!QDir().mkpath(QFileInfo(mirrorPath).path())) throw RuntimeError(errnum::kPathNotFound);
  // Made exclusively, with its final mode and never through a link.
  const int fd = ::open(QFile::encodeName(mirrorPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0600);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (errno != EEXIST) throw RuntimeError(errnum::kPathFileAccess);
}

QString mirrorPathFromServerPath(const QString& mirrorRoot, const QString& serverPath) {
  if (serverPath.isEmpty() || !serverPath.startsWith(u'/')) return {};
  // Resolve the path as text: the server's links are not ours to follow, and
  // the mirror must never be left, whatever the server path says.
  QStringList kept;
  for (const QString& piece : serverPath.split(u'/', Qt::SkipEmptyParts)) {
    if (piece == u".") continue;
    if (piece == u"..") {
      if (kept.isEmpty()) return {};
      kept.removeLast();
      continue;
    }
    kept.append(piece);
  }
  const QString root = QDir::cleanPath(mirrorRoot);
  return kept.isEmpty() ? root : root + u'/' + kept.join(u'/');
}

QString serverPathFromMirrorPath(const QString& mirrorRoot, const QString& localPath) {
  if (localPath.isEmpty() || mirrorRoot.isEmpty()) return {};
  const QString root = QDir::cleanPath(mirrorRoot);
  const QString path = QDir::cleanPath(localPath);
  const QString prefix = root.endsWith(u'/') ? root : root + u'/';
  if (!path.startsWith(prefix) || path.size() <= prefix.size()) return {};
  return path.mid(prefix.size() - 1);
}

}  // namespace vxa
