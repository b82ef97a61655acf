#pragma once
// What the editor's step lists share with the main window they work for:
// their errors name the window's procedures, which users know them by, and
// a long run shows the hourglass whichever way it ends.
#include "platform/errorstep.h"
#include "remote/Hourglass.h"

namespace vxa {

inline ProcedureName mainWindowProcedure(const QString& name, const QString& prefix = QStringLiteral("(error):")) {
  return {name, QStringLiteral("Form"), QStringLiteral("Form1"), prefix};
}

using WaitCursor = Hourglass;

}  // namespace vxa
