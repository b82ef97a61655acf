/*
 * Owns the program's one SFTP session and the server-file primitives built on it. beginOpen can
 * run the session's login on a thread of its own; until that open is joined, the client's closed,
 * error and failed-login signals are queued through report() into heldReports_ instead of acting.
 * finishOpen, or any call of SftpClient() before it, joins the thread, then replays or drops those
 * reports. The file primitives reconnect a dropped session before each use and log their entry.
 * Failed steps go through reportAndLog, which tells a dropped connection once and shows any other
 * error in a message box.
 */
#include "remote/SftpService.h"

#include "remote/ConnectionDown.h"

#include "remote/ServerPaths.h"
#include "remote/SftpLog.h"

#include "platform/interaction.h"
#include "platform/ownthread.h"
#include "platform/sftpclient.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <utility>

namespace vxa {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Every error text names the same form, frmSFTPDebug; only the procedure name changes.
ProcedureName procedure(const QString& name) {
  return {name, QStringLiteral("Form"), QStringLiteral("frmSFTPDebug")};
}

}  // namespace

StepFailure pathFileAccessError() { return {sftperror::kFailed, QStringLiteral("Path/File access error")}; }

StepFailure permissionDeniedError() { return {sftperror::kPermissionDenied, QStringLiteral("Permission denied")}; }

// An open running on a thread of its own.
struct SftpService::OpenThread {
  // The thread running client->open(); joinOpen waits on it before the session is used here.
  std::unique_ptr<QThread> thread;
  // Set there when the server's key was not recorded: it could not ask.
  std::shared_ptr<std::atomic<bool>> keyNotRecorded = std::make_shared<std::atomic<bool>>(false);
};

// A closed session, an error or a refused login each end in Disconnect through report(), so all
// three are held while a background open runs.
SftpService::SftpService(SftpLog& log) : log_(log), client_(std::make_unique<vxa::SftpClient>()) {
  connect(client_.get(), &vxa::SftpClient::closed, this, [this](const QString&) { sessionEnded(); });
  connect(client_.get(), &vxa::SftpClient::errorOccurred, this, &SftpService::sessionError);
  connect(client_.get(), &vxa::SftpClient::authenticationFailed, this, [this] { sessionEnded(); });
}

// Waits for a running open so its thread is done with client_ before the members go; the reports
// it left are dropped unrun.
SftpService::~SftpService() {
  joinOpen();
  heldReports_.clear();
}

vxa::SftpClient& SftpService::SftpClient() {
  // Until its open is finished the session belongs to the open's thread.
  if (opening_) unclaimedOpen_ = finishOpen();
  return *client_;
}

// Goes through SftpClient() so a pending open is finished before the answer.
bool SftpService::bSessionActive() { return SftpClient().isActive(); }

// --- Opening beside other work ------------------------------------------------------

bool SftpService::beginOpen(const SshEndpoint& endpoint, const HostKeyDecider& askUserToTrust) {
  // Questions of a keyboard-interactive login could only be asked here.
  if (endpoint.keyboardInteractive) return false;
  // An earlier open is joined and discarded and the client closed, so the new thread starts from a
  // closed session.
  dropOpen();
  client_->close();
  auto open = std::make_unique<OpenThread>();
  QThread* home = thread();
  vxa::SftpClient* client = client_.get();
  const auto keyNotRecorded = open->keyNotRecorded;
  // Reconnects of the session run on this thread and ask as usual.
  HostKeyDecider decide = [home, askUserToTrust, keyNotRecorded](const HostKeyCheck& check) {
    // On the service's own thread (later reconnects) the user's decider answers; on the open's
    // thread the key is only marked as not recorded and refused.
    if (QThread::currentThread() == home) return askUserToTrust && askUserToTrust(check);
    keyNotRecorded->store(true);
    return false;
  };
  // Set before the thread starts so that no report from the open can run before it is joined.
  holdReports_ = true;
  open->thread = startOnOwnThread(*client_, [client, endpoint, decide] { client->open(endpoint, decide); });
  opening_ = std::move(open);
  return true;
}

std::unique_ptr<SftpService::OpenThread> SftpService::joinOpen() {
  std::unique_ptr<OpenThread> open = std::move(opening_);
  if (!open) return open;
  open->thread->wait();
  // What the session reported on the way waits in this service's queue.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  holdReports_ = false;
  return open;
}

SftpService::BackgroundOpen SftpService::finishOpen() {
  const std::unique_ptr<OpenThread> open = joinOpen();
  // No open running: hands back, once, what an earlier SftpClient() call finished, and resets it
  // to None.
  if (!open) return std::exchange(unclaimedOpen_, BackgroundOpen::None);
  const std::vector<std::function<void()>> reports = std::exchange(heldReports_, {});
  // The held reports were already taken out, so this case drops them unrun and the caller opens
  // again on this thread.
  if (!client_->isActive() && open->keyNotRecorded->load()) return BackgroundOpen::KeyNotRecorded;
  // Replayed reports may call Disconnect, so the session is tested only afterwards.
  for (const auto& handling : reports) handling();
  return client_->isActive() ? BackgroundOpen::Opened : BackgroundOpen::Failed;
}

void SftpService::dropOpen() {
  unclaimedOpen_ = BackgroundOpen::None;
  if (!joinOpen()) return;
  heldReports_.clear();
  client_->close();
}

void SftpService::sessionError(const QString& message) {
  report([this, message] {
    log_.myLog(QStringLiteral("SSH error: ") + message);
    Disconnect();
  });
}

void SftpService::sessionEnded() {
  report([this] { Disconnect(); });
}

// Runs the handling now, or keeps it for finishOpen while an open is running.
void SftpService::report(const std::function<void()>& handling) {
  if (holdReports_)
    heldReports_.push_back(handling);
  else
    handling();
}

// --- Error reporting -------------------------------------------------------------

void SftpService::reportAndLog(const QString& procedureName, const StepFailure& failure) {
  const QString text = errorMessageText(failure.number, failure.description, procedure(procedureName));
  log_.myLog(text);
  // A dropped connection is told through tellConnectionDown instead of this message box.
  if (isConnectionDown(failure))
    tellConnectionDown();
  else
    msgBox(text);
}

void SftpService::logOnly(const QString& procedureName, const StepFailure& failure) {
  log_.myLog(errorMessageText(failure.number, failure.description, procedure(procedureName)));
}

// Returns false after reporting whatever the step threw, true when it ran through.
bool SftpService::reportedStep(const QString& procedureName, const std::function<void()>& step) {
  if (const auto failure = failureOfStep(step)) {
    reportAndLog(procedureName, *failure);
    return false;
  }
  return true;
}

void SftpService::Disconnect() {
  reportedStep(QStringLiteral("Disconnect"), [&] {
    log_.myLog(QStringLiteral("Entering Disconnect"));
    if (SftpClient().isActive()) SftpClient().close();
  });
}

// --- Remote file primitives -------------------------------------------------------

bool SftpService::bRemoteFileExists(const QString& strFullPath) {
  log_.myLog(QStringLiteral("Entering bRemoteFileExists") + kCrLf + QStringLiteral("    strFullPath = ") +
             strFullPath);
  // An empty path, or a session that cannot be reopened, reads as a missing file without any error
  // shown.
  if (strFullPath.isEmpty() || !SftpClient().reconnectIfDropped()) return false;
  return SftpClient().exists(strFullPath);
}

bool SftpService::bRemoteFolderExists(const QString& strFullPath) {
  log_.myLog(QStringLiteral("Entering bRemoteFolderExists") + kCrLf + QStringLiteral("    strFullPath = ") +
             strFullPath);
  if (strFullPath.isEmpty() || !SftpClient().reconnectIfDropped()) return false;
  return SftpClient().folderExists(strFullPath);
}

void SftpService::RemoveRemoteFile(const QString& strFullPath) {
  log_.myLog(QStringLiteral("Entering RemoveRemoteFile"));
  if (strFullPath.isEmpty() || !SftpClient().reconnectIfDropped()) return;
  // A path that does not exist is left alone silently; only a failed remove is reported.
  if (!bRemoteFileExists(strFullPath)) return;
  reportedStep(QStringLiteral("RemoveRemoteFile"), [&] { SftpClient().remove(strFullPath); });
}

void SftpService::CreateRemoteFolder(const QString& strRemotePath) {
  log_.myLog(QStringLiteral("Entering CreateRemoteFolder") + kCrLf + QStringLiteral("    strRemotePath=") +
             strRemotePath);
  if (strRemotePath.isEmpty() || bRemoteFolderExists(strRemotePath)) return;
  // /opt/new/sub is walked as /, /opt/, /opt/new/, /opt/new/sub/; a level
  // that cannot be made is reported and the walk goes on.
  QString prefix;
  for (const QString& piece : strRemotePath.split(u'/')) {
    prefix += piece + u'/';
    if (!bRemoteFolderExists(prefix))
      reportedStep(QStringLiteral("CreateRemoteFolder"), [&] { SftpClient().mkdir(prefix); });
  }
}

// For 0755 the bits 8 to 0 give rwx, r-x, r-x: letters[(8 - bit) % 3] picks r, w or x by position,
// so a folder reads "drwxr-xr-x".
QString SftpService::FormatRights(bool bIsFolder, unsigned permissions) {
  QString text = bIsFolder ? QStringLiteral("d") : QString();
  const char letters[] = {'r', 'w', 'x'};
  for (int bit = 8; bit >= 0; --bit)
    text += (permissions & (1u << bit)) ? QChar(letters[(8 - bit) % 3]) : QChar('-');
  return text;
}

QString SftpService::FormatRights(const SftpEntry& Attributes) {
  return FormatRights(Attributes.isFolder, Attributes.permissions);
}

// --- Server path helpers ------------------------------------------------------------

QString SftpService::ExtractFileName(const QString& FileName) {
  // Both helpers only log their entry and defer to the server-path functions.
  log_.myLog(QStringLiteral("Entering ExtractFileName") + kCrLf + QStringLiteral("    FilePath=") + FileName);
  return extractFileName(FileName);
}

QString SftpService::strGetRemoteParentFolderName(const QString& strPath) {
  log_.myLog(QStringLiteral("Entering strGetRemoteParentFolderName") + kCrLf + QStringLiteral("    strPath=") +
             strPath);
  return remoteParentFolderName(strPath);
}

}  // namespace vxa
