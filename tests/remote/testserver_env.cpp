#include "remote/testserver_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace vxa::test {

std::optional<TestServerEnv> testServerEnv() {
  QString host = qEnvironmentVariable("VXA_TEST_SSH_HOST");
  if (host.isEmpty()) return std::nullopt;
  TestServerEnv env;
  env.endpoint.host = host;
  env.endpoint.port = qEnvironmentVariableIntValue("VXA_TEST_SSH_PORT");
  if (env.endpoint.port == 0) env.endpoint.port = 22;
  env.endpoint.user = qEnvironmentVariable("VXA_TEST_SSH_USER");
  env.endpoint.password = qEnvironmentVariable("VXA_TEST_SSH_PASSWORD");
  env.control = qEnvironmentVariable("VXA_TESTSERVER_CONTROL");
  env.dir = qEnvironmentVariable("VXA_TESTSERVER_DIR");
  return env;
}

bool controlTestServer(const QString& subcommand) {
  auto env = testServerEnv();
  if (!env || env->control.isEmpty()) return false;
  QProcess process;
  process.start(env->control, {subcommand});
  return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

bool mountSmallDisk(const QString& folder, int kilobytes) {
  if (!QDir().mkpath(folder)) return false;
  QProcess mount;
  mount.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", QStringLiteral("size=%1k").arg(kilobytes),
                                        "vxa-small-disk", folder});
  return mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

bool fillDisk(const QString& folder) {
  QFile filler(folder + QStringLiteral("/filler"));
  if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  const QByteArray block(4096, 'f');
  while (filler.write(block) == block.size()) {
  }
  return true;
}

void unmountDisk(const QString& folder) {
  QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
}

QString scannedHostKeyFingerprint() {
  auto env = testServerEnv();
  if (!env) return {};
  QProcess scan;
  scan.start(QStringLiteral("ssh-keyscan"),
             {"-t", "ed25519", "-p", QString::number(env->endpoint.port), env->endpoint.host});
  if (!scan.waitForFinished(30000)) return {};
  QProcess hash;
  hash.start(QStringLiteral("ssh-keygen"), {"-l", "-E", "sha256", "-f", "-"});
  hash.write(scan.readAllStandardOutput());
  hash.closeWriteChannel();
  if (!hash.waitForFinished(30000)) return {};
  // "256 SHA256:abc... 127.0.0.1 (ED25519)"
  const QStringList words = QString::fromUtf8(hash.readAllStandardOutput()).split(' ');
  return words.size() > 1 ? words[1] : QString();
}

QString changedHostKeyNotice(const QString& host) {
  return "The host key of " + host + " has changed: the server now presents " + scannedHostKeyFingerprint() +
         ", which differs from the key recorded at the first connection. Someone may be intercepting the "
         "connection, so the connection is refused.\n\nIf the server's key was changed on purpose, remove the "
         "line of " + host + " from " + hostkeys::knownHostsPath() + ".";
}

bool waitFor(const std::function<bool()>& done, int capMilliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > capMilliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

bool trustFirstContact(const HostKeyCheck&) { return true; }

void RemoteTest::SetUp() {
  server_ = testServerEnv();
  if (!server_) GTEST_SKIP() << "VXA_TEST_SSH_HOST is not set: run inside testserver/with-server";
  ASSERT_TRUE(registry_.isValid());
  savedRegistry_ = qgetenv("VXA_REGISTRY_DIR");
  qputenv("VXA_REGISTRY_DIR", QFile::encodeName(registry_.path()));
}

void RemoteTest::TearDown() {
  if (server_) qputenv("VXA_REGISTRY_DIR", savedRegistry_);
}

QString RemoteTest::knownHostsText() const {
  QFile file(hostkeys::knownHostsPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace vxa::test
