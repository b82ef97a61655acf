#pragma once
// How the benches start OpenSSH's own clients, as a user would: a fresh
// process on a connection of its own (no ControlMaster, whose multiplexing
// hop would change the figures), password login through an askpass helper
// so the password appears on no command line, and a throwaway known-hosts
// file.
#include "platform/sshclient.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace bench {

// What every OpenSSH reference needs before its first timed round: the
// askpass helper written into scratch, and the key exchange our own client
// agrees with the server, learnt by one untimed login and printed once, so
// OpenSSH's clients log in with the same one. False after a message.
bool prepareOpenSsh(const QString& scratch, const vxa::SshEndpoint& endpoint);
// The environment that makes ssh or sftp take the password from the helper.
QProcessEnvironment askpassEnvironment(const QString& scratch, const QString& password);
// The options both clients take, with the key exchange prepareOpenSsh
// found; an empty cipher leaves the choice to them.
QStringList connectionOptions(const vxa::SshEndpoint& endpoint, const QString& scratch, const QString& cipher = {});

}  // namespace bench
