/*
 * Returns the application's version, setting the build-stamped one first when none has been set.
 */
#include "shell/ProgramVersion.h"

#include <QCoreApplication>

namespace vxa {

QString programVersion() {
  if (QCoreApplication::applicationVersion().isEmpty())
    QCoreApplication::setApplicationVersion(QStringLiteral(VXA_PROGRAM_VERSION));
  return QCoreApplication::applicationVersion();
}

}  // namespace vxa
