#include "phrasetester/StopKeyFilter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vxa::phrasetester {

StopKeyFilter::StopKeyFilter(QWidget& window, QAction& stop) : window_(window), stop_(stop) {
  // The claim goes to whichever widget has the focus, so it is watched
  // application-wide and narrowed to this window's widgets below.
  qApp->installEventFilter(this);
}

bool StopKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride || !stop_.isEnabled() || !watched->isWidgetType()) return false;
  if (static_cast<QWidget*>(watched)->window() != &window_) return false;
  if (QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) != stop_.shortcut()) return false;
  // Unclaimed: the widget never sees it, and the shortcut (Stop) is tried.
  event->ignore();
  return true;
}

}  // namespace vxa::phrasetester
