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

// Writes the askpass helper into scratch; false after a message.
bool writeAskpass(const QString& scratch);
// The environment that makes ssh or sftp take the password from the helper.
QProcessEnvironment askpassEnvironment(const QString& scratch, const QString& password);
// The key exchange our own client agrees with the server (found by one
// untimed login, printed once): OpenSSH's clients are told to use it too.
QString ourKeyExchange(const vxa::SshEndpoint& endpoint);
// The options both clients take, with our key exchange; an empty cipher leaves the choice to them.
QStringList connectionOptions(const vxa::SshEndpoint& endpoint, const QString& scratch, const QString& cipher = {});

}  // namespace bench
