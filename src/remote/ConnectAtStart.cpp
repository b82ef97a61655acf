// The session window's load, which is the connection step of start-up: ask
// for the connection, connect the shell and the file session, store the
// settings, test the login, move the shell to the conversation folder and
// install the compile stub when the server lacks it.
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "remote/CompileRun.h"
#include "remote/ConnectionSettings.h"
#include "remote/ProgramSftpService.h"
#include "remote/frmSSHConnProps.h"
#include "remote/ServerShell.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/frmSplash.h"

#include <optional>

namespace vxa {

void ServerShell::Form_Load(const std::function<void(bool)>& startWork) {
  const ProcedureName here = where("Form_Load");
  Connected = false;
  Receiving = false;

  bool accepted = false;
  runStep(here, [&] {
    frmSSHConnProps& props = sshConnProps();
    interaction().showModal(&props);
    accepted = props.Executed;
  });
  if (!accepted) {
    // The start's work is told there are no logins; nothing is open yet, so
    // the exit procedure asks nothing and ends.
    if (startWork) startWork(false);
    myFinalExit(true);
    return;
  }

  ConnectBtn_Click(false, startWork);
  // Stored before the login is tested, so the values entered are offered
  // again at the next start even when this login fails.
  runStep(here, [&] { sshConnProps().SaveSSHSettings(); });
  runStep(here, [&] {
    splash().show();
    doEvents();
  });

  if (!bSessionActive()) {
    msgBox(kLoginFailedText);
    hide();
    unloadSplash();
    myFinalExit(true);
    return;
  }

  runStep(here, [&] {
    const bool debug = programVariables().bDebugMode;
    if (debug)
      show();
    else
      hide();
    applyDebugView(debug);
  });

  // The file session looks for the stub while the shell changes folder.
  std::optional<bool> stubThere;
  runStep(here, [&] {
    CallRemoteFunction(changeToConversationFolderCommand(), 0,
                       [&] { stubThere = sftpService().bRemoteFileExists(kCompileStubPath); });
  });

  // An existing stub is never replaced.
  runStep(here, [&] {
    if (!stubThere) stubThere = sftpService().bRemoteFileExists(kCompileStubPath);
    if (*stubThere) return;
    // Byte for byte: no line-end conversion.
    if (!sftpTransfers().myCopyFileLocalToRemote(appPath(kCompileStubLocalName), kCompileStubPath, true, false)) return;
    // Returns when the shell's prompt says chmod is done.
    CallRemoteFunction(makeStubExecutableCommand(), 0);
    doEvents();
  });
}

}  // namespace vxa
