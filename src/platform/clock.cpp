/*
 * Holds the installed clock in a function-local static, first the system clock; now() reads it,
 * and setClock() swaps another in and returns the old one.
 */
#include "platform/clock.h"

namespace vxa {
namespace {

class SystemClock : public Clock {
public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};

std::shared_ptr<Clock>& installed() {
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

}  // namespace

QDateTime now() { return installed()->now(); }

std::shared_ptr<Clock> setClock(std::shared_ptr<Clock> clock) {
  if (!clock) clock = std::make_shared<SystemClock>();
  std::swap(installed(), clock);
  return clock;
}

}  // namespace vxa
