#include "opensshsftp.h"

#include <QFile>
#include <cstdio>

namespace bench {
namespace {

constexpr int kCommandTimeoutMs = 600000;

}  // namespace

OpenSshSftp::OpenSshSftp(const vxa::SshEndpoint& endpoint, const QString& scratch, const QString& cipher)
    : endpoint_(endpoint), scratch_(scratch), cipher_(cipher) {}

OpenSshSftp::~OpenSshSftp() {
  if (sftp_.state() != QProcess::NotRunning) {
    sftp_.closeWriteChannel();
    if (!sftp_.waitForFinished(5000)) sftp_.kill();
  }
  if (masterUp_) {
    QProcess stop;
    stop.setProcessEnvironment(environment());
    stop.start("ssh", commonOptions() + QStringList{"-O", "exit", endpoint_.user + "@" + endpoint_.host});
    stop.waitForFinished(5000);
  }
}

QStringList OpenSshSftp::commonOptions() const {
  return {"-o", "ControlPath=" + scratch_ + "/openssh-control",
          "-o", "UserKnownHostsFile=" + scratch_ + "/openssh_known_hosts",
          "-o", "GlobalKnownHostsFile=/dev/null",
          "-o", "StrictHostKeyChecking=accept-new",
          "-o", "PubkeyAuthentication=no",
          "-o", "PreferredAuthentications=password",
          "-o", "Port=" + QString::number(endpoint_.port)};
}

// The password comes from an askpass helper that reads it from the
// environment, so it appears on no command line.
QProcessEnvironment OpenSshSftp::environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SSH_ASKPASS", scratch_ + "/askpass");
  env.insert("SSH_ASKPASS_REQUIRE", "force");
  env.insert("VXA_BENCH_PASSWORD", endpoint_.password);
  return env;
}

bool OpenSshSftp::start() {
  QFile askpass(scratch_ + "/askpass");
  if (!askpass.open(QIODevice::WriteOnly)) return false;
  askpass.write("#!/bin/sh\nprintf '%s\\n' \"$VXA_BENCH_PASSWORD\"\n");
  askpass.close();
  askpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  // -f: the master goes to the background once it has logged in.
  QProcess master;
  master.setProcessEnvironment(environment());
  master.start("ssh", commonOptions() + QStringList{"-o", "ControlMaster=yes", "-o", "ControlPersist=yes",
                                                    "-c", cipher_, "-f", "-N",
                                                    endpoint_.user + "@" + endpoint_.host});
  if (!master.waitForFinished(60000) || master.exitCode() != 0) {
    std::fprintf(stderr, "the OpenSSH master did not log in: %s\n", master.readAllStandardError().constData());
    return false;
  }
  masterUp_ = true;

  sftp_.setProcessEnvironment(environment());
  sftp_.start("sftp", QStringList{"-q"} + commonOptions() + QStringList{"-o", "ControlMaster=no",
                                                                         endpoint_.user + "@" + endpoint_.host});
  return sftp_.waitForStarted() && run("pwd");
}

// After the command, sftp runs a local printf whose output marks the end;
// the mark as sftp echoes the command line does not read as the mark.
bool OpenSshSftp::run(const QString& command) {
  const QByteArray mark = "VXA-MARK-" + QByteArray::number(++marks_) + "-END";
  const QByteArray printed = "VXA-MARK-" + QByteArray::number(marks_) + "%sEND";
  sftp_.write(command.toUtf8() + "\n!printf '" + printed + "\\n' -\n");
  for (;;) {
    const qsizetype at = output_.indexOf(mark);
    if (at >= 0) {
      output_.remove(0, at + mark.size());
      return true;
    }
    if (sftp_.state() == QProcess::NotRunning || !sftp_.waitForReadyRead(kCommandTimeoutMs)) {
      std::fprintf(stderr, "sftp did not finish %s: %s\n", qPrintable(command),
                   sftp_.readAllStandardError().constData());
      return false;
    }
    output_ += sftp_.readAllStandardOutput();
  }
}

}  // namespace bench
