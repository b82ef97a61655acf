#include "remote/RemoteServices.h"

#include "remote/frmSFTPDebug.h"
#include "remote/frmSSHDebug.h"

namespace vxa {
namespace {

class QuindleRemote : public RemotePort {
public:
  void flushLocalFiles() override { sftpDebug().FlushLocalFiles(); }
  void loadSshConsole() override { sshDebug().Form_Load(); }
  bool sftpActive() override { return sftpDebug().bSessionActive(); }
};

}  // namespace

RemotePort& quindleRemotePort() {
  static QuindleRemote remote;
  return remote;
}

}  // namespace vxa
