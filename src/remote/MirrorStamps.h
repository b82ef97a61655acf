#pragma once
// What each server file was (its size and modification time, as the server
// tells them) when its mirror copy was fetched or last uploaded, so a save
// can tell whether someone else changed the file on the server meanwhile.
#include "platform/sftpclient.h"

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

// The stamps, keyed by mirror path (one per server file, whatever form of
// its path a caller used).
class MirrorStamps {
public:
  // Attributes without a size say nothing: the stamp is forgotten instead.
  void record(const QString& mirrorPath, const SftpEntry& attributes);
  void forget(const QString& mirrorPath);
  // A stamp kept under one name (a copy fetched under a temporary name)
  // moves with the copy to its place.
  void move(const QString& from, const QString& to);
  std::optional<SftpEntry> recorded(const QString& mirrorPath) const;

private:
  QHash<QString, SftpEntry> stamps_;
};

}  // namespace vxa
