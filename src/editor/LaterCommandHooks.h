#pragma once
// The commands that the editors' context menu leads to but that belong
// to features of their own: the state jump, the to-do list, the search
// across files and the prompt commands. Each feature installs its entry
// point here; until then the entry does nothing. Built toolbar commands go through ToolbarCommandHost.
#include <QString>
#include <functional>

namespace vxa {

struct LaterCommandHooks {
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
