#include "opensshlogin.h"

#include <QFile>
#include <cstdio>

namespace bench {

bool writeAskpass(const QString& scratch) {
  QFile askpass(scratch + "/askpass");
  if (!askpass.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(askpass.fileName()));
    return false;
  }
  askpass.write("#!/bin/sh\nprintf '%s\\n' \"$VXA_BENCH_PASSWORD\"\n");
  askpass.close();
  return askpass.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QProcessEnvironment askpassEnvironment(const QString& scratch, const QString& password) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("SSH_ASKPASS", scratch + "/askpass");
  env.insert("SSH_ASKPASS_REQUIRE", "force");
  env.insert("VXA_BENCH_PASSWORD", password);
  return env;
}

QStringList connectionOptions(const vxa::SshEndpoint& endpoint, const QString& scratch, const QString& cipher) {
  QStringList options{"-q",
                      "-o", "ControlMaster=no",
                      "-o", "ControlPath=none",
                      "-o", "UserKnownHostsFile=" + scratch + "/openssh_known_hosts",
                      "-o", "GlobalKnownHostsFile=/dev/null",
                      "-o", "StrictHostKeyChecking=accept-new",
                      "-o", "PubkeyAuthentication=no",
                      "-o", "PreferredAuthentications=password",
                      "-o", "Port=" + QString::number(endpoint.port)};
  if (!cipher.isEmpty()) options << "-o" << "Ciphers=" + cipher;
  return options;
}

}  // namespace bench
