/*
 * Starts the log viewer from the program folder, detached and with no arguments, and reports a
 * failure under the main window's click procedure name.
 */
#include "shell/LogViewerStart.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/process.h"
#include "shell/ProcedureNames.h"

namespace vxa {

void startLogViewer() {
  runStep(mainWindowProcedure(QStringLiteral("mnuTailwick_Click")),
          [] { startDetachedProgram(appPath(QStringLiteral("Tailwick")), {}); });
}

}  // namespace vxa
