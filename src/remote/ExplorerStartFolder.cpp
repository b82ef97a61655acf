/*
 * Picks the folder the explorer opens in, falling back step by step to the conversation folder.
 */
#include "remote/ExplorerStartFolder.h"

#include "remote/CompileRun.h"
#include "remote/ServerPaths.h"

namespace vxa {

QString explorerDefaultFolder() {
  QString folder = kConversationFolder;
  if (folder.endsWith(u'/')) folder.chop(1);
  return folder;
}

QString explorerStartFolder(const QString& strStartRemoteFolder, const QString& newestRecentFile,
                            const std::function<bool(const QString&)>& folderExists,
                            const QStringList& bookmarks) {
  if (!strStartRemoteFolder.isEmpty()) return strStartRemoteFolder;
  if (!newestRecentFile.isEmpty()) {
    const QString folder = remoteParentFolderName(newestRecentFile);
    // An empty folderExists counts as no, so the recent file's folder is then skipped.
    if (folderExists && folderExists(folder)) return folder;
  }
  // With a single bookmark this is passed over; with two or more, the last one is used.
  if (bookmarks.size() > 1) return bookmarks.last();
  return explorerDefaultFolder();
}

}  // namespace vxa
