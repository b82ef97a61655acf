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

// The longest local name the mirror makes, in bytes: what the disk holds
// (255) less room for the temporary names a fetch or a save writes beside
// a copy.
inline constexpr qsizetype kLongestLocalName = 200;
// The longest local path the mirror makes, in bytes, below the system's
// 4,095 by the same room.
inline constexpr qsizetype kLongestLocalPath = 4000;

// The local name of one server name, its own and no other's: a server name
// holds bytes, a local name here is text.
//  - A byte that is no part of valid UTF-8 is written "%XX" (its value in
//    hex), so a name and its twin spelled with U+FFFD stay apart.
//  - A "%" that would read as such an escape (followed by two hex digits or
//    by "~") is written "%25"; any other "%" stays, so names that hold no
//    such byte keep their own spelling.
//  - A name longer than kLongestLocalName bytes is cut at a whole character
//    and ends in "%~", a digest of its bytes and its extension (up to 16
//    bytes), which the program goes by.
QString localNameOfServerName(const QString& serverName);

// Mirror path of a server path: the root followed by the server path, with
// "." and ".." resolved and each name made its local name. A path longer
// than kLongestLocalPath keeps its file name in a folder "%~<digest>" of
// its server folder, right below the root. "" for an empty path, a path
// that is not absolute, a path whose ".." would climb out of the mirror
// root, and one that fits the local limit in no way.
QString mirrorPathFromServerPath(const QString& mirrorRoot, const QString& serverPath);

// Server path of a mirror path: what follows the root, starting with "/",
// each local name turned back into its server name. "" for the root itself,
// for any path that does not lie below the root once "." and ".." are
// resolved, and for a name that no server name maps to (a shortened one is
// known only once its server name was mapped in this run).
QString serverPathFromMirrorPath(const QString& mirrorRoot, const QString& localPath);

}  // namespace vxa
