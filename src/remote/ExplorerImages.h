#pragma once
// The pictures of the remote file explorer: its tool buttons and the file
// and folder icons of its list.
#include <QIcon>

namespace vxa {

// The explorer's icon list imgListIcons: 3 rename, 4 new folder, 5 delete,
// 7 parent folder, 8 refresh.
QIcon explorerIcon(int index);
// The toolbar images "Bookmark" and "ClearBookmarks".
QIcon explorerToolbarImage(const QString& key);
// The list's row icons (imgListFiles): 1 file, 2 folder.
QIcon explorerFileIcon(int index);

}  // namespace vxa
