#pragma once
// The log viewer started as its executable starts it, in a child process of
// this test program: a timer fails while the user is still at the start's
// connection dialog. The child prints each report it showed, then "went on"
// once the event loop ran on after them, and ends as the viewer does when
// the dialog is cancelled.

namespace vxa::test {

// The switch that makes this test program the log viewer.
inline constexpr const char* kRunAsTailwick = "--run-as-tailwick";

int runTailwickWithAFailingTimer(char* programName);

}  // namespace vxa::test
