#pragma once
// The code-template commands of the main window: the editors' "Insert Code
// Template" submenu, the one template manager window behind its first item
// and the Options menu's "Manage code templates". The submenu is rebuilt
// from the store at start-up and whenever the manager is left.
#include "editor/EditorCommands.h"
#include "worklists/frmCodeTemplateManagement.h"

#include <QPoint>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace vxa {

class MenuGroups;

class CodeEditor;
class EditorLanguage;

class CodeTemplateHost {
public:
  virtual ~CodeTemplateHost() = default;
  // The manager's owner; it closes with it.
  virtual QWidget* window() = 0;
  // The language the manager's editor colours templates in.
  virtual EditorLanguage* scriptLanguage() = 0;
  // The last right press in the active editor (in its own coordinates),
  // which opened the submenu.
  virtual QPoint lastPress() = 0;
};

class CodeTemplateCommands {
public:
  // Adds "Manage code templates" to its group of the Options menu; the
  // submenu stays empty until ConstructMenuOfCodeTemplates.
  // A template goes into the active editor of `editors`.
  CodeTemplateCommands(CodeTemplateHost& host, TabEditors& editors, QMenu& popupTemplateList, MenuGroups& menus);

  void ConstructMenuOfCodeTemplates();
  // An item of the submenu: Tag 0 opens the manager, any other inserts the
  // template named by the caption at the last press.
  void popupTemplateList_Click(int tag, const QString& caption);
  // Shows the manager, modeless, or brings the open one to the front.
  void showTemplateManager();

  frmCodeTemplateManagement* templateManager() const { return templateManager_; }
  QAction* mnuCodeTemplates() const { return mnuCodeTemplates_; }

private:
  CodeTemplateHost& host_;
  TabEditors& editors_;
  QMenu& popupTemplateList_;
  QAction* mnuCodeTemplates_;
  QPointer<frmCodeTemplateManagement> templateManager_;
};

}  // namespace vxa
