#pragma once
// OpenSSH's sftp program as a user starts it (see opensshlogin.h), with the
// cipher our client negotiates. Only the transfer is timed, not the login.
#include "platform/sshclient.h"

#include <QString>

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
  vxa::SshEndpoint endpoint_;
  QString scratch_;
  QString cipher_;
};

}  // namespace bench
