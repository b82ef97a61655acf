#pragma once
// What the main window's set-up, layout and tab handling call in features
// that live elsewhere: the recent-files list, the templates and favorites
// menus, the to-do list, the compile's error grid, the search window and
// the archives. Every hook does nothing (or answers "nothing there") until
// its feature installs itself through Form1::hooks(). Tests replace any of
// them. Server files and the compile are no hook: the window reaches them
// through the ServerFiles and CompileRunner it was given.
#include <QString>
#include <functional>

namespace vxa {

struct MainFormHooks {
  // --- To-do list, templates, favorites ---------------------------------------
  std::function<void()> constructMenuOfCodeTemplates = [] {};
  std::function<void()> loadFavorites = [] {};
  std::function<void()> loadToDoItems = [] {};

  // --- Search window ---------------------------------------------------------------
  std::function<bool()> searchWindowVisible = [] { return false; };
  std::function<bool()> searchPreviewOnMainForm = [] { return false; };
  // Closes the search window when it is loaded; nothing otherwise.
  std::function<void()> closeSearchWindow = [] {};

  // --- Archives --------------------------------------------------------------------
  // Shows frmViewFileArchives modally for a server path.
  std::function<void(const QString& serverPath)> viewFileArchives = [](const QString&) {};
};

}  // namespace vxa
