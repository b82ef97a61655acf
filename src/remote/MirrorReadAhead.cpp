#include "remote/MirrorReadAhead.h"

#include "remote/ServerFiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace vxa {

void MirrorReadAhead::want(ServerFiles& files, const QStringList& folders, const QStringList& paths) {
  for (const QString& folder : folders)
    if (!listings_.contains(folder) && !unsentFolders_.contains(folder)) unsentFolders_ << folder;
  for (const QString& path : paths) {
    const QString local = files.strGetLocalPathFromRemotePath(path);
    if (local.isEmpty() || QFileInfo::exists(local) || heldCopies_.contains(path)) continue;
    const auto sameFile = [&](const SftpFetch& unsent) { return unsent.remotePath == path; };
    if (std::none_of(unsentFiles_.cbegin(), unsentFiles_.cend(), sameFile)) unsentFiles_ << SftpFetch{path, local};
  }
}

void MirrorReadAhead::send(SftpTransfers::Batch& batch) {
  sentFoldersFrom_ = batch.folders.size();
  sentFilesFrom_ = batch.held.size();
  batch.folders += std::exchange(unsentFolders_, {});
  batch.held += std::exchange(unsentFiles_, {});
}

void MirrorReadAhead::keep(const SftpTransfers::Batch& batch, const SftpTransfers::BatchOutcome& outcome) {
  for (qsizetype i = sentFoldersFrom_; i < batch.folders.size() && i < outcome.folders.size(); ++i)
    listings_.insert(batch.folders[i], outcome.folders[i]);
  for (qsizetype i = sentFilesFrom_; i < batch.held.size() && i < outcome.heldCopies.size(); ++i)
    if (!outcome.heldCopies[i].isEmpty()) heldCopies_.insert(batch.held[i].remotePath, outcome.heldCopies[i]);
}

std::optional<SftpListing> MirrorReadAhead::takeListing(const QString& folder) {
  const auto found = listings_.constFind(folder);
  if (found == listings_.constEnd()) return std::nullopt;
  SftpListing listing = *found;
  listings_.erase(found);
  return listing;
}

QString MirrorReadAhead::takeHeldCopy(const QString& path) {
  const QString copy = heldCopies_.take(path);
  return QFileInfo::exists(copy) ? copy : QString();
}

void MirrorReadAhead::forget() {
  for (const QString& copy : std::as_const(heldCopies_)) QFile::remove(copy);
  heldCopies_.clear();
  listings_.clear();
  unsentFolders_.clear();
  unsentFiles_.clear();
}

}  // namespace vxa
