#pragma once
// How a user's command reaches what it does, in both windows, and the main
// window's commands that have a toolbar button.
//
// A command with a toolbar button (Command) holds what its menu item and
// its button show and do: its handler, whether it is enabled or checked,
// and whether it runs one at a time with the other document, compile and
// transfer commands. The two views show the one enabled and checked state,
// with one deliberate exception: Save, Undo and Redo grey their button when
// the active editor holds nothing for them, while their menu item and its
// shortcut stay (setWorkPending).
#include "platform/errorstep.h"
#include "shell/MenuGroups.h"

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractButton;
class QAction;

namespace vxa {

class CommandGuard;

// --- The one recipe for a command -----------------------------------------
// Every menu item, toolbar button and shortcut of the main window and the
// phrase tester reaches its handler through connectCommand, and nothing is
// connected to QAction::triggered any other way. To add a command:
//  1. Declare its facts once, where you register it: a CommandFacts (object
//     name, caption, shortcut, tip) for a menu item; for a command that also
//     has a toolbar button, a Command::Definition in MainCommands (key, tip,
//     toolbar image, and its menu item's name, caption, group, shortcut).
//  2. Register it with registerCommand (or connectCommand for an item made
//     elsewhere, such as a view option's), naming the procedure a failure is
//     reported under: mainWindowClick("mnuX") for the main window. A
//     Command does this itself; its subsystem gives it a handler
//     (setHandler) and places its item (placeMenuItem).
//  3. Pass the guard when the handler touches documents, the server or a
//     run, so it runs one at a time with the other such commands (a
//     Command's Definition says oneAtATime instead).
//  4. Place the item in its menu (MenuGroups::add in the main window).
// The handler then runs as a step of that procedure: whatever it throws is
// reported as "Error n (...) in procedure X of Form Y" and the window goes
// on. A shortcut is the item's own, so it takes the same path.
struct CommandFacts {
  const char* name;  // the item's object name, which tests and assistive tools find it by
  const char* caption;
  QKeySequence shortcut = {};
  const char* tip = "";
};

// The main window's menu item of a command that also has a toolbar button:
// where it stands and what it shows.
struct CommandMenuItem {
  const char* name = nullptr;
  const char* caption = "";
  MenuGroup group = MenuGroup::FileTester;
  QKeySequence shortcut = {};
};

// Runs `handler` whenever `item` is triggered, as a step of `where`, and
// through `guard` when one is given (dropped while a guarded command runs).
// The connection ends with `context` when given (whatever the handler
// refers to), else with the item.
void connectCommand(QAction& item, const ProcedureName& where, std::function<void()> handler,
                    CommandGuard* guard = nullptr, QObject* context = nullptr);
// A checkable item the user clicks flips its mark before it is triggered:
// `follow` (whatever follows the mark: an option, the editors) runs then as
// a step of `where` as well, so its failure is reported under the item's
// procedure like the handler's, never from a bare signal.
void connectCheckMark(QAction& item, const ProcedureName& where, std::function<void(bool)> follow,
                      QObject* context = nullptr);
// connectCheckMark for a window's check box: whatever follows its mark,
// set by a click or by the window itself (its stored settings), runs as a
// step of `where`.
void connectCheckMark(QAbstractButton& box, const ProcedureName& where, std::function<void(bool)> follow,
                      QObject* context = nullptr);
// A new item of `owner` with the given facts, connected as above.
QAction* registerCommand(QObject* owner, const CommandFacts& facts, const ProcedureName& where,
                         std::function<void()> handler, CommandGuard* guard = nullptr);
// The main window's procedure for a chosen item: "mnuX_Click" of Form1.
ProcedureName mainWindowClick(const QString& itemName);
// connectCommand for a window's push button: its clicks run `handler` as a
// step of `where`, as an item's do.
void connectCommand(QAbstractButton& button, const ProcedureName& where, std::function<void()> handler,
                    CommandGuard* guard = nullptr, QObject* context = nullptr);
// The procedure a control's command is reported under, as connectCommand
// marked the control; empty for a control not connected through it. Lets a
// window's controls be checked against the one command path as a list.
QString commandProcedureOf(const QObject& control);

// While one guarded command runs (and processes window events as it
// waits), every guarded command is greyed, and a click that reaches one
// anyway, by the keyboard or queued before it went grey, is dropped: a
// second click cannot start a second save or delete the result files a
// running compile waits for.
class CommandGuard : public QObject {
  Q_OBJECT
public:
  bool busy() const { return depth_ > 0; }
  // Runs `command` unless a guarded command runs already; false when
  // dropped.
  bool runOneAtATime(const std::function<void()>& command);

signals:
  void busyChanged();

private:
  int depth_ = 0;
};

class Command : public QObject {
  Q_OBJECT
public:
  struct Definition {
    const char* key;          // the toolbar button's object name
    const char* toolTip;      // "" for none
    const char* description;  // what assistive tools read when there is no tip
    bool checkable = false;
    bool oneAtATime = false;
    // The name of the button's picture in the toolbar image list
    // (toolbarImage); the key when not given.
    const char* image = nullptr;
    const char* imageName() const { return image ? image : key; }
    // The menu item's facts, for placeMenuItem; no name for a command whose
    // item its subsystem makes itself.
    using MenuItem = CommandMenuItem;
    MenuItem menu = {};
  };

  // The menu item and the button belong to `owner`, the window.
  Command(const Definition& definition, CommandGuard& guard, QObject* owner);

  // The toolbar button: its key as object name, its tip (or description)
  // as text.
  QAction& button() const { return *button_; }
  // The menu item, made once by the subsystem that places it; nullptr
  // until then.
  QAction* menuItem() const { return menuItem_; }
  QAction* makeMenuItem(const char* name, const QString& caption, const QKeySequence& shortcut = {});
  // Makes the menu item from the definition's menu facts and adds it at the
  // end of its group.
  QAction* placeMenuItem(MenuGroups& menus);
  // The menu item stays hidden and off whatever the command's state: the
  // command is reached through its button only.
  void withholdMenuItem();

  void setHandler(std::function<void()> handler);
  bool hasHandler() const { return static_cast<bool>(handler_); }
  // Runs the handler, through the guard when the command runs one at a
  // time; false when it was dropped.
  bool run();

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isCheckable() const { return definition_.checkable; }
  bool isChecked() const { return checked_; }
  void setChecked(bool checked);
  // Save, Undo and Redo: whether the active editor holds anything for the
  // command. Without it the button greys; the menu item and its shortcut
  // stay, as the window has always had them.
  void setWorkPending(bool pending);

  bool oneAtATime() const { return definition_.oneAtATime; }
  const Definition& definition() const { return definition_; }

signals:
  // The check mark changed, by either presentation or by setChecked.
  void toggled(bool checked);

private:
  enum class Presentation { Button, MenuItem };
  void present(QAction& action, Presentation presentation);
  void showState();

  Definition definition_;
  CommandGuard& guard_;
  QAction* button_;
  QAction* menuItem_ = nullptr;
  std::function<void()> handler_;
  bool enabled_ = true;
  bool checked_ = false;
  bool workPending_ = true;
  bool menuWithheld_ = false;
};

}  // namespace vxa
