#include "remote/ProgramSftpService.h"

#include "remote/ServerMirror.h"
#include "remote/SftpLog.h"
#include "remote/SftpService.h"
#include "remote/SftpTransfers.h"
#include "remote/frmSFTPDebug.h"

namespace vxa {

namespace {

// The log window is looked up on every line: it may be closed and made
// again while the service lives on.
class DebugWindowLog : public SftpLog {
public:
  void myLog(const QString& strString) override { sftpDebug().myLog(strString); }
  void clearLog() override { sftpDebug().clearLog(); }
};

struct ProgramSftp {
  DebugWindowLog log;
  SftpService service{log};
  ServerMirror mirror{service};
  SftpTransfers transfers{service, mirror};
};

// Never destroyed at exit: the session's socket watch must not outlive the
// application object, which is gone by the time statics are destroyed.
ProgramSftp*& instance() {
  static ProgramSftp* sftp = nullptr;
  return sftp;
}

ProgramSftp& program() {
  if (!instance()) {
    // The log window comes with the service, shown in debug mode only.
    sftpDebug();
    instance() = new ProgramSftp;
  }
  return *instance();
}

}  // namespace

SftpService& sftpService() { return program().service; }
ServerMirror& serverMirror() { return program().mirror; }
SftpTransfers& sftpTransfers() { return program().transfers; }

void unloadSftpService() {
  delete instance();
  instance() = nullptr;
}

}  // namespace vxa
