#pragma once
// The program's one SFTP service with its mirror and its transfers, made on
// first use together with the debug log window they write to, and kept for
// the whole run.
#include "remote/ServerMirror.h"
#include "remote/SftpService.h"
#include "remote/SftpTransfers.h"

namespace vxa {

SftpService& sftpService();
ServerMirror& serverMirror();
SftpTransfers& sftpTransfers();
// Closes the session and forgets the service, so the next use starts a
// fresh one (a new connection, tests).
void unloadSftpService();

}  // namespace vxa
