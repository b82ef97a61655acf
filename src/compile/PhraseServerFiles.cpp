#include "compile/PhraseServerFiles.h"

#include "compile/PhraseLanguage.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "remote/RemoteListing.h"
#include "remote/ServerFiles.h"
#include "remote/ServerPaths.h"
#include "scriptmodel/CompiledXml.h"
#include "shell/ProcedureNames.h"

#include <QFile>
#include <QXmlStreamReader>

namespace vxa {
namespace {

ProcedureName inForm1(const char* procedure) {
  return mainWindowProcedure(QString::fromLatin1(procedure));
}

// A phrase server's name is its prefix and six characters: the language
// code, a separator and the extension "ps".
constexpr int kNameBeyondPrefix = 6;
// A shorter root name searches nothing.
constexpr int kLeastRootName = 3;

// The root name as the compiled script's first element gives it, read
// without loading the document; "" when it does not.
QString rootNameAtTopOf(const QString& strCompiledXmlPath) {
  QFile file(strCompiledXmlPath);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QXmlStreamReader reader(&file);
  if (!reader.readNextStartElement() || reader.name() != u"Script") return QString();
  return reader.attributes().value(QLatin1String("PhraseServer")).toString();
}

}  // namespace

bool bIsPhraseServerFileName(const QString& strFileName, const QString& strPrefix, const QString& strExtension) {
  return strFileName.size() == strPrefix.size() + kNameBeyondPrefix &&
         strFileName.startsWith(strPrefix, Qt::CaseInsensitive) &&
         strFileName.endsWith(strExtension, Qt::CaseInsensitive);
}

QString strPhraseServerLanguageCode(const QString& strPath) {
  return strPath.size() < kNameBeyondPrefix ? QString() : strPath.mid(strPath.size() - kNameBeyondPrefix, 3);
}

void FindFileName(ServerFiles& files, const QString& strFolder, const QString& strPrefix,
                  const QString& strExtension, QStringList& arrFound) {
  // The listing itself tells whether the folder is there: a folder the
  // server cannot open for listing is one it does not have, as a test of
  // the folder before the listing would have found, a round trip earlier.
  QList<SftpEntry> entries;
  const auto failure = failureOfStep([&] { entries = files.listFolder(strFolder); });
  // A folder lists "." and ".." at least; a listing without any entry
  // cannot tell an empty folder from a missing one, so that one is asked.
  const bool missing = failure ? folderCannotBeListed(failure->number)
                               : entries.isEmpty() && !files.bRemoteFolderExists(strFolder);
  if (missing) {
    msgBox(kNoRemoteFolderText + strFolder);
    return;
  }
  if (failure) {
    reportError(failure->number, failure->description, inForm1("FindFileName"));
    return;
  }
  for (const SftpEntry& entry : entries) {
    if (entry.name == u"." || entry.name == u"..") continue;
    const QString path = strFolder + u'/' + entry.name;
    if (entry.isFolder)
      FindFileName(files, path, strPrefix, strExtension, arrFound);
    else if (bIsPhraseServerFileName(entry.name, strPrefix, strExtension))
      arrFound << path;
  }
}

PhraseServerDiscovery FetchPhraseServerFiles(ServerFiles& files, const pugi::xml_document& xmlDocScript,
                                             const QString& strCurrentScriptPath,
                                             const QString& strConversationRoot) {
  PhraseServerDiscovery found;
  QString rootName;
  runStep(inForm1("FetchPhraseServerFiles"),
          [&] { rootName = requiredAttribute(xmlDocScript.child("Script"), "PhraseServer"); });
  const QString prefix = rootName + u'_';
  if (rootName.size() < kLeastRootName) return found;

  found.bSearched = true;
  FindFileName(files, remoteParentFolderName(strCurrentScriptPath), prefix, kPhraseServerExtension,
               found.arrPhraseServerFiles);
  if (found.arrPhraseServerFiles.isEmpty() && !strConversationRoot.isEmpty())
    FindFileName(files, strConversationRoot, prefix, kPhraseServerExtension, found.arrPhraseServerFiles);
  return found;
}

LikelyPhraseServerFiles likelyPhraseServerFiles(const QString& strCompiledXmlPath, const QString& strCurrentScriptPath,
                                                const QString& strLanguage) {
  const QString rootName = rootNameAtTopOf(strCompiledXmlPath);
  if (rootName.size() < kLeastRootName) return {};
  const QString folder = remoteParentFolderName(strCurrentScriptPath);
  const QString phrase = folder + u'/' + rootName + u'_' + strPhraseLanguage(strLanguage) + u'.' + kPhraseServerExtension;
  return {{folder}, {phrase, strCommonPhraseServerPath(phrase, strLanguage)}};
}

QString strSelectPhraseServerLanguage(const QStringList& arrPhraseServerFiles, const QString& strLanguage) {
  if (arrPhraseServerFiles.isEmpty()) return QString();
  if (arrPhraseServerFiles.size() == 1) return arrPhraseServerFiles.first();
  for (const QString& code : {strLanguage, kDefaultPhraseLanguage})
    for (const QString& path : arrPhraseServerFiles)
      if (strPhraseServerLanguageCode(path).compare(code, Qt::CaseInsensitive) == 0) return path;
  return arrPhraseServerFiles.first();
}

QList<PhraseLanguageItem> phraseLanguageMenuItems(const QStringList& arrPhraseServerFiles,
                                                  const QString& strLanguage) {
  QList<PhraseLanguageItem> items;
  for (const QString& path : arrPhraseServerFiles) {
    if (path.size() <= 5) continue;
    const QString code = strPhraseServerLanguageCode(path);
    items.append({code, code.compare(strLanguage, Qt::CaseInsensitive) == 0});
  }
  return items;
}

}  // namespace vxa
