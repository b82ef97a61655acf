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

// True when a component of the path is "." or "..". The server resolves
// such a path through its links, the mirror by its text: "/a/lnk/../b"
// would be one file there and another here. Paths from server data that
// hold them are refused before they are mapped or fetched.
bool holdsDotComponent(const QString& serverPath);
// Shown, followed by the path, when such a path is refused.
inline const QString kDotComponentRefusalText =
    QStringLiteral("This server path holds a \".\" or \"..\" folder and is not opened: ");

}  // namespace vxa
