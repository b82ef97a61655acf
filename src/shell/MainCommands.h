#pragma once
// The main window's commands that have a toolbar button, one object each,
// and the toolbar that shows them left to right. A subsystem that owns a
// command gives it its handler and its menu item where it installs; the
// rest of the program reaches a command by its member, never by a key.
#include "shell/Command.h"

#include <QIcon>
#include <functional>
#include <vector>

class QAction;
class QToolBar;

namespace vxa {

class MainCommands {
  // Made before the commands, which follow it.
  CommandGuard guard_;

public:
  explicit MainCommands(QObject* owner);
  MainCommands(const MainCommands&) = delete;
  MainCommands& operator=(const MainCommands&) = delete;

  CommandGuard& guard() { return guard_; }

  Command back, openFile, newFile, quickOpen, save, saveAll, cut, copy, paste, search, replace, fileSearch, indent,
      unIndent, undo, redo, commentBlock, unCommentBlock, setBookmark, clearBookmarks, nextBookmark, previousBookmark,
      toggleLineNumbers, syntaxCheck, compileABNF, javaScript, showXML, stayOnTop, viewArchives, fileHistory,
      tailwick, phraseServerUtility;

  // Every command, in the toolbar's order.
  std::vector<Command*> all();

  // Adds the buttons and separators to the toolbar; each button's tool
  // button carries its key as object name and its tip (or description) as
  // accessible name.
  // `image` gives the picture of each command's image name.
  void addToolbarButtons(QToolBar& toolbar, const std::function<QIcon(const QString& imageName)>& image);
  // The separator after the bookmark buttons, shown and hidden with them;
  // nullptr before the toolbar is made.
  QAction* bookmarkSeparator() const { return bookmarkSeparator_; }

private:
  QAction* bookmarkSeparator_ = nullptr;
};

// A row of the toolbar: a command's button, or a separator with its key.
struct ToolbarEntry {
  Command MainCommands::*command;  // nullptr for a separator
  const char* separatorKey;
  // The separator that ends the bookmark buttons.
  bool endsBookmarks = false;
};
const std::vector<ToolbarEntry>& toolbarEntries();

}  // namespace vxa
