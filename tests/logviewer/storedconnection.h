#pragma once
// What the IDE leaves in the shared settings at its start: the test
// server's connection, which a Tailwick window made in a test logs in with.
#include "platform/sshclient.h"
#include "remote/ConnectionSettings.h"
#include "shell/RegistryAPI.h"

namespace vxa::test {

inline void storeConnectionTo(const SshEndpoint& server) {
  CreateRegKey(HKEY_LOCAL_MACHINE, kConnectionSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Server Name", 1, server.host);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Port", 4, server.port);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Login", 1, server.user);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "PWHash", 1, pwHashFromPassword(server.password));
}

}  // namespace vxa::test
