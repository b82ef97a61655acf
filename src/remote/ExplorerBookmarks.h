#pragma once
// The explorer's bookmarks: server folders in the order they were marked,
// after the root, which is always the first entry of a fresh list. Each is
// held, listed and stored in its shown form (platform/remotenames.h), which
// is plain text and names every byte of the folder's path. The connection
// settings store them (ConnectionSettings, "Bookmarks").
#include <QString>
#include <QStringList>
#include <optional>

namespace vxa {

inline const QString kBookmarksClearedText = QStringLiteral("Bookmarks cleared");

// The list with the folder (a server path) appended; a folder already
// marked is marked again.
QStringList withBookmark(const QStringList& bookmarks, const QString& folder);
// The list that Clear leaves: the root alone.
QStringList clearedBookmarks();
// The server paths the bookmarks name.
QStringList bookmarkedFolders(const QStringList& bookmarks);
// Why the folder the path box names cannot be marked, or nothing when it
// can: only the folder listed is marked, so a path typed and not listed
// (perhaps no folder at all) is never stored.
std::optional<QString> refusalOfBookmark(const QString& listedFolder, const QString& pathBoxFolder);

}  // namespace vxa
