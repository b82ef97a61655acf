#pragma once
// OpenSSH's own clients as a user runs them (see opensshlogin.h), driven
// line by line: `sftp` in batch mode (`sftp -b -`: no progress meter, and
// the first failing command ends it), or `ssh host sh` with the server's
// shell reading the lines. Each step writes its lines and then a mark the client prints
// once it has run them, and waits for that mark, so a step takes the
// client's own pace and nothing is polled.
#include "platform/sshclient.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace bench {

class OpenSshSession {
public:
  enum class Client { Sftp, Shell };

  // scratch: the folder prepareOpenSsh() prepared. An empty cipher leaves the
  // choice to the client.
  OpenSshSession(Client client, const vxa::SshEndpoint& endpoint, const QString& scratch, const QString& cipher = {});
  ~OpenSshSession();

  // Starts the client and waits until it prints its first mark, i.e. has
  // logged in; false after a message.
  bool start() { return launch() && awaitStart(); }
  // The same in two steps, so that two clients log in at once, as a user
  // starts them in two terminals: launch() starts the client and asks for
  // the first mark; awaitStart() waits for it.
  bool launch();
  bool awaitStart();
  // Runs the lines (one command or several, one a line) and returns the
  // seconds from their writing to the mark after them; negative after a
  // message when the client printed an error, a shell command failed or
  // the client stopped.
  double run(const QString& lines);
  // What the last step printed before its mark.
  const QByteArray& output() const { return output_; }
  Client client() const { return client_; }

private:
  // Writes the lines and the mark after them.
  void write(const QString& lines);
  bool awaitMark();

  Client client_;
  QProcess process_;
  QByteArray pending_;
  QByteArray output_;
  int marks_ = 0;
};

// Starts the session and times its first lines alone, as a user meets a
// command of a client just started: without the login, and for sftp less
// what its mark costs, a local process (a step of nothing, run just
// before); the shell's mark is a builtin that rides on the command's own
// round trip. Negative after a message when either failed.
double firstRunSeconds(OpenSshSession& session, const QString& lines);

}  // namespace bench
