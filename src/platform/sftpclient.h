#pragma once
// The file session on the server: SFTP over its own SSH connection, with the
// same password login and host-key rule as the shell (openSshSession).
//
// Requests wait for the server's answer without processing events, so no
// other request can slip in between; transfers call their progress callback
// after each block, and a callback that lets events run may meet a second
// request, which is refused (the session serves one request at a time).
// A session that the server or the network dropped is opened again by the
// next request, with the endpoint and host-key rule of the last open().
// A network that goes away ends the session after the silence limit
// and the waiting request fails; libssh 0.10 gives no way to stop waiting
// for a server that keeps the connection but never answers.
//
// A failing request throws vxa::RuntimeError with one of the numbers below
// and a description that names the path and the reason.
#include "platform/errorstep.h"
#include "platform/hostkeys.h"
#include "platform/sshclient.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QFile;
class QSocketNotifier;
struct sftp_file_struct;
struct sftp_session_struct;

namespace vxa {

namespace sftperror {
constexpr int kNotFound = errnum::kFileNotFound;              // no such file or folder
constexpr int kAlreadyExists = errnum::kFileAlreadyExists;     // the target exists
constexpr int kNotConnected = 68;                              // no session, or the connection broke
constexpr int kPermissionDenied = errnum::kPermissionDenied;  // the server's permissions forbid it
constexpr int kFailed = errnum::kPathFileAccess;               // any other refusal or local file error
}  // namespace sftperror

// One entry of a folder, or the attributes of one path.
struct SftpEntry {
  QString name;
  qint64 size = 0;
  QDateTime modified;  // invalid when the server gave no time
  bool isFolder = false;
  bool isLink = false;  // only when links are not followed (listings, lstat)
  // The mode bits as the server gives them: the nine rwx bits for owner,
  // group and others (0777), the set-id and sticky bits and the file type.
  quint32 permissions = 0;
};

// One file of a fetch of several: the server file and where it goes.
struct SftpFetch {
  QString remotePath;
  QString localPath;
  // Synced to the disk before it takes its name. Off for a copy the caller
  // treats further before it goes where it is used (and syncs then, if it
  // is worth it), or that is fetched anew whenever it is needed.
  bool durable = true;
  bool operator==(const SftpFetch&) const = default;
};

// What became of one file of a fetch: error 0 when it arrived, else the
// number and text download() would have thrown for it.
struct SftpFetchResult {
  int error = 0;
  QString description;
  // The file's attributes as the server gave them for the handle the bytes
  // were read from (size -1 and no time when it gave none), so they tell
  // which version of the file arrived.
  SftpEntry attributes{QString(), -1};
  bool ok() const { return error == 0; }
};

// A folder's listing in a batch: its entries as list() gives them, or, with
// error set, the number and text list() would have thrown for it.
struct SftpListing {
  QList<SftpEntry> entries;
  int error = 0;
  QString description;
  // Where the absolute form of the folder's path was asked for with the
  // listing: that form, "" when the server could not resolve the path.
  QString absolutePath;
  bool ok() const { return error == 0; }
};

// The file system a server path lies on, as far as the server tells.
struct SftpVolume {
  bool readOnly = false;
  quint64 freeBytes = 0;  // for a user who is not the administrator
};

// What a batch of fetches and listings brought, in the order asked.
struct SftpBatchResult {
  QList<SftpFetchResult> files;
  QList<SftpListing> folders;
};

class SftpClient : public QObject {
  Q_OBJECT
public:
  // Called after each block with the bytes moved so far and the total
  // (the total is -1 when the server did not tell the size).
  using Progress = std::function<void(qint64 done, qint64 total)>;

  explicit SftpClient(QObject* parent = nullptr);
  // Not to be destroyed by a handler that runs while open() waits or from a
  // transfer's progress callback; close() is the way to stop from there.
  ~SftpClient() override;

  // Connects, checks the host key (decideUnknownKey is asked on first
  // contact; without it an unknown key is refused), logs in and starts SFTP.
  // Returns whether the session is active; lastError() tells why not.
  // Pending events run while it connects and logs in.
  bool open(const SshEndpoint& endpoint, const HostKeyDecider& decideUnknownKey = {});
  // True exactly while the session is open.
  bool isActive() const;
  // True when the session is open, opening it again first when the server
  // or the network dropped it since the last successful open(). Pending
  // events run while it reconnects. After a failed attempt the next one
  // waits until as long again has passed, so a server that is away costs
  // each request no more than the attempt that found it away.
  bool reconnectIfDropped();
  // Ends the session; during a transfer it ends as soon as the transfer's
  // progress callback returns. Emits nothing. The session stays closed (no
  // reconnect) until the next open().
  void close();
  QString lastError() const { return lastError_; }
  // True when a session was opened and not closed by its owner since, so a
  // dropped one can be opened again (reconnectIfDropped).
  bool canReconnect() const { return endpoint_.has_value(); }
  const HostKeyCheck& lastHostKeyCheck() const { return hostKey_; }

  // Every entry of a folder, "." and ".." included, in the server's order.
  // Links are reported as links (not followed).
  QList<SftpEntry> list(const QString& folder);
  // Attributes of one path; followLinks false describes a link itself.
  SftpEntry stat(const QString& path, bool followLinks = true);
  // Whether the path exists (file, folder or other). Never throws: every
  // failure, a closed session included, reads as missing.
  bool exists(const QString& path);
  // Whether the path is a folder that can be opened for listing. Never
  // throws. The folder handle is closed again at once.
  bool folderExists(const QString& path);
  // The absolute form of a folder's path, with "." and ".." resolved by the
  // server, and list() of it, asked together so the listing waits for no
  // answer of the other: what list() would throw is in the listing's error;
  // only a session that breaks throws.
  SftpListing listWithAbsolutePath(const QString& folder);

  // The file system that holds the path; nothing when the server cannot
  // tell (no statvfs extension) or the path is not there. Never throws.
  std::optional<SftpVolume> volume(const QString& path);

  void mkdir(const QString& path, quint32 mode = 0777);  // the server applies its umask
  void rmdir(const QString& path);
  void remove(const QString& path);
  void rename(const QString& from, const QString& to);
  void chmod(const QString& path, quint32 mode);
  // Creates an empty file. A path that exists already, also one that came
  // to exist after a caller looked, is refused (kAlreadyExists) and left as
  // it is.
  void createFile(const QString& path, quint32 mode = 0666);

  // Copies a server file to a local path. The local file is replaced only
  // when the whole file has arrived; a failed download leaves it untouched.
  // The progress total is the size the server reported (-1 when it did not).
  void download(const QString& remotePath, const QString& localPath, const Progress& progress = {});
  // Copies a local file to a server path, replacing a file that is there.
  // The bytes go to a new file beside the target, which then takes the
  // target's place in one step (the server's POSIX rename; without it the
  // old file steps aside under a name of its own until the new one is in
  // place). The target keeps its permission bits (and, where the server
  // lets us, its owner); a link is followed, so the file it names is
  // replaced and the link stays. A failed upload leaves the target as it
  // was and removes the new file; when the connection broke, the new file
  // is removed by the next reconnect.
  void upload(const QString& localPath, const QString& remotePath, const Progress& progress = {});
  // The same from a local file the caller opened for reading (and checked).
  void upload(QFile& local, const QString& remotePath, const Progress& progress = {});
  // Downloads several files, each as download() does, with the requests
  // of all of them on the way together: every open goes out at once, then
  // each file's size request and first reads, then the closes, so a few
  // small files cost three round trips in all rather than several each.
  // Each reply is matched to its request by its id. One file that fails
  // (missing, unreadable, not writable here) leaves the others alone and
  // its local file untouched; a session that breaks throws for all.
  // progress gets the bytes of all files so far (total -1).
  // Data replies are read straight from the channel into blocks that the
  // whole fetch reuses, and written to their files on a thread of their
  // own while the next replies arrive.
  QList<SftpFetchResult> downloadAll(const QList<SftpFetch>& files, const Progress& progress = {});
  // downloadAll and list() of several folders in one go: each folder's open
  // goes out with the files' opens and its reads with theirs, so a few
  // small files and folders cost the two round trips of one. A folder that
  // cannot be listed leaves the rest alone; a session that breaks throws.
  SftpBatchResult fetchAndList(const QList<SftpFetch>& files, const QStringList& folders,
                               const Progress& progress = {});

  // Off, uploads replace their target as they do on a server without the
  // POSIX rename (the way tests reach that path on a server that has it).
  void setUsePosixRename(bool use) { usePosixRename_ = use; }

  // Transfer tuning: reads keep kReadsInFlight requests of kReadBlock bytes
  // on the way. kReadBlock is the most OpenSSH's server answers in one reply
  // (its 256 KiB message less room for the header); a server that answers
  // less is asked for what it gives. Fewer, larger requests and replies cost
  // both sides less per byte.
  static constexpr int kReadBlock = 255 * 1024;
  static constexpr int kReadsInFlight = 16;
  // A write must fit what the server takes in one request, which it says
  // only when asked (writeBlockFor). kWriteBlock is what a server that does
  // not say has taken; kLargestWriteBlock what one request is built for.
  // Writes keep about kWriteBytesInFlight bytes on the way, whatever their
  // size (writesInFlightFor).
  static constexpr int kWriteBlock = 64 * 1024;
  static constexpr int kLargestWriteBlock = kReadBlock;
  static constexpr int kWriteBytesInFlight = 2 * 1024 * 1024;
  // The bytes of each write: the server's largest write (nothing when it
  // does not say, 0 when it sets no limit) within what a request is built for.
  static int writeBlockFor(std::optional<quint64> serverLargestWrite);
  static int writesInFlightFor(int writeBlock);

signals:
  void authenticated();
  void authenticationFailed();
  // A failure to open, or a transport error during a request.
  void errorOccurred(const QString& message);
  // The server or the network ended the session.
  void closed(const QString& reason);

private:
  class Request;
  friend class Request;
  class MultiFetch;
  friend class MultiFetch;
  SftpBatchResult fetchPipelined(const QList<SftpFetch>& files, const QStringList& folders,
                                 const Progress& progress, bool reportSize = false, bool resolveFolders = false);

  struct UploadTarget;

  bool connectSession(const SshEndpoint& endpoint, const HostKeyDecider& decideUnknownKey);
  void removeStrayUploads();
  bool fail(const QString& message);
  void checkIdleConnection();
  [[noreturn]] void raise(const QString& action, const QString& path);
  void checkNotClosed(const QString& action, const QString& path) const;
  void lose(const QString& reason);
  void teardown();
  void uploadFrom(QFile& local, sftp_file_struct* remote, const QString& path,
                  const Progress& progress);
  // The bytes of each write to this session's server, asked of it once.
  int writeBlock(const QString& action, const QString& path);
  UploadTarget uploadTarget(const QString& remotePath);
  void keepAttributes(const QString& temporary, const UploadTarget& target, const QString& path);
  void replaceTarget(const QString& temporary, const UploadTarget& target, const QString& path);
  void posixRename(const QString& from, const QString& to, const QString& path);
  // Requests libssh 0.10 cannot send for us, framed on the session's channel.
  struct StatusReply {
    quint32 id = 0;
    quint32 status = 0;
    QString words;
  };
  // Any reply: its type, its request's id and what follows them.
  struct Reply {
    quint8 type = 0;
    quint32 id = 0;
    QByteArray body;
  };
  // Sends a request of the given type whose body after its id is rest;
  // returns its id.
  quint32 sendRequest(quint8 type, const QByteArray& rest, const QString& action, const QString& path);
  // A folder's handle, opened for listing; throws the server's refusal.
  QByteArray openFolder(const QString& folder, const QString& action);
  // Closes a handle without waiting: its reply is owed and dropped when it
  // arrives. A handle only read from has nothing left to report at its close.
  void closeWithoutWaiting(const QByteArray& handle, const QString& action, const QString& path);
  // Reads and drops the owed replies; libssh rejects a reply it did not ask
  // for, so they go before libssh reads the channel again.
  void collectOwedReplies();
  void sendBytes(const char* bytes, qsizetype size, const QString& action, const QString& path);
  Reply readReply(const QString& action, const QString& path);
  // The reply to request id, which is to be of the given type: a status in
  // its place throws the server's refusal; any other reply, or one to
  // another request, breaks the session.
  Reply answerOf(quint32 id, quint8 type, const QString& action, const QString& path);
  // A reply in two steps, so a data reply's bytes need no buffer of their
  // own: its length, type, id and first four body bytes (for a data reply
  // the length of its data), then the rest.
  struct ReplyHead {
    quint32 size = 0;  // of type, id and body
    quint8 type = 0;
    quint32 id = 0;
    quint32 firstWord = 0;
  };
  // The head of the next reply that is not owed.
  ReplyHead readReplyHead(const QString& action, const QString& path);
  ReplyHead readAnyReplyHead(const QString& action, const QString& path);
  bool dropIfOwed(const ReplyHead& head, const QString& action, const QString& path);
  // The rest of a reply whose head has been read, as readReply gives it.
  Reply readReplyRest(const ReplyHead& head, const QString& action, const QString& path);
  // Exactly n bytes of the session's channel; breaks the session when it ends first.
  void readChannel(char* into, quint32 n, const QString& action, const QString& path);
  StatusReply statusOf(const Reply& reply, const QString& action, const QString& path);
  StatusReply readStatusReply(const QString& action, const QString& path);
  static RuntimeError refusal(const StatusReply& reply, const QString& action, const QString& path);
  void throwIfRefused(const StatusReply& reply, const QString& action, const QString& path);
  [[noreturn]] void breakSession(const QString& action, const QString& path, const QString& why);
  // A reply that is not the one expected, or does not parse.
  [[noreturn]] void outOfStep(const QString& action, const QString& path);
  void discardTemporary(const QString& temporary);

  ssh_session_struct* session_ = nullptr;
  sftp_session_struct* sftp_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
  bool opening_ = false;
  bool cancel_ = false;
  bool busy_ = false;
  // close() or a lost connection during a request: the session ends when
  // the request has unwound.
  bool closeRequested_ = false;
  QString lossReason_;
  QString lastError_;
  HostKeyCheck hostKey_;
  // Where and how the last successful open() logged in, for reconnecting.
  std::optional<SshEndpoint> endpoint_;
  HostKeyDecider decideUnknownKey_;
  QElapsedTimer sinceFailedReconnect_;
  qint64 reconnectPauseMs_ = 0;
  // New files of uploads that the connection broke off, to remove once the
  // session is back.
  QStringList strayUploads_;
  bool usePosixRename_ = true;
  // What writeBlock learnt of the session's server.
  std::optional<int> writeBlock_;
  // Ids of requests sent without waiting for their replies (closes), in
  // the order sent.
  std::vector<quint32> owedReplies_;
};

}  // namespace vxa
