#pragma once
// What the search window keeps in the settings store: its position and
// options below "FileSearchForm", and the recent search terms and folders,
// newest first, below "FileSearch".
#include <QString>
#include <QStringList>

namespace vxa {

constexpr int kMaxRecentEntries = 20;

// The list after the text was used: the text at the front in its latest
// letter case, an entry equal to it in any case dropped, at most 20 kept.
QStringList recordRecentEntry(const QStringList& entries, const QString& text);

// Subkeys below the product settings key.
QString searchFormKey();       // ...\FileSearchForm
QString recentTermsKey();      // ...\FileSearch\TermList
QString recentFoldersKey();    // ...\FileSearch\FolderList

// A recent list as stored ("0" the newest); empty when the key is missing.
QStringList loadRecentList(const QString& key);
// Rewrites the list's key with exactly these entries.
void saveRecentList(const QString& key, const QStringList& entries);

}  // namespace vxa
