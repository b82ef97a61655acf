#pragma once
// The program's one SFTP session and the server-file primitives every part
// of the IDE uses: existence tests, removal, folders, rights text. It drops
// the session on a server error and reconnects on the next use. Its errors
// read "... in procedure X of Form frmSFTPDebug", the name the user has
// always seen for this service.
#include "platform/errorstep.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace vxa {

class SftpClient;  // platform/sftpclient.h
class SftpLog;
struct SftpEntry;

// The local file errors of the mirror and the transfers, numbered as the
// classic runtime numbered them.
StepFailure pathFileAccessError();
StepFailure permissionDeniedError();

class SftpService : public QObject {
  Q_OBJECT
public:
  explicit SftpService(SftpLog& log);
  ~SftpService() override;

  // The session. The SSH console's connect routine opens it; the file
  // explorer and the compile runs use it directly as well.
  vxa::SftpClient& SftpClient();
  // True exactly while the session is open.
  bool bSessionActive();
  SftpLog& log() { return log_; }

  // True when the path exists, as a file, folder or anything else. Never
  // reports an error: every failure reads as a missing path.
  bool bRemoteFileExists(const QString& strFullPath);
  // A missing path is no error.
  void RemoveRemoteFile(const QString& strFullPath);
  // True when the path is a folder that can be opened.
  bool bRemoteFolderExists(const QString& strFullPath);
  // Creates the folder with every missing level.
  void CreateRemoteFolder(const QString& strRemotePath);
  // "drwxr-xr-x" for a folder, "rw-r--r--" for a file (no leading "-").
  // permissions holds the POSIX permission bits (0777 mask).
  static QString FormatRights(bool bIsFolder, unsigned permissions);
  static QString FormatRights(const SftpEntry& Attributes);
  // Text after the last ":", "\" or "/".
  QString ExtractFileName(const QString& FileName);
  QString strGetRemoteFileName(const QString& strFullRemotePath);
  QString strGetRemoteParentFolderName(const QString& strPath);

  // The service's error reporting: the message box and the log, or the log
  // only; reportedStep runs a step and reports what it raises.
  void reportAndLog(const QString& procedureName, const StepFailure& failure);
  void logOnly(const QString& procedureName, const StepFailure& failure);
  bool reportedStep(const QString& procedureName, const std::function<void()>& step);

private:
  void Disconnect();

  SftpLog& log_;
  std::unique_ptr<vxa::SftpClient> client_;
};

}  // namespace vxa
