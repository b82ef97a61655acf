#include "remote/LineEnds.h"

#include "platform/errorstep.h"
#include "platform/filesync.h"

#include <QFile>

#include <cstring>

namespace vxa {

QByteArray unixToDos(const QByteArray& text) {
  // Whole runs between line ends are copied at once: a large compiled
  // grammar is mostly long runs, and a byte-by-byte append costs several
  // times the copy.
  QByteArray out;
  out.reserve(text.size() + text.count('\n'));
  const char* const begin = text.constData();
  const char* const end = begin + text.size();
  const char* run = begin;
  for (const char* lf = begin; (lf = static_cast<const char*>(std::memchr(lf, '\n', size_t(end - lf)))); ++lf) {
    if (lf > begin && lf[-1] == '\r') continue;  // already CR LF
    out.append(run, lf - run);
    out.append("\r\n", 2);
    run = lf + 1;
  }
  out.append(run, end - run);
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

void convertFile(const QString& localPath, QByteArray (*convert)(const QByteArray&), Durability durability) {
  QFile in(localPath);
  if (!in.exists()) throw RuntimeError(errnum::kFileNotFound);
  if (!in.open(QIODevice::ReadOnly)) throw RuntimeError(errnum::kPathFileAccess);
  const QByteArray before = in.readAll();
  in.close();
  const QByteArray after = convert(before);
  if (after == before) return;
  if (!replaceFileBytes(localPath, after, durability)) throw RuntimeError(errnum::kPathFileAccess);
}

}  // namespace

// Every file turned into DOS form is a fresh copy nobody has taken up yet:
// a download before it takes its place (which syncs it then, when it is a
// working copy), a viewing copy, a compile's output.
void convertFileUnixToDos(const QString& localPath) { convertFile(localPath, unixToDos, Durability::NotSynced); }
// The working copy itself, before its upload: what the user wrote.
void convertFileDosToUnix(const QString& localPath) { convertFile(localPath, dosToUnix, Durability::Synced); }

}  // namespace vxa
