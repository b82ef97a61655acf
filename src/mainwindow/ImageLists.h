#pragma once
// The main window's small pictures: the tab strip's image list, by the
// indexes the tab tables use (0 JavaScript, 1 conversation script,
// 2 XML grammar, 3 phrase server, 6 ABNF and text, 8 anything else), and the
// toolbar's buttons.
#include <QIcon>

namespace vxa {

QIcon ImageListTab(int index);
// A toolbar picture for a button key ("Save", "Undo", ...).
QIcon toolbarImage(const QString& key);

}  // namespace vxa
