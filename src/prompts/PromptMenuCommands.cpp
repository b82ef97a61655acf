#include "prompts/PromptMenuCommands.h"

#include "shell/Command.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "prompts/PromptCommands.h"
#include "prompts/PromptHost.h"
#include "prompts/frmInsertPrompt.h"

#include <QAction>
#include <QMainWindow>

namespace vxa {
namespace {

// What the prompt commands and windows are told of the main window. It
// lives as long as the window, so the insert-prompt window may keep it.
class EditingPromptHost : public QObject, public PromptHost {
public:
  EditingPromptHost(Editing& editing, const ScriptModel& model)
      : QObject(&editing.bench().window), editing_(editing), model_(model) {}

  QWidget* mainWindow() override { return &editing_.bench().window; }
  TabEditors& editors() override { return editing_; }
  bool activeEditorHoldsPhraseFile() override {
    return editing_.hover().bIsPhraseFile(editing_.bench().tabs.selectedTab());
  }
  QString activeEditorServerPath() override {
    const EditorTabStrip& tabs = editing_.bench().tabs;
    return tabs.serverPath(tabs.selectedTab());
  }
  QPoint lastPress() override { return editing_.contextMenu().lastPress(); }
  const ScriptModel* model() override { return &model_; }
  QString promptWave(const QString& word) override { return editing_.strFetchPrompt(word, nullptr, false); }
  ServerFiles& files() override { return editing_.bench().files; }

private:
  Editing& editing_;
  const ScriptModel& model_;
};

}  // namespace

void installPromptCommands(Editing& editing, const ScriptModel& model) {
  const CodePageMenu& m = editing.contextMenu().menu();
  auto* host = new EditingPromptHost(editing, model);
  auto entry = [host](QAction* item, std::function<void()> command) {
    connectCommand(*item, mainWindowClick(item->objectName()), std::move(command), nullptr, host);
  };
  entry(m.mnuPopupFetchPromptText, [host] { mnuPopupFetchPromptText_Click(*host); });
  entry(m.mnuPopupPlayWavFile, [host] { mnuPopupPlayWavFile_Click(*host); });
  entry(m.mnuPopupEditPromptFile, [] { mnuPopupEditPromptFile_Click(); });
  entry(m.mnuViewRawPromptINI, [host] { mnuViewRawPromptINI_Click(*host); });
  entry(m.mnuPopupInsertWavFile, [host] { showInsertPrompt(*host); });
}

}  // namespace vxa
