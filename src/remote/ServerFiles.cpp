#include "remote/ServerFiles.h"

#include "remote/ProgramSftpService.h"
#include "remote/SftpTransfers.h"

#include <QFileInfo>

namespace vxa {
namespace {

// What a fetch of several leaves to the server: a path that would leave the
// mirror fails and an existing mirror copy is kept without asking; the
// others are wanted, each with its place among the outcomes (Failed until
// fetched).
struct MirrorFetchPlan {
  QList<ServerFiles::MirrorFetch> outcomes;
  QList<SftpFetch> wanted;
  QList<qsizetype> wantedAt;
};

MirrorFetchPlan planMirrorFetch(ServerFiles& files, const QStringList& serverPaths) {
  MirrorFetchPlan plan;
  for (const QString& path : serverPaths) {
    const QString local = files.strGetLocalPathFromRemotePath(path);
    if (!local.isEmpty() && QFileInfo::exists(local)) {
      plan.outcomes << ServerFiles::MirrorFetch::Kept;
      continue;
    }
    if (!local.isEmpty()) {
      plan.wantedAt << plan.outcomes.size();
      plan.wanted << SftpFetch{path, local};
    }
    plan.outcomes << ServerFiles::MirrorFetch::Failed;
  }
  return plan;
}

class SftpServiceFiles : public ServerFiles {
public:
  bool bRemoteFileExists(const QString& strFullPath) override { return sftpService().bRemoteFileExists(strFullPath); }
  bool bRemoteFolderExists(const QString& strFullPath) override {
    return sftpService().bRemoteFolderExists(strFullPath);
  }
  qint64 remoteFileSize(const QString& strFullPath) override {
    try {
      return sftpService().SftpClient().stat(strFullPath).size;
    } catch (const RuntimeError&) {
      return -1;
    }
  }
  void RemoveRemoteFile(const QString& strFullPath) override { sftpService().RemoveRemoteFile(strFullPath); }
  void CreateRemoteFolder(const QString& strRemotePath) override { sftpService().CreateRemoteFolder(strRemotePath); }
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
  void EditRemoteFile(const QString& strRemoteFilePath, bool bForceNotepad) override {
    sftpTransfers().EditRemoteFile(strRemoteFilePath, bForceNotepad);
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
    MirrorFetchPlan plan = planMirrorFetch(*this, serverPaths);
    if (plan.wanted.isEmpty() || !sftpService().SftpClient().reconnectIfDropped()) return plan.outcomes;
    const QList<SftpTransfers::CopyOutcome> copied = sftpTransfers().copyFilesRemoteToLocal(plan.wanted, true);
    for (qsizetype i = 0; i < copied.size() && i < plan.wantedAt.size(); ++i) {
      using Copy = SftpTransfers::CopyOutcome;
      plan.outcomes[plan.wantedAt[i]] = copied[i] == Copy::Copied    ? MirrorFetch::Fetched
                                        : copied[i] == Copy::Missing ? MirrorFetch::Missing
                                                                     : MirrorFetch::Failed;
    }
    return plan.outcomes;
  }
};

}  // namespace

QList<ServerFiles::MirrorFetch> ServerFiles::fetchSeveralIntoMirror(const QStringList& serverPaths) {
  MirrorFetchPlan plan = planMirrorFetch(*this, serverPaths);
  for (qsizetype i = 0; i < plan.wanted.size(); ++i) {
    const SftpFetch& file = plan.wanted[i];
    MirrorFetch& outcome = plan.outcomes[plan.wantedAt[i]];
    if (!bRemoteFileExists(file.remotePath))
      outcome = MirrorFetch::Missing;
    else if (myCopyFileRemoteToLocal(file.remotePath, file.localPath, true, false))
      outcome = MirrorFetch::Fetched;
  }
  return plan.outcomes;
}

ServerFiles& sftpServerFiles() {
  static SftpServiceFiles files;
  return files;
}

}  // namespace vxa
