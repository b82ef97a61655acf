#include "opensshsftp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

namespace bench {
namespace {

constexpr int kCommandTimeoutMs = 600000;

// The line sftp's local printf writes for mark n; the command line as sftp
// may echo it ("%s" in place of "-") does not read as the mark.
QByteArray markLine(int n) { return "VXA-MARK--" + QByteArray::number(n) + "-END"; }
QByteArray markCommand(int n) { return "!printf 'VXA-MARK-%s" + QByteArray::number(n) + "-END\\n' -\n"; }

}  // namespace

OpenSshSftp::OpenSshSftp(const vxa::SshEndpoint& endpoint, const QString& scratch, const QString& cipher)
    : endpoint_(endpoint), scratch_(scratch), cipher_(cipher) {}

QStringList OpenSshSftp::options() const {
  return {"-q",
          "-o", "ControlMaster=no",
          "-o", "ControlPath=none",
          "-o", "UserKnownHostsFile=" + scratch_ + "/openssh_known_hosts",
          "-o", "GlobalKnownHostsFile=/dev/null",
          "-o", "StrictHostKeyChecking=accept-new",
          "-o", "PubkeyAuthentication=no",
          "-o", "PreferredAuthentications=password",
          "-o", "Ciphers=" + cipher_,
          "-o", "Port=" + QString::number(endpoint_.port)};
}

// The password comes from an askpass helper that reads it from the
// environment, so it appears on no command line.
bool OpenSshSftp::prepare() {
  QFile askpass(scratch_ + "/askpass");
  if (!askpass.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(askpass.fileName()));
    return false;
  }
  askpass.write("#!/bin/sh\nprintf '%s\\n' \"$VXA_BENCH_PASSWORD\"\n");
  askpass.close();
  return askpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Three marks around the command: the first two are apart by what one local
// printf costs sftp, the last two by the command and one more printf, so
// the command alone is their difference.
double OpenSshSftp::timedCommand(const QString& command) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SSH_ASKPASS", scratch_ + "/askpass");
  env.insert("SSH_ASKPASS_REQUIRE", "force");
  env.insert("VXA_BENCH_PASSWORD", endpoint_.password);
  QProcess sftp;
  sftp.setProcessEnvironment(env);
  sftp.start("sftp", options() + QStringList{endpoint_.user + "@" + endpoint_.host});
  if (!sftp.waitForStarted()) return -1;
  sftp.write(markCommand(1) + markCommand(2) + command.toUtf8() + "\n" + markCommand(3) + "quit\n");
  sftp.closeWriteChannel();

  QElapsedTimer clock;
  clock.start();
  qint64 at[4] = {};
  QByteArray output;
  int next = 1;
  while (next <= 3) {
    const qsizetype found = output.indexOf(markLine(next));
    if (found >= 0) {
      at[next++] = clock.nsecsElapsed();
      output.remove(0, found + markLine(next - 1).size());
      continue;
    }
    if (sftp.state() == QProcess::NotRunning || !sftp.waitForReadyRead(kCommandTimeoutMs)) break;
    output += sftp.readAllStandardOutput();
  }
  sftp.waitForFinished(kCommandTimeoutMs);
  const QByteArray errors = sftp.readAllStandardError().trimmed();
  if (next <= 3 || !errors.isEmpty()) {
    std::fprintf(stderr, "sftp did not finish %s: %s\n", qPrintable(command), errors.constData());
    return -1;
  }
  return double((at[3] - at[2]) - (at[2] - at[1])) / 1e9;
}

}  // namespace bench
