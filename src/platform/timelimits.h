#pragma once
// How long the program waits on the network and the server. One process-wide
// set, read each time a wait starts: the program never changes it, and a test
// that has to sit through a wait shortens it for its own run.
namespace vxa {

struct TimeLimits {
  // Data sent to the server and not acknowledged for this long means the
  // network is gone: the connection ends and the session reports it.
  int silenceMilliseconds = 30 * 1000;
  // How often a compile's error file is looked for once its command returned,
  // and the pause after each look that did not find it.
  int compilePolls = 21;
  int scriptPollMilliseconds = 500;
  int phrasePollMilliseconds = 750;
  // A shell command's time limit is counted in whole seconds of this length.
  int commandSecondMilliseconds = 1000;
};

inline TimeLimits& timeLimits() {
  static TimeLimits limits;
  return limits;
}

}  // namespace vxa
