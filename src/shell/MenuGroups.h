#pragma once
// Where each item of the main window's File, Edit, View and Options menus
// stands. The menus declare their groups once, in the order they read, with
// the separators between them; every subsystem adds its items to its own
// group. An item joins the end of its group, before any later group, so the
// menus read the same whichever subsystem installs first.
#include <array>
#include <vector>

class QAction;
class QMenu;

namespace vxa {

enum class MenuGroup {
  // File
  FileTester,         // "Play Phrase Utility", the first item
  FileOpen,           // "Open File", "New File"
  FileConversations,  // "Create New Conversation", "Add Language To Conversation"
  FileDocuments,      // "Add quick view file", the saves
  FileHistory,        // "View file change history"
  FileLogViewer,      // "Watch TlCsMgr diag output file"
  FileTreeExport,     // "Export tree view to file"
  FileCompiledXml,    // "Show raw XML for script"
  FileGraph,          // "Show graph of current conversation"
  FileArchives,       // "View archives for current file"
  FileChecks,         // "Check JavaScript syntax "
  FileGrammars,       // "Compile ABNF files to GRXML"
  FilePrint,
  FileRecent,  // the "Recent" submenu
  FileExit,    // "Exit", the last item
  // Edit
  EditBack,
  EditScriptCheck,  // "Check full conversation syntax"
  EditClipboard,    // cut, copy, paste
  EditFind,         // find, repeat find, replace
  EditBlocks,       // indent, undo, comment and their opposites
  EditSearchFiles,  // "Find across files (Meta search)"
  EditUnusedStates, // "Find Unused States", the last item
  // View
  ViewBars,             // toolbar, status bar
  ViewDisplay,          // the display switches
  ViewPhraseLanguages,  // the "Phrase Languages" submenu
  ViewErrorFile,        // "Show raw error output file"
  ViewGotoLine,
  ViewLock,  // "Lock file for changes", the last item
  // Options
  OptionsWindow,  // full path in the title, stay on top
  OptionsEditor,  // keyboard macro, editor options
  OptionsTemplates,
  OptionsApplication,
  OptionsCompiler,
  OptionsArchives,
};
inline constexpr int kMenuGroupCount = static_cast<int>(MenuGroup::OptionsArchives) + 1;

class MenuGroups {
public:
  enum Menu { File, Edit, View, Options };

  // Declares the groups on the four menus, which must still be empty: the
  // separators between groups are made here.
  MenuGroups(QMenu& file, QMenu& edit, QMenu& view, QMenu& options);

  // Adds an item at the end of its group.
  void add(MenuGroup group, QAction* item);
  // Adds a submenu at the end of its group; returns its menu item.
  QAction* addMenu(MenuGroup group, QMenu* submenu);

  QMenu& menuOf(MenuGroup group) const;

private:
  struct Group {
    Menu menu;
    QAction* separator = nullptr;  // before the group's items, when declared
    std::vector<QAction*> items;
  };
  // The first item of a group after `group` in the same menu (its separator
  // counts), nullptr when none follows.
  QAction* headAfter(MenuGroup group) const;

  std::array<QMenu*, 4> menus_;
  std::array<Group, kMenuGroupCount> groups_;
};

}  // namespace vxa
