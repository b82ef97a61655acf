#pragma once
// A stand-in for the SFTP service whose "server" is the local file system:
// a server path is a local path (below a test's temporary folder). Fetches
// copy into the program's mirror with DOS line ends, as the service does;
// the mirror mapping is the program's own.
#include "platform/forms.h"
#include "platform/interaction.h"
#include "remote/LocalMirror.h"
#include "scriptmodel/ServerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace vxa::test {

class LocalServerFiles : public ServerFiles {
public:
  LocalServerFiles() : mirror_(defaultMirrorRoot()) {}

  QStringList fetched;  // every server path downloaded, in order
  int flushes = 0;

  bool bRemoteFileExists(const QString& p) override { return !p.isEmpty() && QFileInfo::exists(p); }
  bool bRemoteFolderExists(const QString& p) override { return !p.isEmpty() && QFileInfo(p).isDir(); }
  bool myCopyFileRemoteToLocal(const QString& remote, const QString& local, bool, bool unixToDos,
                               bool force) override {
    if (!force && QFileInfo::exists(local)) return true;
    if (!QFileInfo(remote).isFile()) {
      msgBox(QStringLiteral("Error - could not find remote file: ") + remote);
      return false;
    }
    QFile in(remote);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = in.readAll();
    if (unixToDos) bytes.replace("\r\n", "\n").replace("\n", "\r\n");
    QDir().mkpath(QFileInfo(local).absolutePath());
    QFile out(local);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    out.write(bytes);
    fetched << remote;
    return true;
  }
  QString strOpenRemoteFileLocally(const QString& remote, bool force, bool unixToDos) override {
    if (!bRemoteFileExists(remote)) {
      msgBox(QStringLiteral("could not find remote file: ") + remote);
      return {};
    }
    const QString local = strGetLocalPathFromRemotePath(remote);
    if (local.isEmpty()) return {};
    return myCopyFileRemoteToLocal(remote, local, true, unixToDos, force) ? local : QString();
  }
  QString strGetLocalPathFromRemotePath(const QString& p) override { return mirrorPathFromServerPath(mirror_, p); }
  QString strGetRemotePathFromLocalPath(const QString& p) override { return serverPathFromMirrorPath(mirror_, p); }
  QList<SftpEntry> listFolder(const QString& folder) override {
    QList<SftpEntry> entries;
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::DirsLast);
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
  QString mirror_;
};

// Writes a file with its folders.
inline void writeTextFile(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text.toUtf8());
}

}  // namespace vxa::test
