#pragma once
// What the state navigation (jumps, tree clicks, the references window)
// asks of the main window beside its editor tabs (CodeViewPort): the View
// option, the explorer pane, the program's paths and a beep.
#include <QString>

namespace vxa {

class StateNavigationHost {
public:
  virtual ~StateNavigationHost() = default;

  // The View option "Always show phrase code for PlayPhrase states".
  virtual bool alwaysShowPhraseServerCode() const = 0;
  virtual void beep() = 0;
  // True while the explorer pane shows the state list, false for the tree.
  virtual bool stateListShowing() const = 0;
  // Shows the explorer pane's "Tree" page.
  virtual void showTreePage() = 0;
  // Server path of the script in tab 1 ("" when none).
  virtual QString strCurrentScriptPath() const = 0;
  // The server's conversation folder, ending in "/".
  virtual QString strConversationRoot() const = 0;
};

}  // namespace vxa
