#include "remote/LocalMirror.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/remotenames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QMutex>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa {
namespace {

// Marks a shortened name, and a folder that stands for a server folder too
// long to mirror as it is.
const QString kDigestMark = QStringLiteral("%~");
constexpr qsizetype kLongestKeptExtension = 16;

bool isHexDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

// Whether a "%" at i would read as an escape: two hex digits or "~" follow.
bool readsAsEscape(QStringView text, qsizetype i) {
  if (i + 1 < text.size() && text[i + 1] == u'~') return true;
  return i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2]);
}

// A byte that is no part of valid UTF-8, as a name held by remotenames
// keeps it: a lone surrogate U+DC80..U+DCFF.
bool isHeldByte(QStringView name, qsizetype i) {
  const char16_t c = name[i].unicode();
  return c >= 0xDC80 && c <= 0xDCFF && !(i > 0 && name[i - 1].isHighSurrogate());
}

QString digestOf(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(32));
}

qsizetype utf8Size(QStringView text) { return text.toUtf8().size(); }

// The names that were shortened, and the folders that stand for long server
// folders, with what they stand for: a digest cannot be read back. The
// mirror is emptied at every start, so every such name on its disk was
// made in this run.
struct DigestNames {
  QMutex lock;
  QHash<QString, QString> serverNameOf;
};
DigestNames& digestNames() {
  static DigestNames names;
  return names;
}
void rememberDigestName(const QString& local, const QString& server) {
  DigestNames& names = digestNames();
  const QMutexLocker locked(&names.lock);
  names.serverNameOf.insert(local, server);
}
QString digestNameMeaning(const QString& local) {
  DigestNames& names = digestNames();
  const QMutexLocker locked(&names.lock);
  return names.serverNameOf.value(local);
}

// The name cut to fit, at whole characters and whole escapes, with its
// digest and its extension.
QString shortenedLocalName(const QString& escaped, const QByteArray& serverBytes) {
  QString extension;
  const qsizetype dot = escaped.lastIndexOf(u'.');
  if (dot > 0 && utf8Size(QStringView(escaped).mid(dot)) <= kLongestKeptExtension) extension = escaped.mid(dot);
  const QString tail = kDigestMark + digestOf(serverBytes) + extension;
  const qsizetype budget = kLongestLocalName - utf8Size(tail);
  QString kept;
  qsizetype keptBytes = 0;
  for (qsizetype i = 0; i < escaped.size();) {
    qsizetype step = escaped[i].isHighSurrogate() && i + 1 < escaped.size() ? 2 : 1;
    if (escaped[i] == u'%' && readsAsEscape(escaped, i)) step = 3;
    const qsizetype bytes = utf8Size(QStringView(escaped).mid(i, step));
    if (keptBytes + bytes > budget) break;
    kept += QStringView(escaped).mid(i, step);
    keptBytes += bytes;
    i += step;
  }
  return kept + tail;
}

// The server name of one local name; "" for a name that no server name maps to.
QString serverNameOfLocalName(const QString& local) {
  if (const QString known = digestNameMeaning(local); !known.isEmpty()) return known;
  QByteArray bytes;
  for (qsizetype i = 0; i < local.size(); ++i) {
    if (local[i] != u'%' || !readsAsEscape(local, i)) {
      const qsizetype step = local[i].isHighSurrogate() && i + 1 < local.size() ? 2 : 1;
      bytes += QStringView(local).mid(i, step).toUtf8();
      i += step - 1;
      continue;
    }
    if (local[i + 1] == u'~') return {};
    bytes += char(local.mid(i + 1, 2).toUInt(nullptr, 16));
    i += 2;
  }
  const QString server = remoteNameFromBytes(bytes);
  // Only the one spelling the mapping gives is that name's.
  return localNameOfServerName(server) == local ? server : QString();
}

}  // namespace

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

QString localNameOfServerName(const QString& serverName) {
  // Most names hold no escape and fit: they are their own local names.
  const bool plain = std::none_of(serverName.cbegin(), serverName.cend(),
                                  [](QChar c) { return c == u'%' || c.isSurrogate(); });
  if (plain && (serverName.size() * 3 <= kLongestLocalName || utf8Size(serverName) <= kLongestLocalName))
    return serverName;
  const QByteArray bytes = remoteNameBytes(serverName);
  const QString name = remoteNameFromBytes(bytes);
  QString local;
  local.reserve(name.size() + 8);
  for (qsizetype i = 0; i < name.size(); ++i) {
    if (isHeldByte(name, i))
      local += u'%' + QString::number(name[i].unicode() - 0xDC00, 16).toUpper();
    else if (name[i] == u'%' && readsAsEscape(name, i))
      local += QStringLiteral("%25");
    else
      local += name[i];
  }
  if (utf8Size(local) <= kLongestLocalName) return local;
  const QString shortened = shortenedLocalName(local, bytes);
  rememberDigestName(shortened, name);
  return shortened;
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
  if (kept.isEmpty()) return root;
  QStringList local;
  for (const QString& piece : std::as_const(kept)) local << localNameOfServerName(piece);
  const QString path = root + u'/' + local.join(u'/');
  if (utf8Size(path) <= kLongestLocalPath) return path;
  // Too deep to mirror as it is: the file keeps its own name, in a folder
  // that stands for its server folder.
  const QString folder = u'/' + kept.mid(0, kept.size() - 1).join(u'/');
  const QString folderName = kDigestMark + digestOf(remoteNameBytes(folder));
  rememberDigestName(folderName, folder);
  const QString flat = root + u'/' + folderName + u'/' + local.last();
  return kept.size() > 1 && utf8Size(flat) <= kLongestLocalPath ? flat : QString();
}

QString serverPathFromMirrorPath(const QString& mirrorRoot, const QString& localPath) {
  if (localPath.isEmpty() || mirrorRoot.isEmpty()) return {};
  const QString root = QDir::cleanPath(mirrorRoot);
  const QString path = QDir::cleanPath(localPath);
  const QString prefix = root.endsWith(u'/') ? root : root + u'/';
  if (!path.startsWith(prefix) || path.size() <= prefix.size()) return {};
  const QStringList pieces = path.mid(prefix.size()).split(u'/');
  QString server;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    // A folder standing for a server folder is a whole path of its own.
    if (i == 0 && pieces.size() > 1 && pieces[0].startsWith(kDigestMark)) {
      server = digestNameMeaning(pieces[0]);
      if (server.isEmpty()) return {};
      continue;
    }
    const QString name = serverNameOfLocalName(pieces[i]);
    if (name.isEmpty()) return {};
    server += u'/' + name;
  }
  return server;
}

}  // namespace vxa
