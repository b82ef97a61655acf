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

class QAction;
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
class ViewOptions;

// The menu bar's menus the subsystems add to, in the order they stand on
// the bar.
struct WorkbenchMenus {
  QMenu& file;
  QMenu& edit;
  QMenu& view;
  QMenu& options;
  QMenu& windows;
};

// Items of the File menu that others put theirs before: the subsystems
// fill the menus in their install order, and these keep each inserted item
// where users know it, without anyone looking an item up by its name.
struct WorkbenchPlaces {
  // "Create New Conversation", the first of the conversation commands.
  QAction& conversations;
  // The log viewer's item.
  QAction& logViewer;
  // The separator that ends the conversation tools.
  QAction& toolsEnd;
  // "Exit", always last.
  QAction& exit;
};

struct Workbench {
  QMainWindow& window;
  WorkbenchMenus menus;
  WorkbenchPlaces places;
  QToolBar& toolbar;
  QStatusBar& statusBar;
  // Tab 1 holds the script (or any single document), tab 2 the phrase
  // server; the extra tabs come after them.
  EditorTabStrip& tabs;
  CodeEditor& script;
  CodeEditor& phrase;
  CodeEditor& macro;
  // The bar above the macro pane, shown with it.
  QWidget& macroSplitter;
  Grid& errorGrid;
  ServerFiles& files;
  // The switches of the View and Options menus, read and set by value.
  ViewOptions& view;
  // Hands a toolbar key its command: the subsystem that owns the command
  // installs it beside its menu items, and the toolbar's one click handler
  // finds it by the key.
  RequiredCallback<void(const QString& key, std::function<void()> command)> setToolbarCommand;
  // Lays the window out again, after a pane was shown or hidden.
  RequiredCallback<void()> relayout;
};

}  // namespace vxa
