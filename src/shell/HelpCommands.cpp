/*
 * Opens the Help guide pages, answers the placeholder commands and installs the two disabled
 * conversation items. openGuidePage reports every step under the page's main-window procedure
 * name. It builds the page path under the program folder and tries the desktop opener. It starts
 * the fallback opener only when that attempt did not report success.
 */
#include "shell/HelpCommands.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "platform/process.h"
#include "shell/Command.h"
#include "shell/MenuGroups.h"
#include "shell/ProcedureNames.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QFileInfo>

namespace vxa {

void openGuidePage(const GuidePage& guide) {
  const ProcedureName where = mainWindowProcedure(guide.procedure, guide.prefix);
  QString path;
  // If building the path fails, path stays empty and both open attempts still run with the empty
  // path.
  runStep(where, [&] { path = QDir(programFolder()).filePath(guide.page); });
  bool opened = false;
  runStep(where, [&] { opened = openDocument(path); });
  // Returning on success keeps the page from being opened a second time by the fallback.
  if (opened) return;
  runStep(where, [&] { startDetachedProgram(kGuideFallbackOpener, {path}); });
}

void showStateReference() { msgBox(QStringLiteral("coming soon...")); }

void addLanguageToConversation(int tabCount, const QString& scriptPath,
                               const std::function<void(const QString&)>& showDialog) {
  // One tab means only the script is open, so the user gets the message; two or more go to the
  // dialog. For "/conv/Billing.v2.vxa" the name passed is "Billing.v2", because completeBaseName
  // drops only the last suffix.
  if (tabCount > 1) {
    showDialog(QFileInfo(scriptPath).completeBaseName());
    return;
  }
  msgBox(QStringLiteral("You need to have a compiling conversation to add a new language phrase file"));
}

void addConversationEntryPoints(MenuGroups& menus, QObject& owner, const std::function<int()>& openTabCount) {
  // The lambda holds menus and owner by reference; it is used only while this call runs.
  auto disabledItem = [&](const char* name, const QString& caption) {
    QAction* item = newNamedItem(&owner, name, caption);
    item->setEnabled(false);
    menus.add(MenuGroup::FileConversations, item);
    return item;
  };
  // Neither dialog is part of the program, and nothing enables the items;
  // only the rule of when a language can be added is kept.
  disabledItem("mnuCreateNewConversation", QStringLiteral("Create New Conversation"));
  QAction* addLanguage = disabledItem("mnuAddNewLanguage", QStringLiteral("Add Language To Conversation"));
  // openTabCount is copied into the handler so it outlives this call. The dialog callback does
  // nothing, so even a permitted choice shows nothing; only the refusal message can appear.
  connectCommand(*addLanguage, mainWindowClick("mnuAddNewLanguage"), [openTabCount] {
    addLanguageToConversation(openTabCount(), programVariables().strCurrentScriptPath, [](const QString&) {});
  });
}

}  // namespace vxa
