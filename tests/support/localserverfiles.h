#pragma once
// The tests' one stand-in for the server's files: the "server" is a local
// folder (serverRoot + server path; with no root a server path is a local
// path). Fetches copy into the program's mirror with DOS line ends and
// uploads convert to LF, as the SFTP service does; the mirror mapping is the
// program's own. It records what was fetched, opened, viewed, removed and
// uploaded.
#include "platform/forms.h"
#include "platform/interaction.h"
#include "remote/LocalMirror.h"
#include "remote/ServerFiles.h"
#include "remote/ViewingCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>

namespace vxa::test {

struct Upload {
  QString local, remote;
  bool overwrite, dosToUnix;
  bool operator==(const Upload&) const = default;
};

class LocalServerFiles : public ServerFiles {
public:
  explicit LocalServerFiles(QString serverRoot = {}) : root_(std::move(serverRoot)), mirror_(defaultMirrorRoot()) {}

  QStringList fetched;   // every server path downloaded, in order
  QStringList opened;    // every server path asked for through strOpenRemoteFileLocally
  QList<Upload> uploads;  // every upload asked for, failed ones included
  QStringList viewed;    // every server path asked for through EditRemoteFile
  QStringList removed;   // every server path asked to be removed
  bool failUploads = false;
  // Runs inside each upload, where the wait for the real server lets the
  // user's clicks through.
  std::function<void()> whileUploading;
  int flushes = 0;

  // Where the file of a server path lies.
  QString serverFile(const QString& p) const { return root_ + p; }

  bool bRemoteFileExists(const QString& p) override { return !p.isEmpty() && QFileInfo::exists(serverFile(p)); }
  bool bRemoteFolderExists(const QString& p) override { return !p.isEmpty() && QFileInfo(serverFile(p)).isDir(); }
  qint64 remoteFileSize(const QString& p) override {
    const QFileInfo info(serverFile(p));
    return !p.isEmpty() && info.isFile() ? info.size() : -1;
  }
  void RemoveRemoteFile(const QString& p) override {
    removed << p;
    QFile::remove(serverFile(p));
  }
  void CreateRemoteFolder(const QString& p) override { QDir().mkpath(serverFile(p)); }
  bool myCopyFileRemoteToLocal(const QString& remote, const QString& local, bool unixToDos, bool force) override {
    if (!force && QFileInfo::exists(local)) return true;
    if (!QFileInfo(serverFile(remote)).isFile()) {
      msgBox(QStringLiteral("Error - could not find remote file: ") + remote);
      return false;
    }
    QByteArray bytes = read(serverFile(remote));
    if (unixToDos) bytes.replace("\r\n", "\n").replace("\n", "\r\n");
    if (!write(local, bytes)) return false;
    fetched << remote;
    return true;
  }
  bool myCopyFileLocalToRemote(const QString& local, const QString& remote, bool overwrite,
                               bool dosToUnix) override {
    uploads << Upload{local, remote, overwrite, dosToUnix};
    if (whileUploading) whileUploading();
    if (failUploads || !QFileInfo(local).isFile()) return false;
    QByteArray bytes = read(local);
    if (dosToUnix) {
      bytes.replace("\r\n", "\n");
      if (!write(local, bytes)) return false;
    }
    return write(serverFile(remote), bytes);
  }
  QString strOpenRemoteFileLocally(const QString& remote, bool force, bool unixToDos) override {
    opened << remote;
    if (!bRemoteFileExists(remote)) {
      msgBox(QStringLiteral("could not find remote file: ") + remote);
      return {};
    }
    const QString local = strGetLocalPathFromRemotePath(remote);
    if (local.isEmpty()) return {};
    return myCopyFileRemoteToLocal(remote, local, unixToDos, force) ? local : QString();
  }
  // The viewing copy arrives byte for byte in the program's TempFile folder
  // and is opened as the program opens it.
  void EditRemoteFile(const QString& remote, bool forceTextView) override {
    viewed << remote;
    if (!QFileInfo(serverFile(remote)).isFile()) {
      msgBox(QStringLiteral("Could not access remote file: ") + remote);
      return;
    }
    const QString copy = appPath(kViewingCopyFolderName) + u'/' + QFileInfo(remote).fileName();
    if (write(copy, read(serverFile(remote)))) openViewingCopy(copy, forceTextView);
  }
  QString strGetLocalPathFromRemotePath(const QString& p) override { return mirrorPathFromServerPath(mirror_, p); }
  QString strGetRemotePathFromLocalPath(const QString& p) override { return serverPathFromMirrorPath(mirror_, p); }
  QList<SftpEntry> listFolder(const QString& folder) override {
    QList<SftpEntry> entries;
    const QFileInfoList infos = QDir(serverFile(folder))
                                    .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System,
                                                   QDir::Name | QDir::DirsLast);
    for (const QFileInfo& info : infos) {
      SftpEntry entry;
      entry.name = info.fileName();
      entry.isFolder = info.isDir();
      entries << entry;
    }
    return entries;
  }
  void FlushLocalFiles() override {
    ++flushes;
    QDir(mirror_).removeRecursively();
  }

  const QString& mirrorRoot() const { return mirror_; }

private:
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static bool write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
  }

  QString root_;
  QString mirror_;
};

// Writes a file with its folders.
inline void writeTextFile(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
}

// A file's bytes; "<missing>" when it cannot be read.
inline QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
inline QString textOf(const QString& path) { return QString::fromUtf8(bytesOf(path)); }

}  // namespace vxa::test
