#pragma once
// What the remote tests need of the test server: its address and login from
// the environment that testserver/with-server exports, its control script,
// and a fixture that skips when the tests run without the server.
#include "platform/hostkeys.h"
#include "platform/sshclient.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace vxa::test {

struct TestServerEnv {
  SshEndpoint endpoint;
  QString control;  // the control script: start, stop, restart, rekey, restore-key
  QString dir;      // the server's scratch folder
};

// Nothing when VXA_TEST_SSH_HOST is not set (a developer's plain test run).
std::optional<TestServerEnv> testServerEnv();

// Runs one subcommand of the control script; true when it succeeded.
bool controlTestServer(const QString& subcommand);

// A tmpfs of the given size over the folder (made when missing), and a
// file that fills what is left of it, so the next write there finds the
// disk full. The test runs in the server's mount namespace, so the server
// sees the same disk.
bool mountSmallDisk(const QString& folder, int kilobytes = 256);
bool fillDisk(const QString& folder);
void unmountDisk(const QString& folder);

// The SHA-256 fingerprint of the server's current host key, found without
// our own code (ssh-keyscan and ssh-keygen), e.g. "SHA256:...".
QString scannedHostKeyFingerprint();

// The notice of a refused login, and the one of a server whose host key is
// no longer the recorded one (it names the key the server now presents and
// the file of recorded keys).
inline const QString kLoginFailedNotice =
    "Login failed - could be invalid credentials or a timing problem with the remote server";
QString changedHostKeyNotice(const QString& host);

// The refusal of a text with a control character for a command on the
// server; `visible` is the text with each control character shown as ^X.
inline QString controlCharacterRefusal(const QString& visible) {
  return "The text \"" + visible +
         "\" contains a control character (such as a tab or a line break) and cannot be used in a command on the "
         "server. Nothing was sent.";
}

// Processes events until done() holds; false when that did not happen within
// the cap (a safety net against a hanging test, not a timing check).
bool waitFor(const std::function<bool()>& done, int capMilliseconds = 30000);

// A decider that trusts whatever key a server presents first.
bool trustFirstContact(const HostKeyCheck&);

// Base of the tests against the server. Skips without it; gives every test
// an empty registry folder of its own, so the recorded host keys start empty.
class RemoteTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  const SshEndpoint& endpoint() const { return server_->endpoint; }
  QString knownHostsText() const;

  std::optional<TestServerEnv> server_;
  QTemporaryDir registry_;

private:
  QByteArray savedRegistry_;
};

}  // namespace vxa::test
