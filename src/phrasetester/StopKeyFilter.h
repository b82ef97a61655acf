#pragma once
// While a run is going, Stop's key stops it from any widget of the tester's
// window, the code pane included. An editor claims keys such as Escape for
// itself before shortcuts are looked for; while Stop can be chosen, that
// claim is refused for Stop's key, so the key reaches the Stop item. With
// no run going the key keeps its meaning in the widget.
#include <QObject>

class QAction;
class QWidget;

namespace vxa::phrasetester {

class StopKeyFilter : public QObject {
public:
  // Watches the application's key claims for the widgets of window; stop is
  // the window's Stop item, enabled exactly while a run is going.
  StopKeyFilter(QWidget& window, QAction& stop);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget& window_;
  QAction& stop_;
};

}  // namespace vxa::phrasetester
