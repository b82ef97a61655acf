#pragma once
// The program's one SFTP session and the service through which every part of
// the IDE reaches server files: existence tests, folders, transfers with
// line-end conversion, the local mirror of server files. The window itself is
// the SFTP log and is shown only in debug mode.
#include <QList>
#include <QString>
#include <QWidget>
#include <concepts>
#include <functional>
#include <memory>

class QPlainTextEdit;

namespace vxa {

class SftpClient;  // platform/sftpclient.h
struct SftpEntry;
struct SftpFetch;

class frmSFTPDebug : public QWidget {
  Q_OBJECT
public:
  frmSFTPDebug();
  ~frmSFTPDebug() override;

  // The session. The SSH console's connect routine sets it up and opens it;
  // the file explorer and the compile runs use it directly as well.
  vxa::SftpClient& SftpClient();
  // True exactly while the session is open.
  bool bSessionActive();

  // The mirror root (program folder + "/LocalRoot"), set on first use.
  QString strLocalPathRoot;

  // --- Remote file primitives ---------------------------------------------
  // True when the path exists, as a file, folder or anything else. Never
  // reports an error: every failure reads as a missing path.
  bool bRemoteFileExists(const QString& strFullPath);
  // A missing path is no error.
  void RemoveRemoteFile(const QString& strFullPath);
  // True when the path is a folder that can be opened.
  bool bRemoteFolderExists(const QString& strFullPath);
  // "drwxr-xr-x" for a folder, "rw-r--r--" for a file (no leading "-").
  // permissions holds the POSIX permission bits (0777 mask).
  static QString FormatRights(bool bIsFolder, unsigned permissions);
  static QString FormatRights(const SftpEntry& Attributes);
  // Text after the last ":", "\" or "/".
  QString ExtractFileName(const QString& FileName);
  // Creates the folder with every missing level.
  void CreateRemoteFolder(const QString& strRemotePath);

  // --- Transfers ------------------------------------------------------------
  // Upload. With bDosToUnix the local file itself is converted to LF first.
  // Stamps the file history when it is enabled. False when nothing (or not
  // everything) reached the server; a failure is reported and stamps nothing.
  bool myCopyFileLocalToRemote(const QString& strLocalPath, const QString& strRemotePath,
                               bool bOverwrite = true, bool bDosToUnix = true);
  // Download. Without bForce an existing local file is kept as it is. True
  // when the local file is ready; a failed transfer leaves any good copy.
  bool myCopyFileRemoteToLocal(const QString& strOptRemotePath, const QString& strOptLocalPath,
                               bool bOverwrite = true, bool bUnixToDos = true,
                               bool bForce = false);
  // Downloads several files together, so their requests share the round
  // trips, each as myCopyFileRemoteToLocal with bForce does. A file the
  // server lacks is only reported back (Missing); any other failure is
  // shown as myCopyFileRemoteToLocal shows it.
  enum class CopyOutcome { Copied, Missing, Failed };
  QList<CopyOutcome> copyFilesRemoteToLocal(const QList<SftpFetch>& files, bool bUnixToDos = true);
  // Creates a local folder with every missing level.
  void CreateLocalFolder(const QString& strLocalPath);

  // --- Local mirror -----------------------------------------------------------
  // Fetches the server file into the mirror (cached unless forced) and
  // returns its mirror path, or "".
  QString strOpenRemoteFileLocally(const QString& strRemotePath,
                                   bool bAlwaysOverwriteLocalFile = false,
                                   bool bUnixToDos = true);
  // Fetches a viewing copy into TempFile and opens it in a desktop program.
  void EditRemoteFile(const QString& strRemoteFilePath, bool bOverwrite = false,
                      bool bForceNotepad = false);
  // Uploads a mirror file back to its server path.
  void UpdateLocalFileOnRemote(const QString& strLocalPath);
  // Copies a server folder's files (and, optionally, subfolders) locally.
  void CopyRemoteFolderLocal(const QString& strRemoteFolder, const QString& strLocalFolder,
                             bool bSubDirectories);
  // Deletes the whole mirror and empties the log.
  void FlushLocalFiles();

  // --- Server path helpers ----------------------------------------------------
  QString strGetRemoteFileName(const QString& strFullRemotePath);
  QString strGetRemoteParentFolderName(const QString& strPath);
  // Mirror path of a server path; "" for an empty path, one that would
  // leave the mirror root and one with a "." or ".." component.
  QString strGetLocalPathFromRemotePath(const QString& strRemotePath);
  // Server path of a mirror path; "" for a path outside the mirror root.
  QString strGetRemotePathFromLocalPath(const QString& strLocalPath);

  // --- Log --------------------------------------------------------------------
  // Appends the value and a line end, in debug mode only. Never shortened.
  void myLog(const QString& strString);
  template <typename Number>
    requires std::integral<Number> || std::floating_point<Number>
  void myLog(Number value) { myLog(QString::number(value)); }
  QString logText() const;

  // The file history is stamped while this answers true (the main window
  // wires it to its menu item). Off until set. Kept for the whole run, also
  // across a window that is closed and created again.
  static void setFileHistoryEnabledTest(std::function<bool()> test);
  // Whether a viewing copy's file type needs DOS line ends (the remote file
  // explorer's test). Off until set; kept for the whole run.
  static void setTypeRequiresDosToUnixTest(std::function<bool(const QString& localPath)> test);

  QPlainTextEdit* txtOutput() const { return txtOutput_; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  // Closing the log only hides it: the window holds the session.
  void closeEvent(QCloseEvent* event) override;

private:
  void Disconnect();
  // myCopyFileRemoteToLocal with the caller's text for a file the server lacks.
  bool copyRemoteToLocal(const QString& strOptRemotePath, const QString& strOptLocalPath, bool bUnixToDos,
                         bool bForce, const QString& missingText);
  void SftpClient_OnCloseConnection();
  void SftpClient_OnError(const QString& message);
  void SftpClient_OnAuthenticationFailed();

  const QString& mirrorRoot();
  // Error reporting of this window: "Error n (...) in procedure X of Form
  // frmSFTPDebug" in a message box and the log, or in the log only.
  void reportAndLog(const QString& procedureName, int number, const QString& description);
  void logOnly(const QString& procedureName, int number, const QString& description);
  bool reportedStep(const QString& procedureName, const std::function<void()>& step);

  QPlainTextEdit* txtOutput_;
  std::unique_ptr<vxa::SftpClient> client_;
};

// The one instance, created on first use and kept for the whole run.
frmSFTPDebug& sftpDebug();
bool sftpDebugLoaded();
void unloadSftpDebug();

}  // namespace vxa
