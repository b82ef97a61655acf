#pragma once
// What each server file was (its size and modification time, as the server
// tells them) when its mirror copy was fetched or last uploaded, so a save
// can tell whether someone else changed the file on the server meanwhile;
// and what the working copy held then, so an open can tell whether it holds
// anything the server has not got.
#include "platform/sftpclient.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace vxa {

// How a server file stands against its mirror copy's stamp.
enum class ServerFileChange {
  Unchanged,  // as fetched or last uploaded
  Changed,    // another size or time: someone else wrote it
  Gone,       // no longer on the server
  Unknown,    // nothing recorded (or the server could not tell): nothing to compare
};

// Compares the recorded attributes with the server's current ones.
ServerFileChange compareWithStamp(const SftpEntry& recorded, const SftpEntry& now);

// A working copy's bytes, told apart by their size and digest: its
// modification time would call a copy rewritten with the same text changed,
// and miss a change written within the same clock tick.
struct WorkingCopyPrint {
  qint64 size = -1;  // -1: the copy could not be read
  QByteArray digest;
  bool operator==(const WorkingCopyPrint&) const = default;
};
// The print of the file as it is now.
WorkingCopyPrint printOfWorkingCopy(const QString& path);

// Whether the stamp was taken as the copy came from the server or as it went there.
enum class StampOrigin { Fetched, Saved };

struct MirrorStamp {
  SftpEntry server;
  WorkingCopyPrint copy;
  StampOrigin origin = StampOrigin::Fetched;
  QDateTime at;  // local time of the fetch or the upload
};

// "fetched at 2026-12-16 17:42:03" or "saved at …": what a user is told the
// server's file changed since.
QString sinceText(const MirrorStamp& stamp);

// The stamps, keyed by mirror path (one per server file, whatever form of
// its path a caller used).
class MirrorStamps {
public:
  // Records the server file's attributes with the working copy at
  // mirrorPath as it is now, at the clock's time. Attributes without a
  // size say nothing: the stamp is forgotten instead.
  void record(const QString& mirrorPath, const SftpEntry& attributes, StampOrigin origin);
  void forget(const QString& mirrorPath);
  // A stamp kept under one name (a copy fetched under a temporary name)
  // moves with the copy to its place.
  void move(const QString& from, const QString& to);
  std::optional<MirrorStamp> recorded(const QString& mirrorPath) const;
  // Whether the working copy holds just what it held when its stamp was
  // taken: nothing of it is missing from the server. False without a stamp.
  bool holdsOnlyRecorded(const QString& mirrorPath) const;

private:
  QHash<QString, MirrorStamp> stamps_;
};

}  // namespace vxa
