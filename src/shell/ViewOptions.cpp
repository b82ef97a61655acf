#include "shell/ViewOptions.h"

#include "shell/Command.h"

#include <QAction>

namespace vxa {

ViewOptions::ViewOptions(QObject* parent) : QObject(parent) {
  // The first run's values, before any settings were stored.
  for (Option on : {Toolbar, StatusBar, Bookmarks, NavigationTree, MacroToolTips, FullPathInTitle}) values_[on] = true;
  offered_.fill(true);
  // Separate macro windows are offered only while expansions are shown.
  offered_[MacrosOnSeparateForm] = false;
}

void ViewOptions::setValue(Option option, bool on) {
  if (values_[option] == on) return;
  values_[option] = on;
  emit changed(option, on);
}

void ViewOptions::setOffered(Option option, bool offered) {
  if (offered_[option] == offered) return;
  offered_[option] = offered;
  emit offeredChanged(option, offered);
}

void ViewOptions::bind(Option option, QAction& item) {
  item.setCheckable(true);
  item.setChecked(value(option));
  item.setEnabled(offered(option));
  // What follows the option (the editors' line numbers or lock) runs as
  // part of the item's click.
  connectCheckMark(item, mainWindowClick(item.objectName()), [this, option](bool on) { setValue(option, on); }, this);
  connect(this, &ViewOptions::changed, &item, [option, &item](Option which, bool on) {
    if (which == option) item.setChecked(on);
  });
  connect(this, &ViewOptions::offeredChanged, &item, [option, &item](Option which, bool offered) {
    if (which == option) item.setEnabled(offered);
  });
}

void ViewOptions::bind(Option option, Command& command) {
  command.setChecked(value(option));
  command.setEnabled(offered(option));
  connect(&command, &Command::toggled, this, [this, option](bool on) { setValue(option, on); });
  connect(this, &ViewOptions::changed, &command, [option, &command](Option which, bool on) {
    if (which == option) command.setChecked(on);
  });
  connect(this, &ViewOptions::offeredChanged, &command, [option, &command](Option which, bool offered) {
    if (which == option) command.setEnabled(offered);
  });
}

}  // namespace vxa
