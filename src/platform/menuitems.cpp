/*
 * Gives menu items an object name, and a shortcut when one is given, whether they are added to a
 * menu or made under a parent for placing later. Also escapes any text into a caption that shows
 * as written.
 */
#include "platform/menuitems.h"

#include <QAction>
#include <QMenu>

namespace vxa {
namespace {

QAction* named(QAction* item, const char* name, const QKeySequence& shortcut) {
  item->setObjectName(QString::fromLatin1(name));
  // An empty sequence sets no shortcut, so a new item has none.
  if (!shortcut.isEmpty()) item->setShortcut(shortcut);
  return item;
}

}  // namespace

QString literalMenuCaption(const QString& text) {
  QString caption;
  caption.reserve(text.size());
  for (const QChar c : text) {
    if (c == QLatin1Char('&'))
      caption += QStringLiteral("&&");
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      caption += QLatin1Char(' ');
    else
      caption += c;
  }
  return caption;
}

QAction* addNamedItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut) {
  return named(menu->addAction(caption), name, shortcut);
}

QAction* newNamedItem(QObject* parent, const char* name, const QString& caption, const QKeySequence& shortcut) {
  return named(new QAction(caption, parent), name, shortcut);
}

}  // namespace vxa
