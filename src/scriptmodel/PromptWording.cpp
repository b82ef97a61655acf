/*
 * Finds a prompt's wording. The wave's server path is mapped to the prompt.ini of its folder and
 * to the wave's section, and that section's Text is read from the list's mirror copy.
 * PromptWordingReader keeps one parsed List per list path, so each list is located, copied and
 * parsed once per reader. strFetchPromptWording builds a fresh reader for a single answer.
 */
#include "scriptmodel/PromptWording.h"

#include "platform/inifile.h"
#include "platform/interaction.h"
#include "remote/ServerFiles.h"
#include "remote/ServerPaths.h"
#include "shell/modCommon.h"

#include <QFileInfo>

namespace vxa {

QString strPromptListPath(const QString& strWavePath) {
  return remoteParentFolderName(strWavePath) + u'/' + kPromptListName;
}

QString strWaveSection(const QString& strWavePath) {
  const QString waveName = remoteFileName(strWavePath);
  // Drops the last four characters, so "hello.wav" gives "hello"; a name shorter than four gives
  // "" rather than a negative count.
  return waveName.left(std::max<qsizetype>(0, waveName.size() - 4));
}

QString strFetchPromptWording(ServerFiles& files, const QString& strWavePath) {
  return PromptWordingReader(files).wording(strWavePath);
}

QString PromptWordingReader::wording(const QString& strWavePath) {
  const QString listPath = strPromptListPath(strWavePath);
  auto found = lists_.constFind(listPath);
  // The first request for a list reads it and stores the outcome, failing or not, so later waves
  // of the same folder reuse it without asking the server again.
  if (found == lists_.constEnd()) found = lists_.insert(listPath, readList(listPath));
  if (!found->readable) return found->fixed;
  // A wave absent from the list gives "" from value(); any text found is cut to kIniValueLimit
  // characters.
  return found->texts.value(ini::sectionLookupName(strWaveSection(strWavePath))).left(kIniValueLimit);
}

PromptWordingReader::List PromptWordingReader::readList(const QString& listPath) {
  List list;
  const QString localPath = files_.strGetLocalPathFromRemotePath(listPath);
  // A wave path that leads out of the mirror has no list we may read.
  if (localPath.isEmpty()) {
    list.fixed = kNoPromptIniText + listPath;
    return list;
  }
  // Only a missing mirror copy leads to a server check and a copy; an existing copy is used as it
  // is.
  if (!QFileInfo(localPath).isFile()) {
    if (!files_.bRemoteFileExists(listPath)) {
      list.fixed = kNoPromptIniText + listPath;
      return list;
    }
    files_.strOpenRemoteFileLocally(listPath, false, true);
    if (!QFileInfo(localPath).isFile()) {
      // The copy did not arrive: readable stays false and fixed stays empty, so every wave of this
      // list answers "".
      msgBox(kPromptIniNotCopiedText);
      return list;
    }
    if (QFileInfo(localPath).size() == 0) msgBox(kPromptIniEmptyText);
  }
  list.readable = true;
  try {
    list.texts = ini::valuesOfKey(localPath, QStringLiteral("Text"));
  } catch (const std::exception&) {
    // Read as strReadIniValue reads: a list that cannot be read has no wording.
  }
  return list;
}

}  // namespace vxa
