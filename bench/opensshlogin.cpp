#include "opensshlogin.h"

#include "platform/sshclient.h"

#include <QFile>
#include <cstdio>
#include <libssh/libssh.h>

namespace bench {

namespace {

// The key exchange prepareOpenSsh found; connectionOptions hands it on.
QString& keyExchange() {
  static QString found;
  return found;
}

// The key exchange our own client agrees with the server, by one login.
QString ourKeyExchange(const vxa::SshEndpoint& endpoint) {
  vxa::SshLogin login = vxa::openSshSession(endpoint, [](const vxa::HostKeyCheck&) { return true; });
  if (login.session == nullptr) return {};
  const QString found = QString::fromLatin1(ssh_get_kex_algo(login.session));
  ssh_disconnect(login.session);
  ssh_free(login.session);
  return found;
}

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

}  // namespace

bool prepareOpenSsh(const QString& scratch, const vxa::SshEndpoint& endpoint) {
  if (!writeAskpass(scratch)) return false;
  keyExchange() = ourKeyExchange(endpoint);
  if (keyExchange().isEmpty()) {
    std::fprintf(stderr, "our client's login, to learn its key exchange, failed\n");
    return false;
  }
  std::printf("key exchange of every login, ours and OpenSSH's: %s\n", qPrintable(keyExchange()));
  return true;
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
  // OpenSSH's default key exchange is a post-quantum hybrid that costs
  // several times a login of ours; a reference on another key exchange
  // would measure that, not the work compared.
  if (!keyExchange().isEmpty()) options << "-o" << "KexAlgorithms=" + keyExchange();
  return options;
}

}  // namespace bench
