#pragma once
// The read-ahead of the server files service: the folders and files a step
// is about to ask for, kept until they can ride with the next batch, then
// their answers until they are taken. A file read ahead waits, converted,
// under a temporary name beside its mirror copy's place.
#include "remote/SftpTransfers.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vxa {

class ServerFiles;

class MirrorReadAhead {
public:
  // Files outside the mirror, or with a mirror copy, are not read ahead.
  void want(ServerFiles& files, const QStringList& folders, const QStringList& paths);
  bool hasUnsent() const { return !unsentFolders_.isEmpty() || !unsentFiles_.isEmpty(); }
  // Puts the unsent requests into a batch, after what it holds already.
  void send(SftpTransfers::Batch& batch);
  // Keeps the answers to what send() put into the batch.
  void keep(const SftpTransfers::Batch& batch, const SftpTransfers::BatchOutcome& outcome);
  // A folder's listing, now no longer held.
  std::optional<SftpListing> takeListing(const QString& folder);
  // The held copy of a server file, now no longer held; "" when none.
  QString takeHeldCopy(const QString& path);
  // Drops every request and answer; held copies are removed.
  void forget();

private:
  QStringList unsentFolders_;
  QList<SftpFetch> unsentFiles_;
  qsizetype sentFoldersFrom_ = 0;
  qsizetype sentFilesFrom_ = 0;
  QHash<QString, SftpListing> listings_;
  QHash<QString, QString> heldCopies_;  // server path to its copy beside its mirror copy
};

}  // namespace vxa
