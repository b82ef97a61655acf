#pragma once
// The one way the main window, the compile runs, the script model, the
// prompts and the file history reach the server's files: existence tests,
// sizes, removal, folders, fetches into the mirror, uploads, viewing copies,
// folder listings and the mirror mapping. The program uses the SFTP service
// (sftpServerFiles); tests give a stand-in whose "server" is a local folder.
#include "platform/sftpclient.h"
#include "remote/MirrorStamps.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vxa {

class ServerFiles {
public:
  virtual ~ServerFiles() = default;

  // Whether the server can be reached now, a dropped session opened again
  // first; false after telling once that the connection is down
  // (ConnectionDown.h). This default (a stand-in's) is always reachable.
  virtual bool bServerReachable();
  virtual bool bRemoteFileExists(const QString& strFullPath) = 0;
  virtual bool bRemoteFolderExists(const QString& strFullPath) = 0;
  // The file's size in bytes; -1 when it cannot be read.
  virtual qint64 remoteFileSize(const QString& strFullPath) = 0;
  // Removes a file; a missing one is no error.
  virtual void RemoveRemoteFile(const QString& strFullPath) = 0;
  // Creates the folder with every missing level.
  virtual void CreateRemoteFolder(const QString& strRemotePath) = 0;
  // Downloads to a local path; without bForce an existing local file is kept.
  virtual bool myCopyFileRemoteToLocal(const QString& strRemotePath, const QString& strLocalPath,
                                       bool bUnixToDos = true, bool bForce = false) = 0;
  // Uploads a local file, with bDosToUnix converting the local file to LF
  // first; false when the file did not (wholly) reach the server.
  virtual bool myCopyFileLocalToRemote(const QString& strLocalPath, const QString& strRemotePath,
                                       bool bOverwrite = true, bool bDosToUnix = true) = 0;
  // How the server file stands against what it was when its mirror copy
  // was fetched or last uploaded, asked just before a save uploads it.
  // This default records nothing: Unknown.
  virtual ServerFileChange changeSinceMirrored(const QString& strRemotePath);
  // "fetched at <time>" or "saved at <time>": when the mirror copy's stamp
  // was taken; "" when nothing was recorded. This default records nothing.
  virtual QString whenMirrored(const QString& strRemotePath);
  // Fetches into the mirror and returns the mirror path, or "".
  virtual QString strOpenRemoteFileLocally(const QString& strRemotePath, bool bAlwaysOverwriteLocalFile = false,
                                           bool bUnixToDos = true) = 0;
  // strOpenRemoteFileLocally (line ends converted) for an editor that is
  // about to show the file, its earlier text settled by the caller: a kept
  // mirror copy that holds only what was fetched or last saved is fetched
  // afresh when the server's file changed since, so the editor shows what
  // the server holds; one that holds text the server has not got is kept,
  // and the user is told that the server's file changed or went. This
  // default keeps the copy as it stands.
  virtual QString openForEditing(const QString& strRemotePath);
  // Whether the file's mirror copy holds text the server has not got (what
  // a save whose upload failed leaves): an editor that shows that copy
  // shows a changed document. A copy with nothing recorded of it counts as
  // holding such text, since nothing says the server has it. This default
  // records nothing and keeps no such text: false.
  virtual bool holdsTextNotOnServer(const QString& strRemotePath);
  // Fetches a fresh viewing copy, apart from the mirror's working copies,
  // and opens it: a wave in the desktop's player, anything else (or
  // anything with bForceNotepad) in the program's own text view.
  virtual void EditRemoteFile(const QString& strRemoteFilePath, bool bForceNotepad = false) = 0;
  // The mirror mapping: "" for a path that would leave the mirror.
  virtual QString strGetLocalPathFromRemotePath(const QString& strRemotePath) = 0;
  virtual QString strGetRemotePathFromLocalPath(const QString& strLocalPath) = 0;
  // The entries of a server folder, "." and ".." included when the server
  // lists them. Throws vxa::RuntimeError when the folder cannot be read.
  virtual QList<SftpEntry> listFolder(const QString& strFolder) = 0;
  // Deletes the whole local mirror.
  virtual void FlushLocalFiles() = 0;

  // How a fetch of several left one file.
  enum class MirrorFetch { Kept, Fetched, Missing, Failed };
  // Brings several server files into their mirror copies as
  // myCopyFileRemoteToLocal without force does each (a mirror copy that
  // exists is kept, and the server is not asked about it), but with the
  // requests of all of them on the way together, so a few files cost the
  // round trips of one. A file the server lacks is only reported back;
  // other failures are shown as the single fetch shows them, and a path
  // that would leave the mirror fails. This default fetches one at a time.
  virtual QList<MirrorFetch> fetchSeveralIntoMirror(const QStringList& serverPaths);

  // Downloads several files to the given local paths, each replaced as
  // myCopyFileRemoteToLocal with bForce (and bUnixToDos) does, and keeps quiet about each
  // file that is missing or failed: the caller says them all in one
  // message. The connection being down is told once (ConnectionDown.h).
  // This default fetches one at a time.
  struct Fetched {
    enum class Outcome { Copied, Missing, Failed } outcome = Outcome::Failed;
    QString why;  // for Failed, when known
  };
  virtual QList<Fetched> fetchSeveral(const QList<SftpFetch>& files, bool bUnixToDos = true);

  // Read-ahead for a step that is about to list these folders and fetch
  // some of these files into the mirror: their requests ride with the next
  // fetch of several (or the next listing), so they cost no round trips of
  // their own. listFolder then gives such a folder's listing in hand, once;
  // fetchSeveralIntoMirror takes such a file's copy in hand as though it
  // fetched it then, when the mirror has no copy of it. A copy is held
  // apart from the mirror until it is taken, so a file that is never asked
  // for never enters the mirror; forgetReadAhead drops what was not taken.
  // This default reads nothing ahead.
  virtual void readAhead(const QStringList& folders, const QStringList& files);
  virtual void forgetReadAhead();
};

// The program's SFTP service behind this interface.
ServerFiles& sftpServerFiles();

}  // namespace vxa
