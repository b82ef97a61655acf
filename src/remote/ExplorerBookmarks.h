#pragma once
// The explorer's bookmarks: server folders in the order they were marked,
// after the root, which is always the first entry of a fresh list. The
// connection settings store them (ConnectionSettings, "Bookmarks").
#include <QString>
#include <QStringList>

namespace vxa {

inline const QString kBookmarksClearedText = QStringLiteral("Bookmarks cleared");

// The list with the folder appended; a folder already marked is marked again.
QStringList withBookmark(const QStringList& bookmarks, const QString& folder);
// The list that Clear leaves: the root alone.
QStringList clearedBookmarks();

}  // namespace vxa
