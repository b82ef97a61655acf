#pragma once
// OpenSSH's sftp program as a user starts it: a fresh process on a
// connection of its own (no ControlMaster; the multiplexing hop would slow
// its downloads), logging in with a password, with the cipher our client
// negotiates. Only the transfer is timed, not the login.
#include "platform/sshclient.h"

#include <QString>
#include <QStringList>

namespace bench {

class OpenSshSftp {
public:
  // scratch: a private folder for the askpass helper and the throwaway
  // known-hosts file. cipher: the cipher the connection must use.
  OpenSshSftp(const vxa::SshEndpoint& endpoint, const QString& scratch, const QString& cipher);

  // Writes the askpass helper; false after a message.
  bool prepare();
  // Starts sftp, lets it log in, runs the one command (a get or a put) and
  // returns its seconds; negative when sftp failed or did not finish.
  double timedCommand(const QString& command);

private:
  QStringList options() const;

  vxa::SshEndpoint endpoint_;
  QString scratch_;
  QString cipher_;
};

}  // namespace bench
