#include "prompts/PhraseServerPrompts.h"

#include "platform/interaction.h"
#include "prompts/PromptNaming.h"
#include "remote/ServerPaths.h"
#include "remote/ServerFiles.h"
#include "shell/LanguageCodes.h"
#include "shell/modCommon.h"

#include <QFileInfo>

namespace vxa::prompts {

PhraseInfo FetchPhraseInfo(ServerFiles& files, const pugi::xml_document& xmlDocPhrase) {
  PhraseInfo info;
  info.serverPath = QString::fromUtf8(xmlDocPhrase.child("Script").attribute("Name").value());
  if (info.serverPath.isEmpty()) {
    msgBox(kNoCompiledPhraseText);
    return info;
  }
  const QString local = files.strOpenRemoteFileLocally(info.serverPath, false, true);
  if (local.isEmpty() || !QFileInfo(local).isFile()) {
    msgBox(kPhraseNotFetchedText + info.serverPath);
    return info;
  }
  info.localPath = local;
  const QString language = strPhraseFileLanguage(extractFileName(local));
  if (language.isEmpty()) {
    msgBox(kNoLanguageInPathText + info.serverPath);
    return info;
  }
  if (lLCIDFromLanguageCode(language) == 0) {
    msgBox(kUnknownLanguageText + info.serverPath);
    return info;
  }
  info.language = language;
  return info;
}

QString FetchPromptDirectory(const QString& strPhrasePath) {
  if (strPhrasePath.isEmpty()) return QString();
  if (!QFileInfo(strPhrasePath).isFile()) {
    msgBox(kNoPhraseFileText + strPhrasePath);
    return QString();
  }
  const QString value = strReadIniValue(QStringLiteral("Main"), QStringLiteral("Path"), strPhrasePath);
  if (value.isEmpty()) msgBox(kNoPromptPathText + strPhrasePath);
  return value;
}

}  // namespace vxa::prompts
