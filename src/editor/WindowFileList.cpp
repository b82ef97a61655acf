/*
 * Keeps the Windows menu's file list in step with the editor tab strip. items_ mirrors the menu's
 * actions, with item i standing for tab i + 1. UpdateWindowFileList rebuilds the list from the
 * tabs. A click reads the tab number back from the item's caption, not from the item's position.
 */
#include "editor/WindowFileList.h"

#include "shell/Command.h"
#include "editor/MainWindowSteps.h"
#include "editor/EditorTabStrip.h"
#include "editor/ExtraFiles.h"
#include "platform/errorstep.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <QMenu>

namespace vxa {

WindowFileList::WindowFileList(QMenu& menu, EditorTabStrip& tabs) : menu_(menu), tabs_(tabs) {
  addItem(QStringLiteral("&1 Window1"), 0);
}

QAction* WindowFileList::addItem(const QString& caption, int index) {
  QAction* item = menu_.addAction(caption);
  item->setObjectName(QStringLiteral("mnuWindowList"));
  item->setProperty("Index", index);
  // Every item shares one object name and one command name; only the captured index tells them
  // apart.
  connectCommand(*item, mainWindowClick(QStringLiteral("mnuWindowList")), [this, index] { mnuWindowList_Click(index); });
  items_ << item;
  return item;
}

void WindowFileList::UpdateWindowFileList() {
  const ProcedureName where = mainWindowProcedure(QStringLiteral("UpdateWindowFileList"), QStringLiteral("(error) "));
  runStep(where, [&] {
    while (items_.size() > 1) delete items_.takeLast();
    items_[0]->setText(windowListCaption(1, programVariables().strCurrentScriptPath));
    // Tab k gets item index k - 1, which matches its position in items_ after the truncation
    // above.
    for (int tab = 2; tab <= tabs_.tabCount(); ++tab) addItem(windowListCaption(tab, tabs_.serverPath(tab)), tab - 1);
  });
}

void WindowFileList::mnuWindowList_Click(int index) {
  runSilently([&] {
    if (index < 0 || index >= items_.size()) return;
    // The tab comes from the caption, not the index. A result below 1 selects no tab.
    const int tab = tabFromWindowListCaption(items_[index]->text());
    if (tab >= 1) tabs_.selectTab(tab);
  });
}

void WindowFileList::dropExtraItems() {
  runSilently([&] {
    while (items_.size() > 2) delete items_.takeLast();
  });
}

}  // namespace vxa
