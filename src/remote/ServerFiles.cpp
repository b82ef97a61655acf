/*
 * Puts the server's files behind ServerFiles. SftpServiceFiles passes single operations to the
 * SFTP service, its transfers and the mirror. It sends fetches of several files as batches that
 * also carry whatever MirrorReadAhead has waiting, and keeps what comes back for later listings
 * and fetches. The base class's defaults do each multi-file fetch one file at a time through the
 * single-file virtuals. Both fetchSeveralIntoMirror versions start from planMirrorFetch, whose
 * outcome list has one slot per requested path in request order, and fill in the wanted files'
 * slots afterwards.
 */
#include "remote/ServerFiles.h"

#include "remote/ConnectionDown.h"
#include "remote/MirrorReadAhead.h"
#include "remote/ProgramSftpService.h"
#include "remote/ServerMirror.h"
#include "remote/SftpTransfers.h"
#include "shell/CommandScope.h"

#include <QFileInfo>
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

// Each path appends exactly one outcome, so outcome i belongs to serverPaths[i]. Example: for [a,
// b, c], where a's mirror copy exists, b maps to "" and c maps to an absent copy, the outcomes are
// [Kept, Failed, Failed], wanted is [c] and wantedAt is [2].
MirrorFetchPlan planMirrorFetch(ServerFiles& files, const QStringList& serverPaths) {
  MirrorFetchPlan plan;
  for (const QString& path : serverPaths) {
    const QString local = files.strGetLocalPathFromRemotePath(path);
    if (!local.isEmpty() && QFileInfo::exists(local)) {
      plan.outcomes << ServerFiles::MirrorFetch::Kept;
      continue;
    }
    if (!local.isEmpty()) {
      // This is taken before the Failed below is appended, so it is the index that Failed receives
      // and that a later fetch overwrites.
      plan.wantedAt << plan.outcomes.size();
      plan.wanted << SftpFetch{path, local};
    }
    plan.outcomes << ServerFiles::MirrorFetch::Failed;
  }
  return plan;
}

class SftpServiceFiles : public ServerFiles {
public:
  bool bServerReachable() override { return serverReachable(); }
  bool bRemoteFileExists(const QString& strFullPath) override { return sftpService().bRemoteFileExists(strFullPath); }
  bool bRemoteFolderExists(const QString& strFullPath) override {
    return sftpService().bRemoteFolderExists(strFullPath);
  }
  // A stat that throws RuntimeError (no such file, no session) is reported as -1 rather than
  // passed on.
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
  ServerFileChange changeSinceMirrored(const QString& strRemotePath) override {
    return sftpTransfers().changeSinceMirrored(strRemotePath);
  }
  QString whenMirrored(const QString& strRemotePath) override {
    const QString mirror = serverMirror().strGetLocalPathFromRemotePath(strRemotePath);
    // An empty mapping means the path was refused, so the stamps are not asked about it.
    const std::optional<MirrorStamp> stamp = mirror.isEmpty() ? std::nullopt : serverMirror().stamps.recorded(mirror);
    return stamp ? sinceText(*stamp) : QString();
  }
  QString strOpenRemoteFileLocally(const QString& strRemotePath, bool bAlwaysOverwriteLocalFile,
                                   bool bUnixToDos) override {
    return sftpTransfers().strOpenRemoteFileLocally(strRemotePath, bAlwaysOverwriteLocalFile, bUnixToDos);
  }
  QString openForEditing(const QString& strRemotePath) override {
    return sftpTransfers().strOpenRemoteFileLocally(strRemotePath, false, true,
                                                    SftpTransfers::KeptCopy::RenewedWhenServerChanged);
  }
  bool holdsTextNotOnServer(const QString& strRemotePath) override {
    const QString mirror = serverMirror().strGetLocalPathFromRemotePath(strRemotePath);
    // This is false for an unmapped path, a folder or an absent copy; otherwise it is true unless
    // the stamps say the copy holds only what was recorded.
    return !mirror.isEmpty() && QFileInfo(mirror).isFile() && !serverMirror().stamps.holdsOnlyRecorded(mirror);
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
      // A listing that came back with an error throws, as the direct listing would.
      if (!listing->ok()) throw RuntimeError(listing->error, listing->description);
      return listing->entries;
    }
    // If no listing was held for this folder, it is asked for directly.
    return sftpService().SftpClient().list(strFolder);
  }
  void FlushLocalFiles() override {
    // Read-ahead results not yet taken are dropped along with the mirror they were meant for.
    readAhead_.forget();
    serverMirror().FlushLocalFiles();
  }

  QList<Fetched> fetchSeveral(const QList<SftpFetch>& files, bool bUnixToDos) override {
    const CommandScope command;
    QList<Fetched> outcomes;
    // In slices, so the window answers between them and no slice holds
    // more open files on the server than a batch usually does.
    constexpr qsizetype kSlice = 64;
    // For example, 130 files go as slices starting at 0, 64 and 128, of 64, 64 and 2 files.
    for (qsizetype at = 0; at < files.size(); at += kSlice) {
      // What a connection found down stopped is not asked for again.
      if (connectionFoundDown()) {
        // The outcomes already gathered stay; the list is padded with Failed up to files.size(),
        // so the caller still gets one entry per requested file.
        outcomes.resize(files.size(), {Fetched::Outcome::Failed, {}});
        break;
      }
      SftpTransfers::Batch batch{files.mid(at, kSlice), {}, {}, true};
      const SftpTransfers::BatchOutcome done = sftpTransfers().copyBatchRemoteToLocal(batch, bUnixToDos);
      for (qsizetype i = 0; i < done.files.size(); ++i) {
        using Copy = SftpTransfers::CopyOutcome;
        // Any copy outcome other than Copied or Missing counts as Failed.
        const Fetched::Outcome outcome = done.files[i] == Copy::Copied    ? Fetched::Outcome::Copied
                                         : done.files[i] == Copy::Missing ? Fetched::Outcome::Missing
                                                                          : Fetched::Outcome::Failed;
        // value(i) yields an empty reason when the batch recorded no failure text at that index.
        outcomes.append({outcome, done.failures.value(i)});
      }
    }
    return outcomes;
  }
  QList<MirrorFetch> fetchSeveralIntoMirror(const QStringList& serverPaths) override {
    MirrorFetchPlan plan = planMirrorFetch(*this, serverPaths);
    // Copies read ahead are put in place as the fetch would have put them.
    for (qsizetype i = plan.wanted.size() - 1; i >= 0; --i) {
      const QString copy = readAhead_.takeHeldCopy(plan.wanted[i].remotePath);
      if (copy.isEmpty()) continue;
      // If putting the held copy in place fails, the slot stays Failed. The file is still dropped
      // from wanted, so it is not fetched again in this call.
      if (sftpTransfers().putInPlace(copy, plan.wanted[i].localPath))
        plan.outcomes[plan.wantedAt[i]] = MirrorFetch::Fetched;
      plan.wanted.removeAt(i);
      plan.wantedAt.removeAt(i);
    }
    // With nothing left to fetch, or no session to be had, the remaining wanted slots keep the
    // Failed that the plan gave them.
    if (plan.wanted.isEmpty() || !sftpService().SftpClient().reconnectIfDropped()) return plan.outcomes;
    SftpTransfers::Batch batch{plan.wanted, {}, {}};
    // Pending read-ahead requests ride with this batch; keep then holds their results apart from
    // the mirror until they are taken.
    readAhead_.send(batch);
    const SftpTransfers::BatchOutcome copied = sftpTransfers().copyBatchRemoteToLocal(batch, true);
    readAhead_.keep(batch, copied);
    // The loop is bounded by both lists, so a result list of another length cannot index past
    // wantedAt.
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

bool ServerFiles::bServerReachable() { return true; }

// The existence check comes first, so a missing file is reported as Missing instead of as a failed
// copy; files that exist are copied with force.
QList<ServerFiles::Fetched> ServerFiles::fetchSeveral(const QList<SftpFetch>& files, bool bUnixToDos) {
  QList<Fetched> outcomes;
  for (const SftpFetch& file : files) {
    if (!bRemoteFileExists(file.remotePath))
      outcomes.append({Fetched::Outcome::Missing, {}});
    else if (myCopyFileRemoteToLocal(file.remotePath, file.localPath, bUnixToDos, true))
      outcomes.append({Fetched::Outcome::Copied, {}});
    else
      outcomes.append({Fetched::Outcome::Failed, {}});
  }
  return outcomes;
}

// The copy runs without force, as a single mirror fetch does; a failed copy leaves the slot at the
// Failed that the plan set.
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

ServerFileChange ServerFiles::changeSinceMirrored(const QString&) { return ServerFileChange::Unknown; }

QString ServerFiles::whenMirrored(const QString&) { return {}; }

QString ServerFiles::openForEditing(const QString& strRemotePath) {
  return strOpenRemoteFileLocally(strRemotePath, false, true);
}

bool ServerFiles::holdsTextNotOnServer(const QString&) { return false; }

void ServerFiles::readAhead(const QStringList&, const QStringList&) {}

void ServerFiles::forgetReadAhead() {}

// One function-local static instance, so every caller shares the same read-ahead state.
ServerFiles& sftpServerFiles() {
  static SftpServiceFiles files;
  return files;
}

}  // namespace vxa
