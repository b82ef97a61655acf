#include "mainwindow/PromptWiring.h"

#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1EditorPanes.h"
#include "prompts/PromptCommands.h"
#include "prompts/PromptHost.h"
#include "prompts/frmInsertPrompt.h"

#include <QAction>

namespace vxa {

PromptHost promptHost(Form1& form) {
  PromptHost host;
  host.mainWindow = [&form] { return static_cast<QWidget*>(&form); };
  host.activeEditor = [&form] { return form.activeEditor(); };
  host.activeEditorHoldsPhraseFile = [&form] {
    return form.editing().hover.bIsPhraseFile(form.tabNewCodeView()->selectedTab());
  };
  host.lastPress = [&form] { return form.editing().contextMenu.lastPress(); };
  host.model = [&form] { return static_cast<const ScriptModel*>(&form.scriptModel()); };
  host.promptWave = [&form](const QString& word) { return form.editing().strFetchPrompt(word, nullptr, false); };
  return host;
}

void wirePrompts(Form1& form) {
  const CodePageMenu& m = form.editing().contextMenu.menu();
  auto entry = [&form](QAction* item, auto command) { QObject::connect(item, &QAction::triggered, &form, command); };
  entry(m.mnuPopupFetchPromptText, [&form] { mnuPopupFetchPromptText_Click(promptHost(form)); });
  entry(m.mnuPopupPlayWavFile, [&form] { mnuPopupPlayWavFile_Click(promptHost(form)); });
  entry(m.mnuPopupEditPromptFile, [] { mnuPopupEditPromptFile_Click(); });
  entry(m.mnuViewRawPromptINI, [&form] { mnuViewRawPromptINI_Click(promptHost(form)); });
  entry(m.mnuPopupInsertWavFile, [&form] { showInsertPrompt(promptHost(form)); });
}

}  // namespace vxa
