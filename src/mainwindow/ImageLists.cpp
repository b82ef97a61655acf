#include "mainwindow/ImageLists.h"

#include "platform/labeltile.h"

namespace vxa {

QIcon ImageListTab(int index) {
  switch (index) {
    case 0: return labelTile(QStringLiteral("JS"), QColor(0xC0, 0x90, 0x00));
    case 1: return labelTile(QStringLiteral("VXA"), QColor(0x1F, 0x5F, 0xAF));
    case 2: return labelTile(QStringLiteral("XML"), QColor(0x2E, 0x8B, 0x57));
    case 3: return labelTile(QStringLiteral("PS"), QColor(0x8B, 0x3A, 0x8B));
    case 6: return labelTile(QStringLiteral("BNF"), QColor(0xB2, 0x4A, 0x1A));
    default: return labelTile(QStringLiteral("?"), QColor(0x70, 0x70, 0x70));
  }
}

}  // namespace vxa
