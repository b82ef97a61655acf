#include "shell/Command.h"

#include "platform/errorstep.h"
#include "shell/ProcedureNames.h"

#include <QAction>

namespace vxa {

bool CommandGuard::runOneAtATime(const std::function<void()>& command) {
  if (busy()) return false;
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
  button_->setText(tip.isEmpty() ? QString::fromLatin1(definition.description) : tip);
  button_->setToolTip(tip);
  present(*button_, Presentation::Button);
  if (definition.oneAtATime) connect(&guard_, &CommandGuard::busyChanged, this, &Command::showState);
}

void Command::present(QAction& action, Presentation presentation) {
  action.setCheckable(definition_.checkable);
  // A checkable presentation has flipped its own mark by the time it is
  // triggered; the command takes the mark over before it runs.
  connect(&action, &QAction::toggled, this, &Command::setChecked);
  if (presentation == Presentation::Button) {
    // A failure of a command started from the toolbar is reported as the
    // toolbar's click handler's.
    connect(&action, &QAction::triggered, this, [this] {
      runStep(mainWindowProcedure(QStringLiteral("Toolbar1_ButtonClick"), QStringLiteral("(error):")), [this] { run(); });
    });
  } else {
    connect(&action, &QAction::triggered, this, [this] { run(); });
  }
  showState();
}

QAction* Command::makeMenuItem(const char* name, const QString& caption, const QKeySequence& shortcut) {
  Q_ASSERT(!menuItem_);
  menuItem_ = new QAction(caption, button_->parent());
  menuItem_->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) menuItem_->setShortcut(shortcut);
  present(*menuItem_, Presentation::MenuItem);
  return menuItem_;
}

void Command::withholdMenuItem() {
  menuWithheld_ = true;
  showState();
}

void Command::setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

bool Command::run() {
  if (!enabled_) return false;
  if (!definition_.oneAtATime) {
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
  button_->setEnabled(available && workPending_);
  button_->setChecked(checked_);
  if (menuItem_) {
    menuItem_->setVisible(!menuWithheld_);
    menuItem_->setEnabled(available && !menuWithheld_);
    menuItem_->setChecked(checked_);
  }
}

}  // namespace vxa
