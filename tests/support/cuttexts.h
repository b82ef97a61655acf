#pragma once
// The texts a window's controls cut: each button's, check box's, option's
// and one-line label's text, measured in the control's own font with what
// its style draws beside it (indicator and spacing, or frame and margins),
// against the control's width.
#include <QStringList>

class QWidget;

namespace vxa::test {

// "window/control "text": needs N, has M" for each control whose text is cut.
QStringList cutTexts(QWidget* window);

}  // namespace vxa::test
