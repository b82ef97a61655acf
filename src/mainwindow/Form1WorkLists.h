#pragma once
// Form1's side of the to-do list, the code templates and the favorites: it
// answers what those features ask of the window and wires their menus and
// buttons to them.
#include "worklists/CodeTemplateCommands.h"
#include "worklists/ToDoHost.h"

#include <memory>

namespace vxa {

class Form1;
class FavoritesMenu;
class ToDoList;

class Form1WorkLists : public ToDoHost, public CodeTemplateHost {
public:
  explicit Form1WorkLists(Form1& form);
  ~Form1WorkLists() override;

  ToDoList& toDo() { return *toDo_; }
  CodeTemplateCommands& templates() { return *templates_; }
  FavoritesMenu& favorites() { return *favorites_; }

  // --- Shared by the hosts --------------------------------------------------------------
  QWidget* window() override;

  // --- ToDoHost -------------------------------------------------------------------------
  QStringList openFilePaths() override;
  QString localCopy(const QString& serverPath) override;
  int positionCodeView(const QString& file, int line) override;
  bool moveCodeToSelectedState(const QString& state) override;
  void jumpToNewConversationFile(const QString& conversation, const QString& file, int line) override;
  bool anyEditorModified() override;
  QString activeFilePath() override;
  int activeSelectionLine() override;
  QString stateNameUnderLastPress() override;
  bool explorerShowsStates() override;
  QString selectedStateName() override;

  // --- CodeTemplateHost -----------------------------------------------------------------
  EditorLanguage* scriptLanguage() override;
  CodeEditor* activeEditor() override;
  QPoint lastPress() override;

private:
  Form1& form_;
  std::unique_ptr<ToDoList> toDo_;
  std::unique_ptr<CodeTemplateCommands> templates_;
  std::unique_ptr<FavoritesMenu> favorites_;
};

}  // namespace vxa
