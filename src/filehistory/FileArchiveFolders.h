#pragma once
// Local folders that the archive and the fetched history files go into,
// made with a reason when they cannot be: the path in the way and what the
// file system said, in words a message can show.
#include <QString>

namespace vxa {

// Makes one folder whose parent must exist. "" when the folder is there
// (made now or before); otherwise why not, e.g. "its parent folder /a does
// not exist", "/a/b is a file, not a folder" or the system's own reason.
QString makeFolderSayingWhy(const QString& folder);

// The same, making every missing level.
QString makeFolderPathSayingWhy(const QString& folder);

}  // namespace vxa
