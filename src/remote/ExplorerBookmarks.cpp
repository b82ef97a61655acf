/*
 * Keeps the explorer's bookmarks in their shown form. A folder is converted with shownRemoteName
 * when added and back with remoteNameFromShown when used, and clearing leaves only the root.
 */
#include "remote/ExplorerBookmarks.h"

#include "platform/remotenames.h"

namespace vxa {

QStringList withBookmark(const QStringList& bookmarks, const QString& folder) {
  return bookmarks + QStringList{shownRemoteName(folder)};
}

QStringList clearedBookmarks() { return {QStringLiteral("/")}; }

QStringList bookmarkedFolders(const QStringList& bookmarks) {
  QStringList folders;
  for (const QString& bookmark : bookmarks) folders << remoteNameFromShown(bookmark);
  return folders;
}

std::optional<QString> refusalOfBookmark(const QString& listedFolder, const QString& pathBoxFolder) {
  // Gives a refusal text when nothing is listed or the path box names another folder; nullopt
  // means the bookmark may be added.
  if (listedFolder.isEmpty()) return QStringLiteral("No folder is listed, so none was bookmarked.");
  if (pathBoxFolder != listedFolder)
    return QStringLiteral("Only the folder listed can be bookmarked: %1 is not listed. Press Enter to list it, "
                          "then bookmark it.")
        .arg(shownRemoteName(pathBoxFolder));
  return std::nullopt;
}

}  // namespace vxa
