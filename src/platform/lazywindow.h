#pragma once
// The one instance of a window that is made on first use and kept until it
// is unloaded; the next use after that makes a fresh one. It counts as
// loaded while it exists: a window that deletes itself (closed with
// WA_DeleteOnClose, say) is unloaded at once.
#include <QPointer>
#include <utility>

namespace vxa {

template <class Window>
class LazyWindow {
public:
  // The window, made with these arguments when none is loaded.
  template <class... Args>
  Window& get(Args&&... args) {
    if (!window_) window_ = new Window(std::forward<Args>(args)...);
    return *window_;
  }
  bool loaded() const { return !window_.isNull(); }
  // The loaded window, or nullptr.
  Window* peek() const { return window_.data(); }
  // Forgets the window without deleting it (it is on its way out itself).
  void forget() { window_.clear(); }
  // Deletes the window. It counts as unloaded from the start, so nothing
  // its destruction sets off finds it half taken apart.
  void unload() {
    Window* window = window_.data();
    window_.clear();
    delete window;
  }

private:
  QPointer<Window> window_;
};

}  // namespace vxa
