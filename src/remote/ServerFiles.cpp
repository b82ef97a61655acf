#include "remote/ServerFiles.h"

#include "remote/ProgramSftpService.h"
#include "remote/SftpTransfers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>

namespace vxa {
namespace {

// What a fetch of several leaves to the server: a path that would leave the
// mirror fails and an existing mirror copy is kept without asking; the
// others are wanted, each with its place among the outcomes (Failed until
// fetched).
struct MirrorFetchPlan {
  QList<ServerFiles::MirrorFetch> outcomes;
  QList<SftpFetch> wanted;
  QList<qsizetype> wantedAt;
};

MirrorFetchPlan planMirrorFetch(ServerFiles& files, const QStringList& serverPaths) {
  MirrorFetchPlan plan;
  for (const QString& path : serverPaths) {
    const QString local = files.strGetLocalPathFromRemotePath(path);
    if (!local.isEmpty() && QFileInfo::exists(local)) {
      plan.outcomes << ServerFiles::MirrorFetch::Kept;
      continue;
    }
    if (!local.isEmpty()) {
      plan.wantedAt << plan.outcomes.size();
      plan.wanted << SftpFetch{path, local};
    }
    plan.outcomes << ServerFiles::MirrorFetch::Failed;
  }
  return plan;
}

// The requests of a read-ahead not sent yet, and its answers not taken yet.
class MirrorReadAhead {
public:
  void want(ServerFiles& files, const QStringList& folders, const QStringList& paths) {
    for (const QString& folder : folders)
      if (!listings_.contains(folder) && !unsentFolders_.contains(folder)) unsentFolders_ << folder;
    for (const QString& path : paths) {
      const QString local = files.strGetLocalPathFromRemotePath(path);
      // A file the mirror has is never fetched for it.
      if (local.isEmpty() || QFileInfo::exists(local) || heldCopies_.contains(path)) continue;
      if (std::none_of(unsentFiles_.begin(), unsentFiles_.end(), [&](const SftpFetch& f) { return f.remotePath == path; }))
        unsentFiles_ << SftpFetch{path, local};
    }
  }
  bool hasUnsent() const { return !unsentFolders_.isEmpty() || !unsentFiles_.isEmpty(); }
  // Puts the unsent requests into a batch, after what it holds already.
  void send(SftpTransfers::Batch& batch) {
    sentFoldersFrom_ = batch.folders.size();
    sentFilesFrom_ = batch.held.size();
    batch.folders += std::exchange(unsentFolders_, {});
    batch.held += std::exchange(unsentFiles_, {});
  }
  // Keeps the answers to what send() put into the batch.
  void keep(const SftpTransfers::Batch& batch, const SftpTransfers::BatchOutcome& outcome) {
    for (qsizetype i = sentFoldersFrom_; i < batch.folders.size() && i < outcome.folders.size(); ++i)
      listings_.insert(batch.folders[i], outcome.folders[i]);
    for (qsizetype i = sentFilesFrom_; i < batch.held.size() && i < outcome.heldCopies.size(); ++i)
      if (!outcome.heldCopies[i].isEmpty()) heldCopies_.insert(batch.held[i].remotePath, outcome.heldCopies[i]);
  }
  std::optional<SftpListing> takeListing(const QString& folder) {
    const auto found = listings_.constFind(folder);
    if (found == listings_.constEnd()) return std::nullopt;
    SftpListing listing = *found;
    listings_.erase(found);
    return listing;
  }
  // The held copy of a server file, now no longer held; "" when none.
  QString takeHeldCopy(const QString& path) {
    const QString copy = heldCopies_.take(path);
    return QFileInfo::exists(copy) ? copy : QString();
  }
  void forget() {
    for (const QString& copy : std::as_const(heldCopies_)) QFile::remove(copy);
    heldCopies_.clear();
    listings_.clear();
    unsentFolders_.clear();
    unsentFiles_.clear();
  }

private:
  QStringList unsentFolders_;
  QList<SftpFetch> unsentFiles_;
  qsizetype sentFoldersFrom_ = 0;
  qsizetype sentFilesFrom_ = 0;
  QHash<QString, SftpListing> listings_;
  QHash<QString, QString> heldCopies_;  // server path to its copy beside its mirror copy
};

class SftpServiceFiles : public ServerFiles {
public:
  bool bRemoteFileExists(const QString& strFullPath) override { return sftpService().bRemoteFileExists(strFullPath); }
  bool bRemoteFolderExists(const QString& strFullPath) override {
    return sftpService().bRemoteFolderExists(strFullPath);
  }
  qint64 remoteFileSize(const QString& strFullPath) override {
    try {
      return sftpService().SftpClient().stat(strFullPath).size;
    } catch (const RuntimeError&) {
      return -1;
    }
  }
  void RemoveRemoteFile(const QString& strFullPath) override { sftpService().RemoveRemoteFile(strFullPath); }
  void CreateRemoteFolder(const QString& strRemotePath) override { sftpService().CreateRemoteFolder(strRemotePath); }
  bool myCopyFileRemoteToLocal(const QString& strRemotePath, const QString& strLocalPath, bool bUnixToDos,
                               bool bForce) override {
    return sftpTransfers().myCopyFileRemoteToLocal(strRemotePath, strLocalPath, bUnixToDos, bForce);
  }
  bool myCopyFileLocalToRemote(const QString& strLocalPath, const QString& strRemotePath, bool bOverwrite,
                               bool bDosToUnix) override {
    return sftpTransfers().myCopyFileLocalToRemote(strLocalPath, strRemotePath, bOverwrite, bDosToUnix);
  }
  QString strOpenRemoteFileLocally(const QString& strRemotePath, bool bAlwaysOverwriteLocalFile,
                                   bool bUnixToDos) override {
    return sftpTransfers().strOpenRemoteFileLocally(strRemotePath, bAlwaysOverwriteLocalFile, bUnixToDos);
  }
  void EditRemoteFile(const QString& strRemoteFilePath, bool bForceNotepad) override {
    sftpTransfers().EditRemoteFile(strRemoteFilePath, bForceNotepad);
  }
  QString strGetLocalPathFromRemotePath(const QString& strRemotePath) override {
    return serverMirror().strGetLocalPathFromRemotePath(strRemotePath);
  }
  QString strGetRemotePathFromLocalPath(const QString& strLocalPath) override {
    return serverMirror().strGetRemotePathFromLocalPath(strLocalPath);
  }
  QList<SftpEntry> listFolder(const QString& strFolder) override {
    // What is read ahead goes with this listing; a failed batch leaves the
    // listing to be asked alone, which reports as a listing does.
    if (readAhead_.hasUnsent()) {
      SftpTransfers::Batch batch;
      readAhead_.want(*this, {strFolder}, {});
      readAhead_.send(batch);
      readAhead_.keep(batch, sftpTransfers().copyBatchRemoteToLocal(batch, true));
    }
    if (const std::optional<SftpListing> listing = readAhead_.takeListing(strFolder)) {
      if (!listing->ok()) throw RuntimeError(listing->error, listing->description);
      return listing->entries;
    }
    return sftpService().SftpClient().list(strFolder);
  }
  void FlushLocalFiles() override {
    readAhead_.forget();
    serverMirror().FlushLocalFiles();
  }

  QList<MirrorFetch> fetchSeveralIntoMirror(const QStringList& serverPaths) override {
    MirrorFetchPlan plan = planMirrorFetch(*this, serverPaths);
    // Copies read ahead are put in place as the fetch would have put them.
    for (qsizetype i = plan.wanted.size() - 1; i >= 0; --i) {
      const QString copy = readAhead_.takeHeldCopy(plan.wanted[i].remotePath);
      if (copy.isEmpty()) continue;
      if (sftpTransfers().putInPlace(copy, plan.wanted[i].localPath))
        plan.outcomes[plan.wantedAt[i]] = MirrorFetch::Fetched;
      plan.wanted.removeAt(i);
      plan.wantedAt.removeAt(i);
    }
    if (plan.wanted.isEmpty() || !sftpService().SftpClient().reconnectIfDropped()) return plan.outcomes;
    SftpTransfers::Batch batch{plan.wanted, {}, {}};
    readAhead_.send(batch);
    const SftpTransfers::BatchOutcome copied = sftpTransfers().copyBatchRemoteToLocal(batch, true);
    readAhead_.keep(batch, copied);
    for (qsizetype i = 0; i < copied.files.size() && i < plan.wantedAt.size(); ++i) {
      using Copy = SftpTransfers::CopyOutcome;
      plan.outcomes[plan.wantedAt[i]] = copied.files[i] == Copy::Copied    ? MirrorFetch::Fetched
                                        : copied.files[i] == Copy::Missing ? MirrorFetch::Missing
                                                                           : MirrorFetch::Failed;
    }
    return plan.outcomes;
  }

  void readAhead(const QStringList& folders, const QStringList& files) override {
    readAhead_.want(*this, folders, files);
  }
  void forgetReadAhead() override { readAhead_.forget(); }

private:
  MirrorReadAhead readAhead_;
};

}  // namespace

QList<ServerFiles::MirrorFetch> ServerFiles::fetchSeveralIntoMirror(const QStringList& serverPaths) {
  MirrorFetchPlan plan = planMirrorFetch(*this, serverPaths);
  for (qsizetype i = 0; i < plan.wanted.size(); ++i) {
    const SftpFetch& file = plan.wanted[i];
    MirrorFetch& outcome = plan.outcomes[plan.wantedAt[i]];
    if (!bRemoteFileExists(file.remotePath))
      outcome = MirrorFetch::Missing;
    else if (myCopyFileRemoteToLocal(file.remotePath, file.localPath, true, false))
      outcome = MirrorFetch::Fetched;
  }
  return plan.outcomes;
}

void ServerFiles::readAhead(const QStringList&, const QStringList&) {}

void ServerFiles::forgetReadAhead() {}

ServerFiles& sftpServerFiles() {
  static SftpServiceFiles files;
  return files;
}

}  // namespace vxa
