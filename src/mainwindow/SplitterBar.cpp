#include "mainwindow/SplitterBar.h"

#include "platform/forms.h"

#include <QMouseEvent>

namespace vxa {

SplitterBar::SplitterBar(Qt::Orientation orientation, const QString& name, QWidget* parent) : QFrame(parent) {
  setObjectName(name);
  setAccessibleName(name);
  setMouseTracking(true);
  if (orientation == Qt::Vertical) {
    // A bar standing upright divides left from right.
    setCursor(Qt::SplitHCursor);
  } else {
    setCursor(Qt::SplitVCursor);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
  }
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
  emit mouseDown(pixelsToTwips(event->position().x()), pixelsToTwips(event->position().y()));
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMove(pixelsToTwips(event->position().x()), pixelsToTwips(event->position().y()));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseUp(pixelsToTwips(event->position().x()), pixelsToTwips(event->position().y()));
}

}  // namespace vxa
