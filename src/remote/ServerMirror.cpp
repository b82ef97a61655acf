/*
 * Maps server paths to their copies in the local mirror and back, logging each request. The root
 * is filled in lazily when the mapping first needs it. ownMirrorCopy confirms a local file is a
 * path's own copy, and FlushLocalFiles clears the log and deletes the mirror folder.
 */
#include "remote/ServerMirror.h"

#include "remote/LocalMirror.h"
#include "remote/ServerPaths.h"
#include "remote/SftpLog.h"
#include "remote/SftpService.h"

#include <QDir>
#include <QFileInfo>

namespace vxa {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

const QString& ServerMirror::mirrorRoot() {
  // A root already assigned to the public field is kept; only an empty one takes the default.
  if (strLocalPathRoot.isEmpty()) strLocalPathRoot = defaultMirrorRoot();
  return strLocalPathRoot;
}

QString ServerMirror::strGetLocalPathFromRemotePath(const QString& strRemotePath) {
  service_.log().myLog(QStringLiteral("Entering strGetLocalPAthFromRemotePath") + kCrLf +
                       QStringLiteral("    strRemotePath=") + strRemotePath);
  // Paths with "." or ".." are refused before mapping, so they never reach a mirror path.
  if (holdsDotComponent(strRemotePath)) return {};
  return mirrorPathFromServerPath(mirrorRoot(), strRemotePath);
}

QString ServerMirror::strGetRemotePathFromLocalPath(const QString& strLocalPath) {
  service_.log().myLog(QStringLiteral("Entering strGtRemotePathFromLocalPath") + kCrLf +
                       QStringLiteral("    strLocalPath=") + strLocalPath);
  return serverPathFromMirrorPath(mirrorRoot(), strLocalPath);
}

QString ServerMirror::ownMirrorCopy(const QString& strRemotePath, const QString& localPath) {
  if (holdsDotComponent(strRemotePath) || localPath.isEmpty()) return {};
  const QString mirror = mirrorPathFromServerPath(mirrorRoot(), strRemotePath);
  // localPath is cleaned before comparing, so "root/a/./b" or "root/a//b" still matches the mapped
  // "root/a/b".
  return !mirror.isEmpty() && mirror == QDir::cleanPath(localPath) ? mirror : QString();
}

void ServerMirror::FlushLocalFiles() {
  service_.log().clearLog();
  service_.log().myLog(QStringLiteral("Flushing local file root"));
  const QString root = defaultMirrorRoot();
  // A missing mirror folder leaves nothing to do. A failed removal below is only logged, not
  // shown.
  if (!QFileInfo(root).isDir()) return;
  // Read-only files go too: removal needs only the folder to be writable.
  if (!QDir(root).removeRecursively())
    service_.logOnly(QStringLiteral("FlushLocalFiles"), pathFileAccessError());
}

}  // namespace vxa
