#include "remote/MirrorStamps.h"

#include <QDir>

namespace vxa {

ServerFileChange compareWithStamp(const SftpEntry& recorded, const SftpEntry& now) {
  if (recorded.size < 0) return ServerFileChange::Unknown;
  return recorded.size == now.size && recorded.modified == now.modified ? ServerFileChange::Unchanged
                                                                         : ServerFileChange::Changed;
}

void MirrorStamps::record(const QString& mirrorPath, const SftpEntry& attributes) {
  if (attributes.size < 0) return forget(mirrorPath);
  stamps_.insert(QDir::cleanPath(mirrorPath), attributes);
}

void MirrorStamps::forget(const QString& mirrorPath) { stamps_.remove(QDir::cleanPath(mirrorPath)); }

void MirrorStamps::move(const QString& from, const QString& to) {
  const auto found = stamps_.constFind(QDir::cleanPath(from));
  if (found == stamps_.constEnd()) return forget(to);
  const SftpEntry stamp = *found;
  stamps_.erase(found);
  stamps_.insert(QDir::cleanPath(to), stamp);
}

std::optional<SftpEntry> MirrorStamps::recorded(const QString& mirrorPath) const {
  const auto found = stamps_.constFind(QDir::cleanPath(mirrorPath));
  if (found == stamps_.constEnd()) return std::nullopt;
  return *found;
}

}  // namespace vxa
