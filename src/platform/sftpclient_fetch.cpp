// Fetching several files and listing several folders in one go. Over a link
// with a long round trip a fetch is decided by how often it waits, not by
// its bytes: the requests of all files and folders travel together and
// every reply is matched to its request by its id, so nothing waits for an
// answer it does not need yet.
#include "platform/sftpclient.h"
#include "platform/sftpclient_diskwriter.h"
#include "platform/remotenames.h"
#include "platform/sftpclient_packets.h"
#include "platform/filesync.h"

#include <QFile>
#include <QScopeGuard>
#include <libssh/libssh.h>
#include <libssh/sftp.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vxa {

using namespace sftppacket;

class SftpClient::MultiFetch {
public:
  MultiFetch(SftpClient& client, const QList<SftpFetch>& files, const QStringList& folders, const Progress& progress,
             bool reportSize, bool resolveFolders)
      : client_(client),
        progress_(progress),
        reportSize_(reportSize && files.size() == 1),
        resolveFolders_(resolveFolders),
        writer_(kReadBlock) {
    for (const SftpFetch& file : files) files_.push_back(std::make_unique<File>(file));
    for (const QString& folder : folders) {
      folders_.emplace_back();
      folders_.back().path = folder;
    }
  }

  SftpBatchResult run() {
    // Leaving early (a broken session, a throwing callback, close()): the
    // replies still on the way are read and dropped and the handles
    // closed, so the next request meets none of them.
    auto drain = qScopeGuard([this] { drainAfterError(); });
    for (size_t i = 0; i < files_.size(); ++i) open(i);
    for (size_t i = 0; i < folders_.size(); ++i) openFolder(i);
    // The closes' replies are not waited for: the client drops them as they come.
    while (pending_.size() > closesOut_) {
      const ReplyHead head = client_.readReplyHead(actionOfAnyPending(), pathOfAnyPending());
      const auto found = pending_.find(head.id);
      if (found != pending_.end() && found->second.kind == Kind::Read && head.type == kData) {
        const Pending request = found->second;
        pending_.erase(found);
        --files_[request.file]->readsOut;
        dataArrived(request, head);
      } else {
        take(client_.readReplyRest(head, actionOfAnyPending(), pathOfAnyPending()));
      }
    }
    drain.dismiss();
    for (const auto& entry : pending_) client_.owedReplies_.push_back(entry.first);
    SftpBatchResult results;
    for (const auto& file : files_) results.files << file->result;
    for (Folder& folder : folders_) {
      folder.listing.absolutePath = folder.absolutePath;
      results.folders << std::move(folder.listing);
    }
    return results;
  }

private:
  // Smaller short replies are taken as a file's end or a passing state of
  // the server, not as the most it will answer.
  static constexpr quint32 kLeastReadBlock = 16 * 1024;
  static constexpr quint64 kNoEnd = std::numeric_limits<quint64>::max();
  inline static const QString kAction = QStringLiteral("Cannot download");
  inline static const QString kListAction = QStringLiteral("Cannot list");
  // Name replies asked for at a time: a folder whose names fit one reply
  // ends with the pair's second answer instead of waiting for a third read,
  // and a larger one still gets two replies a round trip.
  static constexpr int kFolderReadsInFlight = 2;

  // Open to Close are a file's requests (file indexes files_), the others
  // a folder's (file indexes folders_).
  enum class Kind { Open, Fstat, Read, Close, OpenFolder, ReadFolder, CloseFolder, ResolveFolder };
  struct Pending {
    size_t file;
    Kind kind;
    quint64 offset = 0;
    quint32 length = 0;
  };
  // A data reply that came before the bytes ahead of it, in its own block.
  struct Early {
    SftpDiskWriter::Block block;
    quint32 size = 0;
  };
  struct File {
    explicit File(const SftpFetch& target) : target(target), disk(local, target.durable) {}
    SftpFetch target;
    // Written under a name of its own beside the target and renamed over
    // it at the end, so a failed fetch never leaves a half file where a
    // good copy was.
    QFile local;
    QString temporaryName;
    int systemError = 0;
    SftpDiskWriter::Target disk;
    QByteArray handle;
    bool finished = false;  // arrived, or failed: later replies are dropped
    bool closeSent = false;
    qint64 size = -1;       // as the server reported it; -1 when unknown
    quint64 nextOffset = 0;
    quint64 written = 0;
    quint64 endAt = kNoEnd;  // the lowest offset the server answered "end of file" for
    int readsOut = 0;
    std::map<quint64, Early> early;
    SftpFetchResult result;
  };
  struct Folder {
    QString path;
    QByteArray handle;
    bool finished = false;  // listed to its end, or failed: later replies are dropped
    bool atEnd = false;
    bool closeSent = false;
    int readsOut = 0;
    QString absolutePath;
    SftpListing listing;
  };

  static bool isFolderKind(Kind kind) { return kind >= Kind::OpenFolder; }

  quint32 send(size_t file, Kind kind, quint8 type, const QByteArray& rest, quint64 offset = 0, quint32 length = 0) {
    const quint32 id = isFolderKind(kind) ? client_.sendRequest(type, rest, kListAction, folders_[file].path)
                                          : client_.sendRequest(type, rest, kAction, files_[file]->target.remotePath);
    pending_[id] = {file, kind, offset, length};
    if (kind == Kind::Close || kind == Kind::CloseFolder) ++closesOut_;
    return id;
  }

  static QByteArray handleArgument(const QByteArray& handle) {
    QByteArray rest;
    appendString(rest, handle);
    return rest;
  }
  static QByteArray handleArgument(const File& file) { return handleArgument(file.handle); }

  // --- Folders: open, names two replies at a time, close without waiting.

  void openFolder(size_t i) {
    QByteArray rest;
    appendString(rest, remoteNameBytes(folders_[i].path));
    send(i, Kind::OpenFolder, kOpendir, rest);
    if (resolveFolders_) send(i, Kind::ResolveFolder, kRealpath, rest);
  }

  // The absolute path is the one name of the reply; a refusal leaves it "".
  void resolved(size_t i, const Reply& reply) {
    Folder& folder = folders_[i];
    if (reply.type != kName) {
      client_.statusOf(reply, kListAction, folder.path);  // any other reply breaks the session
      return;
    }
    QList<SftpEntry> names;
    if (!namesInto(reply.body, names) || names.size() != 1) client_.outOfStep(kListAction, folder.path);
    folder.absolutePath = names.first().name;
  }

  void readFolder(size_t i) {
    Folder& folder = folders_[i];
    for (int n = 0; n < kFolderReadsInFlight; ++n) send(i, Kind::ReadFolder, kReaddir, handleArgument(folder.handle));
    folder.readsOut += kFolderReadsInFlight;
  }

  void folderOpened(size_t i, const Reply& reply) {
    Folder& folder = folders_[i];
    if (reply.type != kHandle || !stringAt(reply.body, 0, folder.handle)) {
      folder.handle.clear();
      return failFolder(i, client_.refusal(client_.statusOf(reply, kListAction, folder.path), kListAction, folder.path));
    }
    readFolder(i);
  }

  // The server answers a folder's reads in order: names until a status,
  // "end of folder" or a refusal.
  void namesArrived(size_t i, const Reply& reply) {
    Folder& folder = folders_[i];
    --folder.readsOut;
    if (folder.finished) return;
    if (reply.type == kName) {
      if (!namesInto(reply.body, folder.listing.entries)) client_.outOfStep(kListAction, folder.path);
    } else {
      const StatusReply status = client_.statusOf(reply, kListAction, folder.path);
      if (status.status != SSH_FX_EOF) return failFolder(i, client_.refusal(status, kListAction, folder.path));
      folder.atEnd = true;
    }
    if (folder.readsOut > 0) return;
    if (!folder.atEnd) return readFolder(i);
    folder.finished = true;
    closeFolder(i);
  }

  void failFolder(size_t i, const RuntimeError& error) {
    Folder& folder = folders_[i];
    folder.finished = true;
    folder.listing = {{}, error.number(), error.description(), QString()};
    closeFolder(i);
  }

  void closeFolder(size_t i) {
    Folder& folder = folders_[i];
    if (folder.handle.isEmpty() || folder.closeSent) return;
    folder.closeSent = true;
    send(i, Kind::CloseFolder, kClose, handleArgument(folder.handle));
  }

  // --- Files.

  void open(size_t i) {
    File& file = *files_[i];
    const int handle = createFileBeside(file.target.localPath, file.temporaryName, 0666);
    if (handle < 0 || !file.local.open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
      if (handle < 0) {
        file.systemError = errno;
      } else {
        ::close(handle);
        QFile::remove(file.temporaryName);
      }
      file.temporaryName.clear();
      localFailure(file);
      return;
    }
    QByteArray rest;
    appendString(rest, remoteNameBytes(file.target.remotePath));
    appendU32(rest, kOpenForReading);
    appendU32(rest, 0);  // no attributes
    send(i, Kind::Open, kOpen, rest);
  }

  void read(size_t i, quint64 offset, quint32 length) {
    File& file = *files_[i];
    QByteArray rest = handleArgument(file);
    appendU64(rest, offset);
    appendU32(rest, length);
    send(i, Kind::Read, kRead, rest, offset, length);
    ++file.readsOut;
  }

  // Keeps kReadsInFlight reads on the way; one beyond the reported size
  // meets the end of the file. A file whose end is not known yet always
  // has a read on the way, so the fetch cannot stop short of it.
  void fill(size_t i) {
    File& file = *files_[i];
    while (!file.finished && file.readsOut < kReadsInFlight &&
           (file.size < 0 || file.nextOffset <= quint64(file.size) || file.readsOut == 0)) {
      read(i, file.nextOffset, readBlock_);
      file.nextOffset += readBlock_;
    }
  }

  void take(const Reply& reply) {
    const auto found = pending_.find(reply.id);
    if (found == pending_.end())
      client_.outOfStep(actionOfAnyPending(), pathOfAnyPending());
    const Pending request = found->second;
    pending_.erase(found);
    switch (request.kind) {
      case Kind::Open: return opened(request.file, reply);
      case Kind::Fstat: return sized(request.file, reply);
      case Kind::Read:
        --files_[request.file]->readsOut;
        return endOrRefusalArrived(request, reply);
      case Kind::Close:
      case Kind::CloseFolder:
        --closesOut_;
        return;  // a handle only read has nothing left to report at its close
      case Kind::OpenFolder: return folderOpened(request.file, reply);
      case Kind::ReadFolder: return namesArrived(request.file, reply);
      case Kind::ResolveFolder: return resolved(request.file, reply);
    }
  }

  void opened(size_t i, const Reply& reply) {
    File& file = *files_[i];
    if (reply.type != kHandle || !stringAt(reply.body, 0, file.handle)) {
      fail(file, client_.refusal(client_.statusOf(reply, kAction, file.target.remotePath), kAction,
                                 file.target.remotePath));
      return;
    }
    // The size and the first two blocks in one go: a small file is whole
    // after this one round trip.
    send(i, Kind::Fstat, kFstat, handleArgument(file));
    read(i, 0, readBlock_);
    read(i, readBlock_, readBlock_);
    file.nextOffset = 2 * quint64(readBlock_);
  }

  void sized(size_t i, const Reply& reply) {
    File& file = *files_[i];
    if (file.finished) return;
    if (reply.type == kAttrs && reply.body.size() >= 12 && (u32At(reply.body, 0) & kAttrSize))
      file.size = qint64(u64At(reply.body, 4));
    if (reply.type == kAttrs && !attributesFrom(reply.body, file.result.attributes))
      file.result.attributes = SftpEntry{QString(), -1};
    if (file.size >= 0 && file.written > quint64(file.size)) file.size = -1;  // it grew: read to the end
    if (finishedReading(file)) return complete(i);
    fill(i);
  }

  // A read answered with a status: the end of the file, or a refusal.
  void endOrRefusalArrived(const Pending& request, const Reply& reply) {
    const size_t i = request.file;
    File& file = *files_[i];
    if (file.finished) return;  // replies beyond the end, or after a failure
    const QString& path = file.target.remotePath;
    const StatusReply status = client_.statusOf(reply, kAction, path);
    if (status.status != SSH_FX_EOF) return fail(file, client_.refusal(status, kAction, path));
    file.endAt = std::min(file.endAt, request.offset);
    if (finishedReading(file)) return complete(i);
    fill(i);
  }

  // A read answered with data, whose bytes are still on the channel: they
  // are read into a block of the disk writer, which gets it at once when
  // the bytes follow those written so far; one that came early waits.
  void dataArrived(const Pending& request, const ReplyHead& head) {
    const size_t i = request.file;
    File& file = *files_[i];
    const QString& path = file.target.remotePath;
    const quint32 size = head.firstWord;
    if (head.size != 9 + size || size > request.length)
      client_.outOfStep(kAction, path);
    SftpDiskWriter::Block block = writer_.take();
    client_.readChannel(block.data(), size, kAction, path);
    if (file.finished || size == 0) {
      // Replies beyond the end, or after a failure, are dropped.
      writer_.giveBack(std::move(block));
      if (file.finished) return;
    }
    // A short reply is completed by asking for the rest, unless it ends at
    // the reported size (the read beyond it tells where the file ends).
    const quint64 end = request.offset + quint64(size);
    const bool readBeyondOut = file.nextOffset >= quint64(readBlock_) + end;
    const bool atReportedSize = file.size >= 0 && end == quint64(file.size) && readBeyondOut;
    if (size > 0 && size < request.length && !atReportedSize) {
      // A server that answers less than it was asked for keeps doing so:
      // later reads ask for what it gives, rather than for a rest each time.
      if (size >= kLeastReadBlock && size < readBlock_) readBlock_ = size;
      read(i, end, request.length - size);
    }
    if (size > 0) {
      if (request.offset != file.written) file.early[request.offset] = {std::move(block), size};
      else if (!store(file, std::move(block), size)) return;
    }
    if (!storeInOrder(file)) return;
    if (finishedReading(file)) return complete(i);
    fill(i);
  }

  // Hands bytes that follow the bytes written so far to the disk writer;
  // false after a local failure.
  bool store(File& file, SftpDiskWriter::Block block, quint32 size) {
    if (file.disk.failed) {
      localFailure(file);
      return false;
    }
    writer_.write(file.disk, std::move(block), size);
    file.written += size;
    bytesDone_ += size;
    return true;
  }

  // Writes what follows the bytes written so far; false after a local failure.
  bool storeInOrder(File& file) {
    for (auto next = file.early.find(file.written); next != file.early.end(); next = file.early.find(file.written)) {
      Early early = std::move(next->second);
      file.early.erase(next);
      if (!store(file, std::move(early.block), early.size)) return false;
    }
    if (file.size >= 0 && file.written > quint64(file.size)) file.size = -1;
    if (progress_) progress_(bytesDone_, reportSize_ ? file.size : -1);
    client_.checkNotClosed(kAction, file.target.remotePath);
    return true;
  }

  // The end of the file is the server's end-of-file answer right after the
  // bytes in hand, or, when it reported the size, an end-of-file answer
  // beyond bytes that reach that size.
  static bool finishedReading(const File& file) {
    if (file.endAt == kNoEnd) return false;
    if (file.endAt <= file.written) return true;
    return file.size >= 0 && file.written == quint64(file.size);
  }

  void complete(size_t i) {
    File& file = *files_[i];
    file.finished = true;
    closeHandle(i);
    writer_.finish();
    if (file.disk.failed || !commit(file)) localFailure(file);
  }

  // The file takes its name once whole (and, when durable, on the disk:
  // data synced before the rename that publishes it).
  static bool commit(File& file) {
    if (!file.local.flush()) return false;
    if (file.disk.durable && !SftpDiskWriter::flushToDisk(file.disk)) return false;
    file.local.close();
    if (file.local.error() != QFileDevice::NoError) return false;
    if (::rename(QFile::encodeName(file.temporaryName).constData(),
                 QFile::encodeName(file.target.localPath).constData()) != 0) {
      file.systemError = errno;
      return false;
    }
    file.temporaryName.clear();
    return true;
  }

  // A file that will not arrive leaves nothing of itself.
  static void discard(File& file) {
    file.local.close();
    if (!file.temporaryName.isEmpty()) QFile::remove(file.temporaryName);
    file.temporaryName.clear();
  }

  void closeHandle(size_t i) {
    File& file = *files_[i];
    if (file.handle.isEmpty() || file.closeSent) return;
    file.closeSent = true;
    send(i, Kind::Close, kClose, handleArgument(file));
  }

  void fail(File& file, const RuntimeError& error) {
    writer_.finish();
    file.finished = true;
    file.result = {error.number(), error.description()};
    discard(file);
    file.early.clear();
    for (size_t i = 0; i < files_.size(); ++i)
      if (files_[i].get() == &file) closeHandle(i);
  }

  void localFailure(File& file) {
    writer_.finish();  // the file's error is the writer's to set until then
    const int syncError = file.disk.syncError != 0 ? int(file.disk.syncError) : file.systemError;
    const QString reason = syncError != 0 ? QString::fromLocal8Bit(std::strerror(syncError)) : file.local.errorString();
    fail(file, RuntimeError(sftperror::kFailed, QStringLiteral("%1 %2: the local file %3 cannot be written (%4)")
                                                    .arg(kAction, file.target.remotePath, file.target.localPath, reason)));
  }

  QString pathOf(const Pending& request) const {
    return isFolderKind(request.kind) ? folders_[request.file].path : files_[request.file]->target.remotePath;
  }

  QString pathOfAnyPending() const { return pending_.empty() ? QString() : pathOf(pending_.begin()->second); }
  // What a broken session is reported as: a listing when only folders are
  // asked for.
  const QString& actionOfAnyPending() const {
    return !pending_.empty() && isFolderKind(pending_.begin()->second.kind) ? kListAction : kAction;
  }

  void drainAfterError() {
    writer_.finish();
    for (const auto& file : files_) discard(*file);
    try {
      if (client_.closeRequested_) return;
      for (size_t i = 0; i < files_.size(); ++i) closeHandle(i);
      for (size_t i = 0; i < folders_.size(); ++i) closeFolder(i);
      while (!pending_.empty() && !client_.closeRequested_) {
        const Reply reply = client_.readReply(actionOfAnyPending(), pathOfAnyPending());
        const auto found = pending_.find(reply.id);
        if (found == pending_.end()) return;  // out of step: the session cannot be trusted further
        const Pending request = found->second;
        pending_.erase(found);
        // A file or folder opened after the error: its handle is given back too.
        if (request.kind == Kind::Open && reply.type == kHandle &&
            stringAt(reply.body, 0, files_[request.file]->handle))
          closeHandle(request.file);
        if (request.kind == Kind::OpenFolder && reply.type == kHandle &&
            stringAt(reply.body, 0, folders_[request.file].handle))
          closeFolder(request.file);
      }
    } catch (const RuntimeError&) {
      // The session broke: the error already on its way says so.
    }
  }

  SftpClient& client_;
  const Progress& progress_;
  const bool reportSize_;  // one file: progress totals are its size
  const bool resolveFolders_;
  std::vector<std::unique_ptr<File>> files_;
  std::vector<Folder> folders_;
  // After the files: it is stopped before they go.
  SftpDiskWriter writer_;
  quint32 readBlock_ = kReadBlock;
  std::unordered_map<quint32, Pending> pending_;
  size_t closesOut_ = 0;  // of pending_
  qint64 bytesDone_ = 0;
};

SftpBatchResult SftpClient::fetchPipelined(const QList<SftpFetch>& files, const QStringList& folders,
                                           const Progress& progress, bool reportSize, bool resolveFolders) {
  return MultiFetch(*this, files, folders, progress, reportSize, resolveFolders).run();
}

}  // namespace vxa
