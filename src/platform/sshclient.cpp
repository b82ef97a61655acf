#include "platform/sshclient.h"

#include "platform/forms.h"
#include "platform/timelimits.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <libssh/libssh.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace vxa {
namespace {

// Between two tries of a step that is not finished yet: wait this long for
// the socket, then let pending events run.
constexpr int kStepMilliseconds = 20;
// How often an open shell is looked at besides the socket notifier: flushes
// output the network could not take at once and notices a silent end.
constexpr int kServiceMilliseconds = 100;
constexpr uint32_t kReadChunk = SshClient::kLargestRead;
// How much one receive takes from the socket beyond what libssh had ready,
// and how many empty 4 KiB reads in a row end it (a packet is at most 32 KiB
// of data, so a socket that still gives nothing after this holds no whole one).
constexpr qsizetype kDrainBytes = 4 * 1024 * 1024;
constexpr int kDrainEmptyReads = 64;

enum class PumpEnd { Done, TimedOut, Cancelled };

bool socketReadable(ssh_session session) {
  socket_t fd = ssh_get_fd(session);
  if (fd == SSH_INVALID_SOCKET) return false;
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN);
}

void waitForSocket(ssh_session session, int milliseconds) {
  socket_t fd = ssh_get_fd(session);
  if (fd == SSH_INVALID_SOCKET) {
    sleepMs(milliseconds);
    return;
  }
#ifdef __linux__
  // A wait here is for the server's answer to what was just sent. The server
  // holds a small reply back until its last one is acknowledged, and our
  // acknowledgement is delayed by up to 40 ms: measured, that made most of a
  // login's channel open. The kernel drops quick acknowledgement on its own,
  // so it is asked for before every wait (a socket that is no TCP one
  // refuses it, harmlessly).
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &yes, sizeof yes);
#endif
  pollfd entry{fd, POLLIN, 0};
  if (ssh_get_poll_flags(session) & SSH_WRITE_PENDING) entry.events |= POLLOUT;
  ::poll(&entry, 1, milliseconds);
}

// Repeats a non-blocking libssh step until it no longer answers `again`,
// processing pending events in between.
template <typename Step>
PumpEnd pump(ssh_session session, int again, const bool* cancel, int* rc, Step step) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    *rc = step();
    if (*rc != again) return PumpEnd::Done;
    if (clock.elapsed() > kSshConnectTimeoutSeconds * 1000) return PumpEnd::TimedOut;
    waitForSocket(session, kStepMilliseconds);
    doEvents();
    if (cancel && *cancel) return PumpEnd::Cancelled;
  }
}

QString libsshError(ssh_session session) {
  QString text = QString::fromUtf8(ssh_get_error(session)).trimmed();
  return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

QString cancelledText() { return QStringLiteral("The connection was cancelled."); }

QString timedOutText(const SshEndpoint& endpoint) {
  return QStringLiteral("The server %1 did not answer within %2 seconds.")
      .arg(hostkeys::entryName(endpoint.host, endpoint.port))
      .arg(kSshConnectTimeoutSeconds);
}

bool setOptions(ssh_session session, const SshEndpoint& endpoint, QString* error) {
  QByteArray host = endpoint.host.trimmed().toUtf8();
  QByteArray user = endpoint.user.toUtf8();
  unsigned int port = static_cast<unsigned int>(endpoint.port);
  long timeout = kSshConnectTimeoutSeconds;
  int no = 0, yes = 1;
  if (host.isEmpty()) {
    *error = QStringLiteral("No server name was given.");
    return false;
  }
  if (endpoint.port <= 0 || endpoint.port > 65535) {
    *error = QStringLiteral("The port %1 is not a valid port number.").arg(endpoint.port);
    return false;
  }
  if (!hostkeys::addressSession(session, host, port)) {
    *error = QStringLiteral("The server name %1 is not valid: %2")
                 .arg(endpoint.host, libsshError(session));
    return false;
  }
  if (ssh_options_set(session, SSH_OPTIONS_USER, user.constData()) != SSH_OK) {
    *error = QStringLiteral("The user name %1 is not valid.").arg(endpoint.user);
    return false;
  }
  if (ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_NODELAY, &yes) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_PUBKEY_AUTH, &no) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_PASSWORD_AUTH, &yes) != SSH_OK ||
      !hostkeys::useKnownHostsFile(session)) {
    *error = QStringLiteral("The connection could not be set up: %1").arg(libsshError(session));
    return false;
  }
  return true;
}

// A server may ask any number of rounds; one that keeps asking is refused.
constexpr int kKeyboardRounds = 10;

// Keyboard-interactive rounds until the server decides: each round's
// questions go to the responder and its answers back to the server.
PumpEnd keyboardInteractive(ssh_session session, const KeyboardResponder& respond, const bool* cancel, int* rc) {
  for (int round = 0; round < kKeyboardRounds; ++round) {
    PumpEnd end = pump(session, SSH_AUTH_AGAIN, cancel, rc,
                       [&] { return ssh_userauth_kbdint(session, nullptr, nullptr); });
    if (end != PumpEnd::Done || *rc != SSH_AUTH_INFO) return end;
    QList<KeyboardQuestion> questions;
    const int count = ssh_userauth_kbdint_getnprompts(session);
    for (int i = 0; i < count; ++i) {
      char echo = 0;
      const char* prompt = ssh_userauth_kbdint_getprompt(session, static_cast<unsigned int>(i), &echo);
      questions.append({QString::fromUtf8(prompt), echo != 0});
    }
    const QStringList answers = count > 0 ? respond(questions) : QStringList();
    for (int i = 0; i < count; ++i) {
      QByteArray answer = answers.value(i).toUtf8();
      ssh_userauth_kbdint_setanswer(session, static_cast<unsigned int>(i), answer.constData());
      answer.fill('\0');
    }
  }
  *rc = SSH_AUTH_DENIED;
  return PumpEnd::Done;
}

}  // namespace

SshLogin openSshSession(const SshEndpoint& endpoint, const HostKeyDecider& decideUnknownKey,
                        const bool* cancel) {
  SshLogin login;
  const QString where = hostkeys::entryName(endpoint.host.trimmed(), endpoint.port);
  ssh_session session = ssh_new();
  if (session == nullptr) {
    login.failure = SshFailure::Network;
    login.error = QStringLiteral("The connection could not be set up.");
    return login;
  }
  auto give_up = [&](SshFailure failure, const QString& error) {
    ssh_disconnect(session);
    ssh_free(session);
    login.session = nullptr;
    login.failure = failure;
    login.error = error;
    return login;
  };
  QString error;
  if (!setOptions(session, endpoint, &error)) return give_up(SshFailure::Network, error);
  ssh_set_blocking(session, 0);

  int rc = SSH_ERROR;
  PumpEnd end = pump(session, SSH_AGAIN, cancel, &rc, [&] { return ssh_connect(session); });
  if (end == PumpEnd::Cancelled) return give_up(SshFailure::Cancelled, cancelledText());
  if (end == PumpEnd::TimedOut) return give_up(SshFailure::Network, timedOutText(endpoint));
  if (rc != SSH_OK)
    return give_up(SshFailure::Network,
                   QStringLiteral("Cannot connect to %1: %2").arg(where, libsshError(session)));

  // A dropped network otherwise shows only after the kernel's retries, many
  // minutes later; until then a shell command waits for a prompt that never
  // comes, and a file request holds the program. Sent data that stays
  // unacknowledged this long ends the connection instead.
  unsigned int silenceLimit = timeLimits().silenceMilliseconds;
  ::setsockopt(ssh_get_fd(session), IPPROTO_TCP, TCP_USER_TIMEOUT, &silenceLimit,
               sizeof silenceLimit);

  if (!hostkeys::verify(session, decideUnknownKey, &error, &login.hostKey))
    return give_up(SshFailure::HostKey, error);
  if (cancel && *cancel) return give_up(SshFailure::Cancelled, cancelledText());

  QByteArray password = endpoint.password.toUtf8();
  end = pump(session, SSH_AUTH_AGAIN, cancel, &rc,
             [&] { return ssh_userauth_password(session, nullptr, password.constData()); });
  password.fill('\0');
  if (end == PumpEnd::Done && rc == SSH_AUTH_DENIED && endpoint.keyboardInteractive)
    end = keyboardInteractive(session, endpoint.keyboardInteractive, cancel, &rc);
  if (end == PumpEnd::Cancelled) return give_up(SshFailure::Cancelled, cancelledText());
  if (end == PumpEnd::TimedOut) return give_up(SshFailure::Network, timedOutText(endpoint));
  if (rc == SSH_AUTH_DENIED || rc == SSH_AUTH_PARTIAL)
    return give_up(SshFailure::Authentication,
                   QStringLiteral("The server %1 did not accept the password of user %2.")
                       .arg(where, endpoint.user));
  if (rc != SSH_AUTH_SUCCESS)
    return give_up(SshFailure::Network,
                   QStringLiteral("Login to %1 failed: %2").arg(where, libsshError(session)));
  login.session = session;
  return login;
}

ssh_channel_struct* openSubsystemChannel(ssh_session_struct* session, const char* subsystem, const bool* cancel,
                                         QString* error) {
  ssh_channel channel = ssh_channel_new(session);
  if (channel == nullptr) {
    *error = libsshError(session);
    return nullptr;
  }
  const std::function<int()> steps[] = {[&] { return ssh_channel_open_session(channel); },
                                        [&] { return ssh_channel_request_subsystem(channel, subsystem); }};
  for (const auto& step : steps) {
    int rc = SSH_ERROR;
    const PumpEnd end = pump(session, SSH_AGAIN, cancel, &rc, step);
    if (end == PumpEnd::Done && rc == SSH_OK) continue;
    *error = end == PumpEnd::Cancelled  ? cancelledText()
             : end == PumpEnd::TimedOut ? QStringLiteral("The server did not answer within %1 seconds.")
                                              .arg(kSshConnectTimeoutSeconds)
                                        : libsshError(session);
    ssh_channel_free(channel);
    return nullptr;
  }
  return channel;
}

SshClient::SshClient(QObject* parent) : QObject(parent) {}

SshClient::~SshClient() {
  cancel_ = true;
  teardown();
}

bool SshClient::open(const SshEndpoint& endpoint, const HostKeyDecider& decideUnknownKey) {
  if (state_ == State::Opening) {
    lastError_ = QStringLiteral("The connection is already being opened.");
    return false;
  }
  close();
  state_ = State::Opening;
  cancel_ = false;
  lastError_.clear();
  lastFailure_ = SshFailure::None;
  closeReason_.clear();
  decoder_.resetState();

  SshLogin login = openSshSession(endpoint, decideUnknownKey, &cancel_);
  hostKey_ = login.hostKey;
  lastFailure_ = login.failure;
  if (login.session == nullptr) {
    state_ = State::Closed;
    if (login.failure == SshFailure::Authentication) emit authenticationFailed();
    return fail(login.error);
  }
  session_ = login.session;
  emit authenticated();
  if (cancel_) return fail(cancelledText());
  return startShell();
}

bool SshClient::startShell() {
  channel_ = ssh_channel_new(session_);
  if (channel_ == nullptr)
    return fail(QStringLiteral("The shell could not be started: %1").arg(libsshError(session_)));
  struct Step {
    const char* what;
    std::function<int()> run;
  };
  const Step steps[] = {
      {"open a channel", [this] { return ssh_channel_open_session(channel_); }},
      {"get a terminal",
       [this] {
         return ssh_channel_request_pty_size(channel_, kTerminalType, kTerminalColumns, kTerminalRows);
       }},
      {"start a shell", [this] { return ssh_channel_request_shell(channel_); }},
  };
  for (const Step& step : steps) {
    int rc = SSH_ERROR;
    PumpEnd end = pump(session_, SSH_AGAIN, &cancel_, &rc, step.run);
    if (end == PumpEnd::Cancelled) return fail(cancelledText());
    if (end == PumpEnd::TimedOut)
      return fail(QStringLiteral("The server did not answer within %1 seconds.")
                      .arg(kSshConnectTimeoutSeconds));
    if (rc != SSH_OK)
      return fail(QStringLiteral("The server did not let us %1: %2")
                      .arg(QLatin1String(step.what), libsshError(session_)));
  }

  notifier_ = new QSocketNotifier(ssh_get_fd(session_), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SshClient::service);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &SshClient::service);
  timer_->start(kServiceMilliseconds);
  // The first read opens the caller's window.
  readSinceWindowOpened_ = receiveWindow_;
  state_ = State::Active;
  return true;
}

bool SshClient::fail(const QString& message) {
  if (lastFailure_ == SshFailure::None) lastFailure_ = cancel_ ? SshFailure::Cancelled : SshFailure::Network;
  teardown();
  state_ = State::Closed;
  lastError_ = message;
  if (!cancel_) emit errorOccurred(message);  // a cancelled open was the caller's own wish
  return false;
}

bool SshClient::isActive() const {
  return state_ == State::Active && session_ != nullptr && channel_ != nullptr &&
         ssh_is_connected(session_) && ssh_channel_is_open(channel_) && !ssh_channel_is_eof(channel_);
}

void SshClient::close() {
  if (state_ == State::Opening) {
    cancel_ = true;
    return;
  }
  teardown();
  state_ = State::Closed;
}

bool SshClient::send(const QString& text) { return sendBytes(text.toUtf8()); }

bool SshClient::sendBytes(QByteArrayView bytes) {
  if (!isActive()) return false;
  pendingOut_ += bytes;
  flushPending();
  return state_ == State::Active;
}

// Writes what the channel's window takes now; the rest waits for the next
// service tick.
void SshClient::flushPending() {
  while (!pendingOut_.isEmpty() && state_ == State::Active) {
    int n = ssh_channel_write(channel_, pendingOut_.constData(),
                              static_cast<uint32_t>(std::min<qsizetype>(pendingOut_.size(), 32768)));
    if (n < 0) {
      lose(QStringLiteral("Sending to the server failed: %1").arg(libsshError(session_)));
      return;
    }
    if (n == 0) return;
    pendingOut_.remove(0, n);
  }
}

QString SshClient::receive() {
  received_.resize(0);
  if (receiveBytes(received_) == 0) return {};
  return decoder_.decode(received_);
}

qsizetype SshClient::receiveBytes(QByteArray& sink, qsizetype most) {
  if (channel_ == nullptr) return 0;
  const qsizetype start = sink.size();
  const auto roomLeft = [&] { return sink.size() - start < most; };
  for (int stream : {0, 1})
    while (roomLeft() && readInto(sink, stream) > 0) {
    }
  // libssh takes the socket 4 KiB at a time and hands out nothing of a
  // packet until all of it is in; a read that came back empty may have
  // taken a piece of the next one. While the socket holds more, it is taken
  // on now: otherwise a flood would be read one packet a wake-up. The drain
  // stops at a bound (the caller's loop gives the window its turn) and after
  // a run of empty reads, as libssh may leave a readable socket unread.
  int emptyReads = 0;
  while (roomLeft() && sink.size() - start < kDrainBytes && emptyReads < kDrainEmptyReads &&
         socketReadable(session_)) {
    if (readInto(sink, 0) > 0)
      emptyReads = 0;
    else
      ++emptyReads;
  }
  announced_ = 0;
  if (notifier_) notifier_->setEnabled(true);
  return sink.size() - start;
}

// One read of what waits in the session, into the sink's own storage (no
// buffer in between). libssh opens the server's window as far as a read
// asks for, less what waits unread; so with a window of the caller's, once
// half of it has been read, one read asks for all of it and the server may
// send that much ahead again. Asking so only then keeps the window messages
// few.
int SshClient::readInto(QByteArray& sink, int stream) {
  const bool openWindow = stream == 0 && receiveWindow_ > 0 && readSinceWindowOpened_ >= receiveWindow_ / 2;
  const uint32_t count = openWindow ? receiveWindow_ : kReadChunk;
  const qsizetype at = sink.size();
  int n = 0;
  if (openWindow) {
    // Read only when something waits, as the non-blocking read does; the
    // session is non-blocking, so the read does not wait either.
    if (ssh_channel_poll(channel_, stream) <= 0) return 0;
    sink.resize(at + count);
    n = ssh_channel_read(channel_, sink.data() + at, count, stream);
    if (n > 0) readSinceWindowOpened_ = 0;
  } else {
    sink.resize(at + count);
    n = ssh_channel_read_nonblocking(channel_, sink.data() + at, count, stream);
  }
  sink.resize(at + std::max(n, 0));
  if (n > 0 && stream == 0) readSinceWindowOpened_ += n;
  return n;
}

void SshClient::waitForOutput(int milliseconds) {
  // Bytes libssh already took from the socket would not wake the poll.
  const quint64 before = announcements_;
  service();
  if (announcements_ != before) return;  // the caller's answer may be in it
  if (state_ != State::Active || announced_ > 0) {
    sleepMs(milliseconds);
    return;
  }
  waitForSocket(session_, milliseconds);
  service();
}

// Called by the socket notifier and the timer: moves network bytes into the
// channel, announces new output and notices the end of the session. While
// announced output waits to be read, the notifier rests, or a readable
// socket would call this again and again.
void SshClient::service() {
  if (state_ != State::Active || servicing_) return;
  servicing_ = true;
  flushPending();
  int out = state_ == State::Active ? ssh_channel_poll(channel_, 0) : SSH_ERROR;
  int err = out == SSH_ERROR ? SSH_ERROR : ssh_channel_poll(channel_, 1);
  servicing_ = false;
  if (state_ != State::Active) return;

  qint64 waiting = std::max(out, 0) + std::max(err, 0);
  if (out == SSH_ERROR || err == SSH_ERROR) {
    lose(QStringLiteral("The connection to the server was lost: %1").arg(libsshError(session_)));
  } else if (waiting > 0) {
    if (notifier_) notifier_->setEnabled(false);
    if (waiting > announced_) {
      announced_ = waiting;
      ++announcements_;
      emit outputReady();
    }
  } else if (out == SSH_EOF || ssh_channel_is_closed(channel_)) {
    lose(QStringLiteral("The shell on the server ended."));
  } else if (!ssh_is_connected(session_)) {
    lose(QStringLiteral("The connection to the server was lost: %1").arg(libsshError(session_)));
  }
}

void SshClient::lose(const QString& reason) {
  if (state_ != State::Active) return;
  closeReason_ = reason;
  teardown();
  state_ = State::Closed;
  emit closed(reason);
}

void SshClient::teardown() {
  // The notifier may be the very sender running now: let the event loop
  // delete it.
  if (notifier_) {
    notifier_->setEnabled(false);
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
  if (timer_) {
    timer_->stop();
    timer_->deleteLater();
    timer_ = nullptr;
  }
  if (channel_) {
    ssh_channel_free(channel_);
    channel_ = nullptr;
  }
  if (session_) {
    ssh_disconnect(session_);
    ssh_free(session_);
    session_ = nullptr;
  }
  pendingOut_.clear();
  announced_ = 0;
}

}  // namespace vxa
