#pragma once
// What the main window's set-up, layout and tab handling call in features
// that live elsewhere: document loading, the recent-files list and the
// compile's error grid. The window installs its own document
// operations when it is created; every other hook does nothing (or answers
// "nothing there") until its feature installs itself through Form1::hooks().
// Tests replace any of them. Server files are no hook: the window reaches
// them through the ServerFiles it was given.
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

  // --- Compile and script model (called by LoadUpFile) ---------------------------
  // CompileCurrentScript: compiles strCurrentScriptPath on the server and
  // fills the state list and tree, the include lists, the error grid and the
  // phrase-server tab.
  std::function<void()> compileCurrentScript = [] {};
};

}  // namespace vxa
