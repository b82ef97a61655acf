#include "filehistory/FileArchive.h"

#include "filehistory/FileArchiveFolders.h"
#include "filehistory/FileCompare.h"
#include "platform/errorstep.h"
#include "platform/filesync.h"
#include "platform/forms.h"
#include "platform/fso.h"
#include "platform/interaction.h"
#include "platform/profile.h"
#include "shell/Module1.h"
#include "shell/Module1Helpers.h"
#include "shell/ProcedureNames.h"
#include "shell/RegistryAPI.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <optional>

namespace vxa {
namespace {

constexpr int kDWordType = 4;
constexpr int kHighestRevision = 32767;
// Names longer than this (in bytes) are shortened and made unique by a
// digest; every file system we meet allows 255.
constexpr int kLongestFolderName = 200;
constexpr int kShortenedFolderName = 150;
constexpr qint64 kCopyChunk = 1 << 20;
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

// The working copy as an absolute path without "." and "..", or 75 when it
// names no file.
QString resolvedWorkingCopy(const QString& strWorkingCopy) {
  QString full = fso::fileSystemPath(strWorkingCopy);
  // ".." at the top of the file system stays there.
  while (full.startsWith(QStringLiteral("/../"))) full.remove(0, 3);
  if (full == QStringLiteral("/..")) full = QStringLiteral("/");
  const QString name = fso::fileName(full);
  // A resolved absolute path ends in a real name unless it is the root
  // itself; anything else would not name a folder inside the archive.
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
    throw RuntimeError(errnum::kPathFileAccess);
  return full;
}

// The older, shared name of a parent folder.
QString sharedSourceName(QString parent) {
  parent.replace(QLatin1Char('/'), QLatin1Char('_'));
  parent.remove(QLatin1Char(':'));
  return parent;
}

// A name no other parent folder gets (see strArchiveFolderFor).
QString ownSourceName(const QString& parent) {
  if (parent == QStringLiteral("/")) return QStringLiteral("%2F");
  QString name;
  name.reserve(parent.size() + 16);
  for (QChar c : QStringView(parent).mid(1)) {
    switch (c.unicode()) {
      case '%': name += QStringLiteral("%25"); break;
      case '_': name += QStringLiteral("%5F"); break;
      case ':': name += QStringLiteral("%3A"); break;
      case '/': name += QLatin1Char('_'); break;
      default: name += c;
    }
  }
  if (name.toUtf8().size() <= kLongestFolderName) return name;
  QString shortened;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const qsizetype step = name[i].isHighSurrogate() ? 2 : name[i] == QLatin1Char('%') ? 3 : 1;
    if ((shortened + name.mid(i, step)).toUtf8().size() > kShortenedFolderName) break;
    shortened += name.mid(i, step);
    i += step - 1;
  }
  const QByteArray digest = QCryptographicHash::hash(parent.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
  return shortened + QStringLiteral("%~") + QString::fromLatin1(digest);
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
// The first step that fails ends the pruning and is said with the folder
// and why; the revision just written stays whatever happens.
void pruneRevisions(const QString& saved, const QString& folder, QList<int> numbers, int limit) {
  Quicksort(numbers, 0, static_cast<int>(numbers.size()) - 1);
  auto step = [&](const std::function<void()>& work) {
    const std::optional<StepFailure> failure = failureOfStep(work);
    if (failure)
      msgBox(QStringLiteral("The revision of ") + saved +
             QStringLiteral(" was kept, but the older revisions in the archive folder ") + folder +
             QStringLiteral(" could not all be removed and renumbered: ") + failure->description + u'.');
    return !failure;
  };
  const qsizetype dropped = std::min<qsizetype>(numbers.size(), std::max<qsizetype>(0, numbers.size() - limit));
  for (qsizetype i = 0; i < dropped; ++i)
    if (!step([&] { fso::deleteFile(revisionPath(folder, numbers[i])); })) return;
  int next = 1;
  for (qsizetype i = dropped; i < numbers.size(); ++i, ++next) {
    if (numbers[i] == next) continue;
    if (!step([&] { renameRevision(revisionPath(folder, numbers[i]), revisionPath(folder, next)); })) return;
  }
}

// Writes a copy of `source` as `target` through the checked writer, which
// puts it there only when whole and never replaces a file already there.
// "" when done; otherwise why not (nothing is left behind).
QString writeRevision(const QString& source, const QString& target) {
  const QFileInfo there(target);
  if (there.exists() || there.isSymLink()) return target + QStringLiteral(" is in the way and is no revision");
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("the saved file could not be read: ") + in.errorString();
  WholeFileWrite out(target, WriteTarget::New);
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kCopyChunk);
    if (in.error() != QFileDevice::NoError) return QStringLiteral("the saved file could not be read: ") + in.errorString();
    if (!out.append(chunk)) return out.reason();
  }
  if (!out.commit(Durability::NotSynced)) return out.reason();
  return QString();
}

// The one text for a revision that was not kept.
void tellNoRevision(const QString& saved, const QString& why) {
  msgBox(QStringLiteral("No revision of ") + saved + QStringLiteral(" was kept: ") + why +
         QStringLiteral(".  The file itself was saved, and it goes to the server as usual."));
}

}  // namespace

QString strArchiveFolderFor(const QString& strWorkingCopy, const QString& strArchiveRootPath) {
  const QString full = resolvedWorkingCopy(strWorkingCopy);
  return strArchiveRootPath + ownSourceName(fso::parentFolderName(full)) + QLatin1Char('/') + fso::fileName(full);
}

QString sharedArchiveFolderFor(const QString& strWorkingCopy, const QString& strArchiveRootPath) {
  const QString full = resolvedWorkingCopy(strWorkingCopy);
  return strArchiveRootPath + sharedSourceName(fso::parentFolderName(full)) + QLatin1Char('/') + fso::fileName(full);
}

ArchiveFolders archiveFoldersOf(const QString& strWorkingCopy, const QString& strArchiveRootPath) {
  const QString full = resolvedWorkingCopy(strWorkingCopy);
  ArchiveFolders folders{strArchiveFolderFor(full, strArchiveRootPath),
                         sharedArchiveFolderFor(full, strArchiveRootPath)};
  // The older name keeps no trace of which file a revision came from, and
  // every such name stands for many folders ("_" was "/" or "_", and any
  // ":" was dropped): whichever file opens it, it stays where it is.
  if (!QFileInfo(folders.shared).isDir() || archivedRevisionNumbers(folders.shared).isEmpty())
    folders.shared.clear();
  return folders;
}

QList<int> archivedRevisionNumbers(const QString& strRevisionFolder) {
  QList<int> numbers;
  const QStringList names = QDir(strRevisionFolder).entryList(QDir::Files, QDir::Unsorted);
  for (const QString& name : names)
    if (const int number = revisionNumber(name)) numbers.append(number);
  return numbers;
}

RevisionContent readWholeRevision(const QString& strRevisionPath) {
  QFile file(strRevisionPath);
  if (!file.open(QIODevice::ReadOnly))
    return {{}, strRevisionPath + QStringLiteral(" cannot be read: ") + file.errorString()};
  const qint64 size = file.size();
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return {{}, strRevisionPath + QStringLiteral(" cannot be read: ") + file.errorString()};
  if (bytes.isEmpty())
    return {{}, strRevisionPath + QStringLiteral(" is empty (0 bytes), as a revision whose write failed is left")};
  if (bytes.size() != size || QFileInfo(strRevisionPath).size() != size)
    return {{}, strRevisionPath + QStringLiteral(" changed while it was read")};
  return {bytes, {}};
}

void UpdateFileArchiveInfo(const QString& strFilePath) {
  if (strFilePath.isEmpty() || !fso::fileExists(strFilePath)) return;
  const int limit = maxArchivedFiles();
  QString saved = strFilePath;
  saved = strNormalizeFilePath(saved);

  QString root;
  ArchiveFolders folders;
  if (!runStep(kUpdateProcedure, [&] {
        root = strArchiveRoot();
        resolvedWorkingCopy(saved);
      }))
    return;
  auto makeOrTell = [&](const QString& folder) {
    const QString why = makeFolderSayingWhy(folder);
    if (!why.isEmpty())
      tellNoRevision(saved, QStringLiteral("the archive folder ") + QDir::cleanPath(folder) +
                                QStringLiteral(" could not be made: ") + why);
    return why.isEmpty();
  };
  // The root is made one level only: a mistyped setting does not grow a tree.
  if (!makeOrTell(root)) return;
  folders = archiveFoldersOf(saved, root);
  const QString folder = folders.own;
  if (!makeOrTell(fso::parentFolderName(folder)) || !makeOrTell(folder)) return;

  QList<int> numbers = archivedRevisionNumbers(folder);
  const int count = static_cast<int>(numbers.size());
  const int newest = numbers.isEmpty() ? 0 : *std::max_element(numbers.begin(), numbers.end());

  if (!bFilesDifferent(revisionPath(folder, newest), saved)) return;
  // Without the new revision in place nothing old may go.
  if (const QString why = writeRevision(saved, revisionPath(folder, newest + 1)); !why.isEmpty()) {
    tellNoRevision(saved, QStringLiteral("it could not be written into the archive folder ") + folder +
                              QStringLiteral(": ") + why);
    return;
  }

  if (count < 2) return;
  numbers.append(newest + 1);
  if (count < limit) return;
  pruneRevisions(saved, folder, numbers, limit);
}

void Quicksort(QList<int>& list, int iFirst, int iLast) {
  if (iFirst >= iLast) return;
  std::sort(list.begin() + iFirst, list.begin() + iLast + 1);
}

}  // namespace vxa
