/*
 * Supplies the explorer's pictures, each either a lettered tile drawn by labelTile or a standard
 * icon of the application's current style.
 */
#include "remote/ExplorerImages.h"

#include "platform/labeltile.h"

#include <QApplication>
#include <QStyle>

namespace vxa {
namespace {

QIcon standard(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

}  // namespace

QIcon explorerIcon(int index) {
  const QColor ink(0x30, 0x50, 0x80);
  switch (index) {
    case 3: return labelTile(QStringLiteral("ab"), ink, true);
    case 4: return standard(QStyle::SP_FileDialogNewFolder);
    case 5: return labelTile(QStringLiteral("\u00D7"), QColor(0xB0, 0x30, 0x30));
    case 7: return standard(QStyle::SP_FileDialogToParent);
    case 8: return standard(QStyle::SP_BrowserReload);
    // Any index without its own case, such as 0 to 2 or 6, gets a question-mark tile.
    default: return labelTile(QStringLiteral("?"), ink, true);
  }
}

QIcon explorerToolbarImage(const QString& key) {
  const QColor blue(0x1F, 0x7F, 0xBF);
  if (key == QStringLiteral("Bookmark")) return labelTile(QStringLiteral("B"), blue);
  if (key == QStringLiteral("ClearBookmarks")) return labelTile(QStringLiteral("B\u00D7"), blue, true);
  // Any other key shows its first character: "Refresh" gives an "R" tile, and an empty key gives
  // an empty label.
  return labelTile(key.left(1), blue, true);
}

QIcon explorerFileIcon(int index) {
  // Only index 2 is a folder; every other index gets the file icon.
  return standard(index == 2 ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
}

}  // namespace vxa
