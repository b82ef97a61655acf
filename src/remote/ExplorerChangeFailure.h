#pragma once
// Why a change the explorer asked of the server failed, in words a user can
// act on, and the texts of the refusals made before anything is sent: the
// one place for the explorer's failure wording. A server of protocol 3
// answers most refusals with a bare "failure" (and names too long with "bad
// message"), so the reason is found by looking: at the path and its folder
// as they are now, and at the file system that holds them.
#include "platform/errorstep.h"

#include <QString>
#include <optional>

namespace vxa {

class SftpClient;

// The longest name (one path component) a server's file system keeps.
constexpr int kMaxNameBytes = 255;

// The change that failed.
enum class ExplorerChange { CreateFile, CreateFolder, Delete, Rename, Upload };

// Refusals of a name before anything is sent.
QString nameTooLongText(const QString& name);
QString controlCharacterInNameText(const QString& name);
// The session is gone and could not be opened again (or was never open).
QString connectionDownText(bool everConnected, const QString& why);
// An upload the connection broke off: the old file is kept, and the
// partial copy beside it goes when the session comes back.
QString uploadBrokenOffText(const QString& target);

// The message for a change of path that failed with the given error; for a
// rename, target is the new path. Looks at the server (never throws).
QString explainedChangeFailure(SftpClient& client, ExplorerChange change, const QString& path,
                               const RuntimeError& error, const QString& target = QString());

}  // namespace vxa
