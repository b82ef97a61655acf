#include "remote/LineEnds.h"

#include "platform/errorstep.h"

#include <QFile>
#include <QSaveFile>

namespace vxa {

QByteArray unixToDos(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size() + text.count('\n'));
  char previous = '\0';
  for (char c : text) {
    if (c == '\n' && previous != '\r') out.append('\r');
    out.append(c);
    previous = c;
  }
  return out;
}

QByteArray dosToUnix(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.append(text[i]);
  }
  return out;
}

namespace {

void convertFile(const QString& localPath, QByteArray (*convert)(const QByteArray&)) {
  QFile in(localPath);
  if (!in.exists()) throw RuntimeError(errnum::kFileNotFound);
  if (!in.open(QIODevice::ReadOnly)) throw RuntimeError(errnum::kPathFileAccess);
  const QByteArray before = in.readAll();
  in.close();
  const QByteArray after = convert(before);
  if (after == before) return;
  QSaveFile out(localPath);
  if (!out.open(QIODevice::WriteOnly) || out.write(after) != after.size() || !out.commit())
    throw RuntimeError(errnum::kPathFileAccess);
}

}  // namespace

void convertFileUnixToDos(const QString& localPath) { convertFile(localPath, unixToDos); }
void convertFileDosToUnix(const QString& localPath) { convertFile(localPath, dosToUnix); }

}  // namespace vxa
