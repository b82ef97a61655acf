#include "platform/windowplace.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vxa {
namespace {

// The frame the window manager drew: none while the window is not framed,
// as Qt then reports the frame as the window itself.
QMargins drawnFrame(const QWidget* window) {
  const QRect outer = window->frameGeometry(), inner = window->geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// Watches a window placed before it was framed, which took the whole outer
// size inside. When the frame comes, the size inside shrinks by the frame,
// so the outer size stays what it was meant to be (also when the window was
// resized meanwhile). It acts once, then goes.
class FrameArrivalWatch;
// The watch each window has while it waits for its frame.
QHash<const QWidget*, FrameArrivalWatch*>& watches() {
  static QHash<const QWidget*, FrameArrivalWatch*> all;
  return all;
}

class FrameArrivalWatch : public QObject {
public:
  // A window placed before it has a native window has its frame put at the
  // place; one placed after that has the window inside the frame put there,
  // and is moved once the frame is known.
  FrameArrivalWatch(QWidget* window, const QPoint& framePosition)
      : QObject(window), window_(window), framePosition_(framePosition), moveWhenFramed_(window->windowHandle()) {
    watches().insert(window, this);
    window->installEventFilter(this);
  }
  ~FrameArrivalWatch() override { watches().remove(window_); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowStateChange:
        if (watched == window_) check();
        break;
      default:
        break;
    }
    return false;
  }

private:
  void check() {
    const QMargins frame = drawnFrame(window_);
    if (frame.isNull()) return;
    window_->removeEventFilter(this);
    deleteLater();
    // A window the window manager sizes itself keeps that size.
    if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // Never shrunk to nothing: a window of no size inside is not shown at
    // all under some window managers.
    window_->resize((window_->size() - frameSize).expandedTo(window_->minimumSize()).expandedTo(QSize(1, 1)));
    if (moveWhenFramed_) window_->move(framePosition_);
  }

  QWidget* window_;
  QPoint framePosition_;
  bool moveWhenFramed_;
};

class CentreOnOwner : public QObject {
public:
  explicit CentreOnOwner(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

  // Shown, the window already has its native window: placed before it is
  // framed, the window inside the frame lies where the frame should, so it
  // is centred again once the frame is known.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() == QEvent::Show) {
      awaitingFrame_ = drawnFrame(window_).isNull();
      centre();
    } else if (awaitingFrame_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
               !drawnFrame(window_).isNull()) {
      awaitingFrame_ = false;
      centre();
    }
    return false;
  }

private:
  void centre() {
    const QWidget* owner = window_->parentWidget() ? window_->parentWidget()->window() : nullptr;
    const QScreen* screen = owner && owner->screen() ? owner->screen() : window_->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect ownerRect = owner ? outerGeometry(owner) : area;
    const QPointF at = centredOn(QSizeF(outerGeometry(window_).size()), QRectF(ownerRect), QRectF(area));
    window_->move(at.toPoint());
  }

  QWidget* window_;
  bool awaitingFrame_ = false;
};

}  // namespace

QMargins expectedFrame(const QWidget* window) {
  if (const QMargins drawn = drawnFrame(window); !drawn.isNull()) return drawn;
  if (window->windowFlags().testFlag(Qt::FramelessWindowHint)) return {};
  QMargins anyKind;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == window || !other->isVisible() || other->windowFlags().testFlag(Qt::FramelessWindowHint)) continue;
    const QMargins frame = drawnFrame(other);
    if (frame.isNull()) continue;
    if (other->windowType() == window->windowType()) return frame;
    if (anyKind.isNull()) anyKind = frame;
  }
  return anyKind;
}

WindowPlacement placementForOuter(const QRect& outer, const QMargins& frame) {
  return {outer.topLeft(), QSize(std::max(0, outer.width() - frame.left() - frame.right()),
                                 std::max(0, outer.height() - frame.top() - frame.bottom()))};
}

QRect outerGeometry(const QWidget* window) { return window->frameGeometry(); }

TwipsRect outerGeometryTwips(const QWidget* window) {
  const QRect outer = outerGeometry(window);
  return {pixelsToTwips(outer.x()), pixelsToTwips(outer.y()), pixelsToTwips(outer.width()),
          pixelsToTwips(outer.height())};
}

void setOuterGeometry(QWidget* window, const QRect& outer) {
  delete watches().value(window);
  const QMargins frame = drawnFrame(window);
  const WindowPlacement placement = placementForOuter(outer, frame);
  window->resize(placement.clientSize);
  window->move(placement.framePosition);
  if (frame.isNull() && !window->windowFlags().testFlag(Qt::FramelessWindowHint))
    new FrameArrivalWatch(window, placement.framePosition);
}

void setOuterGeometryTwips(QWidget* window, const TwipsRect& outer) {
  setOuterGeometry(window, QRect(twipsToPixels(outer.left), twipsToPixels(outer.top),
                                 std::max(0, twipsToPixels(outer.width)), std::max(0, twipsToPixels(outer.height))));
}

QPointF centredOn(const QSizeF& size, const QRectF& owner, const QRectF& area) {
  const QPointF centre = owner.center();
  const double right = area.left() + area.width() - size.width(), bottom = area.top() + area.height() - size.height();
  return {std::max(area.left(), std::min(centre.x() - size.width() / 2, right)),
          std::max(area.top(), std::min(centre.y() - size.height() / 2, bottom))};
}

void centreOnOwnerWhenShown(QWidget* window) { new CentreOnOwner(window); }

namespace {

const char* const kLeastSizeProperty = "vxaLeastSize";
const char* const kLeastSizeOutsideProperty = "vxaLeastSizeOutside";

// Whole pixels covering at least the given twips, so a least size holds.
int pixelsCovering(double twips) { return static_cast<int>(std::ceil(twips / kTwipsPerPixel - 1e-9)); }

// A stored length in pixels that a window can take: no less than its least
// length, positive and no more than the room there is (NaN is none of them).
bool usableLength(double pixels, int least, int room) {
  return pixels > 0 && pixels <= room && std::round(pixels) >= least;
}

// The start of a span of `length` moved into [low, low + room): a span
// longer than the room starts at its low end.
int within(double start, int length, int low, int room) {
  return static_cast<int>(std::max<double>(low, std::min<double>(start, low + room - length)));
}

}  // namespace

void setLeastSizeTwips(QWidget* window, double width, double height, SizeMeasure measure) {
  window->setProperty(kLeastSizeProperty, QSize(pixelsCovering(width), pixelsCovering(height)));
  window->setProperty(kLeastSizeOutsideProperty, measure == SizeMeasure::Outside);
}

QSize leastOuterSize(const QWidget* window) {
  const QMargins frame = expectedFrame(window);
  const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
  // Inside the frame there is always something to show: a window with
  // nothing inside is not shown at all under some window managers.
  QSize inside = window->minimumSize().expandedTo(QSize(1, 1));
  // A top-level window's layout holds it at the layout's minimum.
  if (const QLayout* layout = window->layout();
      layout && (layout->sizeConstraint() == QLayout::SetDefaultConstraint ||
                 layout->sizeConstraint() == QLayout::SetMinimumSize))
    inside = inside.expandedTo(layout->totalMinimumSize());
  QSize outer = inside + frameSize;
  const QSize declared = window->property(kLeastSizeProperty).toSize();
  if (declared.isValid())
    outer = outer.expandedTo(window->property(kLeastSizeOutsideProperty).toBool() ? declared : declared + frameSize);
  return outer;
}

ScreenPlace placeOnScreen(const TwipsRect& stored, const QRect& fresh, const QSize& least, const QRect& area) {
  const double left = stored.left / kTwipsPerPixel, top = stored.top / kTwipsPerPixel;
  const double width = stored.width / kTwipsPerPixel, height = stored.height / kTwipsPerPixel;
  // The design size is held to the area as a stored one is.
  const int w = usableLength(width, least.width(), area.width()) ? static_cast<int>(std::lround(width))
                                                                 : std::min(fresh.width(), area.width());
  const int h = usableLength(height, least.height(), area.height()) ? static_cast<int>(std::lround(height))
                                                                    : std::min(fresh.height(), area.height());
  // Off the area altogether at the size it will have (NaN included): where
  // a fresh window opens.
  const bool overlaps = left < area.left() + area.width() && left + w > area.left() &&
                        top < area.top() + area.height() && top + h > area.top();
  const double x = overlaps ? std::round(left) : fresh.x(), y = overlaps ? std::round(top) : fresh.y();
  return {{within(x, w, area.left(), area.width()), within(y, h, area.top(), area.height()), w, h}, overlaps};
}

namespace {

// The screen a stored rectangle lies on: the one that holds its centre.
QScreen* screenHolding(const TwipsRect& stored) {
  const double x = (stored.left + stored.width / 2) / kTwipsPerPixel;
  const double y = (stored.top + stored.height / 2) / kTwipsPerPixel;
  constexpr double kFar = 1 << 24;
  if (!(std::abs(x) < kFar && std::abs(y) < kFar)) return nullptr;
  return QGuiApplication::screenAt(QPoint(static_cast<int>(x), static_cast<int>(y)));
}

QRect freeAreaOf(const QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QPointer<QWidget>& mainWindowForPlacement() {
  static QPointer<QWidget> window;
  return window;
}

void placeBelowMainWindowMenus(QWidget* window) {
  const QWidget* main = mainWindowForPlacement();
  if (!main || !main->isVisible() || main == window) return;
  const auto* mainWithMenus = qobject_cast<const QMainWindow*>(main);
  const QWidget* menus = mainWithMenus ? mainWithMenus->menuWidget() : nullptr;
  // Without a menu bar the main window's client area is what stays clear.
  const int menuBottom = menus && menus->isVisible() ? menus->mapToGlobal(QPoint(0, menus->height())).y()
                                                     : main->mapToGlobal(QPoint(0, 0)).y();
  const QRect outer = outerGeometry(window);
  const QPoint at = placeBelowMenus(outer.size(), outerGeometry(main), menuBottom, freeAreaOf(main->screen()));
  setOuterGeometry(window, QRect(at, outer.size()));
}

// Waits for the next showing of a window that has no place of its own, to
// put it below the main window's menus as the main window lies then. It
// acts once, then goes.
const char* const kFreshPlaceWatchName = "vxaFreshPlaceBelowMenus";
// Set on a window whose fresh place is below the main window's menus.
const char* const kOpensBelowMenusProperty = "vxaOpensBelowMenus";

class FreshPlaceWatch : public QObject {
public:
  explicit FreshPlaceWatch(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QString::fromLatin1(kFreshPlaceWatchName));
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show) {
      window_->removeEventFilter(this);
      setObjectName(QString());
      deleteLater();
      placeBelowMainWindowMenus(window_);
    }
    return false;
  }

private:
  QWidget* window_;
};

QObject* pendingFreshPlace(const QWidget* window) {
  return window->findChild<QObject*>(QString::fromLatin1(kFreshPlaceWatchName), Qt::FindDirectChildrenOnly);
}

}  // namespace

void restoreOuterGeometryTwips(QWidget* window, const TwipsRect& stored) {
  restoreOuterGeometryTwips(window, stored, outerGeometryTwips(window));
}

void restoreOuterGeometryTwips(QWidget* window, const TwipsRect& stored, const TwipsRect& fresh) {
  QScreen* screen = screenHolding(stored);
  const QRect area = freeAreaOf(screen ? screen : window->screen());
  const QRect freshPixels(twipsToPixels(fresh.left), twipsToPixels(fresh.top), twipsToPixels(fresh.width),
                          twipsToPixels(fresh.height));
  // Without a screen there is nothing to check against: a place of numbers
  // a window can take is set as stored; any other leaves the window alone.
  if (area.isEmpty()) {
    for (double value : {stored.left, stored.top, stored.width, stored.height})
      if (!fitsInLong(value / kTwipsPerPixel)) return;
    return setOuterGeometryTwips(window, stored);
  }
  const ScreenPlace place = placeOnScreen(stored, freshPixels, leastOuterSize(window), area);
  setOuterGeometry(window, place.outer);
  // A place of its own replaces the fresh place below the menus; without
  // one, a window that opens below the menus goes there as a fresh one
  // does, at the size just decided, however often it was shown before.
  if (place.storedPosition)
    delete pendingFreshPlace(window);
  else if (window->property(kOpensBelowMenusProperty).toBool())
    openBelowMainWindowMenus(window);
}

QPoint placeBelowMenus(const QSize& size, const QRect& mainWindow, int menuBottom, const QRect& area) {
  const double centredLeft = mainWindow.left() + (mainWindow.width() - size.width()) / 2.0;
  const double centredTop = mainWindow.top() + (mainWindow.height() - size.height()) / 2.0;
  const double top = std::max<double>(centredTop, menuBottom);
  return {within(std::floor(centredLeft), size.width(), area.left(), area.width()),
          within(std::floor(top), size.height(), area.top(), area.height())};
}

void setMainWindowForPlacement(QWidget* mainWindow) { mainWindowForPlacement() = mainWindow; }

void openBelowMainWindowMenus(QWidget* window) {
  window->setProperty(kOpensBelowMenusProperty, true);
  placeBelowMainWindowMenus(window);
  if (!window->isVisible() && !pendingFreshPlace(window)) new FreshPlaceWatch(window);
}

}  // namespace vxa
