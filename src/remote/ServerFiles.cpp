#include "remote/ServerFiles.h"

#include "remote/ProgramSftpService.h"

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
};

}  // namespace

ServerFiles& sftpServerFiles() {
  static SftpServiceFiles files;
  return files;
}

}  // namespace vxa
