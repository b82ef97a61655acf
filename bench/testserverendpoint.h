#pragma once
// The test server's login as testserver/with-server gives it to the command
// it runs; an empty host means the bench runs outside it.
#include "platform/sshclient.h"

#include <QtGlobal>
#include <cstdio>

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

// The same, saying on stderr what to do when the bench runs outside it.
inline vxa::SshEndpoint testServerOrSayWhy() {
  const vxa::SshEndpoint endpoint = testServer();
  if (endpoint.host.isEmpty())
    std::fprintf(stderr, "VXA_TEST_SSH_HOST is not set: run inside testserver/with-server\n");
  return endpoint;
}

}  // namespace bench
