/*
 * Checks an SSH server's host key against a known_hosts file kept in the program's store folder,
 * and records keys the user accepts. check reads the session's host, port and SHA-256 fingerprint
 * and turns libssh's lookup result into a verdict with a message. verify builds on check: a known
 * key passes, an unknown one goes to the caller's decider and is recorded if accepted, and a
 * changed key or an error refuses. record first creates the folder and the file with owner-only
 * permissions, then lets libssh append the entry. isRecorded looks up a host and port in a
 * temporary session without connecting.
 */
#include "platform/hostkeys.h"

#include "platform/interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <libssh/libssh.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/registry.h"

namespace vxa::hostkeys {
namespace {

// libssh expands "%" sequences in option paths; a literal "%" is written "%%".
QByteArray optionPath(const QString& path) {
  // For example, a folder named "keys%1" is passed as "keys%%1", so libssh reads the "%" as a
  // literal character.
  return QFile::encodeName(path).replace("%", "%%");
}

QString sessionHost(ssh_session session) {
  char* host = nullptr;
  // An unset host or a failed query gives an empty string.
  if (ssh_options_get(session, SSH_OPTIONS_HOST, &host) != SSH_OK || host == nullptr) return {};
  QString result = QString::fromUtf8(host);
  ssh_string_free_char(host);
  return result;
}

int sessionPort(ssh_session session) {
  unsigned int port = 22;
  // Falls back to 22 if libssh cannot report the port, which is also the port entryName leaves
  // unbracketed.
  if (ssh_options_get_port(session, &port) != SSH_OK) return 22;
  return static_cast<int>(port);
}

QString sha256Fingerprint(ssh_session session, QString* error) {
  ssh_key key = nullptr;
  if (ssh_get_server_publickey(session, &key) != SSH_OK || key == nullptr) {
    *error = QString::fromUtf8(ssh_get_error(session));
    return {};
  }
  unsigned char* hash = nullptr;
  size_t length = 0;
  int rc = ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length);
  // The key is freed before rc is tested, so it is released on both the success and the failure
  // path.
  ssh_key_free(key);
  if (rc != SSH_OK || hash == nullptr) {
    *error = QStringLiteral("the server's key could not be hashed");
    return {};
  }
  char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
  // The raw hash is freed once it has been turned into text, whether or not that conversion
  // succeeded.
  ssh_clean_pubkey_hash(&hash);
  if (text == nullptr) {
    *error = QStringLiteral("the server's key could not be hashed");
    return {};
  }
  QString fingerprint = QString::fromLatin1(text);
  ssh_string_free_char(text);
  return fingerprint;
}

// The folder is private to the user (0700 when we create it) and the file
// holds 0600 from its first byte, before libssh appends to it.
bool prepareFile(const QString& path, QString* error) {
  QFileInfo info(path);
  QDir dir = info.absoluteDir();
  if (!dir.exists()) {
    // mkpath also creates missing parent folders. Only a folder created here is set to 0700; an
    // existing folder keeps its mode.
    if (!QDir().mkpath(dir.absolutePath())) {
      *error = QStringLiteral("the folder %1 could not be created").arg(dir.absolutePath());
      return false;
    }
    ::chmod(QFile::encodeName(dir.absolutePath()).constData(), 0700);
  }
  QByteArray name = QFile::encodeName(path);
  // O_APPEND without O_TRUNC keeps existing entries. The 0600 mode applies only when the file is
  // created, which is why fchmod follows.
  int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = QStringLiteral("%1 could not be opened for writing").arg(path);
    return false;
  }
  ::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

}  // namespace

QString knownHostsPath() { return registry::storeFolder() + QStringLiteral("/known_hosts"); }

// Port 22 gives the bare host; port 2222 gives "[host]:2222", the form known_hosts entries use.
QString entryName(const QString& host, int port) {
  if (port == 22) return host;
  return QStringLiteral("[%1]:%2").arg(host).arg(port);
}

bool useKnownHostsFile(ssh_session session) {
  QByteArray path = optionPath(knownHostsPath());
  // Both the user and the global known-hosts options name the same file, so every lookup and
  // update uses it.
  return ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, path.constData()) == SSH_OK &&
         ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, path.constData()) == SSH_OK;
}

bool addressSession(ssh_session session, const QByteArray& host, unsigned int port) {
  const int no = 0;
  // Turning off config processing keeps ssh configuration files from overriding the host and port
  // set next.
  return ssh_options_set(session, SSH_OPTIONS_PROCESS_CONFIG, &no) == SSH_OK &&
         ssh_options_set(session, SSH_OPTIONS_HOST, host.constData()) == SSH_OK &&
         ssh_options_set(session, SSH_OPTIONS_PORT, &port) == SSH_OK;
}

bool isRecorded(const QString& host, int port) {
  ssh_session session = ssh_new();
  // A session that cannot be created is reported as not recorded.
  if (session == nullptr) return false;
  // The && chain stops at the first failure, and the session is freed afterwards on every path.
  const bool recorded = addressSession(session, host.toUtf8(), static_cast<unsigned int>(port)) &&
                        useKnownHostsFile(session) &&
                        ssh_session_has_known_hosts_entry(session) == SSH_KNOWN_HOSTS_OK;
  ssh_free(session);
  return recorded;
}

HostKeyCheck check(ssh_session session) {
  HostKeyCheck result;
  result.host = sessionHost(session);
  result.port = sessionPort(session);
  QString error;
  result.fingerprint = sha256Fingerprint(session, &error);
  // An empty fingerprint marks failure; sha256Fingerprint has already filled error.
  if (result.fingerprint.isEmpty()) {
    result.verdict = HostKeyVerdict::Error;
    result.message = QStringLiteral("The host key of %1 could not be read: %2")
                         .arg(entryName(result.host, result.port), error);
    return result;
  }
  switch (ssh_session_is_known_server(session)) {
    case SSH_KNOWN_HOSTS_OK:
      result.verdict = HostKeyVerdict::Known;
      break;
    case SSH_KNOWN_HOSTS_UNKNOWN:
    // NOT_FOUND (no known_hosts file yet) is treated like an unknown host, so the first connection
    // can create the file.
    case SSH_KNOWN_HOSTS_NOT_FOUND:
      result.verdict = HostKeyVerdict::Unknown;
      break;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:  // a key of another type than the recorded one
      result.verdict = HostKeyVerdict::Changed;
      result.message = changedKeyMessage(result.host, result.port, result.fingerprint);
      break;
    case SSH_KNOWN_HOSTS_ERROR:
    default:
      result.verdict = HostKeyVerdict::Error;
      result.message = QStringLiteral("The recorded host keys in %1 could not be read: %2")
                           .arg(knownHostsPath(), QString::fromUtf8(ssh_get_error(session)));
      break;
  }
  return result;
}

bool record(ssh_session session, QString* error) {
  QString path = knownHostsPath();
  QString reason;
  if (!prepareFile(path, &reason) || ssh_session_update_known_hosts(session) != SSH_OK) {
    // An empty reason means prepareFile succeeded and libssh's update failed, so the session's
    // libssh error explains it.
    if (reason.isEmpty()) reason = QString::fromUtf8(ssh_get_error(session));
    if (error)
      *error = QStringLiteral("The host key of %1 could not be recorded in %2: %3")
                   .arg(entryName(sessionHost(session), sessionPort(session)), path, reason);
    return false;
  }
  ::chmod(QFile::encodeName(path).constData(), 0600);
  return true;
}

bool verify(ssh_session session, const HostKeyDecider& decideUnknown, QString* refusal,
            HostKeyCheck* seen) {
  HostKeyCheck result = check(session);
  // The caller gets the check result whether or not the key is accepted.
  if (seen) *seen = result;
  QString reason;
  bool accepted = false;
  switch (result.verdict) {
    case HostKeyVerdict::Known:
      accepted = true;
      break;
    case HostKeyVerdict::Unknown:
      // With no decider, or a decider that declines, the refusal names the host and shows the
      // fingerprint.
      if (decideUnknown && decideUnknown(result)) {
        // An accepted key is trusted only if recording it succeeds; a recording failure refuses
        // the connection with record's message.
        accepted = record(session, &reason);
      } else {
        reason = QStringLiteral("The host key of %1 (%2) was not accepted; connection cancelled.")
                     .arg(entryName(result.host, result.port), result.fingerprint);
      }
      break;
    case HostKeyVerdict::Changed:
    case HostKeyVerdict::Error:
      reason = result.message;
      break;
  }
  // refusal is left untouched when the key is accepted.
  if (!accepted && refusal) *refusal = reason;
  return accepted;
}

QString changedKeyMessage(const QString& host, int port, const QString& fingerprint) {
  return QStringLiteral(
             "The host key of %1 has changed: the server now presents %2, which differs from the "
             "key recorded at the first connection. Someone may be intercepting the connection, "
             "so the connection is refused.\n\n"
             "If the server's key was changed on purpose, remove the line of %1 from %3.")
      .arg(entryName(host, port), fingerprint, knownHostsPath());
}

QString questionText(const HostKeyCheck& check) {
  return QStringLiteral(
             "The server %1 is not known yet. It presents this host key:\n\n%2\n\n"
             "Connect only if this is the fingerprint of your server. Trust this key and connect?")
      .arg(entryName(check.host, check.port), check.fingerprint);
}

bool askUserToTrust(const HostKeyCheck& check) {
  // No is the default answer.
  return msgBox(questionText(check), Buttons::YesNo, QString(), Icon::Question, Answer::No) ==
         Answer::Yes;
}

}  // namespace vxa::hostkeys
