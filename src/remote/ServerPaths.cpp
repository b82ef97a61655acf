/*
 * Splits server paths on "/" by text alone, and tests for "." and ".." components so they can be
 * refused before mapping.
 */
#include "remote/ServerPaths.h"

#include <QList>

namespace vxa {

QString remoteFileName(const QString& fullRemotePath) {
  const qsizetype slash = fullRemotePath.lastIndexOf(u'/');
  if (slash < 0) return {};
  return fullRemotePath.mid(slash + 1);
}

QString remoteParentFolderName(const QString& path) {
  QString p = path;
  if (p.endsWith(u'/')) p.chop(1);
  const qsizetype slash = p.lastIndexOf(u'/');
  if (slash < 0) return {};
  // "/a" has its slash at 0 and gives "/"; "/a/b/" is chopped to "/a/b" and gives "/a".
  if (slash == 0) return QStringLiteral("/");
  return p.left(slash);
}

QString extractFileName(const QString& fileName) {
  for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
    const QChar c = fileName[i];
    // For example, "C:\x\y.txt" and "/srv/y.txt" both give "y.txt".
    if (c == u':' || c == u'\\' || c == u'/') return fileName.mid(i + 1);
  }
  return fileName;
}

bool holdsDotComponent(const QString& serverPath) {
  // The split keeps empty pieces, so "a//b" yields an empty piece, which does not count as a dot
  // component.
  for (const QStringView piece : QStringView(serverPath).split(u'/'))
    if (piece == u"." || piece == u"..") return true;
  return false;
}

}  // namespace vxa
