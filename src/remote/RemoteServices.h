#pragma once
// The remote sessions as start-up sees them: the application wires this into
// the start-up services (StartupServices::remote).
#include "shell/StartupPorts.h"

namespace vxa {

// Empties the local mirror (ServerMirror), loads the SSH console, whose load
// is the whole connection at start (ServerShell::Form_Load), and reports
// whether the SFTP session is open.
RemotePort& quindleRemotePort();

}  // namespace vxa
