/*
 * Keeps the connection-down state for the running command. The fact is noted in CommandScope under
 * one fixed text, so the message shows only once and each later step reads the same note through
 * connectionFoundDown.
 */
#include "remote/ConnectionDown.h"

#include "platform/interaction.h"
#include "platform/sftpclient.h"
#include "remote/ProgramSftpService.h"
#include "remote/ServerShell.h"
#include "remote/SftpService.h"
#include "shell/CommandScope.h"

namespace vxa {
namespace {

const QString kDownFact = QStringLiteral("the connection to the server is down");

}  // namespace

bool isConnectionDown(int errorNumber) { return errorNumber == sftperror::kNotConnected; }

void tellConnectionDown() {
  if (CommandScope::noteFirstTime(kDownFact)) msgBox(kConnectionDownText);
}

bool connectionFoundDown() { return CommandScope::noted(kDownFact); }

bool serverReachable() {
  const CommandScope command;
  if (connectionFoundDown()) return false;
  // A command already found down is not retried. The file session is reopened first, and the shell
  // only when it is loaded and the file session succeeded.
  bool reachable = sftpService().SftpClient().reconnectIfDropped();
  if (reachable && serverShellLoaded()) reachable = serverShell().ensureSession();
  if (!reachable) tellConnectionDown();
  return reachable;
}

}  // namespace vxa
