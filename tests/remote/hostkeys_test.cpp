/*
 * Tests how host keys are recorded and checked. The first two tests only check the pure helpers:
 * the entry name used for a host and port, and where the known-hosts file lives according to
 * environment variables. The fixture tests connect to the test server with SshClient and
 * SftpClient, passing a decider callback that is asked about an unknown key. They check that only
 * an accepted key is written, that a recorded key passes without asking, and that a changed key is
 * refused without asking. RekeyedServer swaps the server's key for its own lifetime.
 */
#include "platform/hostkeys.h"
#include "platform/sftpclient.h"
#include "platform/sshclient.h"
#include "remote/testserver_env.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vxa;

// Port 22 gives the bare host name, and any other port gives "[host]:port", so 2222 becomes
// "[vxa.example]:2222".
TEST(HostKeys, EntryNameNamesThePortOffTwentyTwo) {
  struct Case { const char* host; int port; const char* entry; } cases[] = {
      {"vxa.example", 22, "vxa.example"},
      {"vxa.example", 2222, "[vxa.example]:2222"},
      {"127.0.0.1", 8022, "[127.0.0.1]:8022"},
  };
  for (const Case& c : cases) EXPECT_EQ(hostkeys::entryName(c.host, c.port), c.entry);
}

// The cases trace the lookup order. A non-empty VXA_REGISTRY_DIR is used as it is. Otherwise
// XDG_CONFIG_HOME/quarnel is used, and otherwise HOME/.config/quarnel. An empty variable counts as
// unset.
TEST(HostKeys, FileLivesInTheRegistryFolder) {
  struct Case { const char* registry; const char* xdg; const char* home; const char* path; } cases[] = {
      {"/srv/reg", "/x", "/h", "/srv/reg/known_hosts"},
      {"", "/x/config", "/h", "/x/config/quarnel/known_hosts"},
      {"", "", "/home/ann", "/home/ann/.config/quarnel/known_hosts"},
  };
  // EXPECT_EQ never leaves the loop early, so the restore below always puts the caller's
  // environment back.
  const QByteArray saved[] = {qgetenv("VXA_REGISTRY_DIR"), qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME")};
  for (const Case& c : cases) {
    qputenv("VXA_REGISTRY_DIR", c.registry);
    qputenv("XDG_CONFIG_HOME", c.xdg);
    qputenv("HOME", c.home);
    EXPECT_EQ(hostkeys::knownHostsPath(), c.path) << c.path;
  }
  qputenv("VXA_REGISTRY_DIR", saved[0]);
  qputenv("XDG_CONFIG_HOME", saved[1]);
  qputenv("HOME", saved[2]);
}

namespace {

class HostKeyTest : public test::RemoteTest {};

// Puts the server's original key back however the test ends.
struct RekeyedServer {
  RekeyedServer() { ok = test::controlTestServer("rekey"); }
  ~RekeyedServer() { test::controlTestServer("restore-key"); }
  // The test asserts this before scanning, since a failed rekey would leave the old key in place.
  bool ok = false;
};

}  // namespace

TEST_F(HostKeyTest, IsRecordedLooksOnlyAtTheRecordOfThatHostAndPort) {
  const SshEndpoint& server = endpoint();
  // The fixture is expected to start with no record at all.
  EXPECT_FALSE(hostkeys::isRecorded(server.host, server.port)) << "nothing recorded yet";
  SftpClient files;
  ASSERT_TRUE(files.open(server, test::trustFirstContact)) << files.lastError().toStdString();
  EXPECT_TRUE(hostkeys::isRecorded(server.host, server.port));
  // A record matches host and port together, so a neighbouring port or another host finds nothing.
  EXPECT_FALSE(hostkeys::isRecorded(server.host, server.port + 1));
  EXPECT_FALSE(hostkeys::isRecorded("elsewhere.example", server.port));
}

TEST_F(HostKeyTest, FirstContactIsRecordedOnlyWhenAccepted) {
  const QString fingerprint = test::scannedHostKeyFingerprint();
  ASSERT_TRUE(fingerprint.startsWith("SHA256:")) << fingerprint.toStdString();

  HostKeyCheck asked;
  int questions = 0;
  // Each decider counts the call and keeps the check it was shown. It holds asked and questions by
  // reference and its own trust value by copy.
  auto answer = [&](bool trust) {
    return [&, trust](const HostKeyCheck& check) {
      asked = check;
      ++questions;
      return trust;
    };
  };

  SshClient shell;
  EXPECT_FALSE(shell.open(endpoint(), answer(false)));
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(asked.verdict, HostKeyVerdict::Unknown);
  EXPECT_EQ(asked.fingerprint, fingerprint);
  EXPECT_EQ(asked.host, endpoint().host);
  EXPECT_FALSE(shell.isActive());
  EXPECT_EQ(knownHostsText(), "") << "a declined key must not be recorded";

  // Without a decider an unknown key is refused too.
  SftpClient files;
  EXPECT_FALSE(files.open(endpoint()));
  EXPECT_EQ(files.lastHostKeyCheck().verdict, HostKeyVerdict::Unknown);
  EXPECT_EQ(knownHostsText(), "");

  ASSERT_TRUE(shell.open(endpoint(), answer(true))) << shell.lastError().toStdString();
  EXPECT_EQ(questions, 2);
  EXPECT_TRUE(knownHostsText().startsWith(hostkeys::entryName(endpoint().host, endpoint().port) + " "));
  // Once written, the file must be readable and writable by its owner alone.
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(hostkeys::knownHostsPath()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Recorded: both kinds of session pass silently.
  shell.close();
  // These deciders would refuse if asked, so questions staying at 2 proves neither kind of session
  // asked.
  ASSERT_TRUE(shell.open(endpoint(), answer(false))) << shell.lastError().toStdString();
  ASSERT_TRUE(files.open(endpoint(), answer(false))) << files.lastError().toStdString();
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(files.lastHostKeyCheck().verdict, HostKeyVerdict::Known);
}

TEST_F(HostKeyTest, ChangedKeyIsRefusedForShellAndFiles) {
  {
    SshClient first;
    ASSERT_TRUE(first.open(endpoint(), test::trustFirstContact)) << first.lastError().toStdString();
  }
  // This is the record from the first trusted contact, compared at the end to show that refusals
  // rewrote nothing.
  const QString recorded = knownHostsText();
  RekeyedServer rekeyed;
  ASSERT_TRUE(rekeyed.ok);
  const QString newFingerprint = test::scannedHostKeyFingerprint();

  int questions = 0;
  // The comma expression counts the call and then accepts, so any question would both show in the
  // count and let the session through.
  auto wouldTrust = [&](const HostKeyCheck&) { return ++questions, true; };
  SshClient shell;
  SftpClient files;
  EXPECT_FALSE(shell.open(endpoint(), wouldTrust));
  EXPECT_FALSE(files.open(endpoint(), wouldTrust));
  EXPECT_EQ(questions, 0) << "a changed key is refused, never offered";
  for (const HostKeyCheck& check : {shell.lastHostKeyCheck(), files.lastHostKeyCheck()}) {
    EXPECT_EQ(check.verdict, HostKeyVerdict::Changed);
    EXPECT_EQ(check.fingerprint, newFingerprint);
  }
  EXPECT_TRUE(shell.lastError().contains("has changed")) << shell.lastError().toStdString();
  EXPECT_TRUE(files.lastError().contains("has changed")) << files.lastError().toStdString();
  EXPECT_FALSE(shell.isActive());
  EXPECT_FALSE(files.isActive());
  EXPECT_EQ(knownHostsText(), recorded);
}
