#include "remote/LineEnds.h"

#include "platform/errorstep.h"
#include "platform/filesync.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa {
namespace {

// The rewriting of one piece of a text that may arrive in pieces. Whole
// runs between line ends are copied at once: a large compiled grammar is
// mostly long runs, and a byte-by-byte append costs several times the copy.
// Each returns how many line ends it changed.

// Every LF not after a CR becomes CR LF; afterCr tells whether the byte
// before the piece was a CR.
qsizetype appendUnixToDos(const char* begin, const char* end, bool afterCr, QByteArray& out) {
  qsizetype changed = 0;
  const char* run = begin;
  for (const char* lf = begin; (lf = static_cast<const char*>(std::memchr(lf, '\n', size_t(end - lf)))); ++lf) {
    if (lf > begin ? lf[-1] == '\r' : afterCr) continue;  // already CR LF
    out.append(run, lf - run);
    out.append("\r\n", 2);
    run = lf + 1;
    ++changed;
  }
  out.append(run, end - run);
  return changed;
}

// Every CR LF becomes LF. A CR that ends the piece is held back in
// pendingCr until the next piece (or the end, flushPendingCr) shows what
// follows it; one held back before this piece is settled first.
qsizetype appendDosToUnix(const char* begin, const char* end, bool& pendingCr, QByteArray& out) {
  qsizetype changed = 0;
  if (pendingCr && begin < end) {
    pendingCr = false;
    if (*begin == '\n') {
      ++changed;
    } else {
      out.append('\r');
    }
  }
  const char* run = begin;
  for (const char* cr = begin; (cr = static_cast<const char*>(std::memchr(cr, '\r', size_t(end - cr)))); ++cr) {
    if (cr + 1 == end) {
      out.append(run, cr - run);
      pendingCr = true;
      return changed;
    }
    if (cr[1] != '\n') continue;
    out.append(run, cr - run);
    run = cr + 1;
    ++changed;
  }
  out.append(run, end - run);
  return changed;
}

void flushPendingCr(bool& pendingCr, QByteArray& out) {
  if (pendingCr) out.append('\r');
  pendingCr = false;
}

// One direction's rewriting of a stream of pieces.
class LineEndStream {
public:
  explicit LineEndStream(bool toDos) : toDos_(toDos) {}
  // Appends the piece rewritten; returns how many line ends changed.
  qsizetype append(const char* begin, const char* end, QByteArray& out) {
    if (begin == end) return 0;
    const qsizetype changed =
        toDos_ ? appendUnixToDos(begin, end, afterCr_, out) : appendDosToUnix(begin, end, pendingCr_, out);
    afterCr_ = end[-1] == '\r';
    return changed;
  }
  void finish(QByteArray& out) { flushPendingCr(pendingCr_, out); }

private:
  const bool toDos_;
  bool afterCr_ = false;
  bool pendingCr_ = false;
};

// Closes a descriptor when it goes.
struct Handle {
  int fd = -1;
  ~Handle() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads the file from its start, piece by piece, rewriting each through a
// fresh stream, and hands every rewritten piece to write. Stops early when
// write says so. False when the file cannot be read.
template <typename Write>
bool rewritePieces(int in, bool toDos, Write write) {
  if (::lseek(in, 0, SEEK_SET) != 0) return false;
  LineEndStream stream(toDos);
  QByteArray piece(kLineEndPieceBytes, Qt::Uninitialized);
  QByteArray rewritten;
  rewritten.reserve(2 * kLineEndPieceBytes);
  for (;;) {
    const ssize_t n = ::read(in, piece.data(), size_t(kLineEndPieceBytes));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    rewritten.clear();
    if (n == 0) {
      stream.finish(rewritten);
      write(rewritten, 0);
      return true;
    }
    const qsizetype changed = stream.append(piece.constData(), piece.constData() + n, rewritten);
    if (!write(rewritten, changed)) return true;
  }
}

// The file is streamed, never held whole: a compiled grammar can run to
// hundreds of megabytes. It is looked through first, so a file whose line
// ends already suit is left untouched; otherwise it is rewritten into a
// new file beside it (created exclusively, never through a link) that is
// renamed over it with the old file's permissions. A link is followed, as
// an editor's save follows it: its target changes. Only a regular file is
// read or replaced; a FIFO or a device is neither waited on nor replaced.
void convertFile(const QString& localPath, bool toDos, Durability durability) {
  const QFileInfo info(localPath);
  if (!info.exists()) throw RuntimeError(errnum::kFileNotFound);
  const QString targetPath = info.isSymLink() ? info.canonicalFilePath() : localPath;
  const QByteArray target = QFile::encodeName(targetPath);
  Handle in{::open(target.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (in.fd < 0) throw RuntimeError(errno == ENOENT ? errnum::kFileNotFound : errnum::kPathFileAccess);
  struct stat old {};
  if (::fstat(in.fd, &old) != 0 || !S_ISREG(old.st_mode)) throw RuntimeError(errnum::kPathFileAccess);

  bool needed = false;
  if (!rewritePieces(in.fd, toDos, [&](const QByteArray&, qsizetype changed) { return !(needed = changed > 0); }))
    throw RuntimeError(errnum::kPathFileAccess);
  if (!needed) return;

  // Through the one checked writer: the rewritten file takes the old one's
  // place, with its permissions, only when the disk holds all of it.
  WholeFileWrite out(targetPath, WriteTarget::Existing);
  const bool read = rewritePieces(in.fd, toDos, [&](const QByteArray& piece, qsizetype) { return out.append(piece); });
  if (read && out.commit(durability)) return;
  throw RuntimeError(errnum::kPathFileAccess,
                     read ? unwrittenFileText(localPath, out.reason()) : runtimeErrorText(errnum::kPathFileAccess));
}

}  // namespace

QByteArray unixToDos(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size() + text.count('\n'));
  appendUnixToDos(text.constData(), text.constData() + text.size(), false, out);
  return out;
}

QByteArray dosToUnix(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size());
  bool pendingCr = false;
  appendDosToUnix(text.constData(), text.constData() + text.size(), pendingCr, out);
  flushPendingCr(pendingCr, out);
  return out;
}

// Every file turned into DOS form is a fresh copy nobody has taken up yet:
// a download before it takes its place (which syncs it then, when it is a
// working copy), a viewing copy, a compile's output.
void convertFileUnixToDos(const QString& localPath) { convertFile(localPath, true, Durability::NotSynced); }
// The working copy itself, before its upload: what the user wrote.
void convertFileDosToUnix(const QString& localPath) { convertFile(localPath, false, Durability::Synced); }

}  // namespace vxa
