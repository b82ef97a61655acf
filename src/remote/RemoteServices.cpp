/*
 * Implements the start-up RemotePort by passing each call to the shared server mirror, SSH shell
 * and SFTP service objects; quindleRemotePort returns one function-local static instance, built on
 * its first call.
 */
#include "remote/RemoteServices.h"

#include "remote/LocalMirror.h"
#include "remote/ProgramSftpService.h"
#include "remote/ServerShell.h"

namespace vxa {
namespace {

class QuindleRemote : public RemotePort {
public:
  void flushLocalFiles() override { serverMirror().FlushLocalFiles(); }
  QString localMirrorUnwritable() override { return mirrorRootUnwritableReason(defaultMirrorRoot()); }
  void loadSshConsole(const std::function<void(bool)>& startWork) override { serverShell().Form_Load(startWork); }
  bool sftpActive() override { return sftpService().bSessionActive(); }
};

}  // namespace

RemotePort& quindleRemotePort() {
  static QuindleRemote remote;
  return remote;
}

}  // namespace vxa
