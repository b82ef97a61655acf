#include "shell/InterfaceFont.h"

#include <QApplication>
#include <QScreen>

namespace vxa {

QFont interfaceFont(QFont desktopFont) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  desktopFont.setPointSizeF(kInterfaceFontPixels * 72.0 / dpi);
  return desktopFont;
}

void applyInterfaceFont() { QApplication::setFont(interfaceFont(QApplication::font())); }

}  // namespace vxa
