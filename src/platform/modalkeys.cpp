#include "platform/modalkeys.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>

#include <vector>

namespace vxa {
namespace {

using SystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using SystemKeyEvent = QWindowSystemInterfacePrivate::KeyEvent;

// The boxes being made or shown, the innermost last, and whether each has
// had the focus yet. It sees each window-system event before Qt delivers it.
class KeyRedirect : public QWindowSystemEventHandler {
public:
  struct Box {
    QPointer<QWidget> widget;
    bool hadFocus = false;
  };
  std::vector<Box> boxes;
  QMetaObject::Connection focusWatch;

  bool sendEvent(SystemEvent* event) override {
    if (event->type == QWindowSystemInterfacePrivate::Key) redirect(*static_cast<SystemKeyEvent*>(event));
    return QWindowSystemEventHandler::sendEvent(event);
  }

  void noteFocus(QWindow* focused) {
    for (Box& box : boxes)
      if (box.widget && box.widget->windowHandle() == focused) box.hadFocus = true;
  }

private:
  void redirect(SystemKeyEvent& key) {
    if (boxes.empty()) return;
    Box& box = boxes.back();
    QWindow* boxWindow = box.widget ? box.widget->windowHandle() : nullptr;
    if (!boxWindow || !boxWindow->isVisible()) return;
    noteFocus(QGuiApplication::focusWindow());
    // Only a key the box blocks: once the box has had the focus, a key sent
    // elsewhere was meant for where it went.
    if (box.hadFocus || key.window == boxWindow || QGuiApplication::modalWindow() != boxWindow) return;
    key.window = boxWindow;
    key.flags &= ~SystemEvent::NullWindow;
  }
};

KeyRedirect& redirect() {
  static KeyRedirect handler;
  return handler;
}

}  // namespace

KeysGoToBox::KeysGoToBox(QWidget& box) {
  KeyRedirect& handler = redirect();
  if (handler.boxes.empty()) {
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&handler);
    handler.focusWatch = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp,
                     [](QWindow* focused) { redirect().noteFocus(focused); });
  }
  handler.boxes.push_back({&box, false});
}

KeysGoToBox::~KeysGoToBox() {
  KeyRedirect& handler = redirect();
  handler.boxes.pop_back();
  if (handler.boxes.empty()) {
    QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(&handler);
    QObject::disconnect(handler.focusWatch);
  }
}

}  // namespace vxa
