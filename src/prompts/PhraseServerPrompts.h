#pragma once
// What a new prompt needs to know of the phrase server in the phrase
// editor: its file on the server and in the mirror, its language and the
// prompt directories of its [Main] Path.
#include <QString>
#include <pugixml.hpp>

namespace vxa {
class ServerFiles;
}

namespace vxa::prompts {

inline const QString kNoCompiledPhraseText =
    QStringLiteral("Error, could not file path to currently compiled phrase server");
inline const QString kPhraseNotFetchedText = QStringLiteral("Error, could not fetch remote file=");
inline const QString kNoLanguageInPathText =
    QStringLiteral("error parsing the phrase server path for its language and root name: ");
inline const QString kUnknownLanguageText =
    QStringLiteral("error, illegal language name found on prase server path: ");
inline const QString kNoPhraseFileText = QStringLiteral("Error, could not file phrase server file: ");
inline const QString kNoPromptPathText =
    QStringLiteral("Error, could not find path for prompts in the currently loaded phrase server: ");

struct PhraseInfo {
  QString serverPath;
  QString localPath;
  QString language;  // "ENU"; "" when it could not be worked out
};

// The compiled phrase server's file (the Script element's Name), fetched
// into the mirror (an existing copy is used as it is), and its language
// code. Each failure is told to the user; what was found so far comes back.
PhraseInfo FetchPhraseInfo(ServerFiles& files, const pugi::xml_document& xmlDocPhrase);

// The [Main] Path value of a phrase-server file's mirror copy; "" (after a
// message, unless the path is empty) when there is none.
QString FetchPromptDirectory(const QString& strPhrasePath);

}  // namespace vxa::prompts
