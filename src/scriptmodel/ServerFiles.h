#pragma once
// What the script model and the compile runs need of the server's files: the
// SFTP service's existence tests, fetches, folder listings and its mirror
// mapping. The program uses the one SFTP service (sftpServerFiles); tests
// give a stand-in whose "server" is a local folder tree.
#include "platform/sftpclient.h"

#include <QList>
#include <QString>

namespace vxa {

class ServerFiles {
public:
  virtual ~ServerFiles() = default;

  virtual bool bRemoteFileExists(const QString& strFullPath) = 0;
  virtual bool bRemoteFolderExists(const QString& strFullPath) = 0;
  // Downloads to a local path; without bForce an existing local file is kept.
  virtual bool myCopyFileRemoteToLocal(const QString& strRemotePath, const QString& strLocalPath,
                                       bool bOverwrite = true, bool bUnixToDos = true, bool bForce = false) = 0;
  // Fetches into the mirror and returns the mirror path, or "".
  virtual QString strOpenRemoteFileLocally(const QString& strRemotePath, bool bAlwaysOverwriteLocalFile = false,
                                           bool bUnixToDos = true) = 0;
  // The mirror mapping: "" for a path that would leave the mirror.
  virtual QString strGetLocalPathFromRemotePath(const QString& strRemotePath) = 0;
  virtual QString strGetRemotePathFromLocalPath(const QString& strLocalPath) = 0;
  // The entries of a server folder, "." and ".." included when the server
  // lists them. Throws vxa::RuntimeError when the folder cannot be read.
  virtual QList<SftpEntry> listFolder(const QString& strFolder) = 0;
  // Deletes the whole local mirror.
  virtual void FlushLocalFiles() = 0;
};

// The program's SFTP service (frmSFTPDebug) behind this interface.
ServerFiles& sftpServerFiles();

}  // namespace vxa
