#include "filehistory/FileArchive.h"

#include "filehistory/FileCompare.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/fso.h"
#include "platform/profile.h"
#include "shell/Module1.h"
#include "shell/Module1Helpers.h"
#include "shell/ProcedureNames.h"
#include "shell/RegistryAPI.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace vxa {
namespace {

constexpr int kDWordType = 4;
constexpr int kStringType = 1;
constexpr int kHighestRevision = 32767;

const ProcedureName kUpdateProcedure =
    startupModuleProcedure(QStringLiteral("UpdateFileArchiveInfo"), QStringLiteral("(error):"));

// The number of a revision file's name, or 0 for any other name.
int revisionNumber(const QString& name) {
  if (name.isEmpty() || name.size() > 5 || name.front() == QLatin1Char('0')) return 0;
  for (QChar c : name)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  const int number = name.toInt();
  return number <= kHighestRevision ? number : 0;
}

QString revisionPath(const QString& folder, int number) { return folder + QLatin1Char('/') + QString::number(number); }

void createFolderWhenMissing(const QString& path) {
  if (!fso::folderExists(path)) fso::createFolder(path);
}

// Renames without ever replacing a file that is already there.
void renameRevision(const QString& from, const QString& to) {
  if (!fso::fileExists(from)) throw RuntimeError(errnum::kFileNotFound);
  if (QFileInfo::exists(to)) throw RuntimeError(errnum::kFileAlreadyExists);
  if (!QFile::rename(from, to)) throw RuntimeError(errnum::kPathFileAccess);
}

// The number of revisions to keep: the stored one when it fits 0..32767,
// else the default, without a message (the settings' range rule). A
// negative number can only be typed into the store by hand; pruning every
// revision on each save would be the wrong reading of it. 0 still keeps the
// revision just written: a save that archives nothing would leave the
// viewer with nothing to restore.
int maxArchivedFiles() {
  const int stored =
      GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kMaxArchivedFilesValue, kDWordType, kDefaultMaxArchivedFiles)
          .toInt();
  return std::max(int(inRangeOr(stored, 0, 32767, kDefaultMaxArchivedFiles)), 1);
}

// Drops the lowest revisions so that `limit` remain, then numbers the rest
// from 1 up in their order. `numbers` holds every revision, the new one too.
void pruneRevisions(const QString& folder, QList<int> numbers, int limit) {
  Quicksort(numbers, 0, static_cast<int>(numbers.size()) - 1);
  const qsizetype dropped = std::min<qsizetype>(numbers.size(), std::max<qsizetype>(0, numbers.size() - limit));
  for (qsizetype i = 0; i < dropped; ++i)
    runStep(kUpdateProcedure, [&] { fso::deleteFile(revisionPath(folder, numbers[i])); });
  int next = 1;
  for (qsizetype i = dropped; i < numbers.size(); ++i, ++next) {
    if (numbers[i] == next) continue;
    runStep(kUpdateProcedure, [&] { renameRevision(revisionPath(folder, numbers[i]), revisionPath(folder, next)); });
  }
}

}  // namespace

QString strArchiveRoot() {
  QString root = GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToArchivesValue, kStringType, QString())
                     .toString();
  if (root.isEmpty()) root = appPath(QStringLiteral("FileArchives"));
  if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
  return root;
}

QString strArchiveFolderFor(const QString& strWorkingCopy, const QString& strArchiveRootPath) {
  QString full = fso::fileSystemPath(strWorkingCopy);
  // ".." at the top of the file system stays there.
  while (full.startsWith(QStringLiteral("/../"))) full.remove(0, 3);
  if (full == QStringLiteral("/..")) full = QStringLiteral("/");
  const QString name = fso::fileName(full);
  // A resolved absolute path ends in a real name unless it is the root
  // itself; anything else would not name a folder inside the archive.
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
    throw RuntimeError(errnum::kPathFileAccess);
  QString source = fso::parentFolderName(full);
  source.replace(QLatin1Char('/'), QLatin1Char('_'));
  source.remove(QLatin1Char(':'));
  return strArchiveRootPath + source + QLatin1Char('/') + name;
}

QList<int> archivedRevisionNumbers(const QString& strRevisionFolder) {
  QList<int> numbers;
  const QStringList names = QDir(strRevisionFolder).entryList(QDir::Files, QDir::Unsorted);
  for (const QString& name : names)
    if (const int number = revisionNumber(name)) numbers.append(number);
  return numbers;
}

void UpdateFileArchiveInfo(const QString& strFilePath) {
  if (strFilePath.isEmpty() || !fso::fileExists(strFilePath)) return;
  const int limit = maxArchivedFiles();

  QString root;
  if (!runStep(kUpdateProcedure, [&] {
        root = strArchiveRoot();
        createFolderWhenMissing(root);
      }))
    return;
  QString saved = strFilePath;
  saved = strNormalizeFilePath(saved);
  QString folder;
  if (!runStep(kUpdateProcedure, [&] {
        folder = strArchiveFolderFor(saved, root);
        createFolderWhenMissing(fso::parentFolderName(folder));
        createFolderWhenMissing(folder);
      }))
    return;

  QList<int> numbers = archivedRevisionNumbers(folder);
  const int count = static_cast<int>(numbers.size());
  const int newest = numbers.isEmpty() ? 0 : *std::max_element(numbers.begin(), numbers.end());

  if (!bFilesDifferent(revisionPath(folder, newest), saved)) return;
  // Without the new revision in place nothing old may go.
  if (!runStep(kUpdateProcedure, [&] { fso::copyFile(saved, revisionPath(folder, newest + 1), true); })) return;

  if (count < 2) return;
  numbers.append(newest + 1);
  if (count < limit) return;
  pruneRevisions(folder, numbers, limit);
}

void Quicksort(QList<int>& list, int iFirst, int iLast) {
  if (iFirst >= iLast) return;
  std::sort(list.begin() + iFirst, list.begin() + iLast + 1);
}

}  // namespace vxa
