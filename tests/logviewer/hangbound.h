#pragma once
// How long a Tailwick test waits for something that must come: far past
// what the slowest machine takes (a busy server, a sanitized build), so that
// only a hang reaches it. Nothing is measured by it.
namespace vxa::test {

inline constexpr int kHangMs = 120000;

}  // namespace vxa::test
