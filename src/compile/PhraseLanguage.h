#pragma once
// The phrase language: a three-letter language code ("ENU") that names the
// phrase-server files, the common phrase server and the prompt folders on
// the server. It is kept in the settings, where anything may stand; only a
// three-letter code is ever used in a server path.
#include "shell/LanguageCodes.h"
#include "shell/StartupPorts.h"

#include <QString>
#include <QStringList>

namespace vxa {

inline const QString kNoLanguageForTagText = QStringLiteral("Error, could not find language by tag=");
inline const QString kCouldNotLoadPhraseServerText =
    QStringLiteral("Error, could not load phrase server for this conversation");
inline const QString kDiscardForLanguageText = QStringLiteral(
    "There are pending changes in one of the open files.  Discard changes and open new file?");

// Exactly three letters A to Z, either case.
bool bIsLanguageCode(const QString& strCode);
// The language a settings value stands for: the value when it is a
// language code, else "ENU".
QString strPhraseLanguage(const QString& strSettingValue);

// The common phrase server of a language: the phrase server's folder,
// "/Common_", the code and ".ps".
QString strCommonPhraseServerPath(const QString& strCurrentPhrasePath, const QString& strLanguage);

// What switching the phrase language needs of the main window beside
// whether anything is unsaved (DocumentsPort).
class PhraseLanguageHost {
public:
  virtual ~PhraseLanguageHost() = default;
  // Drops every editor's pending edits: afterwards no editor is modified,
  // so the recompile's save writes nothing.
  virtual void discardPendingEdits() = 0;
  // Clears the check mark of every language item and checks this one.
  virtual void checkLanguageItem(int index) = 0;
  virtual void removePhraseTab() = 0;
  virtual void FlushLocalFiles() = 0;
  // The full check of the open conversation (saves, recompiles, reopens).
  virtual void recompile() = 0;
  virtual void enablePhraseLanguages() = 0;
};

enum class PhraseLanguageSwitch { NoLanguage, NoPhraseServer, Cancelled, Switched };

// The language menu's command for item `index`, whose Tag gave the language
// code strCode ("" when the language table knows none). After "discard
// changes" the edits are dropped before the mirror is deleted and the
// recompile runs, so no editor's text is saved under the new language's
// phrase-server path.
PhraseLanguageSwitch mnuPhraseLanguageList_Click(int index, const QString& strTag, const QString& strCode,
                                                const QStringList& arrPhraseServerFiles, QString& strLanguage,
                                                QString& strCurrentPhrasePath, DocumentsPort& documents,
                                                PhraseLanguageHost& host);

}  // namespace vxa
