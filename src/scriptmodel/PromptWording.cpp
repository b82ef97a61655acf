#include "scriptmodel/PromptWording.h"

#include "platform/interaction.h"
#include "remote/ServerFiles.h"
#include "remote/ServerPaths.h"
#include "shell/modCommon.h"

#include <QFileInfo>

namespace vxa {

QString strFetchPromptWording(ServerFiles& files, const QString& strWavePath) {
  const QString listPath = remoteParentFolderName(strWavePath) + QStringLiteral("/prompt.ini");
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
  const QString waveName = remoteFileName(strWavePath);
  const QString section = waveName.left(std::max<qsizetype>(0, waveName.size() - 4));
  return strReadIniValue(section, QStringLiteral("Text"), localPath);
}

}  // namespace vxa
