#pragma once
// The switches of the View and Options menus: what the window shows and how
// its editors behave. The menu items show these values and set them; the
// stored settings, the toolbar keys and the subsystems read and set them
// here, never through an item's check mark, and whoever must follow one
// connects to `changed`.
#include <QObject>

#include <array>

class QAction;

namespace vxa {

class Command;

class ViewOptions : public QObject {
  Q_OBJECT
public:
  enum Option {
    Toolbar,
    StatusBar,
    LineNumbers,
    Bookmarks,
    NavigationTree,
    MacroToolTips,
    MacroExpansions,
    MacrosOnSeparateForm,
    PhraseCodeAlways,
    LockFile,
    FullPathInTitle,
    StayOnTop,
  };
  static constexpr int kOptionCount = StayOnTop + 1;

  // Holds the values a first run starts with.
  explicit ViewOptions(QObject* parent = nullptr);

  bool value(Option option) const { return values_[option]; }
  void setValue(Option option, bool on);
  void flip(Option option) { setValue(option, !value(option)); }
  // An option can be offered or not (a menu item greyed out) whatever its value.
  bool offered(Option option) const { return offered_[option]; }
  void setOffered(Option option, bool offered);

  // The item's check mark shows the option and its toggle sets it, as a
  // step of the main window's click procedure of the item (named before it
  // is bound); its enabled state follows whether the option is offered.
  void bind(Option option, QAction& item);
  // The same for a command: its menu item and toolbar button show the option.
  void bind(Option option, Command& command);

signals:
  void changed(vxa::ViewOptions::Option option, bool on);
  void offeredChanged(vxa::ViewOptions::Option option, bool offered);

private:
  std::array<bool, kOptionCount> values_{};
  std::array<bool, kOptionCount> offered_{};
};

}  // namespace vxa
