/*
 * Builds the Help menu. addItem registers each item as a command under its menu name, with errors
 * reported as that item's main-window click. It then sets the caption and appends the item, so the
 * menu's order is the order of the calls in buildHelpMenu.
 */
#include "shell/HelpMenu.h"

#include "shell/Command.h"
#include "shell/HelpCommands.h"
#include "shell/LanguageCodes.h"
#include "shell/frmAbout.h"
#include "shell/frmHelp.h"
#include "shell/modUpdateCheck.h"

#include <QAction>
#include <QMenu>

namespace vxa {
namespace {

// The item is returned so a caller can hide it, as done for the extensions guide and the state
// reference.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, std::function<void()> command) {
  QAction* item = registerCommand(menu, {name, ""}, mainWindowClick(name), std::move(command));
  item->setText(caption);
  menu->addAction(item);
  return item;
}

}  // namespace

void buildHelpMenu(QMenu* help, const QString& productName) {
  // productName is copied into the handler, which runs long after the caller's string may be gone.
  addItem(help, "mnuHelp", QStringLiteral("VXA Studio Help"), [productName] { showHelpWindow(productName); });
  help->addSeparator();
  addItem(help, "mnuVXAScriptUsersGuide", QStringLiteral("VXA Script Users Guide"),
          [] { openGuidePage(kScriptUsersGuide); });
  addItem(help, "mnuJavaScriptGuide", QStringLiteral("JavaScript Guide"), [] { openGuidePage(kJavaScriptGuide); });
  addItem(help, "mnuJavaScriptReference", QStringLiteral("JavaScript Reference"),
          [] { openGuidePage(kJavaScriptReference); });
  addItem(help, "mnuJavaScriptExtensions", QStringLiteral("VXA JavaScript Extensions"),
          [] { openGuidePage(kJavaScriptExtensions); })
      ->setVisible(false);
  addItem(help, "mnuVXAStateReference", QStringLiteral("VXA State Reference"), [] { showStateReference(); })
      ->setVisible(false);
  help->addSeparator();
  addItem(help, "mnuCheckForUpdatedVersion", QStringLiteral("Check for updated version"),
          [] { CheckForUpdatedVersion(); });
  // About is given a code-to-locale-id converter, which answers 0 for a code the language table
  // does not hold.
  addItem(help, "mnuAbout", QStringLiteral("About"),
          [productName] { showAboutWindow(productName, [](const QString& code) { return lLCIDFromLanguageCode(code); }); });
}

}  // namespace vxa
