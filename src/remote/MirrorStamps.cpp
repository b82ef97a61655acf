#include "remote/MirrorStamps.h"

#include "platform/clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vxa {

ServerFileChange compareWithStamp(const SftpEntry& recorded, const SftpEntry& now) {
  if (recorded.size < 0) return ServerFileChange::Unknown;
  return recorded.size == now.size && recorded.modified == now.modified ? ServerFileChange::Unchanged
                                                                         : ServerFileChange::Changed;
}

WorkingCopyPrint printOfWorkingCopy(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash digest(QCryptographicHash::Sha256);
  if (!digest.addData(&file)) return {};
  return {file.size(), digest.result()};
}

QString sinceText(const MirrorStamp& stamp) {
  const QString what =
      stamp.origin == StampOrigin::Fetched ? QStringLiteral("fetched at ") : QStringLiteral("saved at ");
  return what + stamp.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void MirrorStamps::record(const QString& mirrorPath, const SftpEntry& attributes, StampOrigin origin) {
  if (attributes.size < 0) return forget(mirrorPath);
  stamps_.insert(QDir::cleanPath(mirrorPath), {attributes, printOfWorkingCopy(mirrorPath), origin, vxa::now()});
}

void MirrorStamps::forget(const QString& mirrorPath) { stamps_.remove(QDir::cleanPath(mirrorPath)); }

void MirrorStamps::move(const QString& from, const QString& to) {
  const auto found = stamps_.constFind(QDir::cleanPath(from));
  if (found == stamps_.constEnd()) return forget(to);
  const MirrorStamp stamp = *found;
  stamps_.erase(found);
  stamps_.insert(QDir::cleanPath(to), stamp);
}

std::optional<MirrorStamp> MirrorStamps::recorded(const QString& mirrorPath) const {
  const auto found = stamps_.constFind(QDir::cleanPath(mirrorPath));
  if (found == stamps_.constEnd()) return std::nullopt;
  return *found;
}

bool MirrorStamps::holdsOnlyRecorded(const QString& mirrorPath) const {
  const std::optional<MirrorStamp> stamp = recorded(mirrorPath);
  if (!stamp || stamp->copy.size < 0) return false;
  // The size alone tells most edits apart without reading the copy.
  if (QFileInfo(mirrorPath).size() != stamp->copy.size) return false;
  return printOfWorkingCopy(mirrorPath) == stamp->copy;
}

}  // namespace vxa
