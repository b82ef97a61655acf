#pragma once
// A shell on a terminal, on a session already open, with commands typed
// into it: the least a client does that runs commands as the IDE does. The
// shell starts once; each command is its line typed, then what the shell
// prints read up to the prompt that says it is done, told by the rule the
// IDE's own wait uses.
#include "platform/sshclient.h"
#include "remote/RemoteCommand.h"

#include <QByteArray>
#include <QStringDecoder>
#include <libssh/libssh.h>

namespace bench {

class TypedShell {
public:
  // Opens the shell on a blocking session and waits for its first prompt.
  explicit TypedShell(ssh_session session) : channel_(ssh_channel_new(session)) {
    ok_ = channel_ != nullptr && ssh_channel_open_session(channel_) == SSH_OK &&
          ssh_channel_request_pty_size(channel_, vxa::SshClient::kTerminalType, vxa::SshClient::kTerminalColumns,
                                       vxa::SshClient::kTerminalRows) == SSH_OK &&
          ssh_channel_request_shell(channel_) == SSH_OK && awaitPrompt();
  }
  ~TypedShell() {
    if (channel_ == nullptr) return;
    ssh_channel_close(channel_);
    ssh_channel_free(channel_);
  }
  TypedShell(const TypedShell&) = delete;
  TypedShell& operator=(const TypedShell&) = delete;

  bool ready() const { return ok_; }

  // Types the command and waits until the shell is done with it; false
  // when the shell is gone.
  bool run(const QByteArray& command) {
    const QByteArray line = command + '\n';
    ok_ = ok_ && ssh_channel_write(channel_, line.constData(), uint32_t(line.size())) == int(line.size()) &&
          awaitPrompt();
    return ok_;
  }

private:
  bool awaitPrompt() {
    completion_.begin();
    char buffer[65536];
    while (!completion_.complete()) {
      const int n = ssh_channel_read(channel_, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      completion_.add(decoder_(QByteArrayView(buffer, n)));
    }
    return true;
  }

  ssh_channel channel_;
  bool ok_ = false;
  vxa::CommandCompletion completion_;
  QStringDecoder decoder_{QStringDecoder::Utf8};
};

}  // namespace bench
