#include "shell/LogViewerStart.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/process.h"

#include <QAction>
#include <QMenu>

namespace vxa {

void startLogViewer() {
  runStep({QStringLiteral("mnuTailwick_Click"), QStringLiteral("Form"), QStringLiteral("Form1")},
          [] { startDetachedProgram(appPath(QStringLiteral("Tailwick")), {}); });
}

QAction* addLogViewerItem(QMenu& file) {
  QAction* item = file.addAction(QStringLiteral("Watch TlCsMgr diag output file"));
  item->setObjectName(QStringLiteral("mnuTailwick"));
  QObject::connect(item, &QAction::triggered, item, [] { startLogViewer(); });
  return item;
}

}  // namespace vxa
