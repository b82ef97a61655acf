#include "platform/menuitems.h"

#include <QAction>
#include <QMenu>

namespace vxa {
namespace {

QAction* named(QAction* item, const char* name, const QKeySequence& shortcut) {
  item->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) item->setShortcut(shortcut);
  return item;
}

}  // namespace

QAction* addNamedItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut) {
  return named(menu->addAction(caption), name, shortcut);
}

QAction* newNamedItem(QObject* parent, const char* name, const QString& caption, const QKeySequence& shortcut) {
  return named(new QAction(caption, parent), name, shortcut);
}

}  // namespace vxa
