#pragma once
// Where a top-level window lies on the screen, counted as the user sees it:
// its outer rectangle, the window manager's frame and title included. A
// window keeps this outer rectangle between runs; it has to come back as the
// same outer rectangle although the frame is known only once the window
// manager has framed the window, some time after it was placed.
#include "platform/forms.h"

#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

class QWidget;

namespace vxa {

// What to set on a window so that its outer rectangle becomes `outer` under
// a frame of `frame`: the frame's top-left corner (Qt's move() of a
// top-level window places the frame) and the size inside the frame.
struct WindowPlacement {
  QPoint framePosition;
  QSize clientSize;
  bool operator==(const WindowPlacement&) const = default;
};
WindowPlacement placementForOuter(const QRect& outer, const QMargins& frame);

// The outer rectangle of a top-level window, in pixels and in twips. Not
// framed yet, a window is as large outside as inside.
QRect outerGeometry(const QWidget* window);
TwipsRect outerGeometryTwips(const QWidget* window);

// Places a top-level window so that its outer rectangle is `outer`. Placed
// before the window manager has framed it, the window takes the whole outer
// size inside; when the frame comes, the size inside shrinks by the frame.
void setOuterGeometry(QWidget* window, const QRect& outer);
void setOuterGeometryTwips(QWidget* window, const TwipsRect& outer);

// The top-left corner of a rectangle of `size` centred on `owner`, moved
// into `area` where centring would leave it (a rectangle larger than the
// area lies at the area's top or left edge).
QPointF centredOn(const QSizeF& size, const QRectF& owner, const QRectF& area);

// Every time the window is shown, its outer rectangle is centred on its
// parent's (on the free area of its screen when it has none), within that
// screen's free area.
void centreOnOwnerWhenShown(QWidget* window);

}  // namespace vxa
