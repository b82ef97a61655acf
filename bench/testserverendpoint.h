#pragma once
// The test server's login as testserver/with-server gives it to the command
// it runs; an empty host means the bench runs outside it.
#include "platform/sshclient.h"

#include <QtGlobal>

namespace bench {

inline vxa::SshEndpoint testServer() {
  vxa::SshEndpoint endpoint;
  endpoint.host = qEnvironmentVariable("VXA_TEST_SSH_HOST");
  endpoint.port = qEnvironmentVariableIntValue("VXA_TEST_SSH_PORT");
  if (endpoint.port == 0) endpoint.port = 22;
  endpoint.user = qEnvironmentVariable("VXA_TEST_SSH_USER");
  endpoint.password = qEnvironmentVariable("VXA_TEST_SSH_PASSWORD");
  return endpoint;
}

}  // namespace bench
