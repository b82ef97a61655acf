#include "remote/frmSFTPDebug.h"

#include "remote/FileHistoryStamp.h"
#include "remote/LineEnds.h"
#include "remote/LocalMirror.h"
#include "remote/RemoteJob.h"
#include "remote/ServerPaths.h"
#include "remote/ViewingCopy.h"

#include "platform/clock.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/sftpclient.h"
#include "shell/ProgramVariables.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa {

namespace {

const QString kFormName = QStringLiteral("frmSFTPDebug");
const QString kCrLf = QStringLiteral("\r\n");

// Classic runtime numbers for the local file errors raised here.
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccessError = 75;

ProcedureName procedure(const QString& name) {
  return {name, QStringLiteral("Form"), kFormName};
}

struct Failure {
  int number;
  QString description;
};

// Runs one step; an error becomes a Failure instead of escaping.
template <typename Step>
std::optional<Failure> attempt(Step&& step) {
  try {
    step();
    return std::nullopt;
  } catch (const RuntimeError& error) {
    return Failure{error.number(), error.description()};
  } catch (const std::exception& error) {
    return Failure{5, QString::fromLocal8Bit(error.what())};
  }
}

// A name beside the target in the same folder, so the final rename stays on
// one file system and replaces the target in one step.
QString temporaryNameBeside(const QString& localPath) {
  static std::atomic<int> counter{0};
  const QFileInfo target(localPath);
  return target.absolutePath() + QStringLiteral("/.") + target.fileName() +
         QStringLiteral(".%1-%2.download").arg(::getpid()).arg(++counter);
}

// The highest level of a folder path that does not exist yet; "" when the
// folder exists.
QString highestMissingFolder(const QString& folder) {
  QString missing;
  for (QFileInfo at(folder); !at.exists() && !at.isRoot(); at = QFileInfo(at.absolutePath()))
    missing = at.absoluteFilePath();
  return missing;
}

// Removes the folders a fetch made, from folder up to top, as long as they
// are empty.
void removeEmptyFolders(QString folder, const QString& top) {
  if (top.isEmpty()) return;
  while (QDir().rmdir(folder) && folder != top) folder = QFileInfo(folder).absolutePath();
}

std::function<bool()>& fileHistoryEnabled() {
  static std::function<bool()> test;
  return test;
}

std::function<bool(const QString&)>& typeRequiresDosToUnix() {
  static std::function<bool(const QString&)> test;
  return test;
}

QPointer<frmSFTPDebug>& instance() {
  static QPointer<frmSFTPDebug> form;
  return form;
}

}  // namespace

frmSFTPDebug::frmSFTPDebug() : client_(std::make_unique<vxa::SftpClient>()) {
  setObjectName(kFormName);
  setWindowTitle(QStringLiteral("VXA Studio Quindle - SFTP Debug"));
  txtOutput_ = new QPlainTextEdit(this);
  txtOutput_->setObjectName(QStringLiteral("txtOutput"));
  txtOutput_->setReadOnly(true);
  setGeometryTwips(txtOutput_, {0, 0, 7965, 1695});
  setMinimumSize(twipsToPixels(3110), twipsToPixels(3110));
  resize(twipsToPixels(11775), twipsToPixels(3750));

  connect(client_.get(), &vxa::SftpClient::closed, this,
          [this](const QString&) { SftpClient_OnCloseConnection(); });
  connect(client_.get(), &vxa::SftpClient::errorOccurred, this,
          [this](const QString& message) { SftpClient_OnError(message); });
  connect(client_.get(), &vxa::SftpClient::authenticationFailed, this,
          [this] { SftpClient_OnAuthenticationFailed(); });

  // Load: an empty log, shown only in debug mode.
  txtOutput_->clear();
  setVisible(programVariables().bDebugMode);
}

frmSFTPDebug::~frmSFTPDebug() = default;

vxa::SftpClient& frmSFTPDebug::SftpClient() { return *client_; }

bool frmSFTPDebug::bSessionActive() { return client_->isActive(); }

void frmSFTPDebug::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isMinimized()) return;
  const TwipsRect window = geometryTwips(this);
  setGeometryTwips(txtOutput_, {0, 0, window.width - 85, window.height - 400});
}

void frmSFTPDebug::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
}

// --- Log ---------------------------------------------------------------------

void frmSFTPDebug::myLog(const QString& strString) {
  if (!programVariables().bDebugMode) return;
  QString text = strString + kCrLf;
  text.replace(kCrLf, QStringLiteral("\n"));
  QTextCursor end = txtOutput_->textCursor();
  end.movePosition(QTextCursor::End);
  end.insertText(text);
  txtOutput_->setTextCursor(end);
  txtOutput_->ensureCursorVisible();
}

QString frmSFTPDebug::logText() const { return txtOutput_->toPlainText(); }

void frmSFTPDebug::setFileHistoryEnabledTest(std::function<bool()> test) {
  fileHistoryEnabled() = std::move(test);
}

void frmSFTPDebug::setTypeRequiresDosToUnixTest(std::function<bool(const QString&)> test) {
  typeRequiresDosToUnix() = std::move(test);
}

void frmSFTPDebug::reportAndLog(const QString& procedureName, int number, const QString& description) {
  const QString text = errorMessageText(number, description, procedure(procedureName));
  myLog(text);
  msgBox(text);
}

void frmSFTPDebug::logOnly(const QString& procedureName, int number, const QString& description) {
  myLog(errorMessageText(number, description, procedure(procedureName)));
}

bool frmSFTPDebug::reportedStep(const QString& procedureName, const std::function<void()>& step) {
  if (auto failure = attempt(step)) {
    reportAndLog(procedureName, failure->number, failure->description);
    return false;
  }
  return true;
}

// --- Session events ------------------------------------------------------------

void frmSFTPDebug::Disconnect() {
  reportedStep(QStringLiteral("Disconnect"), [&] {
    myLog(QStringLiteral("Entering Disconnect"));
    if (client_->isActive()) client_->close();
  });
}

void frmSFTPDebug::SftpClient_OnCloseConnection() { Disconnect(); }

void frmSFTPDebug::SftpClient_OnError(const QString& message) {
  myLog(QStringLiteral("SSH error: ") + message);
  Disconnect();
}

void frmSFTPDebug::SftpClient_OnAuthenticationFailed() { Disconnect(); }

// --- Remote file primitives -------------------------------------------------------

bool frmSFTPDebug::bRemoteFileExists(const QString& strFullPath) {
  myLog(QStringLiteral("Entering bRemoteFileExists") + kCrLf + QStringLiteral("    strFullPath = ") +
        strFullPath);
  if (strFullPath.isEmpty() || !client_->reconnectIfDropped()) return false;
  return client_->exists(strFullPath);
}

bool frmSFTPDebug::bRemoteFolderExists(const QString& strFullPath) {
  myLog(QStringLiteral("Entering bRemoteFolderExists") + kCrLf + QStringLiteral("    strFullPath = ") +
        strFullPath);
  if (strFullPath.isEmpty() || !client_->reconnectIfDropped()) return false;
  return client_->folderExists(strFullPath);
}

void frmSFTPDebug::RemoveRemoteFile(const QString& strFullPath) {
  myLog(QStringLiteral("Entering RemoveRemoteFile"));
  if (strFullPath.isEmpty() || !client_->reconnectIfDropped()) return;
  if (!bRemoteFileExists(strFullPath)) return;
  reportedStep(QStringLiteral("RemoveRemoteFile"), [&] { client_->remove(strFullPath); });
}

QString frmSFTPDebug::FormatRights(bool bIsFolder, unsigned permissions) {
  QString text = bIsFolder ? QStringLiteral("d") : QString();
  const char letters[] = {'r', 'w', 'x'};
  for (int bit = 8; bit >= 0; --bit)
    text += (permissions & (1u << bit)) ? QChar(letters[(8 - bit) % 3]) : QChar('-');
  return text;
}

QString frmSFTPDebug::FormatRights(const SftpEntry& Attributes) {
  return FormatRights(Attributes.isFolder, Attributes.permissions);
}

QString frmSFTPDebug::ExtractFileName(const QString& FileName) {
  myLog(QStringLiteral("Entering ExtractFileName") + kCrLf + QStringLiteral("    FilePath=") + FileName);
  return extractFileName(FileName);
}

void frmSFTPDebug::CreateRemoteFolder(const QString& strRemotePath) {
  myLog(QStringLiteral("Entering CreateRemoteFolder") + kCrLf + QStringLiteral("    strRemotePath=") +
        strRemotePath);
  if (strRemotePath.isEmpty() || bRemoteFolderExists(strRemotePath)) return;
  // /opt/new/sub is walked as /, /opt/, /opt/new/, /opt/new/sub/; a level
  // that cannot be made is reported and the walk goes on.
  QString prefix;
  for (const QString& piece : strRemotePath.split(u'/')) {
    prefix += piece + u'/';
    if (!bRemoteFolderExists(prefix))
      reportedStep(QStringLiteral("CreateRemoteFolder"), [&] { client_->mkdir(prefix); });
  }
}

// --- Transfers ---------------------------------------------------------------------

bool frmSFTPDebug::myCopyFileLocalToRemote(const QString& strLocalPath, const QString& strRemotePath,
                                           bool bOverwrite, bool bDosToUnix) {
  const QString kProcedure = QStringLiteral("myCopyFileLocalToRemote");
  myLog(QStringLiteral("Entering myCopyFileLocalToRemote") + kCrLf + QStringLiteral("    StrLocalPath=") +
        strLocalPath + kCrLf + QStringLiteral("    strRemotePath=") + strRemotePath);
  const RemoteJob job(QStringLiteral("the upload of ") + strRemotePath);
  if (job.refused()) {
    myLog(job.refusalText());
    msgBox(job.refusalText());
    return false;
  }

  if (!bOverwrite && bRemoteFileExists(strRemotePath)) {
    const Answer answer = msgBox(QStringLiteral("File exists on the remote machine: ") + strRemotePath +
                                     kCrLf + QStringLiteral("Overwrite remote file?"),
                                 Buttons::YesNo);
    if (answer == Answer::No) return false;
  }
  if (bRemoteFolderExists(strRemotePath)) {
    msgBox(QStringLiteral("That file name exists as a folder on the remote machine - cannot copy"));
    return false;
  }

  // Nothing is uploaded, and nothing stamped, unless every step before has
  // worked: a file that could not be converted would reach the server with
  // the wrong line ends.
  const auto failure = attempt([&] {
    if (bDosToUnix) convertFileDosToUnix(strLocalPath);
    client_->upload(strLocalPath, strRemotePath, [](qint64, qint64) { doEvents(); });
  });
  if (failure) {
    reportAndLog(kProcedure, failure->number, failure->description);
    return false;
  }

  if (fileHistoryEnabled() && fileHistoryEnabled()()) {
    if (const auto history = programVariables().rsFileHistory) {
      if (auto stampFailure = attempt([&] {
            stampFileHistory(*history, strRemotePath, vxa::now());
          }))
        logOnly(kProcedure, stampFailure->number, stampFailure->description);
    }
  }
  return true;
}

bool frmSFTPDebug::myCopyFileRemoteToLocal(const QString& strOptRemotePath, const QString& strOptLocalPath,
                                           bool /*bOverwrite*/, bool bUnixToDos, bool bForce) {
  return copyRemoteToLocal(strOptRemotePath, strOptLocalPath, bUnixToDos, bForce,
                           QStringLiteral("Error - could not find remote file: ") + strOptRemotePath);
}

bool frmSFTPDebug::copyRemoteToLocal(const QString& strOptRemotePath, const QString& strOptLocalPath, bool bUnixToDos,
                                     bool bForce, const QString& missingText) {
  myLog(QStringLiteral("Entering myCopyFileRemoteToLocal") + kCrLf + QStringLiteral("    StrLocalPath=") +
        strOptLocalPath + kCrLf + QStringLiteral("    strRemotePath=") + strOptRemotePath);
  const RemoteJob job(QStringLiteral("the download of ") + strOptRemotePath);
  if (job.refused()) {
    myLog(job.refusalText());
    msgBox(job.refusalText());
    return false;
  }
  if (!client_->reconnectIfDropped()) {
    myLog(QStringLiteral("Error - SFTPClient not active"));
    return false;
  }
  if (strOptLocalPath.isEmpty()) {
    msgBox(QStringLiteral("no local path provided to CopyRemoteToLocal"));
    return false;
  }
  // Without force, the working copy that is there is the one to use.
  if (!bForce && QFileInfo::exists(strOptLocalPath)) return true;

  // The fetch itself tells whether the server has the file.
  const CopyOutcome outcome = copyFilesRemoteToLocal({{strOptRemotePath, strOptLocalPath}}, bUnixToDos).value(0);
  if (outcome == CopyOutcome::Missing) msgBox(missingText);
  return outcome == CopyOutcome::Copied;
}

QList<frmSFTPDebug::CopyOutcome> frmSFTPDebug::copyFilesRemoteToLocal(const QList<SftpFetch>& files,
                                                                     bool bUnixToDos) {
  QList<CopyOutcome> outcomes(files.size(), CopyOutcome::Failed);
  // The server's files arrive under temporary names and replace the local
  // copies only once they are whole and converted, so a failed transfer
  // leaves a good copy where it was.
  QList<SftpFetch> incoming;
  QStringList madeFolders;  // the highest folder made for each file, or ""
  for (const SftpFetch& file : files) {
    const QString parent = QFileInfo(file.localPath).absolutePath();
    madeFolders << highestMissingFolder(parent);
    if (!serverPathFromMirrorPath(mirrorRoot(), file.localPath).isEmpty()) makeMirrorRootPrivate(mirrorRoot());
    if (!QFileInfo(parent).isDir()) {
      CreateLocalFolder(parent);
      doEvents();
    }
    incoming << SftpFetch{file.remotePath, temporaryNameBeside(file.localPath)};
  }
  // The fetch returns when the files are whole: nothing to wait for before
  // or after it.
  QList<SftpFetchResult> results;
  const auto fetchFailure = attempt([&] {
    results = client_->downloadAll(incoming, [](qint64, qint64) { doEvents(); });
  });
  doEvents();
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString& remote = files[i].remotePath;
    const QString& local = files[i].localPath;
    std::optional<Failure> failure;
    if (fetchFailure) {
      // The session failed them all: said once.
      if (i > 0) continue;
      failure = fetchFailure;
    } else if (results[i].error == sftperror::kNotFound) {
      // Nothing of a file the server lacks stays here, not even its folders.
      removeEmptyFolders(QFileInfo(local).absolutePath(), madeFolders[i]);
      outcomes[i] = CopyOutcome::Missing;
      continue;
    } else if (!results[i].ok()) {
      failure = Failure{results[i].error, results[i].description};
    }
    const QString& fetched = incoming[i].localPath;
    const bool intoMirror = !serverPathFromMirrorPath(mirrorRoot(), local).isEmpty();
    if (!failure && bUnixToDos) failure = attempt([&] { convertFileUnixToDos(fetched); });
    if (!failure && intoMirror && !QFile::setPermissions(fetched, kMirrorFilePermissions))
      failure = Failure{kPermissionDenied, QStringLiteral("Permission denied")};
    if (failure) {
      QFile::remove(fetched);
      const QString text = QStringLiteral("Error %1 (%2) in procedure myCopyRemoteToLocal.")
                               .arg(failure->number)
                               .arg(failure->description) +
                           kCrLf + QStringLiteral("Remote file:") + remote + kCrLf + QStringLiteral("Local file:") +
                           local;
      myLog(text);
      msgBox(text);
      continue;
    }
    // rename(2) replaces the old copy in one step, a read-only one included.
    if (::rename(QFile::encodeName(fetched).constData(), QFile::encodeName(local).constData()) != 0) {
      QFile::remove(fetched);
      myLog(QStringLiteral("Could not delete local file=") + local);
      msgBox(QStringLiteral("Error - could not overwrite local file=") + local);
      continue;
    }
    outcomes[i] = CopyOutcome::Copied;
  }
  return outcomes;
}

void frmSFTPDebug::CreateLocalFolder(const QString& strLocalPath) {
  myLog(QStringLiteral("Entering CrateLocalFolder") + kCrLf + QStringLiteral("    strLocalPath=") +
        strLocalPath);
  if (strLocalPath.isEmpty() || QFileInfo(strLocalPath).isDir()) return;

  const QString firstLine = QStringLiteral("Unable to create a new folder: ");
  const QString advice = QStringLiteral(
      "Make sure you don't have any files open with any applications in that folder or sub folder "
      "under it.  ");
  int attempts = 0;
  bool walkAgain = true;
  while (walkAgain) {
    walkAgain = false;
    ++attempts;
    QString prefix;
    for (const QString& piece : strLocalPath.split(u'/')) {
      prefix += piece + u'/';
      if (QFileInfo(prefix).isDir()) continue;
      if (::mkdir(QFile::encodeName(prefix).constData(), 0777) == 0 || errno == EEXIST) continue;
      const int number = (errno == EACCES || errno == EPERM) ? kPermissionDenied : kPathFileAccessError;
      const QString description = number == kPermissionDenied ? QStringLiteral("Permission denied")
                                                               : QStringLiteral("Path/File access error");
      myLog(QStringLiteral("Error %1 (%2) in procedure CreateLocalFolder. Folder path=")
                .arg(number)
                .arg(description) +
            strLocalPath);
      if (number != kPermissionDenied) continue;
      myLog(firstLine + prefix + kCrLf + advice + QStringLiteral("Asking user to continue"));
      msgBox(firstLine + prefix + kCrLf + advice + QStringLiteral("Press OK to continue"));
      if (attempts < 3) {
        walkAgain = true;
        break;
      }
      myLog(firstLine + prefix + kCrLf + advice + QStringLiteral("Max attempts exceeded"));
    }
  }
}

// --- Local mirror ---------------------------------------------------------------------

const QString& frmSFTPDebug::mirrorRoot() {
  if (strLocalPathRoot.isEmpty()) strLocalPathRoot = defaultMirrorRoot();
  return strLocalPathRoot;
}

QString frmSFTPDebug::strOpenRemoteFileLocally(const QString& strRemotePath, bool bAlwaysOverwriteLocalFile,
                                               bool bUnixToDos) {
  myLog(QStringLiteral("Entering strOpenRemoteFileLocally") + kCrLf + QStringLiteral("    strRemotePath=") +
        strRemotePath);
  if (holdsDotComponent(strRemotePath)) {
    msgBox(kDotComponentRefusalText + strRemotePath);
    return {};
  }
  const QString local = mirrorPathFromServerPath(mirrorRoot(), strRemotePath);
  // A fetch finds out by itself whether the server has the file, which
  // saves asking first; a kept copy or a refused path still asks.
  const bool fetching = !local.isEmpty() && (bAlwaysOverwriteLocalFile || !QFileInfo::exists(local));
  const QString missingText = QStringLiteral("could not find remote file: ") + strRemotePath;
  // Without a session it is "not found", as the question would have said.
  if ((fetching && !client_->reconnectIfDropped()) || (!fetching && !bRemoteFileExists(strRemotePath))) {
    msgBox(missingText);
    return {};
  }
  if (local.isEmpty()) {
    msgBox(kPathOutsideMirrorText + strRemotePath);
    return {};
  }
  if (copyRemoteToLocal(strRemotePath, local, bUnixToDos, bAlwaysOverwriteLocalFile, missingText)) return local;
  myLog(QStringLiteral("Call to MyCopyFileRemoteToLocal failed"));
  return {};
}

void frmSFTPDebug::EditRemoteFile(const QString& strRemoteFilePath, bool bOverwrite, bool bForceNotepad) {
  const QString kProcedure = QStringLiteral("EditRemoteFile");
  myLog(QStringLiteral("Entering EditRemoteFile") + kCrLf + QStringLiteral("    strRemoteFilePath=") +
        strRemoteFilePath);
  if (!client_->reconnectIfDropped()) return;
  if (!bRemoteFileExists(strRemoteFilePath)) {
    msgBox(QStringLiteral("Could not access remote file: ") + strRemoteFilePath);
    return;
  }
  // The viewing copies lie flat in TempFile, one per file name; a name that
  // is no file name ("", ".", "..") would point at the folder or above it.
  const QString fileName = ExtractFileName(strRemoteFilePath);
  if (fileName.isEmpty() || fileName == u"." || fileName == u"..") {
    msgBox(QStringLiteral("Could not access remote file: ") + strRemoteFilePath);
    return;
  }
  const QString folder = appPath(kViewingCopyFolderName);
  reportedStep(kProcedure, [&] {
    if (!QDir().mkpath(folder))
      throw RuntimeError(kPathFileAccessError, QStringLiteral("Path/File access error"));
  });
  const QString copy = folder + u'/' + fileName;
  if (!myCopyFileRemoteToLocal(strRemoteFilePath, copy, bOverwrite, false, false)) return;
  if (typeRequiresDosToUnix() && typeRequiresDosToUnix()(copy))
    reportedStep(kProcedure, [&] { convertFileUnixToDos(copy); });
  if (!QFileInfo::exists(copy)) return;
  reportedStep(kProcedure, [&] { openViewingCopy(copy, bForceNotepad); });
}

void frmSFTPDebug::UpdateLocalFileOnRemote(const QString& strLocalPath) {
  myLog(QStringLiteral("Entering UpdatLocalFileOnRemote") + kCrLf + QStringLiteral("    strLocalPath=") +
        strLocalPath);
  if (!QFileInfo::exists(strLocalPath)) {
    msgBox(QStringLiteral("could not find local file: ") + strLocalPath);
    return;
  }
  const QString remote = serverPathFromMirrorPath(mirrorRoot(), strLocalPath);
  if (remote.isEmpty()) {
    msgBox(kPathOutsideMirrorText + strLocalPath);
    return;
  }
  myCopyFileLocalToRemote(strLocalPath, remote, true, true);
}

void frmSFTPDebug::CopyRemoteFolderLocal(const QString& strRemoteFolder, const QString& strLocalFolder,
                                         bool bSubDirectories) {
  myLog(QStringLiteral("Entering copyRemoteFolderLocal") + kCrLf + QStringLiteral("    strRemoteFolder=") +
        strRemoteFolder + kCrLf + QStringLiteral("    strLocalFolder=") + strLocalFolder);
  if (!client_->reconnectIfDropped()) {
    myLog(QStringLiteral("Error - SFTPClient not active"));
    msgBox(QStringLiteral("SFTP client is not active - please close and reopen the application"));
    return;
  }
  if (!bRemoteFolderExists(strRemoteFolder)) {
    msgBox(QStringLiteral("Could not find remote folder=") + strRemoteFolder);
    return;
  }
  QList<SftpEntry> entries;
  reportedStep(QStringLiteral("CopyRemoteFolderLocal"), [&] { entries = client_->list(strRemoteFolder); });
  for (const SftpEntry& entry : entries) {
    if (entry.name == u"." || entry.name == u"..") continue;
    const QString remote = strRemoteFolder + u'/' + entry.name;
    const QString local = strLocalFolder + u'/' + entry.name;
    if (entry.isFolder) {
      if (bSubDirectories) CopyRemoteFolderLocal(remote, local, true);
      continue;
    }
    myCopyFileRemoteToLocal(remote, local, true, true, false);
  }
}

void frmSFTPDebug::FlushLocalFiles() {
  txtOutput_->clear();
  myLog(QStringLiteral("Flushing local file root"));
  const QString root = defaultMirrorRoot();
  if (!QFileInfo(root).isDir()) return;
  // Read-only files go too: removal needs only the folder to be writable.
  if (!QDir(root).removeRecursively())
    logOnly(QStringLiteral("FlushLocalFiles"), kPathFileAccessError,
            QStringLiteral("Path/File access error"));
}

// --- Server path helpers ------------------------------------------------------------------

QString frmSFTPDebug::strGetRemoteFileName(const QString& strFullRemotePath) {
  return remoteFileName(strFullRemotePath);
}

QString frmSFTPDebug::strGetRemoteParentFolderName(const QString& strPath) {
  myLog(QStringLiteral("Entering strGetRemoteParentFolderName") + kCrLf + QStringLiteral("    strPath=") +
        strPath);
  return remoteParentFolderName(strPath);
}

QString frmSFTPDebug::strGetLocalPathFromRemotePath(const QString& strRemotePath) {
  myLog(QStringLiteral("Entering strGetLocalPAthFromRemotePath") + kCrLf +
        QStringLiteral("    strRemotePath=") + strRemotePath);
  if (holdsDotComponent(strRemotePath)) return {};
  return mirrorPathFromServerPath(mirrorRoot(), strRemotePath);
}

QString frmSFTPDebug::strGetRemotePathFromLocalPath(const QString& strLocalPath) {
  myLog(QStringLiteral("Entering strGtRemotePathFromLocalPath") + kCrLf + QStringLiteral("    strLocalPath=") +
        strLocalPath);
  return serverPathFromMirrorPath(mirrorRoot(), strLocalPath);
}

// --- The one instance -----------------------------------------------------------------------

frmSFTPDebug& sftpDebug() {
  if (!instance()) instance() = new frmSFTPDebug();
  return *instance();
}

bool sftpDebugLoaded() { return !instance().isNull(); }

void unloadSftpDebug() {
  if (instance()) delete instance().data();
}

}  // namespace vxa
