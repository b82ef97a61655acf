/*
 * Sets the desktop's interface font to 11 pixels, converts that to the matching point size and
 * installs it for the whole application.
 */
#include "shell/InterfaceFont.h"

#include "platform/codeeditorfont.h"

#include <QApplication>

namespace vxa {

QFont interfaceFont(QFont desktopFont) {
  desktopFont.setPixelSize(kInterfaceFontPixels);
  return pointSizedFont(desktopFont);
}

void applyInterfaceFont() { QApplication::setFont(interfaceFont(QApplication::font())); }

}  // namespace vxa
