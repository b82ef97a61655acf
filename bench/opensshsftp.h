#pragma once
// OpenSSH's sftp program on an already-open multiplexed connection: a master
// connection (ControlMaster) logs in once, and one sftp process runs over it
// for the whole bench, so each timed command is the transfer alone, as our
// client's is on its open session.
#include "platform/sshclient.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace bench {

class OpenSshSftp {
public:
  // scratch: a private folder for the control socket, the askpass helper and
  // the throwaway known-hosts file. cipher: the cipher the master must use.
  OpenSshSftp(const vxa::SshEndpoint& endpoint, const QString& scratch, const QString& cipher);
  ~OpenSshSftp();

  // Logs the master in and starts sftp over it; false after a message.
  bool start();
  // Runs one sftp command and returns once sftp has finished it; false when
  // sftp ended or did not answer in time.
  bool run(const QString& command);

private:
  QStringList commonOptions() const;
  QProcessEnvironment environment() const;

  vxa::SshEndpoint endpoint_;
  QString scratch_;
  QString cipher_;
  QProcess sftp_;
  QByteArray output_;
  int marks_ = 0;
  bool masterUp_ = false;
};

}  // namespace bench
