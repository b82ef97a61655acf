#pragma once
// The local side of a download: the blocks that arrived are written to their
// files on a thread of its own, so the disk's share of the work (copying into
// the page cache, starting the write-back) runs beside the receiving and
// decrypting of the next blocks rather than between them.
//
// A durable file's bytes are made durable on the way too: a third thread
// flushes what is written so far to the disk every few tens of MiB, so the
// sync a commit makes at the end only waits for the last of them, not for
// the whole file (a device with a large write cache can take as long to
// flush as the transfer took). A file that is not to be durable is never
// synced here.
//
// Blocks are reused: a block the writer is done with is handed out again, so
// a large file costs no allocation per block. While many blocks wait for the
// disk, taking a new one waits too, which bounds the memory a fast network
// can fill ahead of a slow disk.
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class QFileDevice;

namespace vxa {

class SftpDiskWriter {
public:
  using Block = std::vector<char>;

  // A durable file's commit waits until it is on the disk. The write-back
  // is started every kWriteBackStep bytes, and every kDurableStep bytes the
  // file is made durable so far, both beside the transfer, so the commit
  // only waits for the last few MiB.
  static constexpr quint64 kWriteBackStep = 8 * 1024 * 1024;
  static constexpr quint64 kDurableStep = 32 * 1024 * 1024;

  // What one local file needs on the writer's side. The caller owns it and
  // keeps it until finish() has returned.
  struct Target {
    Target(QFileDevice& file, bool durable) : file(file), durable(durable) {}
    QFileDevice& file;
    const bool durable;
    // Set by the writer when a write failed; the file's later blocks are dropped.
    std::atomic<bool> failed = false;
    // The system's error of a failed sync, which the file's own error text
    // does not hold; 0 when none failed.
    std::atomic<int> syncError = 0;
    quint64 written = 0;       // by the writer only
    quint64 handedToDisk = 0;  // by the writer only
    quint64 syncAsked = 0;     // by the writer only
  };

  explicit SftpDiskWriter(qsizetype blockSize) : blockSize_(blockSize) {}
  ~SftpDiskWriter();
  SftpDiskWriter(const SftpDiskWriter&) = delete;
  SftpDiskWriter& operator=(const SftpDiskWriter&) = delete;

  // A block of blockSize bytes to fill.
  Block take();
  // Appends the first `size` bytes of the block to the target's file.
  void write(Target& target, Block block, quint32 size);
  // A block that was taken but is not to be written.
  void giveBack(Block block);
  // Waits until every block handed over is in its file; only then may the
  // caller touch the files again (commit, cancel, read their errors).
  void finish();
  // Makes what was written to the target durable; false when the disk
  // reports a failure, which fails the download: it never reached the
  // disk. After finish().
  static bool flushToDisk(Target& target);

private:
  struct Job {
    Target* target;
    Block block;
    quint32 size;
  };
  void run();
  void perform(Job& job);
  // Asks the syncer to make the target's written bytes durable, unless it
  // is still busy with an earlier request (the next step catches up).
  void askSync(Target& target);
  void runSyncer();

  const qsizetype blockSize_;
  std::mutex mutex_;
  std::condition_variable workArrived_;
  std::condition_variable workDone_;
  std::deque<Job> queue_;
  std::vector<Block> free_;
  bool writing_ = false;  // the writer holds a job outside the queue
  bool stopping_ = false;
  Target* syncing_ = nullptr;  // a request to the syncer, taken or not
  int syncingHandle_ = -1;     // its file's descriptor (only the writer thread touches the file object)
  std::condition_variable syncAsked_;
  std::thread thread_;  // started with the first block
  std::thread syncer_;  // started with the first request
};

}  // namespace vxa
