#pragma once
// A stand-in for the server's files where there is no server: every file
// and folder is missing, nothing is fetched, sent or listed, and no path
// maps into a mirror. For runs that must hand over server files but never
// reach a server (the fuzz targets, the benchmarks); a run overrides what
// it needs beyond that, such as the mirror mapping.
#include "remote/ServerFiles.h"

namespace vxa::test {

class NoServerFiles : public ServerFiles {
public:
  bool bRemoteFileExists(const QString&) override { return false; }
  bool bRemoteFolderExists(const QString&) override { return false; }
  qint64 remoteFileSize(const QString&) override { return -1; }
  void RemoveRemoteFile(const QString&) override {}
  void CreateRemoteFolder(const QString&) override {}
  bool myCopyFileRemoteToLocal(const QString&, const QString&, bool, bool) override { return false; }
  bool myCopyFileLocalToRemote(const QString&, const QString&, bool, bool) override { return false; }
  QString strOpenRemoteFileLocally(const QString&, bool, bool) override { return {}; }
  void EditRemoteFile(const QString&, bool) override {}
  QString strGetLocalPathFromRemotePath(const QString&) override { return {}; }
  QString strGetRemotePathFromLocalPath(const QString&) override { return {}; }
  QList<SftpEntry> listFolder(const QString&) override { return {}; }
  void FlushLocalFiles() override {}
};

}  // namespace vxa::test
