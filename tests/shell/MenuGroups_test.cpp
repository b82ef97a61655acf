// Items stand where their group stands, whichever subsystem adds its items
// first: every order of a set of installers gives the same menus.
#include "shell/MenuGroups.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace vxa;

namespace {

// Lists each action's caption in menu order, with "-" for a separator and a submenu's title for a
// submenu item, so the separators between groups show up in the comparison.
QStringList names(const QMenu& menu) {
  QStringList list;
  for (const QAction* item : menu.actions())
    list << (item->isSeparator() ? QStringLiteral("-") : item->menu() ? item->menu()->title() : item->text());
  return list;
}

// One subsystem's additions: its name for the trace, and (group, caption) pairs in the order it
// adds them.
struct Installer {
  const char* name;
  std::vector<std::pair<MenuGroup, const char*>> items;
};

}  // namespace

TEST(MenuGroups, EveryInstallOrderGivesTheSameMenus) {
  using G = MenuGroup;
  // Each installer fills groups of several menus, some shared with another.
  const std::vector<Installer> installers = {
      {"tester", {{G::FileTester, "Play"}}},
      {"files", {{G::FileOpen, "Open"}, {G::FileOpen, "New"}, {G::FileDocuments, "Save"}, {G::FileRecent, "Recent"},
                 {G::EditBack, "Back"}, {G::ViewLock, "Lock"}}},
      {"window", {{G::FileConversations, "Create"}, {G::FileExit, "Exit"}, {G::ViewBars, "Toolbar"},
                  {G::OptionsWindow, "Stay on top"}}},
      {"navigation", {{G::FileTreeExport, "Export"}, {G::EditUnusedStates, "Unused"}}},
      {"compile", {{G::FileCompiledXml, "XML"}, {G::FileChecks, "JavaScript"}, {G::EditScriptCheck, "Check"}}},
      {"editing", {{G::FilePrint, "Print"}, {G::EditClipboard, "Cut"}, {G::EditFind, "Find"}, {G::ViewGotoLine, "Goto"},
                   {G::OptionsEditor, "Macro"}}},
      {"history", {{G::FileHistory, "History"}, {G::FileArchives, "Archives"}, {G::EditSearchFiles, "Search"},
                   {G::OptionsArchives, "Archive options"}}},
  };
  // One list per menu, in the order file, edit, view, options; items of one group keep their add
  // order, as Open before New shows.
  const QStringList expected[] = {
      {"Play", "Open", "New", "Create", "Save", "-", "History", "Export", "XML", "Archives", "JavaScript", "-", "Print",
       "-", "Recent", "-", "Exit"},
      {"Back", "Check", "Cut", "-", "Find", "-", "Search", "-", "Unused"},
      {"Toolbar", "-", "Goto", "-", "Lock"},
      {"Stay on top", "Macro", "Archive options"},
  };
  // The order must start sorted ascending, because std::next_permutation steps through every
  // arrangement only from the lowest one.
  std::vector<int> order(installers.size());
  for (int i = 0; i < int(order.size()); ++i) order[i] = i;
  int orders = 0;
  do {
    // Fresh menus and groups for each order, so nothing from the previous order carries over.
    QMenu file, edit, view, options;
    MenuGroups groups(file, edit, view, options);
    QStringList steps;
    for (int i : order) {
      steps << installers[i].name;
      // Every action is parented to the file menu, whichever menu its group puts it in, so all of
      // them are deleted with file at the end of the pass.
      for (const auto& [group, caption] : installers[i].items) groups.add(group, new QAction(caption, &file));
    }
    SCOPED_TRACE(steps.join(' ').toStdString());
    const QMenu* menus[] = {&file, &edit, &view, &options};
    // ASSERT leaves the test at the first wrong menu, rather than reporting the same fault for
    // thousands of orders.
    for (int m = 0; m < 4; ++m) ASSERT_EQ(names(*menus[m]), expected[m]) << "menu " << m;
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  // Seven installers give 7! = 5040 orders, which proves the loop saw each one.
  EXPECT_EQ(orders, 5040);
}

TEST(MenuGroups, ASubmenuStandsInItsGroupAndEachMenuKnowsItsGroups) {
  QMenu file, edit, view, options;
  MenuGroups groups(file, edit, view, options);
  groups.add(MenuGroup::FileExit, new QAction("Exit", &file));
  QMenu recent("Recent");
  QAction* item = groups.addMenu(MenuGroup::FileRecent, &recent);
  EXPECT_EQ(item, recent.menuAction());
  // The separators stand even though only the Recent and Exit groups hold items.
  EXPECT_EQ(names(file), QStringList({"-", "-", "-", "Recent", "-", "Exit"}));
  EXPECT_EQ(&groups.menuOf(MenuGroup::ViewPhraseLanguages), &view);
  EXPECT_EQ(&groups.menuOf(MenuGroup::OptionsTemplates), &options);
  EXPECT_EQ(&groups.menuOf(MenuGroup::EditBack), &edit);
}
