#pragma once
// The local archive of saved revisions. Every archiving save hands the
// working copy it has just written to UpdateFileArchiveInfo, which keeps a
// byte-for-byte copy named "1", "2", ... in the file's own revision folder
// whenever the content differs from the newest revision, and drops the
// oldest revisions beyond the configured number. The folders are the whole
// store: there is no index.
#include <QList>
#include <QString>

namespace vxa {

// Settings values of the product settings key.
inline const QString kMaxArchivedFilesValue = QStringLiteral("MaxArchivedFiles");
inline const QString kPathToArchivesValue = QStringLiteral("PathToArchives");
inline const QString kPathToFileCompareToolValue = QStringLiteral("PathToFileCompareTool");
inline const QString kCompareToolCommandLineValue = QStringLiteral("CompareToolCommandLine");
constexpr int kDefaultMaxArchivedFiles = 50;

// The archive root, always ending in "/": PathToArchives when it is set,
// otherwise the FileArchives folder beside the executable.
QString strArchiveRoot();

// The revision folder of a working copy below the given root (which ends in
// "/"): a folder named after the working copy's parent folder, with "/"
// turned into "_" and ":" dropped, and inside it a folder named after the
// file. The path is made absolute and "." and ".." are resolved first, so
// the result always lies exactly two levels below the root; a path that
// names no file (empty, "/") raises RuntimeError 75.
QString strArchiveFolderFor(const QString& strWorkingCopy, const QString& strArchiveRootPath);

// The revision numbers in a revision folder, in listing order: files whose
// names are a decimal number from 1 to 32767 without leading zeros. Other
// files are no revisions and are left alone. Empty for a missing folder.
QList<int> archivedRevisionNumbers(const QString& strRevisionFolder);

// Keeps a revision of a local file that was just saved (see above). Does
// nothing for "" or a missing file; never asks anything. Errors are reported
// as messages; a folder that cannot be created or a copy that fails ends the
// call without removing any revision.
void UpdateFileArchiveInfo(const QString& strFilePath);

// Sorts list[iFirst..iLast] ascending in place; nothing when iFirst >= iLast.
void Quicksort(QList<int>& list, int iFirst, int iLast);

}  // namespace vxa
