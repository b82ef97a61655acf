#include "platform/windowplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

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
class FrameArrivalWatch : public QObject {
public:
  // A window placed before it has a native window has its frame put at the
  // place; one placed after that has the window inside the frame put there,
  // and is moved once the frame is known.
  FrameArrivalWatch(QWidget* window, const QPoint& framePosition)
      : QObject(window), window_(window), framePosition_(framePosition), moveWhenFramed_(window->windowHandle()) {
    setObjectName(QStringLiteral("frameArrivalWatch"));
    window->installEventFilter(this);
  }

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
    window_->resize((window_->size() - frameSize).expandedTo(QSize(0, 0)));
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
  delete window->findChild<FrameArrivalWatch*>(QStringLiteral("frameArrivalWatch"), Qt::FindDirectChildrenOnly);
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

}  // namespace vxa
