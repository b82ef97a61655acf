#include "remote/ServerFiles.h"

#include "remote/ProgramSftpService.h"
#include "remote/SftpTransfers.h"

#include <QFileInfo>

namespace vxa {
namespace {

class SftpServiceFiles : public ServerFiles {
public:
  bool bRemoteFileExists(const QString& strFullPath) override { return sftpService().bRemoteFileExists(strFullPath); }
  bool bRemoteFolderExists(const QString& strFullPath) override {
    return sftpService().bRemoteFolderExists(strFullPath);
  }
  bool myCopyFileRemoteToLocal(const QString& strRemotePath, const QString& strLocalPath, bool bUnixToDos,
                               bool bForce) override {
    return sftpTransfers().myCopyFileRemoteToLocal(strRemotePath, strLocalPath, bUnixToDos, bForce);
  }
  bool myCopyFileLocalToRemote(const QString& strLocalPath, const QString& strRemotePath, bool bOverwrite,
                               bool bDosToUnix) override {
    return sftpTransfers().myCopyFileLocalToRemote(strLocalPath, strRemotePath, bOverwrite, bDosToUnix);
  }
  QString strOpenRemoteFileLocally(const QString& strRemotePath, bool bAlwaysOverwriteLocalFile,
                                   bool bUnixToDos) override {
    return sftpTransfers().strOpenRemoteFileLocally(strRemotePath, bAlwaysOverwriteLocalFile, bUnixToDos);
  }
  QString strGetLocalPathFromRemotePath(const QString& strRemotePath) override {
    return serverMirror().strGetLocalPathFromRemotePath(strRemotePath);
  }
  QString strGetRemotePathFromLocalPath(const QString& strLocalPath) override {
    return serverMirror().strGetRemotePathFromLocalPath(strLocalPath);
  }
  QList<SftpEntry> listFolder(const QString& strFolder) override { return sftpService().SftpClient().list(strFolder); }
  void FlushLocalFiles() override { serverMirror().FlushLocalFiles(); }

  QList<MirrorFetch> fetchSeveralIntoMirror(const QStringList& serverPaths) override {
    QList<MirrorFetch> outcomes;
    QList<SftpFetch> wanted;
    QList<qsizetype> wantedAt;
    for (const QString& path : serverPaths) {
      const QString local = strGetLocalPathFromRemotePath(path);
      if (local.isEmpty()) {
        outcomes << MirrorFetch::Failed;
      } else if (QFileInfo::exists(local)) {
        outcomes << MirrorFetch::Kept;
      } else {
        wantedAt << outcomes.size();
        outcomes << MirrorFetch::Failed;
        wanted << SftpFetch{path, local};
      }
    }
    if (wanted.isEmpty() || !sftpService().SftpClient().reconnectIfDropped()) return outcomes;
    const QList<SftpTransfers::CopyOutcome> copied = sftpTransfers().copyFilesRemoteToLocal(wanted, true);
    for (qsizetype i = 0; i < copied.size() && i < wantedAt.size(); ++i) {
      using Copy = SftpTransfers::CopyOutcome;
      outcomes[wantedAt[i]] = copied[i] == Copy::Copied    ? MirrorFetch::Fetched
                              : copied[i] == Copy::Missing ? MirrorFetch::Missing
                                                           : MirrorFetch::Failed;
    }
    return outcomes;
  }
};

}  // namespace

QList<ServerFiles::MirrorFetch> ServerFiles::fetchSeveralIntoMirror(const QStringList& serverPaths) {
  QList<MirrorFetch> outcomes;
  for (const QString& path : serverPaths) {
    const QString local = strGetLocalPathFromRemotePath(path);
    if (local.isEmpty())
      outcomes << MirrorFetch::Failed;
    else if (QFileInfo::exists(local))
      outcomes << MirrorFetch::Kept;
    else if (!bRemoteFileExists(path))
      outcomes << MirrorFetch::Missing;
    else
      outcomes << (myCopyFileRemoteToLocal(path, local, true, false) ? MirrorFetch::Fetched : MirrorFetch::Failed);
  }
  return outcomes;
}

ServerFiles& sftpServerFiles() {
  static SftpServiceFiles files;
  return files;
}

}  // namespace vxa
