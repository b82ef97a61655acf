#include "remote/ServerFiles.h"

#include "remote/frmSFTPDebug.h"

namespace vxa {
namespace {

class SftpServiceFiles : public ServerFiles {
public:
  bool bRemoteFileExists(const QString& strFullPath) override { return sftpDebug().bRemoteFileExists(strFullPath); }
  bool bRemoteFolderExists(const QString& strFullPath) override {
    return sftpDebug().bRemoteFolderExists(strFullPath);
  }
  bool myCopyFileRemoteToLocal(const QString& strRemotePath, const QString& strLocalPath, bool bOverwrite,
                               bool bUnixToDos, bool bForce) override {
    return sftpDebug().myCopyFileRemoteToLocal(strRemotePath, strLocalPath, bOverwrite, bUnixToDos, bForce);
  }
  bool myCopyFileLocalToRemote(const QString& strLocalPath, const QString& strRemotePath, bool bOverwrite,
                               bool bDosToUnix) override {
    return sftpDebug().myCopyFileLocalToRemote(strLocalPath, strRemotePath, bOverwrite, bDosToUnix);
  }
  QString strOpenRemoteFileLocally(const QString& strRemotePath, bool bAlwaysOverwriteLocalFile,
                                   bool bUnixToDos) override {
    return sftpDebug().strOpenRemoteFileLocally(strRemotePath, bAlwaysOverwriteLocalFile, bUnixToDos);
  }
  QString strGetLocalPathFromRemotePath(const QString& strRemotePath) override {
    return sftpDebug().strGetLocalPathFromRemotePath(strRemotePath);
  }
  QString strGetRemotePathFromLocalPath(const QString& strLocalPath) override {
    return sftpDebug().strGetRemotePathFromLocalPath(strLocalPath);
  }
  QList<SftpEntry> listFolder(const QString& strFolder) override { return sftpDebug().SftpClient().list(strFolder); }
  void FlushLocalFiles() override { sftpDebug().FlushLocalFiles(); }
};

}  // namespace

ServerFiles& sftpServerFiles() {
  static SftpServiceFiles files;
  return files;
}

}  // namespace vxa
