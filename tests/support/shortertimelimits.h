#pragma once
// A test that has to sit through one of the program's waits shortens it for
// its own run; the program's limits come back when the test ends.
#include "platform/timelimits.h"

namespace vxa::test {

class ShorterTimeLimits {
public:
  ShorterTimeLimits() = default;
  ShorterTimeLimits(const ShorterTimeLimits&) = delete;
  ShorterTimeLimits& operator=(const ShorterTimeLimits&) = delete;
  ~ShorterTimeLimits() { timeLimits() = saved_; }

private:
  const TimeLimits saved_ = timeLimits();
};

}  // namespace vxa::test
