#pragma once
// Taking server paths ("/" separated) apart, from the text alone: nothing is
// asked of the server.
#include <QString>

namespace vxa {

// Text after the last "/"; "" for a path without "/" and for one ending in "/".
QString remoteFileName(const QString& fullRemotePath);
// Parent folder of the last component: a trailing "/" is ignored, a component
// directly below the root gives "/", a path without "/" (or "/") gives "".
QString remoteParentFolderName(const QString& path);
// Text after the last ":", "\" or "/" (local or server names alike).
QString extractFileName(const QString& fileName);

}  // namespace vxa
