#pragma once
// The Back command: each jump to code records where the user was, and Back
// returns to the newest recorded place and forgets it, so repeated Backs
// walk the jumps backwards. The Back menu item and toolbar button come on
// with the first recorded place and go off only when a Back finds nothing
// left.
#include "editor/EditingQuestions.h"
#include "editor/JumpHistory.h"

namespace vxa {

class BackNavigationHost : public virtual TabCount {
public:
  virtual ~BackNavigationHost() = default;
  // Selects the tab and its line (counted from 0; the first line too),
  // recording nothing in the history.
  virtual void showTabLine(int tab, int line) = 0;
  // The Back menu item and toolbar button together.
  virtual void setBackEnabled(bool enabled) = 0;
};

class BackNavigation {
public:
  BackNavigation(JumpHistory& history, BackNavigationHost& host) : history_(history), host_(host) {}

  void AddJump(int iTab, int lLine);
  void JumpBack();
  // A new document: nothing to go back to.
  void Reset() {
    history_.clear();
    host_.setBackEnabled(false);
  }

private:
  JumpHistory& history_;
  BackNavigationHost& host_;
};

}  // namespace vxa
