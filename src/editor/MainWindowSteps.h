#pragma once
// What the editor's step lists share with the main window they work for:
// their errors name the window's procedures, which users know them by, and
// a long run shows the hourglass whichever way it ends.
#include "remote/Hourglass.h"
#include "shell/ProcedureNames.h"

namespace vxa {

using WaitCursor = Hourglass;

}  // namespace vxa
