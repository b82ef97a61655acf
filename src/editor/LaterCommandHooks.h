#pragma once
// The commands that the toolbar and the editors' context menu lead to but
// that belong to features of their own: the search across files, the to-do
// list, the code templates, the phrase tester, the grammar compile, the
// JavaScript check, the XML view, the file change history, the log viewer,
// the state jump and the prompt commands. Each feature installs its entry
// point here; until then the button or entry does nothing.
#include <QString>
#include <functional>

namespace vxa {

struct LaterCommandHooks {
  // --- Toolbar -------------------------------------------------------------------------
  std::function<void()> showSearchAcrossFiles;    // "FileSearch": frmSearchFiles, modeless
  std::function<void()> compileAllOpenABNFFiles;  // "CompileABNF": not silent
  std::function<void()> checkJavaScriptSyntax;    // "JavaScript": mnuCheckJavaScriptSyntax_Click
  std::function<void()> showXml;                  // "ShowXML": GetXML
  std::function<void()> showFileChangeHistory;    // "FileHistory": mnuFileChangeHistory_Click
  std::function<void()> startTailwick;            // "Tailwick": mnuTailwick_Click
  std::function<void()> showPhraseTester;         // "PhraseServerUtility": frmPlayPhrase, modeless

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
