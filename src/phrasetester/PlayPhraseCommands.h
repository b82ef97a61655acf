#pragma once
// The tester window's commands: its File, Edit and Options menus and its
// toolbar, connected to the window's procedures, the code pane and the
// tester. The editing keys run the editor's own commands on the code pane.
// One busy state covers runs, loads, pushes and checks: while one is in
// progress the others are disabled and Stop is enabled.
#include "editor/ToolbarCommands.h"
#include "phrasetester/PlayPhraseSettings.h"

#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QTextEdit;

namespace vxa {
class CodeEditor;
class EditorCommandHost;
class EditorCommands;
}  // namespace vxa

namespace vxa::phrasetester {

class PhraseTester;
class frmPlayPhrase;

// The menu items whose state the window reads or the busy state changes.
struct PlayPhraseMenuItems {
  QAction *mnuDebugMode, *mnuInsertEntryNotices, *mnuLoadDefaultResponses, *mnuRunFunction, *mnuStopRun, *mnuSaveEdits,
      *mnuRunPhraseResponseTest, *mnuExit, *mnuPlaybackBuiltIn, *mnuPlaybackExternal, *mnuPlaybackNone;
};

// The toolbar's buttons whose state changes.
struct PlayPhraseTools {
  QAction *Save, *Undo, *Redo, *ToggleLineNumbers, *JavaScript, *RunFunction, *Reload;
};

class PlayPhraseCommands : public QObject {
public:
  // The buttons under the property bag are disabled while busy.
  PlayPhraseCommands(frmPlayPhrase& window, CodeEditor& code, QTextEdit& output, PhraseTester& tester,
                     QList<QPushButton*> bagButtons);
  ~PlayPhraseCommands() override;

  const PlayPhraseMenuItems& items() const { return items_; }
  PlayPhraseOptions options() const;
  void setOptions(const PlayPhraseOptions& options);

  bool busy() const { return busy_; }
  // Runs a command of the busy state; false (and nothing run) while busy.
  bool whileBusy(const std::function<void()>& command);
  // The pushed-edit indicator: the Save button and "Save pending edits".
  // While busy they stay disabled and the state shows when the run ends.
  void setSaveEnabled(bool on);
  bool saveEnabled() const;
  // Whether an edit waits to be pushed, also while busy.
  bool savePending() const { return savePending_; }
  void UpdateUndoRedoButtons();
  void paste();

private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void buildMenus();
  void buildToolbar();
  void setBusy(bool on);
  void debugMode(bool on);
  void playbackChoice(QAction* chosen);
  void saveEdits();
  void reload();
  void javaScript();
  void runFunction();
  void ToggleLineNumbers();
  // The editor's command of a toolbar key, run on the code pane.
  std::function<void()> editingCommand(EditingCommand command);
  // Connects a menu item (and so its shortcut) to its handler; a failure
  // is reported under the item's click procedure.
  void command(QAction& item, std::function<void()> handler);
  // A toolbar button or an Edit item of a toolbar key: a failure names the
  // toolbar's click handler.
  void toolbarCommand(QAction& item, std::function<void()> handler);
  // Runs a toolbar key's command; its failure names the toolbar handler.
  void Toolbar1_ButtonClick(const std::function<void()>& command);

  frmPlayPhrase& window_;
  CodeEditor& code_;
  QTextEdit& output_;
  PhraseTester& tester_;
  QList<QPushButton*> bagButtons_;
  std::unique_ptr<EditorCommandHost> editingHost_;
  std::unique_ptr<EditorCommands> editing_;
  PlayPhraseMenuItems items_{};
  PlayPhraseTools tools_{};
  bool busy_ = false;
  bool savePending_ = false;
};

}  // namespace vxa::phrasetester
