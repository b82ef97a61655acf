/*
 * Routes every command to its handler. Each connected signal opens a new CommandScope and runs the
 * handler as a runStep of the named procedure, through a CommandGuard when one is given. Each
 * connected control carries a property naming its procedure, which commandProcedureOf reads back.
 * Command ties a toolbar QAction and an optional menu QAction to one state. present connects each
 * action's check mark to setChecked and its trigger to run. showState then pushes the state onto
 * both actions whenever it changes, and also when the guard's busy state changes for a
 * one-at-a-time command.
 */
#include "shell/Command.h"

#include "platform/errorstep.h"
#include "shell/CommandScope.h"
#include "shell/ProcedureNames.h"

#include <QAbstractButton>
#include <QAction>

namespace vxa {

namespace {
// What a command's signal runs: its handler, as a step of its procedure.
std::function<void()> asStep(const ProcedureName& where, std::function<void()> handler, CommandGuard* guard) {
  // The handler is moved into the lambda and the guard is captured as a pointer, so the guard must
  // outlive the connection.
  return [where, guard, handler = std::move(handler)] {
    // Start::New makes each click its own command, even when it is delivered while another command
    // waits in a nested event loop.
    const CommandScope command(CommandScope::Start::New);
    runStep(where, [&] {
      // runOneAtATime returns false while the guard is busy; the click is then dropped without a
      // message.
      if (guard)
        guard->runOneAtATime(handler);
      else
        handler();
    });
  };
}

constexpr char kCommandProcedure[] = "vxaCommandProcedure";

void markAsCommand(QObject& control, const ProcedureName& where) {
  // This dynamic property is what commandProcedureOf reads. An unmarked control yields an empty
  // string.
  control.setProperty(kCommandProcedure, where.procedure);
}
}  // namespace

void connectCommand(QAction& item, const ProcedureName& where, std::function<void()> handler, CommandGuard* guard,
                    QObject* context) {
  markAsCommand(item, where);
  // The connection lasts as long as the context object when one is given, else as long as the
  // item.
  QObject::connect(&item, &QAction::triggered, context ? context : &item, asStep(where, std::move(handler), guard));
}

void connectCommand(QAbstractButton& button, const ProcedureName& where, std::function<void()> handler,
                    CommandGuard* guard, QObject* context) {
  markAsCommand(button, where);
  QObject::connect(&button, &QAbstractButton::clicked, context ? context : &button,
                   asStep(where, std::move(handler), guard));
}

void connectCheckMark(QAction& item, const ProcedureName& where, std::function<void(bool)> follow, QObject* context) {
  markAsCommand(item, where);
  // toggled also fires when the mark is set from code, so follow runs for those changes too.
  QObject::connect(&item, &QAction::toggled, context ? context : &item,
                   [where, follow = std::move(follow)](bool on) { runStep(where, [&] { follow(on); }); });
}

void connectCheckMark(QAbstractButton& box, const ProcedureName& where, std::function<void(bool)> follow,
                      QObject* context) {
  markAsCommand(box, where);
  QObject::connect(&box, &QAbstractButton::toggled, context ? context : &box,
                   [where, follow = std::move(follow)](bool on) { runStep(where, [&] { follow(on); }); });
}

QAction* registerCommand(QObject* owner, const CommandFacts& facts, const ProcedureName& where,
                         std::function<void()> handler, CommandGuard* guard) {
  auto* item = new QAction(QString::fromUtf8(facts.caption), owner);
  item->setObjectName(QString::fromLatin1(facts.name));
  if (!facts.shortcut.isEmpty()) item->setShortcut(facts.shortcut);
  const QString tip = QString::fromUtf8(facts.tip);
  if (!tip.isEmpty()) item->setToolTip(tip);
  connectCommand(*item, where, std::move(handler), guard);
  return item;
}

QString commandProcedureOf(const QObject& control) { return control.property(kCommandProcedure).toString(); }

ProcedureName mainWindowClick(const QString& itemName) {
  return mainWindowProcedure(itemName + QStringLiteral("_Click"));
}

bool CommandGuard::runOneAtATime(const std::function<void()>& command) {
  if (busy()) return false;
  // Running raises the depth and announces it before the command runs, and undoes both in its
  // destructor. That way the greyed commands come back even when the command throws.
  struct Running {
    CommandGuard& guard;
    explicit Running(CommandGuard& g) : guard(g) {
      ++guard.depth_;
      emit guard.busyChanged();
    }
    ~Running() {
      --guard.depth_;
      emit guard.busyChanged();
    }
  } running(*this);
  command();
  return true;
}

// The command is its holder's member; its views belong to the window.
Command::Command(const Definition& definition, CommandGuard& guard, QObject* owner)
    : definition_(definition), guard_(guard), button_(new QAction(owner)) {
  const QString tip = QString::fromLatin1(definition.toolTip);
  button_->setObjectName(QString::fromLatin1(definition.key));
  // Without a tip, the button's text falls back to the description.
  button_->setText(tip.isEmpty() ? QString::fromLatin1(definition.description) : tip);
  button_->setToolTip(tip);
  present(*button_, Presentation::Button);
  // Only one-at-a-time commands grey themselves while another guarded command runs.
  if (definition.oneAtATime) connect(&guard_, &CommandGuard::busyChanged, this, &Command::showState);
}

void Command::present(QAction& action, Presentation presentation) {
  action.setCheckable(definition_.checkable);
  // A failure of a command started from the toolbar is reported as the
  // toolbar's click handler's, one started from the menu as the item's.
  const ProcedureName where =
      presentation == Presentation::Button
          ? mainWindowProcedure(QStringLiteral("Toolbar1_ButtonClick"), QStringLiteral("(error):"))
          : mainWindowClick(action.objectName());
  // A checkable presentation has flipped its own mark by the time it is
  // triggered; the command takes the mark over before it runs.
  connectCheckMark(action, where, [this](bool on) { setChecked(on); }, this);
  // run() takes the guard itself when the command needs it.
  connectCommand(action, where, [this] { run(); }, nullptr, this);
  showState();
}

QAction* Command::makeMenuItem(const char* name, const QString& caption, const QKeySequence& shortcut) {
  Q_ASSERT(!menuItem_);
  // The menu item gets the same parent as the button, which is the owner window.
  menuItem_ = new QAction(caption, button_->parent());
  menuItem_->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) menuItem_->setShortcut(shortcut);
  present(*menuItem_, Presentation::MenuItem);
  return menuItem_;
}

QAction* Command::placeMenuItem(MenuGroups& menus) {
  const Definition::MenuItem& facts = definition_.menu;
  // Only a definition with a menu name can be placed here.
  Q_ASSERT(facts.name);
  QAction* item = makeMenuItem(facts.name, QString::fromUtf8(facts.caption), facts.shortcut);
  menus.add(facts.group, item);
  return item;
}

void Command::withholdMenuItem() {
  menuWithheld_ = true;
  showState();
}

void Command::setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

bool Command::run() {
  // A disabled command runs nothing and reports that it was dropped.
  if (!enabled_) return false;
  if (!definition_.oneAtATime) {
    // A command with no handler yet still counts as run.
    if (handler_) handler_();
    return true;
  }
  return guard_.runOneAtATime([this] {
    if (handler_) handler_();
  });
}

void Command::setEnabled(bool enabled) {
  enabled_ = enabled;
  showState();
}

void Command::setChecked(bool checked) {
  // showState sets the mark back on each action, which emits toggled and calls setChecked again.
  // Returning early when nothing changed ends that round trip and avoids a repeated toggled
  // signal.
  if (checked_ == checked) return;
  checked_ = checked;
  showState();
  emit toggled(checked);
}

void Command::setWorkPending(bool pending) {
  workPending_ = pending;
  showState();
}

void Command::showState() {
  const bool available = enabled_ && !(definition_.oneAtATime && guard_.busy());
  // Only the button also needs pending work; the menu item ignores workPending_.
  button_->setEnabled(available && workPending_);
  button_->setChecked(checked_);
  if (menuItem_) {
    menuItem_->setVisible(!menuWithheld_);
    // A withheld menu item stays hidden and disabled whatever the command's state.
    menuItem_->setEnabled(available && !menuWithheld_);
    menuItem_->setChecked(checked_);
  }
}

}  // namespace vxa
