/*
 * Builds the phrase tester window's menus and toolbar and wires each item to a tester command.
 * Editing items run the shared editor commands against the code pane alone, through a host that
 * reports only that pane. Commands that touch the tester go through whileBusy, which sets one busy
 * state: run, reload and exit controls are disabled, Stop is enabled, and Save is held back. A
 * pending save comes back when the busy state ends. Toolbar buttons are kept in tools_ through
 * member pointers, and later code depends on those pointers being set.
 */
#include "phrasetester/PlayPhraseCommands.h"

#include "editor/EditorCommands.h"
#include "editor/ToolbarCommands.h"
#include "editor/ToolbarImages.h"
#include "phrasetester/PhraseTester.h"
#include "phrasetester/frmPlayPhrase.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/menuitems.h"
#include "shell/Command.h"
#include "phrasetester/TesterProcedure.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>

namespace vxa::phrasetester {

namespace {

// The editor's commands, applied to the code pane alone.
class CodePaneCommandHost : public EditorCommandHost {
public:
  CodePaneCommandHost(CodeEditor& pane, std::function<void()> undoRedo) : pane_(pane), undoRedo_(std::move(undoRedo)) {}
  // The active editor, the script editor and the editor list all resolve to the same pane, so
  // editor commands can never reach another editor.
  CodeEditor* activeEditor() override { return &pane_; }
  CodeEditor* scriptEditor() override { return &pane_; }
  QList<CodeEditor*> allEditors() override { return {&pane_}; }
  // Undo/redo refreshes are passed back to the window's own buttons.
  void UpdateUndoRedoButtons() override { undoRedo_(); }

private:
  CodeEditor& pane_;
  std::function<void()> undoRedo_;
};

// Returns the same action, so it can be wrapped around an add call.
QAction* checkable(QAction* item) {
  item->setCheckable(true);
  return item;
}

}  // namespace

PlayPhraseCommands::PlayPhraseCommands(frmPlayPhrase& window, CodeEditor& code, QTextEdit& output, PhraseTester& tester,
                                       QList<QPushButton*> bagButtons)
    : QObject(&window),
      window_(window),
      code_(code),
      output_(output),
      tester_(tester),
      bagButtons_(std::move(bagButtons)),
      editingHost_(std::make_unique<CodePaneCommandHost>(code, [this] { UpdateUndoRedoButtons(); })),
      editing_(std::make_unique<EditorCommands>(*editingHost_)) {
  // The menus are built before the toolbar, so items_ is filled before any toolbar code runs.
  buildMenus();
  buildToolbar();
}

PlayPhraseCommands::~PlayPhraseCommands() = default;

void PlayPhraseCommands::buildMenus() {
  QMenu* file = window_.menuBar()->addMenu(QStringLiteral("&File"));
  // Each menu command is reported under the procedure name "<objectName>_Click", so changing an
  // item's object name changes its procedure name.
  items_.mnuDebugMode = checkable(addNamedItem(file, "mnuDebugMode", "Debug Mode"));
  command(*items_.mnuDebugMode, [this] { debugMode(items_.mnuDebugMode->isChecked()); });
  items_.mnuInsertEntryNotices = checkable(addNamedItem(file, "mnuInsertEntryNotices", "Insert Function Entry Notices"));
  // Turning entry notices on or off reloads the program so the change takes effect.
  command(*items_.mnuInsertEntryNotices, [this] { reload(); });
  items_.mnuLoadDefaultResponses =
      checkable(addNamedItem(file, "mnuLoadDefaultResponses", "Load default.txt response file if present"));
  file->addSeparator();
  items_.mnuRunFunction = addNamedItem(file, "mnuRunFunction", "&Run current function", QKeySequence(Qt::CTRL | Qt::Key_R));
  command(*items_.mnuRunFunction, [this] { runFunction(); });
  // Stops a run at once; reachable while the run waits for an answer or an
  // outside program (a busy loop is stopped by the engine's time limit).
  items_.mnuStopRun = addNamedItem(file, "mnuStopRun", "Stop run", QKeySequence(Qt::Key_Escape));
  // Stop starts disabled; setBusy turns it on only while a command or run is busy.
  items_.mnuStopRun->setEnabled(false);
  command(*items_.mnuStopRun, [this] { tester_.stop(); });
  items_.mnuSaveEdits = addNamedItem(file, "mnuSaveEdits", "Save pending edits");
  // Save stays disabled until setSaveEnabled reports pending edits and the window is not busy.
  items_.mnuSaveEdits->setEnabled(false);
  command(*items_.mnuSaveEdits, [this] { saveEdits(); });
  file->addSeparator();
  items_.mnuRunPhraseResponseTest = addNamedItem(file, "mnuRunPhraseResponseTest", "Run phrase response test");
  command(*items_.mnuRunPhraseResponseTest, [this] { window_.mnuRunPhraseResponseTest_Click(); });
  file->addSeparator();
  // Ctrl+X is Exit everywhere but in the code pane, where the key cuts (see
  // eventFilter); the item chosen from the menu always exits.
  items_.mnuExit = addNamedItem(file, "mnuExit", "Exit", QKeySequence(Qt::CTRL | Qt::Key_X));
  // The window-wide shortcut context lets the event filter on the code pane take the key before
  // the shortcut fires.
  items_.mnuExit->setShortcutContext(Qt::WindowShortcut);
  code_.installEventFilter(this);
  command(*items_.mnuExit, [this] { window_.close(); });

  // The Edit menu's items run the editor's own commands on the code pane.
  QMenu* edit = window_.menuBar()->addMenu(QStringLiteral("Edit"));
  command(*addNamedItem(edit, "mnuClearOutput", "Clear output text"), [this] { output_.clear(); });
  using E = EditorCommands;
  // Edit menu items are wired through toolbarCommand, so they report under the toolbar's procedure
  // name, not "<name>_Click".
  auto keyItem = [&](const char* name, const char* caption, EditingCommand command, const QKeySequence& shortcut = {}) {
    toolbarCommand(*addNamedItem(edit, name, caption, shortcut), editingCommand(command));
  };
  edit->addSeparator();
  keyItem("mnuCut", "Cut", &E::mnuCut_Click);
  keyItem("mnuCopy", "Copy", &E::mnuCopy_Click);
  keyItem("mnuPaste", "Paste", &E::mnuPaste_Click);
  edit->addSeparator();
  keyItem("mnuSearch", "Find", &E::mnuFind_Click, QKeySequence(Qt::CTRL | Qt::Key_F));
  command(*addNamedItem(edit, "mnuRepeatSearch", "Repeat Find", QKeySequence(Qt::Key_F3)),
          [this] { editing_->mnuRepeatFind_Click(); });
  edit->addSeparator();
  keyItem("mnuIndent", "Indent", &E::mnuIndent_Click);
  keyItem("mnuUnIndent", "UnIndent", &E::mnuUnIndent_Click);
  edit->addSeparator();
  keyItem("mnuUndo", "Undo", &E::mnuUndo_Click);
  keyItem("mnuReDo", "ReDo", &E::mnuRedo_Click);
  edit->addSeparator();
  keyItem("mnuCommentBlock", "Comment block", &E::mnuCommentBlock_Click);
  keyItem("mnuUncommentBlock", "UnComment block", &E::mnuUncommentBlock_Click);

  QMenu* options = window_.menuBar()->addMenu(QStringLiteral("Options"));
  addNamedItem(options, "mnuShowLineNumbers", "Show line number");
  QMenu* audio = options->addMenu(QStringLiteral("Playback Device"));
  audio->menuAction()->setObjectName(QStringLiteral("mnuAudioOptionsMenu"));
  items_.mnuPlaybackBuiltIn = checkable(addNamedItem(audio, "mnuPlaybackBuiltIn", "Use built in WAV player for playback"));
  // The built-in player cannot be picked; external playback is the default choice.
  items_.mnuPlaybackBuiltIn->setEnabled(false);
  items_.mnuPlaybackExternal = checkable(addNamedItem(audio, "mnuPlaybackExternal", "Use external WAV player for playback"));
  items_.mnuPlaybackExternal->setChecked(true);
  items_.mnuPlaybackNone = checkable(addNamedItem(audio, "mnuPlaybackNone", "No audio playback"));
  for (QAction* a : {items_.mnuPlaybackBuiltIn, items_.mnuPlaybackExternal, items_.mnuPlaybackNone})
    command(*a, [this, a] { playbackChoice(a); });
}

void PlayPhraseCommands::buildToolbar() {
  // Keys and hints, left to right (no key: a separator). A button without a
  // command of the tester's own runs its editor command on the code pane.
  struct Button {
    const char* key;
    const char* hint;
    void (PlayPhraseCommands::*own)() = nullptr;
    QAction* PlayPhraseTools::*kept = nullptr;
    EditingCommand edit = nullptr;
  };
  using E = EditorCommands;
  // Save, Undo, Redo, ToggleLineNumbers, JavaScript, RunFunction and Reload must keep their kept
  // pointers, because setBusy, setSaveEnabled and UpdateUndoRedoButtons use those fields without
  // checking.
  const Button buttons[] = {
      {"Save", "Save", &PlayPhraseCommands::saveEdits, &PlayPhraseTools::Save},
      {"Cut", "Cut Selected Text", nullptr, nullptr, &E::mnuCut_Click},
      {"Copy", "Copy selected text", nullptr, nullptr, &E::mnuCopy_Click},
      {"Paste", "Paste", nullptr, nullptr, &E::mnuPaste_Click},
      {"Search", "Search", nullptr, nullptr, &E::mnuFind_Click},
      {nullptr, nullptr},
      {"Indent", "Indent Block", nullptr, nullptr, &E::mnuIndent_Click},
      {"UnIndent", "Unindent Block", nullptr, nullptr, &E::mnuUnIndent_Click},
      {"Undo", "Undo", nullptr, &PlayPhraseTools::Undo, &E::mnuUndo_Click},
      {"Redo", "Redo", nullptr, &PlayPhraseTools::Redo, &E::mnuRedo_Click},
      {"CommentBlock", "Comment selected line", nullptr, nullptr, &E::mnuCommentBlock_Click},
      {"UnCommentBlock", "Uncomment selected line", nullptr, nullptr, &E::mnuUncommentBlock_Click},
      {nullptr, nullptr},
      {"ToggleLineNumbers", "Toggle line numbers", &PlayPhraseCommands::ToggleLineNumbers,
       &PlayPhraseTools::ToggleLineNumbers},
      {nullptr, nullptr},
      {"JavaScript", "Java script syntax check", &PlayPhraseCommands::javaScript, &PlayPhraseTools::JavaScript},
      {"RunFunction", "Run current function", &PlayPhraseCommands::runFunction, &PlayPhraseTools::RunFunction},
      {"Reload", "Reload functions", &PlayPhraseCommands::reload, &PlayPhraseTools::Reload},
  };
  // Pictures, as the main window's toolbar shows them, so every key fits
  // at the window's design size; the hint is each button's name.
  QToolBar* toolbar = window_.addToolBar(QStringLiteral("Toolbar1"));
  toolbar->setObjectName(QStringLiteral("Toolbar1"));
  toolbar->setIconSize(QSize(16, 16));
  toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  toolbar->setMovable(false);
  toolbar->setFloatable(false);
  for (const Button& b : buttons) {
    // An entry with no key only adds a separator.
    if (!b.key) {
      toolbar->addSeparator();
      continue;
    }
    const QString key = QString::fromLatin1(b.key), hint = QString::fromLatin1(b.hint);
    QAction* tool = toolbar->addAction(toolbarImage(key), hint);
    // The action and its button share the same "tbr" object name, and the button's accessible name
    // is the hint.
    tool->setObjectName(QStringLiteral("tbr") + key);
    tool->setToolTip(hint);
    tool->setStatusTip(hint);
    tool->setWhatsThis(hint);
    if (QWidget* button = toolbar->widgetForAction(tool)) {
      button->setObjectName(QStringLiteral("tbr") + key);
      button->setAccessibleName(hint);
    }
    const std::function<void()> command =
        b.own ? std::function<void()>([this, own = b.own] { (this->*own)(); }) : editingCommand(b.edit);
    toolbarCommand(*tool, command);
    // The action is written into tools_ through the member pointer.
    if (b.kept) tools_.*b.kept = tool;
  }
  // Save starts disabled and only becomes enabled through setSaveEnabled.
  tools_.Save->setEnabled(false);
  tools_.ToggleLineNumbers->setCheckable(true);
}

bool PlayPhraseCommands::eventFilter(QObject* watched, QEvent* event) {
  // The pane claims Exit's key before the shortcut is looked for, so the
  // key press reaches the editor, which cuts.
  if (watched == &code_ && event->type() == QEvent::ShortcutOverride &&
      QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == items_.mnuExit->shortcut()) {
    // Accepting the override makes Qt deliver the key to the editor as a normal key press.
    event->accept();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

std::function<void()> PlayPhraseCommands::editingCommand(EditingCommand command) {
  // The member pointer is called on editing_ when the command runs, not when the wrapper is made.
  return [this, command] { (editing_.get()->*command)(); };
}

void PlayPhraseCommands::command(QAction& item, std::function<void()> handler) {
  // Uses the procedure name "<objectName>_Click" for every menu item wired here.
  const QByteArray procedure = item.objectName().toLatin1() + "_Click";
  connectCommand(item, testerProcedure(procedure.constData()), std::move(handler), nullptr, this);
}

void PlayPhraseCommands::toolbarCommand(QAction& item, std::function<void()> handler) {
  connectCommand(item, testerProcedure("Toolbar1_ButtonClick"), std::move(handler), nullptr, this);
}

void PlayPhraseCommands::Toolbar1_ButtonClick(const std::function<void()>& command) {
  // Runs a single editor command under the toolbar's procedure name, as paste() does.
  runStep(testerProcedure("Toolbar1_ButtonClick"), command);
}

void PlayPhraseCommands::saveEdits() {
  // Save, reload and syntax check do nothing while the window or tester is busy; the refusal is
  // silent.
  whileBusy([this] { window_.cmdSave_Click(); });
}

void PlayPhraseCommands::reload() {
  whileBusy([this] { window_.LoadAllPhrases(); });
}

void PlayPhraseCommands::javaScript() {
  whileBusy([this] { window_.javaScriptCheck(); });
}

// Running is not wrapped in whileBusy here; the window's handler takes care of it.
void PlayPhraseCommands::runFunction() { window_.mnuRunFunction_Click(); }

void PlayPhraseCommands::ToggleLineNumbers() {
  // The check mark is set from the pane's real state after the toggle, so the two cannot drift
  // apart.
  code_.setLineNumbers(!code_.lineNumbers());
  tools_.ToggleLineNumbers->setChecked(code_.lineNumbers());
}

void PlayPhraseCommands::paste() { Toolbar1_ButtonClick(editingCommand(&EditorCommands::mnuPaste_Click)); }

void PlayPhraseCommands::debugMode(bool on) {
  tester_.exts().bDebug = on;
  // The Save button and Save menu item are only shown in debug mode; their enabled state is still
  // set by setSaveEnabled.
  tools_.Save->setVisible(on);
  items_.mnuSaveEdits->setVisible(on);
  // The reload goes through whileBusy, so the new debug flag only reaches the program if the
  // window is not busy.
  reload();
}

void PlayPhraseCommands::playbackChoice(QAction* chosen) {
  for (QAction* a : {items_.mnuPlaybackBuiltIn, items_.mnuPlaybackExternal, items_.mnuPlaybackNone})
    a->setChecked(a == chosen);
  // Any playback change also re-runs the window's resize step.
  window_.Form_Resize();
}

PlayPhraseOptions PlayPhraseCommands::options() const {
  // Aggregate order must match the field order of PlayPhraseOptions: debug, entry notices, default
  // responses, then the three playback choices.
  return {items_.mnuDebugMode->isChecked(),
          items_.mnuInsertEntryNotices->isChecked(),
          items_.mnuLoadDefaultResponses->isChecked(),
          items_.mnuPlaybackBuiltIn->isChecked(),
          items_.mnuPlaybackExternal->isChecked(),
          items_.mnuPlaybackNone->isChecked()};
}

void PlayPhraseCommands::setOptions(const PlayPhraseOptions& o) {
  // Setting checks this way does not run the items' commands, so no reload or resize happens here.
  items_.mnuDebugMode->setChecked(o.debug);
  items_.mnuInsertEntryNotices->setChecked(o.insertEntryNotices);
  items_.mnuLoadDefaultResponses->setChecked(o.loadDefaultResponses);
  items_.mnuPlaybackBuiltIn->setChecked(o.playbackBuiltIn);
  items_.mnuPlaybackExternal->setChecked(o.playbackExternal);
  items_.mnuPlaybackNone->setChecked(o.playbackNone);
}

// --- The busy state ------------------------------------------------------------------------

bool PlayPhraseCommands::whileBusy(const std::function<void()>& command) {
  // Refuses if this window or the tester is already busy, which also stops a nested whileBusy from
  // inside a command.
  if (busy_ || tester_.busy()) return false;
  setBusy(true);
  try {
    command();
  } catch (...) {
    // The busy state is cleared even when the command throws; the exception is then passed on
    // unchanged.
    setBusy(false);
    throw;
  }
  setBusy(false);
  return true;
}

void PlayPhraseCommands::setBusy(bool on) {
  busy_ = on;
  for (QAction* a : {items_.mnuRunFunction, items_.mnuDebugMode, items_.mnuInsertEntryNotices, items_.mnuExit,
                     items_.mnuRunPhraseResponseTest, tools_.JavaScript, tools_.RunFunction, tools_.Reload})
    a->setEnabled(!on);
  for (QPushButton* b : bagButtons_) b->setEnabled(!on);
  // Stop is the only control that is enabled just while busy.
  items_.mnuStopRun->setEnabled(on);
  // Re-applies the pending save so Save comes back when the busy state ends.
  setSaveEnabled(savePending_);
}

void PlayPhraseCommands::setSaveEnabled(bool on) {
  // The pending flag is kept apart from the controls, so a save requested while busy waits until
  // busy ends.
  savePending_ = on;
  tools_.Save->setEnabled(on && !busy_);
  items_.mnuSaveEdits->setEnabled(on && !busy_);
}

// Reads the button's state, so it is false while busy even if edits are pending.
bool PlayPhraseCommands::saveEnabled() const { return tools_.Save->isEnabled(); }

void PlayPhraseCommands::UpdateUndoRedoButtons() {
  // Reads undo and redo availability from the code pane itself.
  tools_.Undo->setEnabled(code_.canUndo());
  tools_.Redo->setEnabled(code_.canRedo());
}

}  // namespace vxa::phrasetester
