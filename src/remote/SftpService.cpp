#include "remote/SftpService.h"

#include "remote/ServerPaths.h"
#include "remote/SftpLog.h"

#include "platform/interaction.h"
#include "platform/sftpclient.h"

namespace vxa {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

ProcedureName procedure(const QString& name) {
  return {name, QStringLiteral("Form"), QStringLiteral("frmSFTPDebug")};
}

}  // namespace

StepFailure pathFileAccessError() { return {sftperror::kFailed, QStringLiteral("Path/File access error")}; }

StepFailure permissionDeniedError() { return {sftperror::kPermissionDenied, QStringLiteral("Permission denied")}; }

SftpService::SftpService(SftpLog& log) : log_(log), client_(std::make_unique<vxa::SftpClient>()) {
  connect(client_.get(), &vxa::SftpClient::closed, this, [this](const QString&) { Disconnect(); });
  connect(client_.get(), &vxa::SftpClient::errorOccurred, this, [this](const QString& message) {
    log_.myLog(QStringLiteral("SSH error: ") + message);
    Disconnect();
  });
  connect(client_.get(), &vxa::SftpClient::authenticationFailed, this, [this] { Disconnect(); });
}

SftpService::~SftpService() = default;

vxa::SftpClient& SftpService::SftpClient() { return *client_; }

bool SftpService::bSessionActive() { return client_->isActive(); }

// --- Error reporting -------------------------------------------------------------

void SftpService::reportAndLog(const QString& procedureName, const StepFailure& failure) {
  const QString text = errorMessageText(failure.number, failure.description, procedure(procedureName));
  log_.myLog(text);
  msgBox(text);
}

void SftpService::logOnly(const QString& procedureName, const StepFailure& failure) {
  log_.myLog(errorMessageText(failure.number, failure.description, procedure(procedureName)));
}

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
    if (client_->isActive()) client_->close();
  });
}

// --- Remote file primitives -------------------------------------------------------

bool SftpService::bRemoteFileExists(const QString& strFullPath) {
  log_.myLog(QStringLiteral("Entering bRemoteFileExists") + kCrLf + QStringLiteral("    strFullPath = ") +
             strFullPath);
  if (strFullPath.isEmpty() || !client_->reconnectIfDropped()) return false;
  return client_->exists(strFullPath);
}

bool SftpService::bRemoteFolderExists(const QString& strFullPath) {
  log_.myLog(QStringLiteral("Entering bRemoteFolderExists") + kCrLf + QStringLiteral("    strFullPath = ") +
             strFullPath);
  if (strFullPath.isEmpty() || !client_->reconnectIfDropped()) return false;
  return client_->folderExists(strFullPath);
}

void SftpService::RemoveRemoteFile(const QString& strFullPath) {
  log_.myLog(QStringLiteral("Entering RemoveRemoteFile"));
  if (strFullPath.isEmpty() || !client_->reconnectIfDropped()) return;
  if (!bRemoteFileExists(strFullPath)) return;
  reportedStep(QStringLiteral("RemoveRemoteFile"), [&] { client_->remove(strFullPath); });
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
      reportedStep(QStringLiteral("CreateRemoteFolder"), [&] { client_->mkdir(prefix); });
  }
}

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
  log_.myLog(QStringLiteral("Entering ExtractFileName") + kCrLf + QStringLiteral("    FilePath=") + FileName);
  return extractFileName(FileName);
}

QString SftpService::strGetRemoteFileName(const QString& strFullRemotePath) {
  return remoteFileName(strFullRemotePath);
}

QString SftpService::strGetRemoteParentFolderName(const QString& strPath) {
  log_.myLog(QStringLiteral("Entering strGetRemoteParentFolderName") + kCrLf + QStringLiteral("    strPath=") +
             strPath);
  return remoteParentFolderName(strPath);
}

}  // namespace vxa
