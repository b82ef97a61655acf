#pragma once
// The program's one source of the current local date and time, so tests can
// set the clock (file-history stamps, "older than today", recent-file names).
#include <QDateTime>
#include <memory>

namespace vxa {

class Clock {
public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
};

// The current local date and time from the installed clock.
QDateTime now();
// Installs a clock (nullptr: the system clock again); returns the previous one.
std::shared_ptr<Clock> setClock(std::shared_ptr<Clock> clock);

// A clock that shows what it was last set to.
class FixedClock : public Clock {
public:
  explicit FixedClock(const QDateTime& time) : time_(time) {}
  void set(const QDateTime& time) { time_ = time; }
  QDateTime now() const override { return time_; }

private:
  QDateTime time_;
};

}  // namespace vxa
