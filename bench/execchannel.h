#pragma once
// One command on an exec channel of its own, on a session already open: the
// least any client does to run a command and read what it prints.
#include <QByteArray>
#include <algorithm>
#include <libssh/libssh.h>

namespace bench {

// Runs the command and reads its output to the end. Returns the number of
// output lines, or -1 when the channel could not run it or, with
// needsSuccess, the command failed.
inline int execLines(ssh_session session, const QByteArray& command, bool needsSuccess = false) {
  ssh_channel channel = ssh_channel_new(session);
  if (channel == nullptr) return -1;
  int lines = -1;
  if (ssh_channel_open_session(channel) == SSH_OK && ssh_channel_request_exec(channel, command.constData()) == SSH_OK) {
    lines = 0;
    char buffer[65536];
    for (int n; (n = ssh_channel_read(channel, buffer, sizeof buffer, 0)) > 0;)
      lines += int(std::count(buffer, buffer + n, '\n'));
    if (needsSuccess && ssh_channel_get_exit_status(channel) != 0) lines = -1;
  }
  ssh_channel_close(channel);
  ssh_channel_free(channel);
  return lines;
}

}  // namespace bench
