#pragma once
// The parts of the main window that every subsystem's commands share. The
// window keeps its menus as containers and lays everything out; each
// subsystem's install function (installCompileCommands and its siblings)
// takes this struct, adds its own menu items to their named groups, gives
// its commands their handlers, connects them to its own objects and answers
// its own host questions, so the window is not the adapter between all of
// them.
// The window owns every part and outlives the commands.
#include "platform/requiredcallback.h"
#include "shell/MainCommands.h"
#include "shell/MenuGroups.h"
#include "shell/StatusPanels.h"

class QMainWindow;
class QMenu;
class QWidget;

namespace vxa {

class CodeEditor;
class EditorTabStrip;
class Grid;
class ServerFiles;
class ViewOptions;

struct Workbench {
  QMainWindow& window;
  // The File, Edit, View and Options menus, by named group.
  MenuGroups& menus;
  // The Windows menu, which lists the open documents.
  QMenu& windowsMenu;
  // The commands the toolbar shows.
  MainCommands& commands;
  StatusPanels status;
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
  // Lays the window out again, after a pane was shown or hidden.
  RequiredCallback<void()> relayout;
};

}  // namespace vxa
