#pragma once
// The folder the explorer opens in when it is shown.
#include <QString>
#include <QStringList>
#include <functional>

namespace vxa {

// The conversation folder, without its closing "/".
QString explorerDefaultFolder();

// The first that applies: the caller's start folder; the folder of the
// newest recent file, when that folder exists on the server; the last
// bookmark, when more than the root is bookmarked; the conversation folder.
// folderExists is asked only about the recent file's folder.
QString explorerStartFolder(const QString& strStartRemoteFolder, const QString& newestRecentFile,
                            const std::function<bool(const QString&)>& folderExists,
                            const QStringList& bookmarks);

}  // namespace vxa
