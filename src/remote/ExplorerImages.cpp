#include "remote/ExplorerImages.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace vxa {
namespace {

// A small rounded tile with a short label, drawn alike on every platform.
QIcon tile(const QString& label, const QColor& colour, bool outline = false) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(outline ? QPen(colour, 1.5) : QPen(Qt::NoPen));
  painter.setBrush(outline ? QColor(Qt::white) : colour);
  painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(label.size() > 1 ? 7 : 9);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(outline ? colour : QColor(Qt::white));
  painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, label);
  return QIcon(pixmap);
}

QIcon standard(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

}  // namespace

QIcon explorerIcon(int index) {
  const QColor ink(0x30, 0x50, 0x80);
  switch (index) {
    case 3: return tile(QStringLiteral("ab"), ink, true);
    case 4: return standard(QStyle::SP_FileDialogNewFolder);
    case 5: return tile(QStringLiteral("\u00D7"), QColor(0xB0, 0x30, 0x30));
    case 7: return standard(QStyle::SP_FileDialogToParent);
    case 8: return standard(QStyle::SP_BrowserReload);
    default: return tile(QStringLiteral("?"), ink, true);
  }
}

QIcon explorerToolbarImage(const QString& key) {
  const QColor blue(0x1F, 0x7F, 0xBF);
  if (key == QStringLiteral("Bookmark")) return tile(QStringLiteral("B"), blue);
  if (key == QStringLiteral("ClearBookmarks")) return tile(QStringLiteral("B\u00D7"), blue, true);
  return tile(key.left(1), blue, true);
}

QIcon explorerFileIcon(int index) {
  return standard(index == 2 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
}

}  // namespace vxa
