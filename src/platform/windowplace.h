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

#include <limits>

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

// The frame the window manager gives a window: the one drawn around it once
// it is framed; before that, the frame of a shown window of the same kind
// (else of any kind), as a window manager frames them alike; none when no
// shown window is framed.
QMargins expectedFrame(const QWidget* window);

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

// A stored value that is missing or could not be read: every check below
// takes it as unusable, so the window gets its design value.
inline constexpr double kNothingStored = std::numeric_limits<double>::quiet_NaN();

// The least size a window's own layout keeps it at (the size its resize
// handling springs it back to), in twips, measured inside its frame, as
// most windows measure themselves, or outside, frame included.
enum class SizeMeasure { Inside, Outside };
void setLeastSizeTwips(QWidget* window, double width, double height, SizeMeasure measure);
// The least outer size the window can have, in pixels: the largest of the
// least size it declared, its minimum size and its layout's minimum, with
// the window manager's frame counted once it is known.
QSize leastOuterSize(const QWidget* window);

// Where a window that keeps its place between runs comes back, in pixels:
// the outer rectangle it stored (twips) checked against the free area of
// the screen it opens on. A width or height that is below the window's
// least outer size `least`, not positive, or larger than the area, is the
// fresh window's, held to the area (a design larger than the screen is cut
// to it, as a stored size would be refused); the place is then checked for the size the window will
// have: a window wholly off the area opens where the fresh one does
// (storedPosition false); one partly off moves in just far enough to lie
// within it, so its title bar and menus can be reached. `fresh` is where
// and how large the window opens with nothing stored.
struct ScreenPlace {
  QRect outer;
  bool storedPosition = false;  // the stored position was taken, moved in or not
  bool operator==(const ScreenPlace&) const = default;
};
ScreenPlace placeOnScreen(const TwipsRect& stored, const QRect& fresh, const QSize& least, const QRect& area);

// Places a window that keeps its place at its stored outer rectangle as
// placeOnScreen says, with its own least outer size, on the screen that
// holds the stored rectangle's centre (the window's own screen when none
// does). `fresh` is the outer rectangle the window has with nothing
// stored; without it, the one it has now. Without a usable stored
// position, a window that opens below the main window's menus keeps that
// fresh place, computed when it is shown.
void restoreOuterGeometryTwips(QWidget* window, const TwipsRect& stored);
void restoreOuterGeometryTwips(QWidget* window, const TwipsRect& stored, const TwipsRect& fresh);

// Where a window opened beside the main window lies when nothing of its
// place is stored: across the middle of the main window, its top no higher
// than the main window's menu bar's bottom edge, so the menus stay in
// reach, and within the free area (a window taller than the room below the
// menus rises as far as it must).
QPoint placeBelowMenus(const QSize& size, const QRect& mainWindow, int menuBottom, const QRect& area);

// The main window, beside which the other windows that keep their place
// open for the first time; none in a program without one.
void setMainWindowForPlacement(QWidget* mainWindow);
// Puts a window that has no place of its own yet below the main window's
// menus, at its size then: now, when the main window is shown, and again
// when the window itself is next shown, from the main window's geometry at
// that moment (a window made before the main window is shown would
// otherwise lie over its menus). A stored place restored meanwhile
// replaces it. Nothing without a shown main window.
void openBelowMainWindowMenus(QWidget* window);

// Every time the window is shown, its outer rectangle is centred on its
// parent's (on the free area of its screen when it has none), within that
// screen's free area.
void centreOnOwnerWhenShown(QWidget* window);

}  // namespace vxa
