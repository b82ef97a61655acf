// Fills the shared connection settings for the test server, so that a new
// user of `scripts/run` sees the IDE connect at once. Reads the server's
// address and test credential from the environment that with-server exports.
#include "remote/ConnectionSettings.h"
#include "shell/RegistryAPI.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString host = qEnvironmentVariable("VXA_TEST_SSH_HOST");
  if (host.isEmpty()) {
    std::fprintf(stderr, "vxa-demo-settings: run inside testserver/with-server\n");
    return 2;
  }
  using namespace vxa;
  if (!bRegKeyExists(HKEY_LOCAL_MACHINE, kConnectionSettingsKey)) CreateRegKey(HKEY_LOCAL_MACHINE, kConnectionSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Server Name", 1, host);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Port", 4, qEnvironmentVariable("VXA_TEST_SSH_PORT", "22").toInt());
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Login", 1, qEnvironmentVariable("VXA_TEST_SSH_USER", "root"));
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "PWHash", 1,
              pwHashFromPassword(qEnvironmentVariable("VXA_TEST_SSH_PASSWORD")));
  return 0;
}
