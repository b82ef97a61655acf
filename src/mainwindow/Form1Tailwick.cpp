// The File menu's start of the log viewer: the program folder's Tailwick,
// with no arguments, not waited for. Nothing else passes between the two
// programs; they share the connection settings.
#include "mainwindow/Form1.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/process.h"

namespace vxa {

void Form1::mnuTailwick_Click() {
  runStep({QStringLiteral("mnuTailwick_Click"), QStringLiteral("Form"), QStringLiteral("Form1")},
          [] { startDetachedProgram(appPath(QStringLiteral("Tailwick")), {}); });
}

}  // namespace vxa
