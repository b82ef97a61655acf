#pragma once
// Copies between the server and this machine over the SFTP service: uploads
// and downloads with line-end conversion, fetches into the mirror, viewing
// copies, whole folders. A download replaces the local file only once it is
// whole; an upload stamps the file history while start-up has it on.
#include "platform/errorstep.h"
#include "platform/sftpclient.h"
#include "remote/MirrorStamps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vxa {

class ServerMirror;
class SftpService;

class SftpTransfers {
public:
  SftpTransfers(SftpService& service, ServerMirror& mirror) : service_(service), mirror_(mirror) {}

  // Upload. With bDosToUnix the local file itself is converted to LF first.
  // Stamps the file history when programVariables() has it enabled. False when nothing (or not
  // everything) reached the server; a failure is reported and stamps nothing.
  bool myCopyFileLocalToRemote(const QString& strLocalPath, const QString& strRemotePath,
                               bool bOverwrite = true, bool bDosToUnix = true);
  // Download. Without bForce an existing local file is kept as it is. True
  // when the local file is ready; a failed transfer leaves any good copy.
  bool myCopyFileRemoteToLocal(const QString& strOptRemotePath, const QString& strOptLocalPath,
                               bool bUnixToDos = true, bool bForce = false);
  // Downloads several files together, so their requests share the round
  // trips, each as myCopyFileRemoteToLocal with bForce does. A file the
  // server lacks is only reported back (Missing); any other failure is
  // shown as myCopyFileRemoteToLocal shows it.
  enum class CopyOutcome { Copied, Missing, Failed };
  QList<CopyOutcome> copyFilesRemoteToLocal(const QList<SftpFetch>& files, bool bUnixToDos = true);
  // copyFilesRemoteToLocal with more riding along in the same round trips:
  // folders listed, and files held back. A held file arrives and is
  // converted like the others, but under a temporary name beside its local
  // path, for putInPlace to move there later; it makes no folder, and any
  // failure of it is silent (its copy is then "").
  struct Batch {
    QList<SftpFetch> files;
    QList<SftpFetch> held;
    QStringList folders;
    // A caller that reports the failures of many files in one message of
    // its own: each failure's text comes back in BatchOutcome::failures
    // instead of a box. The connection being down is told either way.
    bool failuresToCaller = false;
  };
  struct BatchOutcome {
    QList<CopyOutcome> files;
    QStringList failures;  // per file, why it Failed ("" otherwise)
    QStringList heldCopies;
    QList<SftpListing> folders;  // empty when the session failed the batch
  };
  BatchOutcome copyBatchRemoteToLocal(const Batch& batch, bool bUnixToDos = true);
  // Moves a held copy over its local path in one step, a working copy
  // synced to the disk first; false (after a message) when it cannot, and
  // the fetched copy is gone either way.
  bool putInPlace(const QString& fetched, const QString& local);
  // How the server file stands against what it was when its mirror copy
  // was fetched or last uploaded; one request to the server, none when
  // nothing was recorded.
  ServerFileChange changeSinceMirrored(const QString& strRemotePath);
  // Creates a local folder with every missing level.
  void CreateLocalFolder(const QString& strLocalPath);

  // What becomes of a mirror copy that is there already (without force).
  enum class KeptCopy {
    AsItStands,
    // For an editor about to show the file: a copy that holds only what
    // was fetched or last saved is fetched afresh when the server's file
    // changed since; one that holds text the server has not got is kept,
    // and the user is told that the server's file changed or went.
    RenewedWhenServerChanged,
  };
  // Fetches the server file into the mirror (cached unless forced) and
  // returns its mirror path, or "".
  QString strOpenRemoteFileLocally(const QString& strRemotePath, bool bAlwaysOverwriteLocalFile = false,
                                   bool bUnixToDos = true, KeptCopy kept = KeptCopy::AsItStands);
  // Fetches a fresh viewing copy into TempFile, with DOS line ends when its
  // file type asks for them (any other file arrives byte for byte), and
  // opens it. The mirror's working copies are never touched.
  void EditRemoteFile(const QString& strRemoteFilePath, bool bForceNotepad = false);
  // Copies a server folder's files (and, optionally, subfolders) locally.
  void CopyRemoteFolderLocal(const QString& strRemoteFolder, const QString& strLocalFolder, bool bSubDirectories);

private:
  // A fetched working copy to be synced before it takes its place, and
  // the index of its file in the batch.
  struct DurableCopy {
    QString path;
    qsizetype file;
    std::optional<StepFailure> failure;
  };
  bool isMirrorCopy(const QString& local) const;
  // Syncs the copies on a thread of their own while the window's events
  // run; the ones that did not reach the disk, with their failures. The
  // compile's results and viewing copies are fetched anew whenever they
  // are needed and never come here.
  QList<DurableCopy> syncOffTheWindowThread(const QList<DurableCopy>& copies);
  // The rename of putInPlace, for a copy ready to take its place.
  bool renameIntoPlace(const QString& fetched, const QString& local);
  // Converts a fetched copy and gives it the mirror's permissions; on a
  // failure the copy is removed.
  std::optional<StepFailure> readyForPlace(const QString& fetched, const QString& local, bool bUnixToDos);
  // After an upload of a mirror copy to its own server path: the server
  // file's new stamp.
  void recordUploadedStamp(const QString& strLocalPath, const QString& strRemotePath);
  // How a kept copy meets the server's file, in one request to the server.
  enum class KeptCopyReview { Keep, FetchAfresh, NotOnServer, Unreachable };
  KeptCopyReview reviewKeptCopy(const QString& strRemotePath, const QString& local);
  // myCopyFileRemoteToLocal with the caller's text for a file the server lacks.
  bool copyRemoteToLocal(const QString& strOptRemotePath, const QString& strOptLocalPath, bool bUnixToDos,
                         bool bForce, const QString& missingText);

  SftpService& service_;
  ServerMirror& mirror_;
};

}  // namespace vxa
