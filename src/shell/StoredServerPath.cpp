#include "shell/StoredServerPath.h"

#include "platform/remotenames.h"

#include <QByteArray>

namespace vxa {

StoredServerPath storedServerPath(const QString& serverPath) {
  const QByteArray bytes = remoteNameBytes(serverPath);
  if (QString::fromUtf8(bytes).toUtf8() != bytes) return {3, bytes};
  return {1, serverPath};
}

QString serverPathOfStored(const QVariant& stored) {
  if (stored.typeId() != QMetaType::QByteArray) return stored.toString();
  QByteArray bytes = stored.toByteArray();
  if (bytes.endsWith('\0')) bytes.chop(1);
  return remoteNameFromBytes(bytes);
}

}  // namespace vxa
