#include "filehistory/FileCompare.h"

#include "platform/fso.h"

#include <QFile>

namespace vxa {

bool bFilesDifferent(const QString& strFirstPath, const QString& strSecondPath) {
  if (!fso::fileExists(strFirstPath) || !fso::fileExists(strSecondPath)) return true;
  QFile first(strFirstPath);
  QFile second(strSecondPath);
  if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) return true;
  if (first.size() != second.size()) return true;
  constexpr qint64 kChunk = 64 * 1024;
  for (;;) {
    const QByteArray a = first.read(kChunk);
    const QByteArray b = second.read(kChunk);
    // read() gives an empty array both at the end and on an error; only the
    // error state tells them apart.
    if (first.error() != QFileDevice::NoError || second.error() != QFileDevice::NoError) return true;
    if (a != b) return true;
    if (a.isEmpty()) return false;
  }
}

}  // namespace vxa
