#pragma once
// One command of the main window, whether the user reaches it by its menu
// item or its toolbar button. The command holds what both show and do: its
// handler, whether it is enabled or checked, and whether it runs one at a
// time with the other document, compile and transfer commands. The menu
// item and the button only present it, so they cannot disagree.
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>

class QAction;

namespace vxa {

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
