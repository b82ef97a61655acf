#pragma once
// Finding a conversation's phrase servers: one file per language, named by
// the script's phrase-server root name, "_", a three-letter language code
// and the extension "ps", somewhere in the script's folder tree or, failing
// that, below the conversation root.
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace vxa {

class ServerFiles;

inline const QString kPhraseServerExtension = QStringLiteral("ps");
inline const QString kNoRemoteFolderText = QStringLiteral("Could not find remote folder=");

// The name rule: the prefix (root name and "_"), three characters, one
// more character and the extension; prefix and extension compare without
// regard to case.
bool bIsPhraseServerFileName(const QString& strFileName, const QString& strPrefix, const QString& strExtension);
// The language code of a found file's path: its sixth- to fourth-last
// characters.
QString strPhraseServerLanguageCode(const QString& strPath);

// Appends every matching file below a server folder, depth first in the
// server's listing order. Each entry is the folder as given, "/" and the
// name. A missing folder is reported with "Could not find remote folder=".
void FindFileName(ServerFiles& files, const QString& strFolder, const QString& strPrefix,
                  const QString& strExtension, QStringList& arrFound);

// The result of a discovery: the files found, in order, and whether a
// search ran at all (a root name shorter than 3 characters searches
// nothing, and the language menu is then left as it is).
struct PhraseServerDiscovery {
  QStringList arrPhraseServerFiles;
  bool bSearched = false;
};

// Reads the root name from the compiled script's PhraseServer and searches
// the script's folder, then, when that found nothing, the conversation root.
PhraseServerDiscovery FetchPhraseServerFiles(ServerFiles& files, const pugi::xml_document& xmlDocScript,
                                             const QString& strCurrentScriptPath,
                                             const QString& strConversationRoot);

// What a discovery after a compile will most likely ask the server for,
// named from the compiled script's file before it is loaded: the script's
// folder to list, and in it the phrase server of the language, named by
// the root name exactly, and its common phrase server. Only worth reading
// ahead: the search decides. Nothing when the root name is too short to
// search for.
struct LikelyPhraseServerFiles {
  QStringList folders;
  QStringList files;
};
LikelyPhraseServerFiles likelyPhraseServerFiles(const QString& strCompiledXmlPath, const QString& strCurrentScriptPath,
                                                const QString& strLanguage);

// The file to open for a language: the only one; else the first of that
// language; else the first "ENU" one; else the first. "" for an empty list.
QString strSelectPhraseServerLanguage(const QStringList& arrPhraseServerFiles, const QString& strLanguage);

// The entries of the language menu: for each found path longer than 5
// characters, its language code, and whether it is the current language.
// The caller drops codes that its language table does not know.
struct PhraseLanguageItem {
  QString code;
  bool checked = false;
};
QList<PhraseLanguageItem> phraseLanguageMenuItems(const QStringList& arrPhraseServerFiles,
                                                  const QString& strLanguage);

}  // namespace vxa
