#pragma once
// What the main window's set-up, layout and tab handling call in features
// that live elsewhere: document loading, the recent-files list, the
// templates and favorites menus, the to-do list, the compile's error grid,
// the search window and the archives. The window installs its own document
// operations when it is created; every other hook does nothing (or answers
// "nothing there") until its feature installs itself through Form1::hooks().
// Tests replace any of them. Server files and the compile are no hook: the
// window reaches them through the ServerFiles and CompileRunner it was given.
#include <QString>
#include <functional>

namespace vxa {

struct MainFormHooks {
  // --- Documents ---------------------------------------------------------------
  // LoadUpFile: opens a server script in tab 1, compiles it and sets
  // strCurrentScriptPath.
  std::function<void(const QString& serverPath)> loadUpFile = [](const QString&) {};
  // SelectNewRemoteFile: asks before discarding edits (unless bNoQuestion),
  // shows the remote file picker and loads the chosen file.
  std::function<void(bool bNoQuestion)> selectNewRemoteFile = [](bool) {};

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
