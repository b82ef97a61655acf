#pragma once
// The host keys this program trusts. They live in an OpenSSH known_hosts file
// of our own in the registry folder, so both programs and both kinds of
// session (shell and file transfer) share one record, keyed by host and port.
//
// The rule, applied in one place (verify) for every connection:
//   - a server met for the first time is Unknown: the caller decides (it asks
//     the user, default No) and only an accepted key is recorded;
//   - a recorded key that matches is Known and passes silently;
//   - a key that differs from the recorded one is Changed and refused.
#include <QString>
#include <functional>

struct ssh_session_struct;

namespace vxa {

enum class HostKeyVerdict { Known, Unknown, Changed, Error };

struct HostKeyCheck {
  HostKeyVerdict verdict = HostKeyVerdict::Error;
  QString host;
  int port = 22;
  // SHA-256 fingerprint of the key the server presented ("SHA256:..."),
  // empty when the key could not be read.
  QString fingerprint;
  // Why the key is refused (Changed, Error); empty otherwise.
  QString message;
};

// Asked once for a server met for the first time; true records the key and
// lets the connection go on.
using HostKeyDecider = std::function<bool(const HostKeyCheck&)>;

namespace hostkeys {

// <registry folder>/known_hosts; the registry folder is $VXA_REGISTRY_DIR,
// else $XDG_CONFIG_HOME/quarnel, else ~/.config/quarnel.
QString knownHostsPath();

// The name a server is recorded under: "host", or "[host]:port" off port 22.
QString entryName(const QString& host, int port);

// Points a new libssh session at our known_hosts file (and at nothing else:
// neither the user's nor the machine's files decide for this program).
bool useKnownHostsFile(ssh_session_struct* session);

// Points a new libssh session at the server's name and port, and at nothing
// the user's ~/.ssh/config says: it must not redirect this program's
// connection, nor the question which key is recorded for it.
bool addressSession(ssh_session_struct* session, const QByteArray& host, unsigned int port);

// Whether a key of the server is recorded, found without contacting it.
bool isRecorded(const QString& host, int port);

// The verdict on the key that the connected session's server presented.
HostKeyCheck check(ssh_session_struct* session);

// Records the presented key (file mode 0600). False with a reason on failure.
bool record(ssh_session_struct* session, QString* error);

// The rule above. True when the connection may go on; otherwise refusal
// holds the text to show. seen, when given, receives the check.
bool verify(ssh_session_struct* session, const HostKeyDecider& decideUnknown, QString* refusal,
            HostKeyCheck* seen = nullptr);

// Texts shown to the user.
QString changedKeyMessage(const QString& host, int port, const QString& fingerprint);
QString questionText(const HostKeyCheck& check);

// The decider both programs use: asks through the interaction seam, with
// No as the default answer.
bool askUserToTrust(const HostKeyCheck& check);

}  // namespace hostkeys
}  // namespace vxa
