#pragma once
// What a command that needs the server does when it finds the connection
// down: it says so once, in one message that names the cause, and ends
// there. Nothing is closed because of it and no file is called missing. The
// sessions are opened again by the next use, so once the server is back the
// next command works without a restart.
#include "platform/errorstep.h"

#include <QString>

namespace vxa {

inline const QString kConnectionDownText = QStringLiteral(
    "The connection to the server is down, so this could not be done on the server.  Nothing was closed, and text "
    "not yet saved there stays where it was typed, marked as changed.  Please try again once the server can be "
    "reached; the program connects again by itself.");

// Whether an error number means that the connection is down: there is no
// session, it broke, or it could not be opened.
bool isConnectionDown(int errorNumber);
inline bool isConnectionDown(const StepFailure& failure) { return isConnectionDown(failure.number); }

// Shows kConnectionDownText, unless the running command has shown it
// already; later steps of that command stay quiet about it.
void tellConnectionDown();
// Whether the running command has found the connection down: a step that
// needs the server ends the command there.
bool connectionFoundDown();

// The check a command makes before it changes anything: opens again
// whichever session (the shell, the file session) the server or the network
// ended. False, after tellConnectionDown, when either cannot be opened.
bool serverReachable();

}  // namespace vxa
