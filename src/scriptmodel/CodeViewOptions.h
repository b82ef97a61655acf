#pragma once
// How a jump to code shows its target; every field has the value most
// jumps want, so a caller names only what it does differently.

namespace vxa {

struct CodeViewOptions {
  // Select the tab that was positioned.
  bool moveTab = true;
  // The tab to position; -1: the tab that holds the file.
  int tab = -1;
  // Record the place being left in the Back history.
  bool addJumpHistory = true;
  // Open a file that no tab holds in a new extra tab, then shown and
  // positioned when moveTab is set, else left unselected and unpositioned
  // for the caller; without it such a jump lands on tab 1's first line.
  bool createTabOnTheFly = true;
  // Select the target line, not only scroll to it.
  bool selectLine = true;
};

}  // namespace vxa
