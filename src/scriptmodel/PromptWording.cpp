#include "scriptmodel/PromptWording.h"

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
  return waveName.left(std::max<qsizetype>(0, waveName.size() - 4));
}

QString strFetchPromptWording(ServerFiles& files, const QString& strWavePath) {
  const QString listPath = strPromptListPath(strWavePath);
  const QString localPath = files.strGetLocalPathFromRemotePath(listPath);
  // A wave path that leads out of the mirror has no list we may read.
  if (localPath.isEmpty()) return kNoPromptIniText + listPath;

  if (!QFileInfo(localPath).isFile()) {
    if (!files.bRemoteFileExists(listPath)) return kNoPromptIniText + listPath;
    files.strOpenRemoteFileLocally(listPath, false, true);
    if (!QFileInfo(localPath).isFile()) {
      msgBox(kPromptIniNotCopiedText);
      return QString();
    }
    if (QFileInfo(localPath).size() == 0) msgBox(kPromptIniEmptyText);
  }
  return strReadIniValue(strWaveSection(strWavePath), QStringLiteral("Text"), localPath);
}

}  // namespace vxa
