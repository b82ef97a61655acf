#pragma once
// The commands that the toolbar and the editors' context menu lead to but
// that belong to features of their own: the JavaScript check, the state
// jump, the to-do list, the search across files and the prompt commands.
// Each feature installs its entry point here; until then the button or
// entry does nothing. Built toolbar commands go through ToolbarCommandHost.
#include <QString>
#include <functional>

namespace vxa {

struct LaterCommandHooks {
  // --- Toolbar -------------------------------------------------------------------------
  std::function<void()> checkJavaScriptSyntax;  // "JavaScript": mnuCheckJavaScriptSyntax_Click

  // --- Context menu of the editors --------------------------------------------------------
  std::function<void()> jumpToThisState;     // mnuPopupJumpToThisState
  std::function<void()> fetchPromptText;     // mnuPopupFetchPromptText
  std::function<void()> playPromptFile;      // mnuPopupPlayWavFile
  std::function<void()> editPromptFile;      // mnuPopupEditPromptFile
  std::function<void()> viewRawPromptIni;    // mnuViewRawPromptINI
  std::function<void()> insertPromptFile;    // mnuPopupInsertWavFile
  std::function<void()> addToDo;             // mnuPopupAddToDo
  std::function<void()> searchAcrossFiles;   // mnuPopupSearchAcrossfiles

  // Runs a hook when its feature has installed it.
  static void run(const std::function<void()>& hook) {
    if (hook) hook();
  }
};

}  // namespace vxa
