#pragma once
// The local mirror: every server file the IDE works on has a working copy at
// the same path below the LocalRoot folder beside the executable. This is the
// one place where server paths and mirror paths are turned into each other.
// The folders' names beside the executable are in shell/ProgramFolderFiles.h.
#include "shell/ProgramFolderFiles.h"

#include <QFileDevice>
#include <QString>

namespace vxa {

// Shown, followed by the path, when a path cannot be mapped because it lies
// (or would lie) outside the mirror.
inline const QString kPathOutsideMirrorText =
    QStringLiteral("This path lies outside the local file root: ");

// The mirror root of this program folder, without a trailing "/".
QString defaultMirrorRoot();

// The mirror holds copies of server files, which are no business of other
// local users: the root is the user's alone (mode 0700), and so is every
// file fetched or created in it (0600).
inline constexpr QFileDevice::Permissions kMirrorFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Creates the root with mode 0700, or gives an existing one that mode.
// False when neither worked.
bool makeMirrorRootPrivate(const QString& mirrorRoot);
// Makes the root as makeMirrorRootPrivate does and tells whether working
// copies can be written in it: "" when they can, otherwise what is wrong,
// in the words start-up shows ("the folder \"…\" cannot be written (…)").
QString mirrorRootUnwritableReason(const QString& mirrorRoot);

// Makes a working copy that is missing, with its folders, as an empty file
// that is the user's alone, so a save never depends on the copy it was
// opened from still being there. An existing file is left as it is.
// Throws vxa::RuntimeError when the folders or the file cannot be made.
void makeWorkingCopy(const QString& mirrorPath);

// Mirror path of a server path: the root followed by the server path, with
// "." and ".." resolved. "" for an empty path, a path that is not absolute,
// and a path whose ".." would climb out of the mirror root.
QString mirrorPathFromServerPath(const QString& mirrorRoot, const QString& serverPath);

// Server path of a mirror path: what follows the root, starting with "/".
// "" for the root itself and for any path that does not lie below the root
// once "." and ".." are resolved.
QString serverPathFromMirrorPath(const QString& mirrorRoot, const QString& localPath);

}  // namespace vxa
