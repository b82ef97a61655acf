#pragma once
// Favorite conversations: one subkey of the settings key's "Favorites" key
// per script, named by its server path and listed in the order added. The
// "Favorites" menu adds the open script, opens the favorites dialog and
// lists each favorite; choosing one opens it the way the open command does.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace vxa {

QString favoritesKeyPath();
// A server path as a subkey name and back. The store separates key levels
// with "\", so that character (and "%", which marks the escape) is escaped,
// and so is each byte that is no UTF-8 ("%FF"), which the store's text
// cannot hold; every other character, "/" included, stays as it is.
QString favoriteKeyName(const QString& path);
QString favoritePathFromKeyName(const QString& keyName);
// The favorites in the store's order; creates nothing.
QStringList favoritePaths();
// Whether a favorite exists (any case). With bRemove it is also deleted and
// onRemoved runs (the menu's rebuild). Creates the key when it is missing.
bool bExistingFavorite(const QString& strName, bool bRemove, const std::function<void()>& onRemoved);

class FavoritesMenu {
public:
  // Puts "Favorites" into the menu bar before `before` (the Windows menu).
  // openRemoteFile is the open command that asks about unsaved edits.
  FavoritesMenu(QMenuBar& bar, QMenu* before, QWidget* owner, std::function<void(const QString&)> openRemoteFile);

  QMenu* mnuFavoritesMenu() const { return menu_; }
  // Items 0 "Add Current Conversation As Favorite", 1 "Manage Favorites",
  // 2 the separator, 3 and up the favorites.
  const QList<QAction*>& mnuFavorites() const { return items_; }

  void LoadFavorites();
  void AddFavorite();
  void mnuFavorites_Click(int index);

private:
  QAction* addItem(const QString& caption, const QString& path);

  QMenu* menu_;
  QWidget* owner_;
  std::function<void(const QString&)> openRemoteFile_;
  QList<QAction*> items_;
};

}  // namespace vxa
