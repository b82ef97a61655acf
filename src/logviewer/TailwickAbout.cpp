#include "logviewer/TailwickAbout.h"

#include "logviewer/LogFollowing.h"
#include "platform/interaction.h"

#include <QCoreApplication>

namespace vxa::tailwick {

void showTailwickAbout() {
  msgBox(kProgramTitle + QStringLiteral("\nVersion: ") + QCoreApplication::applicationVersion(), kProgramTitle);
}

}  // namespace vxa::tailwick
