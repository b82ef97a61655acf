#include "platform/sftpclient_diskwriter.h"

#include "platform/filesync.h"

#include <QFileDevice>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vxa {
namespace {

// Blocks waiting for the disk before the receiving waits for it.
constexpr size_t kMostQueued = 16;

}  // namespace

SftpDiskWriter::~SftpDiskWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workArrived_.notify_one();
  syncAsked_.notify_one();
  if (thread_.joinable()) thread_.join();
  if (syncer_.joinable()) syncer_.join();
}

SftpDiskWriter::Block SftpDiskWriter::take() {
  std::unique_lock lock(mutex_);
  // Only the writer's queue makes this wait, never blocks the caller
  // holds itself, so it cannot wait for good.
  workDone_.wait(lock, [this] { return queue_.size() < kMostQueued; });
  if (free_.empty()) return Block(size_t(blockSize_));
  Block block = std::move(free_.back());
  free_.pop_back();
  return block;
}

void SftpDiskWriter::write(Target& target, Block block, quint32 size) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back({&target, std::move(block), size});
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  workArrived_.notify_one();
}

void SftpDiskWriter::giveBack(Block block) {
  std::lock_guard lock(mutex_);
  free_.push_back(std::move(block));
}

void SftpDiskWriter::finish() {
  std::unique_lock lock(mutex_);
  // The syncer holds the file too: the caller may close it only after both.
  workDone_.wait(lock, [this] { return queue_.empty() && !writing_ && !syncing_; });
}

bool SftpDiskWriter::flushToDisk(Target& target) {
  if (!target.file.flush()) return false;
  if (syncFileData(target.file.handle())) return true;
  target.syncError = errno;
  return false;
}

void SftpDiskWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    workArrived_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    lock.unlock();
    perform(job);
    lock.lock();
    writing_ = false;
    free_.push_back(std::move(job.block));
    workDone_.notify_all();
  }
}

void SftpDiskWriter::perform(Job& job) {
  Target& target = *job.target;
  if (target.failed) return;
  if (target.file.write(job.block.data(), job.size) != qint64(job.size)) {
    target.failed = true;
    return;
  }
  target.written += job.size;
  if (target.written - target.handedToDisk < kWriteBackStep || !target.file.flush()) return;
#ifdef Q_OS_LINUX
  ::sync_file_range(target.file.handle(), off64_t(target.handedToDisk),
                    off64_t(target.written - target.handedToDisk), SYNC_FILE_RANGE_WRITE);
#endif
  target.handedToDisk = target.written;
  if (target.durable && target.written - target.syncAsked >= kDurableStep) askSync(target);
}

void SftpDiskWriter::askSync(Target& target) {
  {
    std::lock_guard lock(mutex_);
    if (syncing_) return;
    syncing_ = &target;
    syncingHandle_ = target.file.handle();
    if (!syncer_.joinable()) syncer_ = std::thread([this] { runSyncer(); });
  }
  target.syncAsked = target.written;
  syncAsked_.notify_one();
}

void SftpDiskWriter::runSyncer() {
  std::unique_lock lock(mutex_);
  for (;;) {
    syncAsked_.wait(lock, [this] { return syncing_ || stopping_; });
    if (!syncing_) return;
    Target& target = *syncing_;
    const int handle = syncingHandle_;
    lock.unlock();
    // The kernel reports a lost write-back to one sync only, so a later
    // sync could succeed over it: the download fails now.
    if (!syncFileData(handle)) {
      target.syncError = errno;
      target.failed = true;
    }
    lock.lock();
    syncing_ = nullptr;
    workDone_.notify_all();
  }
}

}  // namespace vxa
