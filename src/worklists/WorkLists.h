#pragma once
// The to-do list, the code templates and the favorites in the main window:
// installWorkListCommands wires their menus and buttons and answers what
// they ask of the window through the editing side and the state jumps.
#include "platform/requiredcallback.h"
#include "worklists/CodeTemplateCommands.h"
#include "worklists/ToDoHost.h"
#include "worklists/ToDoList.h"

#include <memory>

class QAction;

namespace vxa {

class Editing;
class FavoritesMenu;
class StateJumps;

// What the work lists are given at install besides the editing side.
struct WorkListLinks {
  // The to-do page's controls in the explorer.
  ToDoWidgets toDoWidgets;
  // The state popup's "Add to-do item for this state".
  QAction& addToDoForState;
  StateJumps& jumps;
  // The language the template manager colours templates in.
  RequiredCallback<EditorLanguage*()> scriptLanguage;
  // Whether the explorer shows the state list or the tree.
  RequiredCallback<bool()> explorerShowsStates;
};

class WorkLists : public ToDoHost, public CodeTemplateHost {
public:
  WorkLists(Editing& editing, WorkListLinks links);
  ~WorkLists() override;

  ToDoList& toDo() { return *toDo_; }
  CodeTemplateCommands& templates() { return *templates_; }
  FavoritesMenu& favorites() { return *favorites_; }

  // --- Shared by the hosts --------------------------------------------------------------
  QWidget* window() override;
  QPoint lastPress() override;

  // --- ToDoHost -------------------------------------------------------------------------
  QStringList openFilePaths() override;
  QString localCopy(const QString& serverPath) override;
  bool moveCodeToSelectedState(const QString& state) override;
  void jumpToNewConversationFile(const QString& conversation, const QString& file, int line) override;
  QString activeFilePath() override;
  int activeSelectionLine() override;
  QString stateNameUnderLastPress() override;
  bool explorerShowsStates() override { return links_.explorerShowsStates(); }
  QString selectedStateName() override;

  // --- CodeTemplateHost -----------------------------------------------------------------
  EditorLanguage* scriptLanguage() override { return links_.scriptLanguage(); }

private:
  Editing& editing_;
  WorkListLinks links_;
  std::unique_ptr<ToDoList> toDo_;
  std::unique_ptr<CodeTemplateCommands> templates_;
  std::unique_ptr<FavoritesMenu> favorites_;
};

// Creates the work lists in the window's menus, the explorer's to-do page
// and the editors' context menu; the window keeps what this returns.
std::unique_ptr<WorkLists> installWorkListCommands(Editing& editing, WorkListLinks links);

}  // namespace vxa
