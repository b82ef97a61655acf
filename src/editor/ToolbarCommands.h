#pragma once
// The main window's toolbar: its buttons, left to right, and the one click
// handler that sends each button's key to the same procedures the menus
// use. Document, compile and transfer buttons are run one at a time: while
// one of them runs (and processes window events as it waits), all of them
// are disabled, so a second click cannot start a second save or delete the
// result files a running compile waits for.
#include <QString>
#include <QStringView>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QIcon;
class QObject;
class QToolBar;

namespace vxa {

class EditorCommands;

struct ToolbarButton {
  const char* key;
  const char* toolTip;      // "" for none
  const char* description;  // what assistive tools read when there is no tip
  bool separator = false;
  bool checkable = false;
  // Document, compile and transfer commands, run one at a time.
  bool oneAtATime = false;
};

const std::vector<ToolbarButton>& toolbarButtons();

// The editing command a toolbar key names: one table for every toolbar that
// edits text, so the main window's and the phrase tester's buttons of the
// same key run the same command. Keys compare exactly.
using EditingCommand = void (EditorCommands::*)();
struct EditingKey {
  const char* key;
  EditingCommand command;
};
const std::vector<EditingKey>& editingKeys();
// The command of a key; nullptr when the key names no editing command.
EditingCommand editingCommandOf(QStringView key);

// Adds the buttons; every button's action and tool button carry its key as
// object name and its tip (or description) as accessible name.
void addToolbarButtons(QToolBar* toolbar, const std::function<QIcon(const QString& key)>& image);

// Disables a set of actions while a command runs. Nested and re-entered
// commands count; an action's own enabled state (Save follows the editor,
// say) is kept underneath and shows again when the last command ends.
class CommandBusyGuard {
public:
  explicit CommandBusyGuard(QObject* owner);
  void guard(QAction* action);
  bool busy() const { return depth_ > 0; }
  // Runs a guarded command, unless one runs already (a click that reaches
  // it meanwhile, by the keyboard or queued before the buttons went grey,
  // is dropped); false when dropped.
  bool runOneAtATime(const std::function<void()>& command);

  // Entered for as long as a guarded command runs.
  class Scope {
  public:
    explicit Scope(CommandBusyGuard& guard);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    CommandBusyGuard& guard_;
  };

private:
  QActionGroup* group_;
  int depth_ = 0;
};

// The button of a key; nullptr for a key the toolbar lacks.
QAction* toolbarButton(const QToolBar& toolbar, const QString& key);

// The one click handler of the toolbar. The editing commands are built in;
// every other key is answered by the subsystem that owns its command, which
// hands its handler in when it installs its commands.
class ToolbarDispatch {
public:
  ToolbarDispatch(EditorCommands& commands, CommandBusyGuard& busy);

  // The command of a key; a later call for the same key replaces it.
  void setCommand(const QString& key, std::function<void()> command);
  // Whether a command was handed in for the key (a key without one is
  // shown as text when clicked).
  bool hasCommand(QStringView key) const;

  // Toolbar1_ButtonClick: keys compare exactly; an unknown key is shown.
  void Toolbar1_ButtonClick(const QString& key);

private:
  CommandBusyGuard& busy_;
  std::vector<std::pair<QString, std::function<void()>>> commands_;
};

}  // namespace vxa
