/*
 * Lays out the main window's File, Edit, View and Options menus from one constant table and places
 * each added item at the end of its group. The constructor walks the table once, so every declared
 * separator already stands in menu order before any item arrives. `add` then inserts before the
 * head of the next non-empty group in the same menu, keeping groups in table order whichever
 * subsystem adds first. Two compile-time checks make a table row's position equal to its group's
 * enum value, which the indexing relies on.
 */
#include "shell/MenuGroups.h"

#include <QAction>
#include <QMenu>

namespace vxa {
namespace {

struct Declaration {
  MenuGroup group;
  MenuGroups::Menu menu;
  bool separatorBefore;
};

// The one table of where menu items stand: the groups in the order the
// menus read, and where separators divide them.
constexpr Declaration kDeclarations[] = {
    {MenuGroup::FileTester, MenuGroups::File, false},
    {MenuGroup::FileOpen, MenuGroups::File, false},
    {MenuGroup::FileConversations, MenuGroups::File, false},
    {MenuGroup::FileDocuments, MenuGroups::File, false},
    {MenuGroup::FileHistory, MenuGroups::File, true},
    {MenuGroup::FileLogViewer, MenuGroups::File, false},
    {MenuGroup::FileTreeExport, MenuGroups::File, false},
    {MenuGroup::FileCompiledXml, MenuGroups::File, false},
    {MenuGroup::FileGraph, MenuGroups::File, false},
    {MenuGroup::FileArchives, MenuGroups::File, false},
    {MenuGroup::FileChecks, MenuGroups::File, false},
    {MenuGroup::FileGrammars, MenuGroups::File, false},
    {MenuGroup::FilePrint, MenuGroups::File, true},
    {MenuGroup::FileRecent, MenuGroups::File, true},
    {MenuGroup::FileExit, MenuGroups::File, true},
    {MenuGroup::EditBack, MenuGroups::Edit, false},
    {MenuGroup::EditScriptCheck, MenuGroups::Edit, false},
    {MenuGroup::EditClipboard, MenuGroups::Edit, false},
    {MenuGroup::EditFind, MenuGroups::Edit, true},
    {MenuGroup::EditBlocks, MenuGroups::Edit, true},
    {MenuGroup::EditSearchFiles, MenuGroups::Edit, false},
    {MenuGroup::EditUnusedStates, MenuGroups::Edit, true},
    {MenuGroup::ViewBars, MenuGroups::View, false},
    {MenuGroup::ViewDisplay, MenuGroups::View, true},
    {MenuGroup::ViewPhraseLanguages, MenuGroups::View, false},
    {MenuGroup::ViewErrorFile, MenuGroups::View, false},
    {MenuGroup::ViewGotoLine, MenuGroups::View, false},
    {MenuGroup::ViewLock, MenuGroups::View, true},
    {MenuGroup::OptionsWindow, MenuGroups::Options, false},
    {MenuGroup::OptionsEditor, MenuGroups::Options, false},
    {MenuGroup::OptionsTemplates, MenuGroups::Options, false},
    {MenuGroup::OptionsApplication, MenuGroups::Options, false},
    {MenuGroup::OptionsCompiler, MenuGroups::Options, false},
    {MenuGroup::OptionsArchives, MenuGroups::Options, false},
};
// Together with declaredInOrder below, this lets groups_ be indexed by the enum value and lets
// headAfter treat each menu's groups as one unbroken run.
static_assert(std::size(kDeclarations) == kMenuGroupCount, "every group is declared once");

constexpr bool declaredInOrder() {
  for (int i = 0; i < kMenuGroupCount; ++i)
    if (static_cast<int>(kDeclarations[i].group) != i) return false;
  return true;
}
static_assert(declaredInOrder(), "the table lists the groups in their enum's order");

int indexOf(MenuGroup group) { return static_cast<int>(group); }

}  // namespace

// The menus must be empty here: separators are appended in table order, and items already present
// would stand before all of them.
MenuGroups::MenuGroups(QMenu& file, QMenu& edit, QMenu& view, QMenu& options)
    : menus_{&file, &edit, &view, &options} {
  for (const Declaration& d : kDeclarations) {
    Group& group = groups_[indexOf(d.group)];
    group.menu = d.menu;
    if (d.separatorBefore) group.separator = menus_[d.menu]->addSeparator();
  }
}

// The scan skips later groups that have neither a separator nor items, and stops at the first
// group of another menu. Adding to FileLogViewer while FileTreeExport through FileGrammars are
// empty returns FilePrint's separator.
QAction* MenuGroups::headAfter(MenuGroup group) const {
  const Menu menu = groups_[indexOf(group)].menu;
  for (int later = indexOf(group) + 1; later < kMenuGroupCount && groups_[later].menu == menu; ++later) {
    const Group& next = groups_[later];
    if (next.separator) return next.separator;
    if (!next.items.empty()) return next.items.front();
  }
  return nullptr;
}

// When headAfter finds nothing, the null anchor makes Qt append, so the item becomes the menu's
// last.
void MenuGroups::add(MenuGroup group, QAction* item) {
  menuOf(group).insertAction(headAfter(group), item);
  groups_[indexOf(group)].items.push_back(item);
}

QAction* MenuGroups::addMenu(MenuGroup group, QMenu* submenu) {
  QAction* item = submenu->menuAction();
  add(group, item);
  return item;
}

QMenu& MenuGroups::menuOf(MenuGroup group) const { return *menus_[groups_[indexOf(group)].menu]; }

}  // namespace vxa
