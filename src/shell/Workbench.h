#pragma once
// The parts of the main window that every subsystem's commands share. The
// window keeps its menus as containers and lays everything out; each
// subsystem's install function (installCompileCommands and its siblings)
// takes this struct, adds its own menu items and toolbar entries to these
// containers, connects them to its own objects and answers its own host
// questions, so the window is not the adapter between all of them.
// The window owns every part and outlives the commands.
#include "platform/requiredcallback.h"

#include <QString>
#include <functional>

class QMainWindow;
class QMenu;
class QStatusBar;
class QToolBar;
class QWidget;

namespace vxa {

class CodeEditor;
class EditorTabStrip;
class Grid;
class ServerFiles;

// The menu bar's menus the subsystems add to, in the order they stand on
// the bar.
struct WorkbenchMenus {
  QMenu& file;
  QMenu& edit;
  QMenu& view;
  QMenu& options;
  QMenu& windows;
};

struct Workbench {
  QMainWindow& window;
  WorkbenchMenus menus;
  QToolBar& toolbar;
  QStatusBar& statusBar;
  // Tab 1 holds the script (or any single document), tab 2 the phrase
  // server; the extra tabs come after them.
  EditorTabStrip& tabs;
  CodeEditor& script;
  CodeEditor& phrase;
  CodeEditor& macro;
  Grid& errorGrid;
  ServerFiles& files;
  // Hands a toolbar key its command: the subsystem that owns the command
  // installs it beside its menu items, and the toolbar's one click handler
  // finds it by the key.
  RequiredCallback<void(const QString& key, std::function<void()> command)> setToolbarCommand;
};

}  // namespace vxa
