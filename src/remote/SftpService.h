#pragma once
// The program's one SFTP session and the server-file primitives every part
// of the IDE uses: existence tests, removal, folders, rights text. It drops
// the session on a server error and reconnects on the next use. Its errors
// read "... in procedure X of Form frmSFTPDebug", the name the user has
// always seen for this service.
#include "platform/errorstep.h"
#include "platform/hostkeys.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vxa {

class SftpClient;  // platform/sftpclient.h
class SftpLog;
struct SftpEntry;
struct SshEndpoint;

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
  // explorer and the compile runs use it directly as well. While an open
  // begun by beginOpen runs, this waits for it (finishOpen).
  vxa::SftpClient& SftpClient();
  // True exactly while the session is open.
  bool bSessionActive();
  SftpLog& log() { return log_; }

  // Opens the session on a thread of its own, so that its login and SFTP
  // start run while the caller does other work (the shell's login): over a
  // slow link the two logins then take the time of one. No question can be
  // asked on that thread: a server key that is not recorded makes this
  // attempt fail (askUserToTrust answers for the session's later
  // reconnects, which run here). False, with nothing begun, for a login
  // that may ask questions (keyboard-interactive).
  bool beginOpen(const SshEndpoint& endpoint, const HostKeyDecider& askUserToTrust);
  enum class BackgroundOpen { None, Opened, Failed, KeyNotRecorded };
  // Waits for the open begun by beginOpen. What the session reported on
  // the way (an error, a refused login) reaches the log now, as if the open
  // had been made here, except after KeyNotRecorded: that attempt could not
  // ask about the key, reports nothing, and the caller opens again here.
  // None when no open was begun.
  BackgroundOpen finishOpen();
  // Waits for it, drops what it reported and ends the session it opened:
  // for a start that ends before the file session would have been opened.
  void dropOpen();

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
  QString strGetRemoteParentFolderName(const QString& strPath);

  // The service's error reporting: the message box and the log, or the log
  // only; reportedStep runs a step and reports what it raises.
  void reportAndLog(const QString& procedureName, const StepFailure& failure);
  void logOnly(const QString& procedureName, const StepFailure& failure);
  bool reportedStep(const QString& procedureName, const std::function<void()>& step);

private:
  void Disconnect();
  // The session's reports; held while an open runs on its own thread.
  void sessionError(const QString& message);
  void sessionEnded();
  void report(const std::function<void()>& handling);
  struct OpenThread;
  // Waits for the open's thread and takes back the session; null when none ran.
  std::unique_ptr<OpenThread> joinOpen();

  SftpLog& log_;
  std::unique_ptr<vxa::SftpClient> client_;
  std::unique_ptr<OpenThread> opening_;
  // The outcome of an open that a use of the session finished first, for
  // the finishOpen() that is still to come.
  BackgroundOpen unclaimedOpen_ = BackgroundOpen::None;
  bool holdReports_ = false;
  std::vector<std::function<void()>> heldReports_;
};

}  // namespace vxa
