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

// Replaces a file's bytes through a new file beside it, renamed over it in
// one step: a reader sees the old bytes or the new, never half of them,
// and a failure leaves the old file whole. The file keeps its permissions.
// Synced, the new bytes are on the disk before the rename publishes them,
// so a crash cannot leave an empty file where the old one was; a file
// nobody has taken up yet (a fresh download under a name of its own, a
// viewing copy) needs no sync. False with errno set on a failure.
enum class Durability { Synced, NotSynced };
// A new file beside target, for writing, under a name nobody can guess,
// created exclusively (never an existing file or a planted link) with the
// given mode less the umask. Its descriptor, or -1 with errno set; its
// name in temporaryName.
int createFileBeside(const QString& target, QString& temporaryName, int mode);
bool replaceFileBytes(const QString& path, const QByteArray& bytes, Durability durability);

}  // namespace vxa
