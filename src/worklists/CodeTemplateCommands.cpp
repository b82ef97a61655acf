/*
 * Wires the main window's code-template commands. The constructor adds the Options item.
 * ConstructMenuOfCodeTemplates refills the editor submenu with a callback into
 * popupTemplateList_Click, which either opens the manager or inserts a template at the host's last
 * press in the active editor. The manager is created once and held in a QPointer, which is cleared
 * when the window is destroyed, so the next call builds a new one.
 */
#include "worklists/CodeTemplateCommands.h"

#include "shell/Command.h"
#include "platform/codeeditor.h"
#include "platform/menuitems.h"
#include "shell/MenuGroups.h"
#include "worklists/CodeTemplates.h"
#include "worklists/frmCodeTemplateManagement.h"

#include <QAction>
#include <QMenu>

namespace vxa {

CodeTemplateCommands::CodeTemplateCommands(CodeTemplateHost& host, TabEditors& editors, QMenu& popupTemplateList,
                                           MenuGroups& menus)
    : host_(host), editors_(editors), popupTemplateList_(popupTemplateList) {
  mnuCodeTemplates_ = newNamedItem(&menus.menuOf(MenuGroup::OptionsTemplates), "mnuCodeTemplates",
                                   QStringLiteral("Manage code templates"));
  menus.add(MenuGroup::OptionsTemplates, mnuCodeTemplates_);
  connectCommand(*mnuCodeTemplates_, mainWindowClick("mnuCodeTemplates"), [this] { showTemplateManager(); });
}

void CodeTemplateCommands::ConstructMenuOfCodeTemplates() {
  vxa::ConstructMenuOfCodeTemplates(popupTemplateList_,
                                    [this](int tag, const QString& caption) { popupTemplateList_Click(tag, caption); });
}

void CodeTemplateCommands::popupTemplateList_Click(int tag, const QString& caption) {
  if (tag == 0) {
    showTemplateManager();
    return;
  }
  CodeEditor* editor = editors_.activeEditor();
  if (!editor) return;
  // The press point, in the editor's coordinates, becomes a line and column of that editor.
  insertCodeTemplate(*editor, editor->positionFromPoint(host_.lastPress()), caption);
}

void CodeTemplateCommands::showTemplateManager() {
  if (!templateManager_)
    templateManager_ = new frmCodeTemplateManagement(
        host_.scriptLanguage(), [this] { ConstructMenuOfCodeTemplates(); }, host_.window());
  templateManager_->show();
  templateManager_->raise();
  templateManager_->activateWindow();
}

}  // namespace vxa
