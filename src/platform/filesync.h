#pragma once
// Making file data durable, in one place. A sync can cost tens of
// milliseconds on a slow disk, so it is made only where a crash would
// otherwise lose what the user works on, and counted, so tests can see how
// often (and on which thread) it happens rather than timing it.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vxa {

// fdatasync(2) of an open file; false with errno set when the disk reports
// a failure. The one function that syncs file data.
bool syncFileData(int handle);
// The same for a file by its path.
bool syncFileDataAt(const QString& path);

// Syncs made since the program started, and those of them made on the
// thread of the window (the application's main thread).
quint64 fileDataSyncs();
quint64 fileDataSyncsOnWindowThread();

// Writes all of bytes to an open file, going on after an interrupted or
// short write; false with errno set when the file takes no more.
bool writeAllBytes(int handle, const QByteArray& bytes);

// Synced, the new bytes are on the disk before the rename publishes them,
// so a crash cannot leave an empty file where the old one was; a file
// nobody has taken up yet (a fresh download under a name of its own, a
// viewing copy) needs no sync.
enum class Durability { Synced, NotSynced };
// A new file beside target, for writing, under a name nobody can guess,
// created exclusively (never an existing file or a planted link) with the
// given mode less the umask. Its descriptor, or -1 with errno set; its
// name in temporaryName.
int createFileBeside(const QString& target, QString& temporaryName, int mode);

// The system's own words for an errno value ("No space left on device").
QString systemReason(int error);

// What a file that is there may be for a whole write.
enum class WriteTarget {
  Existing,       // a regular file that is there already; nothing else is written
  ExistingOrNew,  // that, or a new file when nothing is there
  New,            // only where nothing is there; an existing file is never replaced
};

// The one checked way a program here writes a local file: every byte goes
// into a new file beside the target (created exclusively, never through a
// link, under a name nobody can guess), each write, the sync asked for and
// the close are checked, and the file must hold exactly the bytes meant
// before a rename puts it in the target's place in one step. A reader sees
// the old bytes or the new, never part of them, and a failure leaves the
// old file as it was and nothing beside it. A link at the target is
// followed, as an editor's save follows it, to a regular file only; a
// folder, a pipe, a device or a link to nothing there is refused. A
// replaced file keeps its permissions; a new one gets newFileMode less the
// umask. Bytes go in one piece or several (append), so a large copy is
// never held whole.
class WholeFileWrite {
public:
  explicit WholeFileWrite(const QString& path, WriteTarget target = WriteTarget::ExistingOrNew,
                          int newFileMode = 0666);
  ~WholeFileWrite();
  WholeFileWrite(const WholeFileWrite&) = delete;
  WholeFileWrite& operator=(const WholeFileWrite&) = delete;

  // False once any step has failed; later calls then do nothing.
  bool append(const QByteArray& piece);
  // Puts the new file in the target's place when every step held.
  bool commit(Durability durability);
  // Why not, once a step failed: the system's words, or what the target is.
  const QString& reason() const { return reason_; }
  // errno of the failed step (0 when the target itself was refused).
  int error() const { return error_; }

private:
  bool fail(int error, const QString& reason = QString());
  void discard();

  QByteArray target_;
  QByteArray temporary_;
  int handle_ = -1;
  qint64 written_ = 0;
  bool newFileOnly_ = false;
  bool failed_ = false;
  int error_ = 0;
  QString reason_;
};

// A whole write of bytes in one call (see WholeFileWrite): "" when the file
// holds them, else why not.
QString writeWholeFile(const QString& path, const QByteArray& bytes, Durability durability,
                       WriteTarget target = WriteTarget::ExistingOrNew);
// The one text for a local file that was not written: it names the file
// and why, and says the file was left as it was.
QString unwrittenFileText(const QString& path, const QString& reason);

// An existing file's bytes replaced by a whole write; false with errno set
// on a failure (EINVAL when the target is no regular file).
bool replaceFileBytes(const QString& path, const QByteArray& bytes, Durability durability);

}  // namespace vxa
