#pragma once
// Form1's side of the to-do list, the code templates and the favorites: it
// answers what those features ask of the window and wires their menus,
// buttons and the window's set-up and loading calls to them.
#include "worklists/ToDoHost.h"
#include "worklists/frmCodeTemplateManagement.h"

#include <QPointer>
#include <memory>

class QAction;

namespace vxa {

class Form1;
class FavoritesMenu;
class ToDoList;

class Form1WorkLists : public ToDoHost {
public:
  explicit Form1WorkLists(Form1& form);
  ~Form1WorkLists() override;

  ToDoList& toDo() { return *toDo_; }

  // --- Code templates -----------------------------------------------------------------
  // An item of the "Insert Code Template" submenu: Tag 0 opens the manager,
  // any other inserts the template named by the caption.
  void popupTemplateList_Click(int tag, const QString& caption);
  // Shows the manager, modeless, or brings the open one to the front.
  void showTemplateManager();
  frmCodeTemplateManagement* templateManager() const { return templateManager_; }
  QAction* mnuCodeTemplates() const { return mnuCodeTemplates_; }

  // --- Favorites ------------------------------------------------------------------------
  FavoritesMenu& favorites() { return *favorites_; }

  // --- ToDoHost -------------------------------------------------------------------------
  QWidget* window() override;
  QStringList openFilePaths() override;
  QString localCopy(const QString& serverPath) override;
  int positionCodeView(const QString& file, int line) override;
  bool moveCodeToSelectedState(const QString& state) override;
  void jumpToNewConversationFile(const QString& conversation, const QString& file, int line) override;
  bool anyEditorModified() override;
  QString activeFilePath() override;
  int activeSelectionLine() override;
  QString stateNameUnderLastPress() override;
  QString stateNameOfExplorer() override;

private:
  Form1& form_;
  std::unique_ptr<ToDoList> toDo_;
  QPointer<frmCodeTemplateManagement> templateManager_;
  QAction* mnuCodeTemplates_ = nullptr;
  std::unique_ptr<FavoritesMenu> favorites_;
};

}  // namespace vxa
