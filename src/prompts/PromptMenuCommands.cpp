#include "prompts/PromptMenuCommands.h"

#include "editor/Editing.h"
#include "prompts/PromptCommands.h"
#include "prompts/PromptHost.h"
#include "prompts/frmInsertPrompt.h"

#include <QAction>
#include <QMainWindow>

namespace vxa {
namespace {

// What the prompt commands and windows are told of the main window.
PromptHost promptHost(Editing& editing, const ScriptModel& model) {
  PromptHost host;
  Editing* e = &editing;
  host.mainWindow = [e] { return static_cast<QWidget*>(&e->bench.window); };
  host.activeEditor = [e] { return e->activeEditor(); };
  host.activeEditorHoldsPhraseFile = [e] { return e->hover.bIsPhraseFile(e->selectedTab()); };
  host.lastPress = [e] { return e->contextMenu.lastPress(); };
  host.model = [m = &model] { return m; };
  host.promptWave = [e](const QString& word) { return e->strFetchPrompt(word, nullptr, false); };
  host.files = &e->bench.files;
  return host;
}

}  // namespace

void installPromptCommands(Editing& editing, const ScriptModel& model) {
  const CodePageMenu& m = editing.contextMenu.menu();
  QObject* owner = &editing.bench.window;
  auto host = [e = &editing, mod = &model] { return promptHost(*e, *mod); };
  auto entry = [owner](QAction* item, auto command) { QObject::connect(item, &QAction::triggered, owner, command); };
  entry(m.mnuPopupFetchPromptText, [host] { mnuPopupFetchPromptText_Click(host()); });
  entry(m.mnuPopupPlayWavFile, [host] { mnuPopupPlayWavFile_Click(host()); });
  entry(m.mnuPopupEditPromptFile, [] { mnuPopupEditPromptFile_Click(); });
  entry(m.mnuViewRawPromptINI, [host] { mnuViewRawPromptINI_Click(host()); });
  entry(m.mnuPopupInsertWavFile, [host] { showInsertPrompt(host()); });
}

}  // namespace vxa
