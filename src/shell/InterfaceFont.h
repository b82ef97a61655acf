#pragma once
// The font the windows' texts are drawn in. Every window's sizes are given
// in twips and were drawn for an 8-point sans-serif interface font at 96 dpi,
// which is 11 pixels; a desktop's usual 9 or 10 points cut captions that the
// design fits. The size is 11 pixels whatever dpi the desktop reports,
// because twips become pixels at a fixed 15 per pixel: the texts keep their
// proportion to the controls. It is given as the point size that makes 11
// pixels on the screen: a font sized in pixels has no point size (it reads
// -1), and whatever asks for one, an editor's style or what assistive
// tools are told, would get that.
#include <QFont>

namespace vxa {

constexpr int kInterfaceFontPixels = 11;

// The desktop's interface family at the size the layouts were drawn for.
QFont interfaceFont(QFont desktopFont);

// Makes it the application's font. Both programs call it at start-up,
// before their first window, so every control inherits it.
void applyInterfaceFont();

}  // namespace vxa
