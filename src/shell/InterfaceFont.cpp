#include "shell/InterfaceFont.h"

#include <QApplication>

namespace vxa {

QFont interfaceFont(QFont desktopFont) {
  desktopFont.setPixelSize(kInterfaceFontPixels);
  return desktopFont;
}

void applyInterfaceFont() { QApplication::setFont(interfaceFont(QApplication::font())); }

}  // namespace vxa
