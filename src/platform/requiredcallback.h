#pragma once
// A callback a wiring struct must be given. It has no empty state to start
// from, so leaving it out of the struct's initializer fails to build instead
// of leaving a call that does nothing or throws when the user gets there.
#include <functional>
#include <utility>

namespace vxa {

template <class Signature>
class RequiredCallback : public std::function<Signature> {
public:
  template <class F>
  RequiredCallback(F f) : std::function<Signature>(std::move(f)) {}  // NOLINT(google-explicit-constructor)
};

}  // namespace vxa
