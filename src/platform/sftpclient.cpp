#include "platform/sftpclient.h"

#include "platform/errorstep.h"
#include "platform/remotenames.h"
#include "platform/sftpclient_packets.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <libssh/libssh.h>
#include <libssh/sftp.h>
#include <vector>

namespace vxa {
namespace {

struct Reason {
  int number;
  QString text;
};

// The server's own words, when they say more than the status code does.
QString serverWords(ssh_session session) {
  QString text = QString::fromUtf8(ssh_get_error(session)).trimmed();
  static const QString prefix = QStringLiteral("SFTP server");
  if (text.startsWith(prefix)) text = text.mid(prefix.size()).remove(0, 1).trimmed();
  if (text.startsWith(':')) text = text.mid(1).trimmed();
  return text;
}

Reason reasonFor(int status, const QString& serverText) {
  switch (status) {
    case SSH_FX_NO_SUCH_FILE:
    case SSH_FX_NO_SUCH_PATH:
      return {sftperror::kNotFound, QStringLiteral("no such file or folder")};
    case SSH_FX_PERMISSION_DENIED:
      return {sftperror::kPermissionDenied, QStringLiteral("permission denied")};
    case SSH_FX_WRITE_PROTECT:
      return {sftperror::kPermissionDenied, QStringLiteral("the server's file system is read-only")};
    case SSH_FX_FILE_ALREADY_EXISTS:
      return {sftperror::kAlreadyExists, QStringLiteral("it already exists")};
    case SSH_FX_OP_UNSUPPORTED:
      return {sftperror::kFailed, QStringLiteral("the server does not support this request")};
    case SSH_FX_NO_CONNECTION:
    case SSH_FX_CONNECTION_LOST:
      return {sftperror::kNotConnected, QStringLiteral("the connection to the server was lost")};
    case SSH_FX_FAILURE: {
      const QString& words = serverText;
      if (words.isEmpty() || words.compare(QLatin1String("Failure"), Qt::CaseInsensitive) == 0)
        return {sftperror::kFailed, QStringLiteral("the server refused the request")};
      return {sftperror::kFailed, QStringLiteral("the server refused the request (%1)").arg(words)};
    }
    default: {
      const QString& words = serverText;
      return {sftperror::kFailed, words.isEmpty() ? QStringLiteral("the request failed") : words};
    }
  }
}

// The attributes of protocol 3 into an entry.
void attributesInto(sftppacket::BodyReader& reader, SftpEntry& entry) {
  using namespace sftppacket;
  const quint32 flags = reader.u32();
  if (flags & kAttrSize) entry.size = qint64(reader.u64());
  if (flags & kAttrOwner) {
    reader.u32();
    reader.u32();
  }
  if (flags & kAttrPermissions) {
    entry.permissions = reader.u32();
    const quint32 type = entry.permissions & 0170000;
    entry.isFolder = type == 0040000;
    entry.isLink = type == 0120000;
  }
  if (flags & kAttrTimes) {
    reader.u32();  // accessed
    entry.modified = QDateTime::fromSecsSinceEpoch(reader.u32());
  }
  if (flags & kAttrExtended)
    for (quint32 n = reader.u32(); n > 0 && reader.ok(); --n) {
      reader.string();
      reader.string();
    }
}

QString lastComponent(const QString& path) {
  QString trimmed = path;
  while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
  return trimmed.mid(trimmed.lastIndexOf('/') + 1);
}

QByteArray encoded(const QString& path) { return remoteNameBytes(path); }

// A name beside the path, in the same folder (so a rename replaces the
// target in one step), hidden, and new each time. It fits wherever its
// target does: the target's name is cut (by bytes, which the server takes
// as they are) so the whole stays within the 255 bytes of a name.
QString temporaryNameBeside(const QString& path, const char* purpose) {
  constexpr qsizetype kLongestName = 255;
  const qsizetype slash = path.lastIndexOf(u'/');
  const QByteArray tail = '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + '.' + purpose;
  const QByteArray name = encoded(path.mid(slash + 1)).left(kLongestName - 1 - tail.size());
  return path.left(slash + 1) + remoteNameFromBytes('.' + name + tail);
}

using namespace sftppacket;

// Reads exactly n bytes of the channel; false when it ended or failed first.
bool readExactly(ssh_channel channel, char* into, quint32 n) {
  quint32 got = 0;
  while (got < n) {
    int r = ssh_channel_read(channel, into + got, n - got, 0);
    if (r <= 0) return false;
    got += quint32(r);
  }
  return true;
}

// A handle of a session that is being closed is freed without asking the
// server to close it: the server drops its handles with the session, and a
// request now could wait on a connection that is going away. libssh has no
// call for this, so its own frees of sftp_close are done.
void forgetHandle(sftp_file file) {
  ssh_string_free(file->handle);
  std::free(file->name);
  std::free(file);
}

}  // namespace

bool sftppacket::namesInto(const QByteArray& body, QList<SftpEntry>& entries) {
  sftppacket::BodyReader reader(body);
  const quint32 count = reader.u32();
  for (quint32 i = 0; i < count && reader.ok(); ++i) {
    SftpEntry entry;
    entry.name = remoteNameFromBytes(reader.string());
    reader.string();  // the long name, for people
    attributesInto(reader, entry);
    if (reader.ok()) entries.append(entry);
  }
  return reader.ok();
}

bool sftppacket::attributesFrom(const QByteArray& body, SftpEntry& entry) {
  sftppacket::BodyReader reader(body);
  attributesInto(reader, entry);
  return reader.ok();
}

// What an upload replaces: the file itself (a link is followed) and the
// attributes the new file must carry over.
struct SftpClient::UploadTarget {
  QString path;
  bool exists = false;
  quint32 permissions = 0;
  bool hasOwner = false;
  quint32 uid = 0;
  quint32 gid = 0;
};

// One request on the session: refuses a second one while the first runs,
// rests the idle watch, and ends the session afterwards when close() was
// asked for, or the connection broke, while it ran.
class SftpClient::Request {
public:
  // Who reads the replies: a request that libssh answers first takes the
  // replies still owed to earlier ones; a request framed here skips them as
  // they come, so it does not wait for them.
  enum class Replies { ReadByLibssh, ReadHere };
  explicit Request(SftpClient& client, Replies replies = Replies::ReadByLibssh) : client_(client) {
    if (client.busy_ || client.opening_)
      throw RuntimeError(sftperror::kFailed,
                         QStringLiteral("The file session is busy with another request."));
    if (replies == Replies::ReadByLibssh) client.collectOwedReplies();
    if (!client.reconnectIfDropped())
      throw RuntimeError(sftperror::kNotConnected,
                         QStringLiteral("There is no file session with the server."));
    client.busy_ = true;
    if (client.notifier_) client.notifier_->setEnabled(false);
  }
  ~Request() {
    client_.busy_ = false;
    if (!client_.closeRequested_) {
      if (client_.notifier_) client_.notifier_->setEnabled(true);
      return;
    }
    client_.closeRequested_ = false;
    client_.teardown();
    QString reason = std::exchange(client_.lossReason_, QString());
    // Not from here: this may run while an exception unwinds.
    if (!reason.isEmpty())
      QTimer::singleShot(0, &client_, [client = &client_, reason] { emit client->closed(reason); });
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

private:
  SftpClient& client_;
};

SftpClient::SftpClient(QObject* parent) : QObject(parent) {}

SftpClient::~SftpClient() {
  cancel_ = true;
  teardown();
}

bool SftpClient::open(const SshEndpoint& endpoint, const HostKeyDecider& decideUnknownKey) {
  if (opening_ || busy_) {
    lastError_ = QStringLiteral("The file session is busy with another request.");
    return false;
  }
  close();
  strayUploads_.clear();  // they belong to the server of the session before
  if (!connectSession(endpoint, decideUnknownKey)) return false;
  endpoint_ = endpoint;
  decideUnknownKey_ = decideUnknownKey;
  sinceFailedReconnect_.invalidate();
  return true;
}

bool SftpClient::reconnectIfDropped() {
  if (isActive()) return true;
  if (opening_ || busy_ || !endpoint_) return false;
  if (sinceFailedReconnect_.isValid() && sinceFailedReconnect_.elapsed() < reconnectPauseMs_) return false;
  teardown();
  QElapsedTimer attempt;
  attempt.start();
  // The endpoint is copied: a handler that runs meanwhile may call open().
  const SshEndpoint endpoint = *endpoint_;
  const HostKeyDecider decide = decideUnknownKey_;
  if (connectSession(endpoint, decide)) {
    sinceFailedReconnect_.invalidate();
    removeStrayUploads();
    return true;
  }
  reconnectPauseMs_ = attempt.elapsed();
  sinceFailedReconnect_.start();
  return false;
}

void SftpClient::removeStrayUploads() {
  for (const QString& path : std::exchange(strayUploads_, {})) sftp_unlink(sftp_, encoded(path).constData());
}

bool SftpClient::connectSession(const SshEndpoint& endpoint, const HostKeyDecider& decideUnknownKey) {
  opening_ = true;
  cancel_ = false;
  lastError_.clear();
  SshLogin login = openSshSession(endpoint, decideUnknownKey, &cancel_);
  opening_ = false;
  hostKey_ = login.hostKey;
  if (login.session == nullptr) {
    if (login.failure == SshFailure::Authentication) emit authenticationFailed();
    return fail(login.error);
  }
  session_ = login.session;
  auto refused = [this](const QString& reason) {
    return fail(QStringLiteral("The server did not start SFTP: %1").arg(reason));
  };
  auto libsshReason = [this] { return QString::fromUtf8(ssh_get_error(session_)); };
  // The channel is opened as the login waits: libssh's own blocking wait
  // leaves our acknowledgements delayed, and the server holds each small
  // reply back until the one before is acknowledged.
  QString reason;
  ssh_channel channel = openSubsystemChannel(session_, "sftp", &cancel_, &reason);
  if (channel == nullptr) return refused(reason);
  // The SFTP requests of libssh 0.10 work on a blocking session only.
  ssh_set_blocking(session_, 1);
  sftp_ = sftp_new_channel(session_, channel);
  if (sftp_ == nullptr) {
    ssh_channel_free(channel);
    return refused(libsshReason());
  }
  if (sftp_init(sftp_) != SSH_OK) return refused(libsshReason());

  // Between requests, a readable socket means the server said something
  // unasked: usually that the connection ends.
  notifier_ = new QSocketNotifier(ssh_get_fd(session_), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SftpClient::checkIdleConnection);
  emit authenticated();
  return isActive();
}

bool SftpClient::fail(const QString& message) {
  teardown();
  lastError_ = message;
  if (!cancel_) emit errorOccurred(message);  // a cancelled open was the caller's own wish
  return false;
}

bool SftpClient::isActive() const {
  return sftp_ != nullptr && !closeRequested_ && ssh_is_connected(session_) &&
         ssh_channel_is_open(sftp_->channel) && !ssh_channel_is_eof(sftp_->channel);
}

void SftpClient::close() {
  endpoint_.reset();
  if (opening_) {
    cancel_ = true;
  } else if (busy_) {
    closeRequested_ = true;
  } else {
    teardown();
  }
}

void SftpClient::checkIdleConnection() {
  if (busy_ || sftp_ == nullptr) return;
  int rc = ssh_channel_poll(sftp_->channel, 0);
  // Usually the replies owed to closes: taken now, no later request waits for them.
  if (rc > 0 && !owedReplies_.empty()) {
    collectOwedReplies();
    return;
  }
  if (rc == SSH_ERROR || rc == SSH_EOF || !ssh_is_connected(session_) ||
      ssh_channel_is_closed(sftp_->channel)) {
    QString detail = QString::fromUtf8(ssh_get_error(session_)).trimmed();
    lose(detail.isEmpty() ? QStringLiteral("The server closed the file session.")
                          : QStringLiteral("The server closed the file session: %1").arg(detail));
  }
}

void SftpClient::lose(const QString& reason) {
  if (sftp_ == nullptr) return;
  if (busy_) {
    closeRequested_ = true;
    if (lossReason_.isEmpty()) lossReason_ = reason;
    return;
  }
  teardown();
  emit closed(reason);
}

void SftpClient::teardown() {
  owedReplies_.clear();  // a new session starts its ids afresh
  writeBlock_.reset();   // and may be another server
  if (notifier_) {
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  if (sftp_) {
    sftp_free(sftp_);
    sftp_ = nullptr;
  }
  if (session_) {
    ssh_disconnect(session_);
    ssh_free(session_);
    session_ = nullptr;
  }
}

// Turns the session's last failure into the error to throw. A failure of the
// connection itself (a time-out, a broken or garbled stream) also ends the
// session: it cannot serve another request after that.
void SftpClient::raise(const QString& action, const QString& path) {
  int status = sftp_get_error(sftp_);
  bool broken = !ssh_is_connected(session_) || ssh_channel_is_closed(sftp_->channel) ||
                ssh_channel_is_eof(sftp_->channel) || ssh_get_error_code(session_) == SSH_FATAL;
  Reason reason = broken ? Reason{sftperror::kNotConnected,
                                  QStringLiteral("the connection to the server was lost (%1)")
                                      .arg(QString::fromUtf8(ssh_get_error(session_)).trimmed())}
                         : reasonFor(status, serverWords(session_));
  if (broken) {
    const QString what = QStringLiteral("The file session broke: %1").arg(reason.text);
    emit errorOccurred(what);
    lose(what);
  }
  throw RuntimeError(reason.number, QStringLiteral("%1 %2: %3").arg(action, shownRemoteName(path), reason.text));
}

void SftpClient::checkNotClosed(const QString& action, const QString& path) const {
  if (closeRequested_)
    throw RuntimeError(sftperror::kNotConnected,
                       QStringLiteral("%1 %2: the file session was closed.").arg(action, shownRemoteName(path)));
}

// Framed here rather than by libssh, whose listing waits for each batch of
// names and for the close: it is a batch of one folder.
QList<SftpEntry> SftpClient::list(const QString& folder) {
  Request request(*this, Request::Replies::ReadHere);
  const SftpListing listing = fetchPipelined({}, {folder}, {}).folders.value(0);
  if (!listing.ok()) throw RuntimeError(listing.error, listing.description);
  return listing.entries;
}

// Framed here, like list(), so it need not wait for the replies owed to
// the closes before it.
SftpEntry SftpClient::stat(const QString& path, bool followLinks) {
  Request request(*this, Request::Replies::ReadHere);
  const QString action = QStringLiteral("Cannot read the attributes of");
  QByteArray name;
  appendString(name, encoded(path));
  const quint32 id = sendRequest(followLinks ? kStat : kLstat, name, action, path);
  const Reply reply = answerOf(id, kAttrs, action, path);
  SftpEntry entry;
  entry.name = lastComponent(path);
  BodyReader reader(reply.body);
  attributesInto(reader, entry);
  if (!reader.ok()) outOfStep(action, path);
  return entry;
}

bool SftpClient::exists(const QString& path) {
  if (path.isEmpty()) return false;
  try {
    stat(path, false);
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

QByteArray SftpClient::openFolder(const QString& folder, const QString& action) {
  QByteArray name;
  appendString(name, encoded(folder));
  const quint32 id = sendRequest(kOpendir, name, action, folder);
  QByteArray handle;
  if (!stringAt(answerOf(id, kHandle, action, folder).body, 0, handle)) outOfStep(action, folder);
  return handle;
}

SftpListing SftpClient::listWithAbsolutePath(const QString& folder) {
  Request request(*this, Request::Replies::ReadHere);
  return fetchPipelined({}, {folder}, {}, false, true).folders.value(0);
}

bool SftpClient::folderExists(const QString& path) {
  if (path.isEmpty()) return false;
  try {
    Request request(*this, Request::Replies::ReadHere);
    const QString action = QStringLiteral("Cannot open the folder");
    closeWithoutWaiting(openFolder(path, action), action, path);
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

std::optional<SftpVolume> SftpClient::volume(const QString& path) {
  try {
    Request request(*this);
    if (!sftp_extension_supported(sftp_, "statvfs@openssh.com", "2")) return std::nullopt;
    sftp_statvfs_t stats = sftp_statvfs(sftp_, encoded(path).constData());
    if (stats == nullptr) return std::nullopt;
    SftpVolume volume;
    volume.readOnly = (stats->f_flag & SSH_FXE_STATVFS_ST_RDONLY) != 0;
    volume.freeBytes = stats->f_bavail * stats->f_frsize;
    sftp_statvfs_free(stats);
    return volume;
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

void SftpClient::mkdir(const QString& path, quint32 mode) {
  Request request(*this);
  if (sftp_mkdir(sftp_, encoded(path).constData(), mode) != SSH_OK)
    raise(QStringLiteral("Cannot create the folder"), path);
}

void SftpClient::rmdir(const QString& path) {
  Request request(*this);
  if (sftp_rmdir(sftp_, encoded(path).constData()) != SSH_OK)
    raise(QStringLiteral("Cannot remove the folder"), path);
}

void SftpClient::remove(const QString& path) {
  Request request(*this);
  if (sftp_unlink(sftp_, encoded(path).constData()) != SSH_OK)
    raise(QStringLiteral("Cannot remove"), path);
}

void SftpClient::rename(const QString& from, const QString& to) {
  Request request(*this);
  if (sftp_rename(sftp_, encoded(from).constData(), encoded(to).constData()) != SSH_OK)
    raise(QStringLiteral("Cannot rename"), QStringLiteral("%1 to %2").arg(from, to));
}

void SftpClient::chmod(const QString& path, quint32 mode) {
  Request request(*this);
  if (sftp_chmod(sftp_, encoded(path).constData(), mode) != SSH_OK)
    raise(QStringLiteral("Cannot change the permissions of"), path);
}

void SftpClient::createFile(const QString& path, quint32 mode) {
  Request request(*this);
  const QString action = QStringLiteral("Cannot create");
  const QByteArray name = encoded(path);
  sftp_file file = sftp_open(sftp_, name.constData(), O_WRONLY | O_CREAT | O_EXCL, mode);
  if (file == nullptr) {
    // A server of protocol 3 answers a name in use with a plain failure.
    const int status = sftp_get_error(sftp_);
    if (status == SSH_FX_FAILURE || status == SSH_FX_FILE_ALREADY_EXISTS) {
      if (sftp_attributes existing = sftp_lstat(sftp_, name.constData())) {
        sftp_attributes_free(existing);
        throw RuntimeError(sftperror::kAlreadyExists, QStringLiteral("%1 %2: it already exists").arg(action, shownRemoteName(path)));
      }
      sftp_->errnum = status;  // the create's own answer, not the look after it
    }
    raise(action, path);
  }
  if (sftp_close(file) != SSH_OK) raise(action, path);
}

void SftpClient::download(const QString& remotePath, const QString& localPath,
                          const Progress& progress) {
  Request request(*this, Request::Replies::ReadHere);
  const SftpFetchResult result = fetchPipelined({{remotePath, localPath}}, {}, progress, true).files.value(0);
  if (!result.ok()) throw RuntimeError(result.error, result.description);
}

QList<SftpFetchResult> SftpClient::downloadAll(const QList<SftpFetch>& files, const Progress& progress) {
  Request request(*this, Request::Replies::ReadHere);
  return fetchPipelined(files, {}, progress).files;
}

SftpBatchResult SftpClient::fetchAndList(const QList<SftpFetch>& files, const QStringList& folders,
                                         const Progress& progress) {
  Request request(*this, Request::Replies::ReadHere);
  return fetchPipelined(files, folders, progress);
}

void SftpClient::upload(const QString& localPath, const QString& remotePath, const Progress& progress) {
  QFile local(localPath);
  if (!local.open(QIODevice::ReadOnly))
    throw RuntimeError(QFileInfo::exists(localPath) ? sftperror::kFailed : sftperror::kNotFound,
                       QStringLiteral("Cannot upload to %1: the local file %2 cannot be read (%3)")
                           .arg(remotePath, localPath, local.errorString()));
  upload(local, remotePath, progress);
}

void SftpClient::upload(QFile& local, const QString& remotePath, const Progress& progress) {
  Request request(*this);
  const QString action = QStringLiteral("Cannot upload to");
  const UploadTarget target = uploadTarget(remotePath);
  const QString temporary = temporaryNameBeside(target.path, "upload");
  // Private until it is complete and carries the target's own mode.
  sftp_file remote = sftp_open(sftp_, encoded(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL,
                               target.exists ? 0600 : 0666);
  if (remote == nullptr) raise(action, remotePath);
  bool replaced = false;
  // Runs as an error unwinds too: the target was not touched, the new file goes.
  auto discard = qScopeGuard([&] {
    if (!replaced) discardTemporary(temporary);
  });
  try {
    uploadFrom(local, remote, remotePath, progress);
    // A server that can tell us the bytes are on its disk is asked to.
    if (sftp_extension_supported(sftp_, "fsync@openssh.com", "1") && sftp_fsync(remote) != 0)
      raise(action, remotePath);
  } catch (...) {
    if (closeRequested_) forgetHandle(remote);
    else sftp_close(remote);
    throw;
  }
  // The server may report a failed write only when the file is closed.
  if (sftp_close(remote) != SSH_OK) raise(action, remotePath);
  keepAttributes(temporary, target, remotePath);
  checkNotClosed(action, remotePath);
  replaceTarget(temporary, target, remotePath);
  replaced = true;
}

SftpClient::UploadTarget SftpClient::uploadTarget(const QString& remotePath) {
  UploadTarget target;
  target.path = remotePath;
  sftp_attributes attributes = sftp_lstat(sftp_, encoded(remotePath).constData());
  if (attributes != nullptr && attributes->type == SSH_FILEXFER_TYPE_SYMLINK) {
    sftp_attributes_free(attributes);
    attributes = nullptr;
    // The server resolves the link; a link to nothing yet names its new file.
    if (char* resolved = sftp_canonicalize_path(sftp_, encoded(remotePath).constData())) {
      target.path = remoteNameFromBytes(QByteArray(resolved));
      ssh_string_free_char(resolved);
      attributes = sftp_lstat(sftp_, encoded(target.path).constData());
    }
  }
  if (attributes == nullptr) {
    const int status = sftp_get_error(sftp_);
    if (status != SSH_FX_NO_SUCH_FILE && status != SSH_FX_NO_SUCH_PATH)
      raise(QStringLiteral("Cannot upload to"), remotePath);
    return target;
  }
  target.exists = true;
  if (attributes->flags & SSH_FILEXFER_ATTR_PERMISSIONS) target.permissions = attributes->permissions & 07777;
  else target.permissions = 0644;
  if (attributes->flags & SSH_FILEXFER_ATTR_UIDGID) {
    target.hasOwner = true;
    target.uid = attributes->uid;
    target.gid = attributes->gid;
  }
  sftp_attributes_free(attributes);
  return target;
}

void SftpClient::keepAttributes(const QString& temporary, const UploadTarget& target, const QString& path) {
  if (!target.exists) return;
  const QByteArray name = encoded(temporary);
  if (target.hasOwner) {
    sftp_attributes own = sftp_lstat(sftp_, name.constData());
    const bool differs = own && (own->uid != target.uid || own->gid != target.gid);
    if (own) sftp_attributes_free(own);
    // Only the server's administrator may give a file away; anyone else's
    // upload becomes theirs, as any new file would.
    if (differs) sftp_chown(sftp_, name.constData(), target.uid, target.gid);
  }
  // After the owner: changing the owner may clear the set-id bits.
  if (sftp_chmod(sftp_, name.constData(), target.permissions) != SSH_OK)
    raise(QStringLiteral("Cannot upload to"), path);
}

void SftpClient::replaceTarget(const QString& temporary, const UploadTarget& target, const QString& path) {
  const QString action = QStringLiteral("Cannot upload to");
  if (usePosixRename_ && sftp_extension_supported(sftp_, "posix-rename@openssh.com", "1")) {
    posixRename(temporary, target.path, path);
    return;
  }
  // The plain rename refuses an existing target. The old file steps aside
  // first, so at every moment its bytes lie under one name or the other.
  QString aside;
  if (target.exists) {
    aside = temporaryNameBeside(target.path, "old");
    if (sftp_rename(sftp_, encoded(target.path).constData(), encoded(aside).constData()) != SSH_OK)
      raise(action, path);
  }
  if (sftp_rename(sftp_, encoded(temporary).constData(), encoded(target.path).constData()) != SSH_OK) {
    if (!aside.isEmpty()) sftp_rename(sftp_, encoded(aside).constData(), encoded(target.path).constData());
    raise(action, path);
  }
  if (!aside.isEmpty()) sftp_unlink(sftp_, encoded(aside).constData());
}

// libssh 0.10 offers only the plain rename, so the server's extension is
// asked for directly on the session's channel: one request, one status
// reply. No other request is on the way (Request), so no other reply can
// come first.
void SftpClient::posixRename(const QString& from, const QString& to, const QString& path) {
  const QString action = QStringLiteral("Cannot upload to");
  QByteArray rest;
  appendString(rest, QByteArrayLiteral("posix-rename@openssh.com"));
  appendString(rest, encoded(from));
  appendString(rest, encoded(to));
  const quint32 id = sendRequest(kExtended, rest, action, path);
  const StatusReply reply = readStatusReply(action, path);
  if (reply.id != id) outOfStep(action, path);
  throwIfRefused(reply, action, path);
}

quint32 SftpClient::sendRequest(quint8 type, const QByteArray& rest, const QString& action, const QString& path) {
  const quint32 id = ++sftp_->id_counter;
  // The packet whole in one buffer: its length, type and id, then rest.
  QByteArray packet;
  packet.reserve(rest.size() + 9);
  appendU32(packet, quint32(rest.size() + 5));
  packet.append(char(type));
  appendU32(packet, id);
  packet.append(rest);
  sendBytes(packet.constData(), packet.size(), action, path);
  return id;
}

void SftpClient::closeWithoutWaiting(const QByteArray& handle, const QString& action, const QString& path) {
  QByteArray rest;
  appendString(rest, handle);
  owedReplies_.push_back(sendRequest(kClose, rest, action, path));
}

void SftpClient::collectOwedReplies() {
  if (owedReplies_.empty() || !isActive()) return;
  const QString action = QStringLiteral("Cannot close");
  try {
    while (!owedReplies_.empty()) {
      const ReplyHead head = readAnyReplyHead(action, QString());
      if (!dropIfOwed(head, action, QString()))
        outOfStep(action, QString());
    }
  } catch (const RuntimeError&) {
    // The session broke and was ended: the next request opens it again.
  }
}

bool SftpClient::dropIfOwed(const ReplyHead& head, const QString& action, const QString& path) {
  const auto owed = std::find(owedReplies_.begin(), owedReplies_.end(), head.id);
  if (owed == owedReplies_.end()) return false;
  owedReplies_.erase(owed);
  readReplyRest(head, action, path);
  return true;
}

void SftpClient::sendBytes(const char* bytes, qsizetype size, const QString& action, const QString& path) {
  if (ssh_channel_write(sftp_->channel, bytes, quint32(size)) != size)
    breakSession(action, path, QStringLiteral("the connection to the server was lost"));
}

void SftpClient::readChannel(char* into, quint32 n, const QString& action, const QString& path) {
  if (!readExactly(sftp_->channel, into, n))
    breakSession(action, path, QStringLiteral("the connection to the server was lost"));
}

SftpClient::ReplyHead SftpClient::readReplyHead(const QString& action, const QString& path) {
  for (;;) {
    const ReplyHead head = readAnyReplyHead(action, path);
    if (!dropIfOwed(head, action, path)) return head;
  }
}

SftpClient::ReplyHead SftpClient::readAnyReplyHead(const QString& action, const QString& path) {
  // Every reply to our requests holds at least four bytes after its id (a
  // status code, a handle's or data's length, the attribute flags).
  char bytes[13];
  readChannel(bytes, sizeof bytes, action, path);
  const QByteArray head = QByteArray::fromRawData(bytes, sizeof bytes);
  ReplyHead reply;
  reply.size = u32At(head, 0);
  // A data reply carries at most one read block and its header.
  constexpr quint32 kLargestReply = 256 * 1024;
  static_assert(kReadBlock + 9 <= kLargestReply);
  if (reply.size < 9 || reply.size > kLargestReply) outOfStep(action, path);
  reply.type = quint8(bytes[4]);
  reply.id = u32At(head, 5);
  reply.firstWord = u32At(head, 9);
  return reply;
}

SftpClient::Reply SftpClient::readReplyRest(const ReplyHead& head, const QString& action, const QString& path) {
  Reply reply;
  reply.type = head.type;
  reply.id = head.id;
  reply.body.resize(qsizetype(head.size) - 5);
  for (int i = 0; i < 4; ++i) reply.body[i] = char((head.firstWord >> (24 - 8 * i)) & 0xFF);
  readChannel(reply.body.data() + 4, head.size - 9, action, path);
  return reply;
}

SftpClient::Reply SftpClient::readReply(const QString& action, const QString& path) {
  return readReplyRest(readReplyHead(action, path), action, path);
}

SftpClient::Reply SftpClient::answerOf(quint32 id, quint8 type, const QString& action, const QString& path) {
  Reply reply = readReply(action, path);
  if (reply.id != id) outOfStep(action, path);
  if (reply.type != type) {
    throwIfRefused(statusOf(reply, action, path), action, path);
    outOfStep(action, path);
  }
  return reply;
}

SftpClient::StatusReply SftpClient::statusOf(const Reply& reply, const QString& action, const QString& path) {
  if (reply.type != kStatus || reply.body.size() < 4)
    outOfStep(action, path);
  StatusReply status;
  status.id = reply.id;
  status.status = u32At(reply.body, 0);
  QByteArray words;
  if (stringAt(reply.body, 4, words)) status.words = QString::fromUtf8(words).trimmed();
  return status;
}

SftpClient::StatusReply SftpClient::readStatusReply(const QString& action, const QString& path) {
  return statusOf(readReply(action, path), action, path);
}

RuntimeError SftpClient::refusal(const StatusReply& reply, const QString& action, const QString& path) {
  const Reason reason = reasonFor(int(reply.status), reply.words);
  return RuntimeError(reason.number, QStringLiteral("%1 %2: %3").arg(action, shownRemoteName(path), reason.text));
}

void SftpClient::throwIfRefused(const StatusReply& reply, const QString& action, const QString& path) {
  if (reply.status == SSH_FX_OK) return;
  sftp_->errnum = int(reply.status);
  throw refusal(reply, action, path);
}

void SftpClient::breakSession(const QString& action, const QString& path, const QString& why) {
  const QString what = QStringLiteral("The file session broke: %1").arg(why);
  emit errorOccurred(what);
  lose(what);
  throw RuntimeError(sftperror::kNotConnected, QStringLiteral("%1 %2: %3").arg(action, shownRemoteName(path), why));
}

void SftpClient::outOfStep(const QString& action, const QString& path) {
  breakSession(action, path, QStringLiteral("the server's reply cannot be read"));
}

void SftpClient::discardTemporary(const QString& temporary) {
  // A session that broke can be asked nothing more: the next reconnect
  // removes the file.
  const bool lost = !lossReason_.isEmpty() || sftp_ == nullptr || !ssh_is_connected(session_) ||
                    !ssh_channel_is_open(sftp_->channel) || ssh_channel_is_eof(sftp_->channel);
  if (lost) {
    strayUploads_ << temporary;
    return;
  }
  sftp_unlink(sftp_, encoded(temporary).constData());
}

int SftpClient::writeBlockFor(std::optional<quint64> serverLargestWrite) {
  if (!serverLargestWrite) return kWriteBlock;
  if (*serverLargestWrite == 0 || *serverLargestWrite >= quint64(kLargestWriteBlock)) return kLargestWriteBlock;
  return int(*serverLargestWrite);
}

int SftpClient::writesInFlightFor(int writeBlock) {
  // Enough to keep the bytes on the way, and not so many for a server that
  // takes tiny writes that their bookkeeping outweighs them.
  constexpr int kMostWrites = 64;
  return std::clamp(kWriteBytesInFlight / std::max(writeBlock, 1), 1, kMostWrites);
}

// OpenSSH's server says how large a write it takes when asked through its
// limits extension (libssh 0.10 cannot ask): one request, and a reply of
// four numbers, the largest write the third. A server that refuses the
// question is treated as one that does not say.
int SftpClient::writeBlock(const QString& action, const QString& path) {
  if (writeBlock_) return *writeBlock_;
  std::optional<quint64> largestWrite;
  if (sftp_extension_supported(sftp_, "limits@openssh.com", "1")) {
    QByteArray rest;
    appendString(rest, QByteArrayLiteral("limits@openssh.com"));
    const quint32 id = sendRequest(kExtended, rest, action, path);
    const Reply reply = readReply(action, path);
    if (reply.id != id) outOfStep(action, path);
    constexpr qsizetype kLimitsSize = 4 * 8;
    if (reply.type == kExtendedReply && reply.body.size() >= kLimitsSize) largestWrite = u64At(reply.body, 16);
  }
  writeBlock_ = writeBlockFor(largestWrite);
  return *writeBlock_;
}

// Keeps about kWriteBytesInFlight on the way, as downloads keep their reads:
// libssh 0.10 has no write without waiting for its answer, so the requests
// are framed here, like posixRename's, and the server's status replies are
// taken as they come. Leaving early (an error, a throwing callback), the
// replies still on the way are read and dropped, so none is left for the
// next request to meet.
void SftpClient::uploadFrom(QFile& local, sftp_file remote, const QString& path,
                            const Progress& progress) {
  const QString action = QStringLiteral("Cannot upload to");
  const qint64 total = local.size();
  const int block = writeBlock(action, path);
  const size_t writesInFlight = size_t(writesInFlightFor(block));
  const QByteArray handle(static_cast<const char*>(ssh_string_data(remote->handle)),
                          qsizetype(ssh_string_len(remote->handle)));
  struct Write {
    quint32 id;
    qint64 length;
  };
  std::deque<Write> inFlight;
  // One packet buffer for every write: the file's bytes are read straight
  // into it behind the header, so a large file costs no allocation per block.
  QByteArray header;
  header.reserve(32 + handle.size());
  const qsizetype headerSize = 4 + 1 + 4 + 4 + handle.size() + 8 + 4;
  std::vector<char> packet(size_t(headerSize + block));
  qint64 sent = 0;
  qint64 done = 0;
  bool atEnd = false;
  auto drain = qScopeGuard([&] {
    try {
      for (; !inFlight.empty() && !closeRequested_; inFlight.pop_front()) readStatusReply(action, path);
    } catch (const RuntimeError&) {
      // The session broke: the error already on its way says so.
    }
  });
  for (;;) {
    while (!atEnd && inFlight.size() < writesInFlight) {
      const qint64 n = local.read(packet.data() + headerSize, block);
      if (n < 0)
        throw RuntimeError(sftperror::kFailed, QStringLiteral("%1 %2: the local file %3 cannot be read (%4)")
                                                   .arg(action, path, local.fileName(), local.errorString()));
      if (n == 0) {
        atEnd = true;
        break;
      }
      const quint32 id = ++sftp_->id_counter;
      header.resize(0);
      appendU32(header, quint32(headerSize - 4 + n));
      header.append(char(kWrite));
      appendU32(header, id);
      appendString(header, handle);
      appendU64(header, quint64(sent));
      appendU32(header, quint32(n));
      std::copy(header.cbegin(), header.cend(), packet.begin());
      sendBytes(packet.data(), headerSize + n, action, path);
      inFlight.push_back({id, n});
      sent += n;
    }
    if (inFlight.empty()) break;
    const StatusReply reply = readStatusReply(action, path);
    // The server answers in order; any other id is not ours to read.
    if (reply.id != inFlight.front().id) outOfStep(action, path);
    const Write write = inFlight.front();
    inFlight.pop_front();
    throwIfRefused(reply, action, path);
    done += write.length;
    if (progress) progress(done, total);
    checkNotClosed(action, path);
  }
}

}  // namespace vxa
