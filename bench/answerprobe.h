#pragma once
// How long a window keeps an assistive tool waiting while it works: a
// thread asks the window, every kGapMilliseconds, what a screen reader asks
// of it (its name and children, the pane's length and caret) through the
// accessibility interface, on the window's own thread, where the
// accessibility bridge's calls are answered between its events. The longest
// wait for an answer is kept.
//
// With accessibility switched on, as a running screen reader switches it
// on, every edit of a text pane makes the events a bridge sends; the
// handler set here turns their text into UTF-8, as the bridge does to put
// it into its message, so an edit costs the window what it costs under a
// screen reader.
#include <QAccessible>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <private/qguiapplication_p.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace bench {

// Switches accessibility on for the whole process, as a screen reader that
// registers with the bridge does.
inline void actAsAScreenReaderIsListening() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  if (QPlatformAccessibility* accessibility = integration ? integration->accessibility() : nullptr)
    accessibility->setActive(true);
  QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    static std::atomic<qsizetype> sent{0};
    switch (event->type()) {
      case QAccessible::TextInserted:
        sent += static_cast<QAccessibleTextInsertEvent*>(event)->textInserted().toUtf8().size();
        break;
      case QAccessible::TextRemoved:
        sent += static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved().toUtf8().size();
        break;
      case QAccessible::TextUpdated: {
        auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        sent += update->textRemoved().toUtf8().size() + update->textInserted().toUtf8().size();
        break;
      }
      default: break;
    }
  });
}

class AnswerProbe {
public:
  static constexpr int kGapMilliseconds = 20;

  AnswerProbe(QWidget* window, QWidget* pane) : window_(window), pane_(pane) {}
  ~AnswerProbe() { stop(); }
  AnswerProbe(const AnswerProbe&) = delete;
  AnswerProbe& operator=(const AnswerProbe&) = delete;

  void start() {
    state_->stop = false;
    thread_ = std::thread([state = state_, window = window_, pane = pane_] {
      while (!state->stop) {
        auto answered = std::make_shared<std::promise<void>>();
        std::future<void> answer = answered->get_future();
        const auto asked = std::chrono::steady_clock::now();
        QMetaObject::invokeMethod(
            window.data(),
            [window, pane, answered] {
              askAsAScreenReaderDoes(window, pane);
              answered->set_value();
            },
            Qt::QueuedConnection);
        // The window's thread may be the one that stops the probe: the
        // wait looks at the stop now and then, and an answer that comes
        // after it counts for nothing.
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
          if (state->stop) return;
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        state->longest = std::max(state->longest.load(), waited);
        std::this_thread::sleep_for(std::chrono::milliseconds(kGapMilliseconds));
      }
    });
  }
  void stop() {
    state_->stop = true;
    if (thread_.joinable()) thread_.join();
  }
  // The longest wait for an answer, in seconds.
  double longestSeconds() const { return state_->longest; }

private:
  static void askAsAScreenReaderDoes(QWidget* window, QWidget* pane) {
    if (QAccessibleInterface* frame = window ? QAccessible::queryAccessibleInterface(window) : nullptr) {
      frame->text(QAccessible::Name);
      frame->childCount();
    }
    if (QAccessibleInterface* text = pane ? QAccessible::queryAccessibleInterface(pane) : nullptr) {
      text->text(QAccessible::Name);
      if (QAccessibleTextInterface* content = text->textInterface()) {
        content->characterCount();
        content->cursorPosition();
      }
    }
  }

  struct State {
    std::atomic<bool> stop{false};
    std::atomic<double> longest{0};
  };
  QPointer<QWidget> window_;
  QPointer<QWidget> pane_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::thread thread_;
};

}  // namespace bench
