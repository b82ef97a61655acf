#pragma once
// The local archive of saved revisions. Every archiving save hands the
// working copy it has just written to UpdateFileArchiveInfo, which keeps a
// byte-for-byte copy named "1", "2", ... in the file's own revision folder
// whenever the content differs from the newest revision, and drops the
// oldest revisions beyond the configured number. A revision is written
// under a temporary name and renamed once whole, so it is the whole saved
// file or not there at all. The folders are the whole store: there is no
// index.
#include "shell/ProgramFolderFiles.h"
#include <QByteArray>
#include <QList>
#include <QString>

namespace vxa {

// Settings values of the product settings key.
inline const QString kMaxArchivedFilesValue = QStringLiteral("MaxArchivedFiles");
inline const QString kPathToFileCompareToolValue = QStringLiteral("PathToFileCompareTool");
inline const QString kCompareToolCommandLineValue = QStringLiteral("CompareToolCommandLine");
constexpr int kDefaultMaxArchivedFiles = 50;

// The archive root, strArchiveRoot(), is in shell/ProgramFolderFiles.h.

// The revision folder of a working copy below the given root (which ends in
// "/"): a folder named after the working copy's parent folder and inside it
// a folder named after the file. The path is made absolute and "." and ".."
// are resolved first, so the result always lies exactly two levels below
// the root; a path that names no file (empty, "/") raises RuntimeError 75.
// The parent's name is kept apart from every other folder's: "%", "_" and
// ":" are written as %25, %5F and %3A before each "/" becomes "_", the
// leading "/" is left out (the root folder itself is "%2F"), and a name too
// long for the file system ends in "%~" and a digest of the whole path.
// Such a name never starts with "_", so it never meets a shared folder.
QString strArchiveFolderFor(const QString& strWorkingCopy, const QString& strArchiveRootPath);

// The folder the archive used before each working copy had its own: the
// parent with "/" turned into "_" and ":" dropped, so a/b/X and a_b/X (and
// a:b/X) shared one.
QString sharedArchiveFolderFor(const QString& strWorkingCopy, const QString& strArchiveRootPath);

// Where a working copy's revisions are: its own folder, and a shared
// folder of the older naming that holds revisions. No revision of a shared
// folder can be told to be this file's (the older name stood for every
// folder that differs only in "_" against "/" or in ":"), so such a folder
// is never taken over by any file: it is named in `shared` for each of them,
// and its revisions are listed and restored as possibly another file's.
struct ArchiveFolders {
  QString own;
  QString shared;  // "" when there is no such folder holding revisions
};
ArchiveFolders archiveFoldersOf(const QString& strWorkingCopy, const QString& strArchiveRootPath);

// The revision numbers in a revision folder, in listing order: files whose
// names are a decimal number from 1 to 32767 without leading zeros. Other
// files (a temporary revision that was never finished among them) are no
// revisions and are left alone. Empty for a missing folder.
QList<int> archivedRevisionNumbers(const QString& strRevisionFolder);

// A revision's bytes when it is a whole saved file; otherwise `problem`
// says why not: it cannot be read, it is empty (what a failed write of
// the older archive left behind), or it changed size while it was read.
struct RevisionContent {
  QByteArray bytes;
  QString problem;
};
RevisionContent readWholeRevision(const QString& strRevisionPath);

// Keeps a revision of a local file that was just saved (see above). Does
// nothing for "" or a missing file; never asks anything. A folder that
// cannot be made or a revision that cannot be written is told in one
// message that names the folder and why, and says that the file itself was
// saved; no revision is removed then.
void UpdateFileArchiveInfo(const QString& strFilePath);

// Sorts list[iFirst..iLast] ascending in place; nothing when iFirst >= iLast.
void Quicksort(QList<int>& list, int iFirst, int iLast);

}  // namespace vxa
