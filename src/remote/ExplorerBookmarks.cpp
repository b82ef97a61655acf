#include "remote/ExplorerBookmarks.h"

namespace vxa {

QStringList withBookmark(const QStringList& bookmarks, const QString& folder) { return bookmarks + QStringList{folder}; }

QStringList clearedBookmarks() { return {QStringLiteral("/")}; }

}  // namespace vxa
