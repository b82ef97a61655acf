#pragma once
#include <limits>
// An interactive shell on the server: SSH with password login, a terminal
// (pty) and a shell, driven from the event loop. Nothing here blocks the user
// interface for long: opening waits in short steps and lets pending events
// run, and output is picked up by a socket notifier, so callers' waits that
// process events see it arrive.
#include "platform/hostkeys.h"

#include <QObject>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;
struct ssh_session_struct;
struct ssh_channel_struct;

namespace vxa {

// One question of a keyboard-interactive login.
struct KeyboardQuestion {
  QString prompt;
  bool echo = false;  // false: the answer is not to be shown as it is typed
};
// Answers one round of a keyboard-interactive login: one answer for each
// question, in their order.
using KeyboardResponder = std::function<QStringList(const QList<KeyboardQuestion>& questions)>;

// Where and as whom to log in.
struct SshEndpoint {
  QString host;
  int port = 22;
  QString user;
  QString password;
  // When set and the server does not take the password, a keyboard-
  // interactive login follows and its questions go here.
  KeyboardResponder keyboardInteractive;
};

// Why opening a session failed.
enum class SshFailure { None, Network, HostKey, Authentication, Cancelled };

// The result of openSshSession.
struct SshLogin {
  ssh_session_struct* session = nullptr;  // owned by the caller on success
  SshFailure failure = SshFailure::None;
  QString error;
  HostKeyCheck hostKey;
};

// Connects, applies the host-key rule (hostkeys::verify) and logs in with the
// password (then keyboard-interactive, when the endpoint answers it; no
// public key, no agent). Shared by the shell and the file
// session. Waits in short steps processing pending events; *cancel set
// meanwhile (by a handler) ends the attempt. The session comes back in
// non-blocking mode.
SshLogin openSshSession(const SshEndpoint& endpoint, const HostKeyDecider& decideUnknownKey,
                        const bool* cancel = nullptr);

// Opens a channel on a logged-in, non-blocking session and starts the named
// subsystem ("sftp") on it, waiting as the login does: in short steps with
// pending events processed, and without letting a delayed acknowledgement
// of ours hold the server's small replies back. Null, with *error saying
// why, when the server refused, did not answer in time or *cancel was set.
ssh_channel_struct* openSubsystemChannel(ssh_session_struct* session, const char* subsystem, const bool* cancel,
                                         QString* error);

// The longest a connection or login step may take before it is given up.
constexpr int kSshConnectTimeoutSeconds = 20;

class SshClient : public QObject {
  Q_OBJECT
public:
  explicit SshClient(QObject* parent = nullptr);
  // Not to be destroyed by a handler that runs while open() waits; close()
  // is the way to stop an attempt from there.
  ~SshClient() override;

  // Connects, checks the host key (decideUnknownKey is asked on first
  // contact; without it an unknown key is refused), logs in and starts a
  // shell on a terminal. Returns whether the session is active; on failure
  // lastError() tells why. An open session is closed first. Pending events
  // run while it waits, so it must not be called again from such an event
  // (that call fails at once).
  bool open(const SshEndpoint& endpoint, const HostKeyDecider& decideUnknownKey = {});

  // Open, authenticated and the shell still running.
  bool isActive() const;

  // Ends the session. Called while open() waits, it cancels the attempt.
  // Emits nothing: closed() reports only ends the caller did not ask for.
  void close();

  // Sends raw text to the shell (no line end is added). False when the
  // session is not active. On the terminal, CR LF counts as two line ends:
  // a command sent with it brings back two prompts.
  bool send(const QString& text);
  // The same for bytes that are sent exactly as given (a path that is not
  // UTF-8 stays the path it is).
  bool sendBytes(QByteArrayView bytes);

  // Whatever output is waiting, possibly several lines; "" when nothing is.
  QString receive();

  // The same output as the server sent it, undecoded: appended to `sink`
  // straight from the session's buffer (a caller that reuses one sink copies
  // each byte once). Returns how many bytes were appended. Not to be mixed
  // with receive() on one session: a character split between the two would
  // be lost to the decoder. A reader that must give its window a turn
  // during a flood passes `most`: no further read starts once that many
  // bytes are in, so one call brings at most `most` plus one read
  // (kLargestRead, or the receive window when it is larger).
  qsizetype receiveBytes(QByteArray& sink, qsizetype most = std::numeric_limits<qsizetype>::max());
  // The most one ordinary read takes from the session's buffer.
  static constexpr qsizetype kLargestRead = 256 * 1024;

  // How much output the server may send ahead of what has been read; 0
  // (the default) leaves libssh's own, about 1.2 MB. A reader that takes
  // the output in bursts, with long pauses of its own in between, sets more,
  // so that the server goes on sending meanwhile instead of stopping once
  // the smaller window is used up. Takes effect with the next reads.
  void setReceiveWindow(quint32 bytes) {
    receiveWindow_ = bytes;
    readSinceWindowOpened_ = bytes;
  }

  // Waits up to `milliseconds` for the server to send something and takes it
  // in, so outputReady() comes as soon as output arrives instead of at the
  // next event-loop turn. Callers that wait for an answer loop on this and
  // doEvents() until their answer is there or their time limit passed.
  // Without an active session, or with announced output nobody has read
  // yet, it just sleeps.
  void waitForOutput(int milliseconds);

  QString lastError() const { return lastError_; }
  // Why the last open() failed (None after a successful one).
  SshFailure lastFailure() const { return lastFailure_; }
  // The text of the last end of the session that closed() reported.
  QString closeReason() const { return closeReason_; }
  // The host-key check of the last open().
  const HostKeyCheck& lastHostKeyCheck() const { return hostKey_; }

  // The terminal the shell runs on: no escape sequences, and wide enough
  // that long commands are echoed on one line.
  static constexpr const char* kTerminalType = "dumb";
  static constexpr int kTerminalColumns = 4096;
  static constexpr int kTerminalRows = 40;

signals:
  void authenticated();
  void authenticationFailed();
  // A failure to open, or a transport error of an open session.
  void errorOccurred(const QString& message);
  // New output is waiting for receive().
  void outputReady();
  // The server or the network ended the session (or the shell exited).
  void closed(const QString& reason);

private:
  enum class State { Closed, Opening, Active };

  bool fail(const QString& message);
  bool startShell();
  void service();
  void flushPending();
  void lose(const QString& reason);
  void teardown();
  int readInto(QByteArray& sink, int stream);

  State state_ = State::Closed;
  bool cancel_ = false;
  bool servicing_ = false;
  ssh_session_struct* session_ = nullptr;
  ssh_channel_struct* channel_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
  QTimer* timer_ = nullptr;
  QByteArray pendingOut_;
  qint64 announced_ = 0;
  quint32 receiveWindow_ = 0;
  // Output read since the server's window was last opened to receiveWindow_
  // (receiveWindow_ itself when the next read is to open it).
  qint64 readSinceWindowOpened_ = 0;
  // Counts outputReady() signals, so a wait can tell one came.
  quint64 announcements_ = 0;
  QStringDecoder decoder_{QStringDecoder::Utf8};
  // receive()'s bytes before decoding, kept so each call needs no new buffer.
  QByteArray received_;
  QString lastError_;
  SshFailure lastFailure_ = SshFailure::None;
  QString closeReason_;
  HostKeyCheck hostKey_;
};

}  // namespace vxa
