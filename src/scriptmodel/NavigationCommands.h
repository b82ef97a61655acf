#pragma once
// The state navigation as the main window offers it: the popup of the state
// list and the tree with its commands, the Edit menu's "Find Unused States",
// the File menu's tree export, and the answers the jumps ask for
// (StateNavigationHost). The editor tabs and the open document belong to
// layers above this one: the jumps ask them (CodeViewPort) directly.
#include "platform/requiredcallback.h"
#include "scriptmodel/CodeViewPort.h"
#include "scriptmodel/StateNavigationHost.h"
#include "shell/Workbench.h"

#include <QObject>
#include <memory>

class QAction;
class QMenu;

namespace vxa {

class ScriptModel;
class StateJumps;
class StateTree;

struct NavigationParts {
  ScriptModel& model;
  Grid& stateList;
  StateTree& tree;
  // The View option "Always show phrase code for PlayPhrase states".
  QAction& alwaysShowPhraseServerCode;
  // The editor tabs and their documents.
  CodeViewPort& editors;
  // The explorer pane's pages.
  RequiredCallback<bool()> stateListShowing;
  RequiredCallback<void()> showTreePage;
};

class NavigationCommands : public QObject, public StateNavigationHost {
public:
  NavigationCommands(const Workbench& bench, const NavigationParts& parts);
  ~NavigationCommands() override;

  // The jumps from states to code, and the state popup's commands.
  StateJumps& jumps() { return *jumps_; }
  // Left for the to-do list, which handles it.
  QAction* mnuAddToDoForState() const { return mnuAddToDoForState_; }
  void ExportTreeViewToFile();

  // --- StateNavigationHost -------------------------------------------------------------------
  bool alwaysShowPhraseServerCode() const override;
  void beep() override;
  bool stateListShowing() const override;
  void showTreePage() override;
  QString strCurrentScriptPath() const override;
  QString strConversationRoot() const override;

private:
  void showStatePopup();

  NavigationParts parts_;
  std::unique_ptr<StateJumps> jumps_;
  QMenu* mnuPopupNewTree_;
  QAction* mnuAddToDoForState_;
  QAction* mnuLoadConversation_;
};

std::unique_ptr<NavigationCommands> installNavigationCommands(const Workbench& bench, const NavigationParts& parts);

}  // namespace vxa
