/*
 * Checks phrase language codes and builds the common phrase server's path from them. It also
 * carries out a choice from the language menu: the code is checked, that language's phrase server
 * is looked up, and unsaved edits are dropped only when the user agrees. Then the language and
 * path are stored and the host flushes the mirror, recompiles and enables the menu again.
 */
#include "compile/PhraseLanguage.h"

#include "compile/PhraseServerFiles.h"
#include "platform/interaction.h"
#include "remote/ServerPaths.h"

namespace vxa {

bool bIsLanguageCode(const QString& strCode) {
  // Only three ASCII letters pass: "en", "ENUS" and "EN1" fail, and so do letters outside A to Z.
  if (strCode.size() != 3) return false;
  for (QChar c : strCode) {
    const char16_t u = c.unicode();
    if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))) return false;
  }
  return true;
}

QString strPhraseLanguage(const QString& strSettingValue) {
  // For example, "" or "English" both give the default, "ENU".
  return bIsLanguageCode(strSettingValue) ? strSettingValue : kDefaultPhraseLanguage;
}

QString strCommonPhraseServerPath(const QString& strCurrentPhrasePath, const QString& strLanguage) {
  return remoteParentFolderName(strCurrentPhrasePath) + QStringLiteral("/Common_") + strPhraseLanguage(strLanguage) +
         QStringLiteral(".ps");
}

PhraseLanguageSwitch mnuPhraseLanguageList_Click(int index, const QString& strTag, const QString& strCode,
                                                const QStringList& arrPhraseServerFiles, QString& strLanguage,
                                                QString& strCurrentPhrasePath, DocumentsPort& documents,
                                                PhraseLanguageHost& host) {
  if (!bIsLanguageCode(strCode)) {
    msgBox(kNoLanguageForTagText + strTag);
    return PhraseLanguageSwitch::NoLanguage;
  }
  const QString newPath = strSelectPhraseServerLanguage(arrPhraseServerFiles, strCode);
  // With no phrase server for the code, the language still changes and is checked in the menu. The
  // path is cleared and the phrase tab removed. No recompile follows.
  if (newPath.isEmpty()) {
    host.checkLanguageItem(index);
    strLanguage = strCode;
    strCurrentPhrasePath.clear();
    msgBox(kCouldNotLoadPhraseServerText);
    host.removePhraseTab();
    return PhraseLanguageSwitch::NoPhraseServer;
  }
  if (documents.anyEditorModified()) {
    // Cancel returns before anything changes, so the menu's check marks and the variables stay as
    // they were.
    if (msgBox(kDiscardForLanguageText, Buttons::OKCancel) == Answer::Cancel) return PhraseLanguageSwitch::Cancelled;
    host.discardPendingEdits();
  }
  host.checkLanguageItem(index);
  strLanguage = strCode;
  // The new language and path are stored before the flush and the recompile, so the recompile
  // opens the new language's phrase server.
  strCurrentPhrasePath = newPath;
  host.FlushLocalFiles();
  host.recompile();
  host.enablePhraseLanguages();
  return PhraseLanguageSwitch::Switched;
}

}  // namespace vxa
