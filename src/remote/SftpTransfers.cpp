#include "remote/SftpTransfers.h"

#include "remote/ConnectionDown.h"
#include "remote/FileHistoryStamp.h"
#include "remote/LineEnds.h"
#include "remote/LocalMirror.h"
#include "remote/RemoteJob.h"
#include "remote/ServerMirror.h"
#include "remote/ServerPaths.h"
#include "remote/SftpLog.h"
#include "remote/SftpService.h"
#include "remote/ViewingCopy.h"

#include "platform/clock.h"
#include "platform/errorstep.h"
#include "platform/filesync.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/interactiongathering.h"
#include "platform/remotenames.h"
#include "platform/sftpclient.h"
#include "shell/CommandScope.h"
#include "shell/DocumentTypes.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

namespace vxa {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Told when an editor is about to show a local copy that holds text the
// server has not got, while the server's file changed or went: the path,
// the middle, what the copy came from (sinceText), the tail.
const QString kChangedKeptCopyMiddle = QStringLiteral(" has changed on the server since it was ");
const QString kChangedKeptCopyTail = QStringLiteral(
    ".  The local copy holds text not yet saved there and is opened as it stands; saving it will ask before the "
    "server's version is replaced.");
const QString kGoneKeptCopyMiddle = QStringLiteral(" is no longer on the server since it was ");
const QString kGoneKeptCopyTail = QStringLiteral(
    ".  The local copy holds text not yet saved there and is opened as it stands; saving it will ask before the "
    "file is made there again.");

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

// A transfer may not start while another remote job runs; the refusal is
// logged and shown.
bool refusedAndReported(const RemoteJob& job, SftpLog& log) {
  if (job.refused()) log.myLog(job.refusalText());
  return job.refusedAndShown();
}

}  // namespace

// --- Uploads and downloads --------------------------------------------------------------

bool SftpTransfers::myCopyFileLocalToRemote(const QString& strLocalPath, const QString& strRemotePath,
                                            bool bOverwrite, bool bDosToUnix) {
  const QString kProcedure = QStringLiteral("myCopyFileLocalToRemote");
  SftpLog& log = service_.log();
  log.myLog(QStringLiteral("Entering myCopyFileLocalToRemote") + kCrLf + QStringLiteral("    StrLocalPath=") +
            strLocalPath + kCrLf + QStringLiteral("    strRemotePath=") + strRemotePath);
  const RemoteJob job(QStringLiteral("the upload of ") + strRemotePath);
  if (refusedAndReported(job, log)) return false;
  // Without a session the questions below would all read "no": nothing is
  // asked, and the command hears once that the connection is down.
  if (!service_.SftpClient().reconnectIfDropped()) {
    log.myLog(QStringLiteral("Error - SFTPClient not active"));
    tellConnectionDown();
    return false;
  }

  if (!bOverwrite && service_.bRemoteFileExists(strRemotePath)) {
    const Answer answer = msgBox(QStringLiteral("File exists on the remote machine: ") + strRemotePath + kCrLf +
                                     QStringLiteral("Overwrite remote file?"),
                                 Buttons::YesNo);
    if (answer == Answer::No) return false;
  }
  if (service_.bRemoteFolderExists(strRemotePath)) {
    msgBox(QStringLiteral("That file name exists as a folder on the remote machine - cannot copy"));
    return false;
  }

  // Nothing is uploaded, and nothing stamped, unless every step before has
  // worked: a file that could not be converted would reach the server with
  // the wrong line ends.
  const auto failure = failureOfStep([&] {
    if (bDosToUnix) convertFileDosToUnix(strLocalPath);
    service_.SftpClient().upload(strLocalPath, strRemotePath, [](qint64, qint64) { doEvents(); });
  });
  if (failure) {
    service_.reportAndLog(kProcedure, *failure);
    return false;
  }

  recordUploadedStamp(strLocalPath, strRemotePath);
  recordUploadInFileHistory(strRemotePath, vxa::now());
  return true;
}

bool SftpTransfers::myCopyFileRemoteToLocal(const QString& strOptRemotePath, const QString& strOptLocalPath,
                                            bool bUnixToDos, bool bForce) {
  return copyRemoteToLocal(strOptRemotePath, strOptLocalPath, bUnixToDos, bForce,
                           QStringLiteral("Error - could not find remote file: ") + shownRemoteName(strOptRemotePath));
}

bool SftpTransfers::copyRemoteToLocal(const QString& strOptRemotePath, const QString& strOptLocalPath,
                                      bool bUnixToDos, bool bForce, const QString& missingText) {
  SftpLog& log = service_.log();
  log.myLog(QStringLiteral("Entering myCopyFileRemoteToLocal") + kCrLf + QStringLiteral("    StrLocalPath=") +
            strOptLocalPath + kCrLf + QStringLiteral("    strRemotePath=") + strOptRemotePath);
  const RemoteJob job(QStringLiteral("the download of ") + strOptRemotePath);
  if (refusedAndReported(job, log)) return false;
  if (!service_.SftpClient().reconnectIfDropped()) {
    log.myLog(QStringLiteral("Error - SFTPClient not active"));
    tellConnectionDown();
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

QList<SftpTransfers::CopyOutcome> SftpTransfers::copyFilesRemoteToLocal(const QList<SftpFetch>& files,
                                                                       bool bUnixToDos) {
  return copyBatchRemoteToLocal({files, {}, {}}, bUnixToDos).files;
}

bool SftpTransfers::isMirrorCopy(const QString& local) const {
  return !serverPathFromMirrorPath(mirror_.mirrorRoot(), local).isEmpty();
}

QList<SftpTransfers::DurableCopy> SftpTransfers::syncOffTheWindowThread(const QList<DurableCopy>& copies) {
  if (copies.isEmpty()) return {};
  std::future<QList<DurableCopy>> synced = std::async(std::launch::async, [copies] {
    QList<DurableCopy> failed;
    for (const DurableCopy& copy : copies) {
      if (syncFileDataAt(copy.path)) continue;
      StepFailure failure = pathFileAccessError();
      failure.description += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
      failed.append({copy.path, copy.file, failure});
    }
    return failed;
  });
  // The window answers meanwhile, as in every wait for remote work.
  while (synced.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) doEvents();
  return synced.get();
}

std::optional<StepFailure> SftpTransfers::readyForPlace(const QString& fetched, const QString& local,
                                                        bool bUnixToDos) {
  std::optional<StepFailure> failure;
  if (bUnixToDos) failure = failureOfStep([&] { convertFileUnixToDos(fetched); });
  if (!failure && isMirrorCopy(local) && !QFile::setPermissions(fetched, kMirrorFilePermissions))
    failure = permissionDeniedError();
  if (failure) QFile::remove(fetched);
  return failure;
}

SftpTransfers::BatchOutcome SftpTransfers::copyBatchRemoteToLocal(const Batch& batch, bool bUnixToDos) {
  SftpLog& log = service_.log();
  const QList<SftpFetch>& files = batch.files;
  BatchOutcome outcome;
  outcome.files = QList<CopyOutcome>(files.size(), CopyOutcome::Failed);
  outcome.failures = QStringList(files.size(), QString());
  outcome.heldCopies = QStringList(batch.held.size(), QString());
  // The server's files arrive under temporary names and replace the local
  // copies only once they are whole and converted, so a failed transfer
  // leaves a good copy where it was.
  QList<SftpFetch> incoming;
  QStringList madeFolders;  // the highest folder made for each file, or ""
  for (const SftpFetch& file : files) {
    const QString parent = QFileInfo(file.localPath).absolutePath();
    madeFolders << highestMissingFolder(parent);
    if (isMirrorCopy(file.localPath)) makeMirrorRootPrivate(mirror_.mirrorRoot());
    if (!QFileInfo(parent).isDir()) {
      CreateLocalFolder(parent);
      doEvents();
    }
    incoming << SftpFetch{file.remotePath, temporaryNameBeside(file.localPath), false};
  }
  // A held file makes no folder: one whose folder is missing is not asked for.
  QList<qsizetype> heldAt;
  for (qsizetype i = 0; i < batch.held.size(); ++i) {
    const SftpFetch& file = batch.held[i];
    if (!QFileInfo(QFileInfo(file.localPath).absolutePath()).isDir()) continue;
    heldAt << i;
    incoming << SftpFetch{file.remotePath, temporaryNameBeside(file.localPath), false};
  }
  // The fetch returns when the files are whole: nothing to wait for before
  // or after it.
  SftpBatchResult results;
  const auto fetchFailure = failureOfStep([&] {
    results = service_.SftpClient().fetchAndList(incoming, batch.folders, [](qint64, qint64) { doEvents(); });
  });
  doEvents();
  // Every fetched copy is converted first; then the working copies among
  // them are synced together, once each, off the window's thread.
  std::vector<std::optional<StepFailure>> failures(size_t(files.size()));
  QList<DurableCopy> durable;
  if (!fetchFailure) {
    outcome.folders = results.folders;
    for (qsizetype i = 0; i < files.size(); ++i) {
      if (!results.files[i].ok()) continue;
      failures[size_t(i)] = readyForPlace(incoming[i].localPath, files[i].localPath, bUnixToDos);
      if (!failures[size_t(i)] && isMirrorCopy(files[i].localPath)) durable.append({incoming[i].localPath, i, {}});
    }
    for (qsizetype n = 0; n < heldAt.size(); ++n) {
      const qsizetype at = files.size() + n;
      const QString& fetched = incoming[at].localPath;
      const QString& local = batch.held[heldAt[n]].localPath;
      if (!results.files[at].ok() || readyForPlace(fetched, local, bUnixToDos)) {
        QFile::remove(fetched);
        continue;
      }
      // Synced only if it is taken (putInPlace): many never are. Its stamp
      // waits under its own name until then.
      outcome.heldCopies[heldAt[n]] = fetched;
      if (!mirror_.ownMirrorCopy(batch.held[heldAt[n]].remotePath, local).isEmpty())
        mirror_.stamps.record(fetched, results.files[at].attributes, StampOrigin::Fetched);
    }
    for (const DurableCopy& copy : syncOffTheWindowThread(durable)) failures[size_t(copy.file)] = copy.failure;
  }
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString& remote = files[i].remotePath;
    const QString& local = files[i].localPath;
    const QString& fetched = incoming[i].localPath;
    std::optional<StepFailure> failure;
    if (fetchFailure) {
      // The session failed them all: said once.
      if (i > 0) continue;
      failure = fetchFailure;
    } else if (isConnectionDown(results.files[i].error)) {
      failure = StepFailure{results.files[i].error, results.files[i].description};
    } else if (results.files[i].error == sftperror::kNotFound) {
      // Nothing of a file the server lacks stays here, not even its folders.
      removeEmptyFolders(QFileInfo(local).absolutePath(), madeFolders[i]);
      outcome.files[i] = CopyOutcome::Missing;
      continue;
    } else if (!results.files[i].ok()) {
      failure = StepFailure{results.files[i].error, results.files[i].description};
    } else {
      failure = failures[size_t(i)];
    }
    if (failure) {
      QFile::remove(fetched);
      const QString text = QStringLiteral("Error %1 (%2) in procedure myCopyRemoteToLocal.")
                               .arg(failure->number)
                               .arg(failure->description) +
                           kCrLf + QStringLiteral("Remote file:") + shownRemoteName(remote) + kCrLf +
                           QStringLiteral("Local file:") + local;
      log.myLog(text);
      // A connection that is down is the command's to say, once; the file
      // is neither missing nor at fault.
      if (isConnectionDown(*failure))
        tellConnectionDown();
      else if (batch.failuresToCaller)
        outcome.failures[i] = failure->description;
      else
        msgBox(text);
      continue;
    }
    if (!renameIntoPlace(fetched, local)) continue;
    outcome.files[i] = CopyOutcome::Copied;
    if (const QString mirror = mirror_.ownMirrorCopy(remote, local); !mirror.isEmpty())
      mirror_.stamps.record(mirror, results.files[i].attributes, StampOrigin::Fetched);
  }
  return outcome;
}

bool SftpTransfers::putInPlace(const QString& fetched, const QString& local) {
  if (isMirrorCopy(local)) {
    if (const QList<DurableCopy> failed = syncOffTheWindowThread({{fetched, 0, {}}}); !failed.isEmpty()) {
      mirror_.stamps.forget(fetched);
      QFile::remove(fetched);
      const StepFailure& failure = *failed.first().failure;
      const QString text = QStringLiteral("Error %1 (%2) in procedure myCopyRemoteToLocal.")
                               .arg(failure.number)
                               .arg(failure.description) +
                           kCrLf + QStringLiteral("Local file:") + local;
      service_.log().myLog(text);
      msgBox(text);
      return false;
    }
  }
  if (!renameIntoPlace(fetched, local)) {
    mirror_.stamps.forget(fetched);
    return false;
  }
  // The stamp goes whole with the copy: the time it was read ahead, and
  // what it held then.
  mirror_.stamps.move(fetched, local);
  return true;
}

void SftpTransfers::recordUploadedStamp(const QString& strLocalPath, const QString& strRemotePath) {
  const QString mirror = mirror_.ownMirrorCopy(strRemotePath, strLocalPath);
  if (mirror.isEmpty()) return;
  // What the upload made of the server file, so the next save of this copy
  // finds it unchanged; without an answer the next save has nothing to
  // compare with.
  try {
    mirror_.stamps.record(mirror, service_.SftpClient().stat(strRemotePath), StampOrigin::Saved);
  } catch (const RuntimeError&) {
    mirror_.stamps.forget(mirror);
  }
}

ServerFileChange SftpTransfers::changeSinceMirrored(const QString& strRemotePath) {
  const QString mirror = mirror_.strGetLocalPathFromRemotePath(strRemotePath);
  const std::optional<MirrorStamp> recorded = mirror.isEmpty() ? std::nullopt : mirror_.stamps.recorded(mirror);
  if (!recorded) return ServerFileChange::Unknown;
  try {
    return compareWithStamp(recorded->server, service_.SftpClient().stat(strRemotePath));
  } catch (const RuntimeError& error) {
    // Any other failure is the upload's to meet and report.
    return error.number() == sftperror::kNotFound ? ServerFileChange::Gone : ServerFileChange::Unknown;
  }
}

bool SftpTransfers::renameIntoPlace(const QString& fetched, const QString& local) {
  // rename(2) replaces the old copy in one step, a read-only one included.
  if (::rename(QFile::encodeName(fetched).constData(), QFile::encodeName(local).constData()) == 0) return true;
  QFile::remove(fetched);
  service_.log().myLog(QStringLiteral("Could not delete local file=") + local);
  msgBox(QStringLiteral("Error - could not overwrite local file=") + local);
  return false;
}

void SftpTransfers::CreateLocalFolder(const QString& strLocalPath) {
  SftpLog& log = service_.log();
  log.myLog(QStringLiteral("Entering CrateLocalFolder") + kCrLf + QStringLiteral("    strLocalPath=") +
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
      const bool denied = errno == EACCES || errno == EPERM;
      const StepFailure failure = denied ? permissionDeniedError() : pathFileAccessError();
      log.myLog(QStringLiteral("Error %1 (%2) in procedure CreateLocalFolder. Folder path=")
                    .arg(failure.number)
                    .arg(failure.description) +
                strLocalPath);
      if (!denied) continue;
      log.myLog(firstLine + prefix + kCrLf + advice + QStringLiteral("Asking user to continue"));
      msgBox(firstLine + prefix + kCrLf + advice + QStringLiteral("Press OK to continue"));
      if (attempts < 3) {
        walkAgain = true;
        break;
      }
      log.myLog(firstLine + prefix + kCrLf + advice + QStringLiteral("Max attempts exceeded"));
    }
  }
}

// --- Copies into and out of the mirror ----------------------------------------------------

QString SftpTransfers::strOpenRemoteFileLocally(const QString& strRemotePath, bool bAlwaysOverwriteLocalFile,
                                                bool bUnixToDos, KeptCopy kept) {
  SftpLog& log = service_.log();
  log.myLog(QStringLiteral("Entering strOpenRemoteFileLocally") + kCrLf + QStringLiteral("    strRemotePath=") +
            strRemotePath);
  if (holdsDotComponent(strRemotePath)) {
    msgBox(kDotComponentRefusalText + strRemotePath);
    return {};
  }
  const QString local = mirrorPathFromServerPath(mirror_.mirrorRoot(), strRemotePath);
  // A fetch finds out by itself whether the server has the file, which
  // saves asking first; a kept copy or a refused path still asks.
  bool fetching = !local.isEmpty() && (bAlwaysOverwriteLocalFile || !QFileInfo::exists(local));
  const QString missingText = QStringLiteral("could not find remote file: ") + shownRemoteName(strRemotePath);
  bool found = true;
  if (!fetching && !local.isEmpty() && kept == KeptCopy::RenewedWhenServerChanged) {
    // The same one request as the question below, with the answer compared.
    const KeptCopyReview review = reviewKeptCopy(strRemotePath, local);
    if (review == KeptCopyReview::Unreachable) {
      tellConnectionDown();
      return {};
    }
    fetching = review == KeptCopyReview::FetchAfresh;
    found = review != KeptCopyReview::NotOnServer;
  } else if (!fetching) {
    found = service_.bRemoteFileExists(strRemotePath);
  }
  // A file is called missing only by a server that answered: without a
  // session the command hears once that the connection is down.
  if ((fetching || !found) && !service_.SftpClient().reconnectIfDropped()) {
    log.myLog(QStringLiteral("Error - SFTPClient not active"));
    tellConnectionDown();
    return {};
  }
  if (!found) {
    msgBox(missingText);
    return {};
  }
  if (local.isEmpty()) {
    msgBox(kPathOutsideMirrorText + shownRemoteName(strRemotePath));
    return {};
  }
  if (copyRemoteToLocal(strRemotePath, local, bUnixToDos, bAlwaysOverwriteLocalFile || fetching, missingText))
    return local;
  log.myLog(QStringLiteral("Call to MyCopyFileRemoteToLocal failed"));
  return {};
}

SftpTransfers::KeptCopyReview SftpTransfers::reviewKeptCopy(const QString& strRemotePath, const QString& local) {
  service_.log().myLog(QStringLiteral("Entering bRemoteFileExists") + kCrLf + QStringLiteral("    strFullPath = ") +
                       strRemotePath);
  if (!service_.SftpClient().reconnectIfDropped()) return KeptCopyReview::Unreachable;
  std::optional<SftpEntry> now;
  try {
    now = service_.SftpClient().stat(strRemotePath);
  } catch (const RuntimeError& error) {
    if (isConnectionDown(error.number())) return KeptCopyReview::Unreachable;
    // Only a file the server says it lacks is gone; any other refusal
    // reads as "not found", as the existence test has it.
    if (error.number() != sftperror::kNotFound) return KeptCopyReview::NotOnServer;
  }
  const std::optional<MirrorStamp> stamp = mirror_.stamps.recorded(local);
  const ServerFileChange change = !stamp ? ServerFileChange::Unknown
                                  : !now ? ServerFileChange::Gone
                                         : compareWithStamp(stamp->server, *now);
  if (change == ServerFileChange::Unchanged || change == ServerFileChange::Unknown)
    return now ? KeptCopyReview::Keep : KeptCopyReview::NotOnServer;
  if (mirror_.stamps.holdsOnlyRecorded(local))
    return change == ServerFileChange::Gone ? KeptCopyReview::NotOnServer : KeptCopyReview::FetchAfresh;
  // Text the server has not got is never replaced nor left unseen.
  const bool gone = change == ServerFileChange::Gone;
  msgBox(shownRemoteName(strRemotePath) + (gone ? kGoneKeptCopyMiddle : kChangedKeptCopyMiddle) + sinceText(*stamp) +
         (gone ? kGoneKeptCopyTail : kChangedKeptCopyTail));
  return KeptCopyReview::Keep;
}

void SftpTransfers::EditRemoteFile(const QString& strRemoteFilePath, bool bForceNotepad) {
  const QString kProcedure = QStringLiteral("EditRemoteFile");
  service_.log().myLog(QStringLiteral("Entering EditRemoteFile") + kCrLf +
                       QStringLiteral("    strRemoteFilePath=") + strRemoteFilePath);
  if (!service_.SftpClient().reconnectIfDropped()) {
    tellConnectionDown();
    return;
  }
  if (!service_.bRemoteFileExists(strRemoteFilePath)) {
    msgBox(QStringLiteral("Could not access remote file: ") + shownRemoteName(strRemoteFilePath));
    return;
  }
  // The viewing copies lie flat in TempFile, one per file name, named as
  // the mirror names a file (each server name its own local name, within
  // the local limit); a name that is no file name ("", ".", "..") would
  // point at the folder or above it.
  const QString fileName = localNameOfServerName(service_.ExtractFileName(strRemoteFilePath));
  if (fileName.isEmpty() || fileName == u"." || fileName == u"..") {
    msgBox(QStringLiteral("Could not access remote file: ") + shownRemoteName(strRemoteFilePath));
    return;
  }
  const QString folder = appPath(kViewingCopyFolderName);
  service_.reportedStep(kProcedure, [&] {
    if (!QDir().mkpath(folder)) {
      const StepFailure failure = pathFileAccessError();
      throw RuntimeError(failure.number, failure.description);
    }
  });
  const QString copy = folder + u'/' + fileName;
  // Fetched fresh: a copy kept by file name alone may be another folder's
  // file of that name, or an older version.
  if (!myCopyFileRemoteToLocal(strRemoteFilePath, copy, false, true)) return;
  if (typeRequiresLineEndConversion(copy)) service_.reportedStep(kProcedure, [&] { convertFileUnixToDos(copy); });
  if (!QFileInfo::exists(copy)) return;
  service_.reportedStep(kProcedure, [&] { openViewingCopy(copy, bForceNotepad); });
}

void SftpTransfers::CopyRemoteFolderLocal(const QString& strRemoteFolder, const QString& strLocalFolder,
                                          bool bSubDirectories) {
  SftpLog& log = service_.log();
  log.myLog(QStringLiteral("Entering copyRemoteFolderLocal") + kCrLf + QStringLiteral("    strRemoteFolder=") +
            strRemoteFolder + kCrLf + QStringLiteral("    strLocalFolder=") + strLocalFolder);
  if (!service_.SftpClient().reconnectIfDropped()) {
    log.myLog(QStringLiteral("Error - SFTPClient not active"));
    tellConnectionDown();
    return;
  }
  if (!service_.bRemoteFolderExists(strRemoteFolder)) {
    msgBox(QStringLiteral("Could not find remote folder=") + strRemoteFolder);
    return;
  }
  QList<SftpEntry> entries;
  service_.reportedStep(QStringLiteral("CopyRemoteFolderLocal"),
                        [&] { entries = service_.SftpClient().list(strRemoteFolder); });
  // A failure many files meet is said once per kind, and a connection
  // found down ends the copy.
  const CommandScope command;
  MessageGathering notices;
  for (const SftpEntry& entry : entries) {
    if (connectionFoundDown()) break;
    if (entry.name == u"." || entry.name == u"..") continue;
    const QString remote = strRemoteFolder + u'/' + entry.name;
    const QString local = strLocalFolder + u'/' + localNameOfServerName(entry.name);
    if (entry.isFolder) {
      if (bSubDirectories) CopyRemoteFolderLocal(remote, local, true);
      continue;
    }
    myCopyFileRemoteToLocal(remote, local, true, false);
  }
}

}  // namespace vxa
