#include "mainwindow/ImageLists.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace vxa {
namespace {

// A rounded tile with a short label: legible at 16 pixels and drawn the
// same on every platform.
QIcon tile(const QString& label, const QColor& colour, bool outline = false) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  if (outline) {
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(Qt::white);
  } else {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
  }
  painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(label.size() > 2 ? 6 : 8);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(outline ? colour : Qt::white);
  painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, label);
  return QIcon(pixmap);
}

}  // namespace

QIcon ImageListTab(int index) {
  switch (index) {
    case 0: return tile(QStringLiteral("JS"), QColor(0xC0, 0x90, 0x00));
    case 1: return tile(QStringLiteral("VXA"), QColor(0x1F, 0x5F, 0xAF));
    case 2: return tile(QStringLiteral("XML"), QColor(0x2E, 0x8B, 0x57));
    case 3: return tile(QStringLiteral("PS"), QColor(0x8B, 0x3A, 0x8B));
    case 6: return tile(QStringLiteral("BNF"), QColor(0xB2, 0x4A, 0x1A));
    default: return tile(QStringLiteral("?"), QColor(0x70, 0x70, 0x70));
  }
}

QIcon toolbarImage(const QString& key) {
  const QColor ink(0x30, 0x50, 0x80);
  if (key == "Back") return tile(QStringLiteral("\u2190"), ink, true);
  if (key == "OpenFile") return tile(QStringLiteral("O"), ink);
  if (key == "NewFile") return tile(QStringLiteral("N"), ink, true);
  if (key == "QuickOpen") return tile(QStringLiteral("Q"), ink, true);
  if (key == "Save") return tile(QStringLiteral("S"), ink);
  if (key == "SaveAll") return tile(QStringLiteral("SA"), ink);
  if (key == "Undo") return tile(QStringLiteral("\u21B6"), ink, true);
  if (key == "Redo") return tile(QStringLiteral("\u21B7"), ink, true);
  if (key == "ToggleLineNumbers") return tile(QStringLiteral("#"), ink, true);
  if (key == "SetBookmark") return tile(QStringLiteral("B"), QColor(0x1F, 0x7F, 0xBF));
  if (key == "ClearBookmarks") return tile(QStringLiteral("B\u00D7"), QColor(0x1F, 0x7F, 0xBF), true);
  if (key == "NextBookmark") return tile(QStringLiteral("B\u2193"), QColor(0x1F, 0x7F, 0xBF), true);
  if (key == "PreviousBookmark") return tile(QStringLiteral("B\u2191"), QColor(0x1F, 0x7F, 0xBF), true);
  if (key == "StayOnTop") return tile(QStringLiteral("\u21A5"), ink, true);
  if (key == "ViewArchives") return tile(QStringLiteral("A"), ink, true);
  return tile(key.left(1), ink, true);
}

}  // namespace vxa
