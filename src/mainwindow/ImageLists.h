#pragma once
// The main window's small pictures: the tab strip's image list, by the
// indexes the tab tables use (0 JavaScript, 1 conversation script,
// 2 XML grammar, 3 phrase server, 6 ABNF and text, 8 anything else), and the
// toolbar's buttons (shared with the phrase tester's toolbar).
#include "editor/ToolbarImages.h"

#include <QIcon>

namespace vxa {

QIcon ImageListTab(int index);

}  // namespace vxa
