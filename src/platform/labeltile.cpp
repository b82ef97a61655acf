/*
 * Draws a 16-pixel transparent square holding a rounded tile, either filled with the colour or
 * outlined in it over white, with a bold label centred across the whole square in the contrasting
 * colour.
 */
#include "platform/labeltile.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace vxa {

QIcon labelTile(const QString& label, const QColor& colour, bool outline) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(outline ? QPen(colour, 1.5) : QPen(Qt::NoPen));
  painter.setBrush(outline ? QColor(Qt::white) : colour);
  // The one-pixel inset keeps the 1.5-pixel outline pen, which straddles the edge, inside the
  // pixmap.
  painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  QFont font = painter.font();
  // Longer labels need a smaller type to fit the tile.
  font.setPixelSize(label.size() <= 1 ? 9 : label.size() == 2 ? 8 : 6);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(outline ? colour : QColor(Qt::white));
  painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, label);
  return QIcon(pixmap);
}

}  // namespace vxa
