#pragma once
// Gives the offscreen platform's one screen another size while it lives (a
// 1024 x 768 screen, say), and the one it had back when it goes. Windows
// placed meanwhile are placed on the screen as a user with that screen has it.
#include <QJsonObject>
#include <QSize>

namespace vxa::test {

class ScopedScreenSize {
public:
  explicit ScopedScreenSize(const QSize& size);
  ~ScopedScreenSize();
  ScopedScreenSize(const ScopedScreenSize&) = delete;
  ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

private:
  QJsonObject before_;
};

}  // namespace vxa::test
