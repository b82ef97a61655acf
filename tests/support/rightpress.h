#pragma once
// A right press in an editor as the window system delivers it: the press,
// then the request for a context menu at the same point, then the release;
// and the menus it left open.
#include "platform/codeeditor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QList>
#include <QMenu>
#include <QMouseEvent>

namespace vxa::test {

inline void rightPress(CodeEditor& editor, QPoint at) {
  QWidget* area = editor.viewport();
  const QPointF global = area->mapToGlobal(QPointF(at));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(area, &press);
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, global.toPoint());
  QApplication::sendEvent(area, &request);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(area, &release);
}

inline QList<QMenu*> visibleMenus() {
  QList<QMenu*> shown;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible()) shown << menu;
  return shown;
}

}  // namespace vxa::test
