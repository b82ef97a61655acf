/*
 * Gives the File menu's tester command a handler that shows one tester window, made on first
 * request and loaded on first show. The window gets a context of callbacks that read the program's
 * variables, open editor tabs and the tester's parts each time they are called, not once at
 * creation.
 */
#include "phrasetester/TesterMenuCommands.h"

#include "editor/OpenFileLookup.h"
#include "phrasetester/OpenConversationInputs.h"
#include "phrasetester/frmPlayPhrase.h"
#include "shell/ProgramVariables.h"


namespace vxa {
namespace phrasetester {

TesterMenuCommands::TesterMenuCommands(const Workbench& bench, const TesterParts& parts) : bench_(bench), parts_(parts) {
  // The tester is the File menu's first item.
  Command& tester = bench.commands.phraseServerUtility;
  tester.placeMenuItem(bench.menus);
  // The handler holds a bare this, so this object must outlive any click on the menu item.
  tester.setHandler([this] { mnuPlayPhrase_Click(); });
}

TesterMenuCommands::~TesterMenuCommands() = default;

frmPlayPhrase& TesterMenuCommands::playPhraseWindow() {
  if (!window_) {
    PlayPhraseContext context;
    // Built fresh per call; editorLines gives a path's lines from its open editor tab.
    context.programInputs = [this] {
      auto editorLines = [this](const QString& path) { return linesOfOpenFile(bench_.tabs, path); };
      return programInputsOf(
          {&parts_.stateList, &parts_.model, &bench_.files, programVariables().strLanguage, editorLines});
    };
    context.conversation = [] {
      return PlayPhraseConversation{programVariables().strCurrentScriptPath, programVariables().strLanguage};
    };
    // Reads through the reference each call, so it sees the language that set-up makes after
    // install.
    context.phraseLanguage = [this] { return parts_.phraseLanguage; };
    context.files = &bench_.files;
    context.model = &parts_.model;
    window_ = std::make_unique<frmPlayPhrase>(context);
  }
  return *window_;
}

void TesterMenuCommands::mnuPlayPhrase_Click() {
  frmPlayPhrase& window = playPhraseWindow();
  // Only the first show loads the window; later clicks just show and raise it.
  if (!window.loaded()) window.Form_Load();
  window.show();
  window.raise();
}

std::unique_ptr<TesterMenuCommands> installTesterCommands(const Workbench& bench, const TesterParts& parts) {
  return std::make_unique<TesterMenuCommands>(bench, parts);
}

}  // namespace phrasetester
}  // namespace vxa
