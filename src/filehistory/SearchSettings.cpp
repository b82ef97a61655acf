/*
 * Keeps the search window's recent terms and folders in the settings store under
 * HKEY_LOCAL_MACHINE. recordRecentEntry moves a used text to the front of the in-memory list.
 * saveRecentList writes a list back as values named "0", "1" and so on, and loadRecentList reads
 * them in the order EnumRegValues lists them.
 */
#include "filehistory/SearchSettings.h"

#include "shell/Module1.h"
#include "shell/RegistryAPI.h"

namespace vxa {

// Example: entries {"Foo", "bar"} with text "FOO" give {"FOO", "bar"}. The size check comes before
// each append, so the list never holds more than kMaxRecentEntries.
QStringList recordRecentEntry(const QStringList& entries, const QString& text) {
  QStringList result{text};
  for (const QString& entry : entries) {
    if (result.size() >= kMaxRecentEntries) break;
    if (entry.compare(text, Qt::CaseInsensitive) != 0) result << entry;
  }
  return result;
}

QString searchFormKey() { return kProductSettingsKey + QStringLiteral("\\FileSearchForm"); }
QString recentTermsKey() { return kProductSettingsKey + QStringLiteral("\\FileSearch\\TermList"); }
QString recentFoldersKey() { return kProductSettingsKey + QStringLiteral("\\FileSearch\\FolderList"); }

QStringList loadRecentList(const QString& key) {
  QStringList entries;
  if (!bRegKeyExists(HKEY_LOCAL_MACHINE, key)) return entries;
  for (const auto& [name, value] : EnumRegValues(HKEY_LOCAL_MACHINE, key)) {
    if (name.isEmpty() && !value.isValid()) continue;  // a key without values
    entries << value.toString();
  }
  return entries;
}

void saveRecentList(const QString& key, const QStringList& entries) {
  // The key is deleted and made anew so that numbered values beyond the new list's length do not
  // survive from a longer earlier list.
  if (bRegKeyExists(HKEY_LOCAL_MACHINE, key)) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, key);
  CreateRegKey(HKEY_LOCAL_MACHINE, key);
  for (qsizetype i = 0; i < entries.size(); ++i)
    SetRegValue(HKEY_LOCAL_MACHINE, key, QString::number(i), 1, entries[i]);
}

}  // namespace vxa
