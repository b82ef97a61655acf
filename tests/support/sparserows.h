#pragma once
// The lists of a window whose rows are taller than a line of their font
// and what their cells show need.
#include <QStringList>

class QWidget;

namespace vxa::test {

// "window/list: rows N, a line needs M" for each list whose rows are taller
// than its font's line height with room for a check box or picture.
QStringList sparseRows(QWidget* window);

}  // namespace vxa::test
