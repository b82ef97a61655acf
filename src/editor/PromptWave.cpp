/*
 * Maps a server path into the local mirror, fetches the file there with the caller's fetch
 * function, checks its header, and only then opens it with the desktop's opener.
 * strCheckedPromptWave runs every check, tells the user about the first one that fails and returns
 * an empty string; bPlayPromptWave opens nothing when it gets that empty string.
 */
#include "editor/PromptWave.h"

#include "platform/interaction.h"
#include "platform/process.h"
#include "remote/LocalMirror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vxa {

bool bIsWaveFile(const QString& localPath) {
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // A wave file's first 12 bytes are "RIFF", a four-byte size, then "WAVE". A file shorter than 12
  // bytes fails the size test before any comparison is made.
  const QByteArray header = file.read(12);
  return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

QString strCheckedPromptWave(const QString& mirrorRoot, const QString& serverPath, const WaveFetch& fetch) {
  const QString local = mirrorPathFromServerPath(mirrorRoot, serverPath);
  if (local.isEmpty()) {
    msgBox(kPathOutsideMirrorText + serverPath);
    return QString();
  }
  // The parent folders are made first so the fetch has somewhere to write. A failure here is not
  // checked; it shows up below as a file that is not there.
  QDir().mkpath(QFileInfo(local).path());
  // An empty fetch function counts as a failed fetch. The path must also be a regular file
  // afterwards, so a fetch that returns true but writes nothing still fails.
  if (!fetch || !fetch(serverPath, local) || !QFileInfo(local).isFile()) {
    msgBox(kWaveNotFetchedText + serverPath);
    return QString();
  }
  if (!bIsWaveFile(local)) {
    msgBox(kNotAWaveText + serverPath);
    return QString();
  }
  return local;
}

bool bPlayPromptWave(const QString& mirrorRoot, const QString& serverPath, const WaveFetch& fetch) {
  const QString local = strCheckedPromptWave(mirrorRoot, serverPath, fetch);
  return !local.isEmpty() && openDocument(local);
}

}  // namespace vxa
