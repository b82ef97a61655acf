#pragma once
// The main window's way into the phrase tester: the File menu's "Play
// Phrase Utility" shows the one tester window modelessly, loading it on
// first use. The window is made (hidden) the first time anyone asks for it,
// the JavaScript check included, which borrows its engine.
#include "shell/Workbench.h"

#include <memory>

namespace vxa {

class EditorLanguage;
class ScriptModel;

namespace phrasetester {

class frmPlayPhrase;

struct TesterParts {
  const Grid& stateList;
  const ScriptModel& model;
  // The window's phrase language, made by its set-up after install.
  EditorLanguage* const& phraseLanguage;
};

class TesterMenuCommands {
public:
  TesterMenuCommands(const Workbench& bench, const TesterParts& parts);
  ~TesterMenuCommands();

  // The one tester window, created (not shown) on first use.
  frmPlayPhrase& playPhraseWindow();
  void mnuPlayPhrase_Click();

private:
  Workbench bench_;
  TesterParts parts_;
  std::unique_ptr<frmPlayPhrase> window_;
};

std::unique_ptr<TesterMenuCommands> installTesterCommands(const Workbench& bench, const TesterParts& parts);

}  // namespace phrasetester
}  // namespace vxa
