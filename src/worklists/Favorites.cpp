/*
 * Stores favorites as subkeys whose names encode server paths and shows them in a "Favorites"
 * menu. favoriteKeyName and favoritePathFromKeyName escape a path through its raw bytes and
 * restore it. favoritePaths decodes every subkey name, and bExistingFavorite, AddFavorite and
 * LoadFavorites build on it. FavoritesMenu keeps its actions in items_, whose first three entries
 * are fixed, so an item's position is also its click index. LoadFavorites trims items_ back to
 * those three before adding one item per stored path.
 */
#include "worklists/Favorites.h"

#include "shell/Command.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/menuitems.h"
#include "platform/remotenames.h"
#include "shell/ProcedureNames.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "worklists/frmManageFavorites.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vxa {

namespace {

ProcedureName inForm1(const char* procedure) {
  return mainWindowProcedure(QString::fromLatin1(procedure));
}

QString subkeyPath(const QString& path) { return favoritesKeyPath() + QLatin1Char('\\') + favoriteKeyName(path); }

}  // namespace

QString favoritesKeyPath() { return kProductSettingsKey + QStringLiteral("\\Favorites"); }

QString favoriteKeyName(const QString& path) {
  // Held as the server's bytes (a byte that is no UTF-8 a lone surrogate).
  const QString exact = remoteNameFromBytes(remoteNameBytes(path));
  QString name;
  name.reserve(exact.size());
  for (qsizetype i = 0; i < exact.size(); ++i) {
    const QChar c = exact[i];
    if (c == QLatin1Char('%'))
      name += QStringLiteral("%25");
    else if (c == QLatin1Char('\\'))
      name += QStringLiteral("%5C");
    else if (c.isLowSurrogate() && !(i > 0 && exact[i - 1].isHighSurrogate()))
      name += QLatin1Char('%') + QString::number(c.unicode() - 0xDC00, 16).toUpper();
    else
      name += c;
  }
  return name;
}

QString favoritePathFromKeyName(const QString& keyName) {
  QByteArray bytes;
  for (qsizetype i = 0; i < keyName.size(); ++i) {
    bool hex = false;
    const int value = keyName[i] == QLatin1Char('%') ? keyName.mid(i + 1, 2).toInt(&hex, 16) : -1;
    // Only "%25", "%5C" and "%80" and above are decoded, which are the escapes favoriteKeyName
    // writes; any other "%xx", such as "%41", stays as literal text. For example, "a%5Cb" gives
    // the bytes "a\b".
    if (hex && keyName.mid(i + 1, 2).size() == 2 && (value == 0x25 || value == 0x5C || value >= 0x80)) {
      bytes += char(value);
      i += 2;
      continue;
    }
    // Both halves of a surrogate pair are converted together, so toUtf8 sees the whole character.
    const qsizetype step = keyName[i].isHighSurrogate() && i + 1 < keyName.size() ? 2 : 1;
    bytes += QStringView(keyName).mid(i, step).toUtf8();
    i += step - 1;
  }
  // The bytes go back through remoteNameFromBytes, the reverse of favoriteKeyName's first step.
  return remoteNameFromBytes(bytes);
}

QStringList favoritePaths() {
  QStringList paths;
  for (const QString& name : EnumRegKeys(HKEY_LOCAL_MACHINE, favoritesKeyPath()))
    if (!name.isEmpty()) paths << favoritePathFromKeyName(name);
  return paths;
}

bool bExistingFavorite(const QString& strName, bool bRemove, const std::function<void()>& onRemoved) {
  // The missing key is created here, so the first call returns false and leaves the key in place.
  if (!bRegKeyExists(HKEY_LOCAL_MACHINE, favoritesKeyPath())) {
    CreateRegKey(HKEY_LOCAL_MACHINE, favoritesKeyPath());
    return false;
  }
  if (strName.isEmpty()) return false;
  for (const QString& stored : favoritePaths()) {
    if (stored.compare(strName, Qt::CaseInsensitive) != 0) continue;
    if (bRemove) {
      // The stored spelling is used, so the subkey deleted is the one that exists even when
      // strName differs in case.
      DeleteRegKeyTree(HKEY_LOCAL_MACHINE, subkeyPath(stored));
      if (onRemoved) onRemoved();
    }
    return true;
  }
  return false;
}

FavoritesMenu::FavoritesMenu(QMenuBar& bar, QMenu* before, QWidget* owner,
                             std::function<void(const QString&)> openRemoteFile)
    : menu_(new QMenu(QStringLiteral("Favorites"), &bar)), owner_(owner), openRemoteFile_(std::move(openRemoteFile)) {
  menu_->setObjectName(QStringLiteral("mnuFavoritesMenu"));
  // A null `before` appends the menu at the end of the bar.
  bar.insertMenu(before ? before->menuAction() : nullptr, menu_);
  addItem(QStringLiteral("Add Current Conversation As Favorite"), QString());
  addItem(QStringLiteral("Manage Favorites"), QString());
  // The separator is kept in items_ so that favorites start at index 3.
  items_ << menu_->addSeparator();
}

QAction* FavoritesMenu::addItem(const QString& caption, const QString& path) {
  // The index is read before appending, so it equals the item's position in items_: mnuFavorites0,
  // mnuFavorites1 and so on.
  const int index = int(items_.size());
  // A path is shown as it is: an ampersand is no mnemonic here.
  QAction* item = menu_->addAction(literalMenuCaption(caption));
  item->setObjectName(QStringLiteral("mnuFavorites%1").arg(index));
  item->setData(path);
  connectCommand(*item, mainWindowClick(QStringLiteral("mnuFavorites")), [this, index] { mnuFavorites_Click(index); });
  items_ << item;
  return item;
}

void FavoritesMenu::LoadFavorites() {
  runStep(inForm1("LoadFavorites"), [&] {
    while (items_.size() > 3) delete items_.takeLast();
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, favoritesKeyPath())) {
      CreateRegKey(HKEY_LOCAL_MACHINE, favoritesKeyPath());
      return;
    }
    for (const QString& path : favoritePaths()) addItem(shownRemoteName(path), path);
  });
}

void FavoritesMenu::AddFavorite() {
  const ProcedureName where = inForm1("AddFavorite");
  bool go = true;
  runStep(where, [&] {
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, favoritesKeyPath())) CreateRegKey(HKEY_LOCAL_MACHINE, favoritesKeyPath());
  });
  const QString path = programVariables().strCurrentScriptPath;
  if (path.isEmpty()) {
    msgBox(QStringLiteral("No conversation loaded to save as a favorite"));
    return;
  }
  runStep(where, [&] {
    // The duplicate check ignores case, so "/a/x" blocks "/A/X".
    if (bExistingFavorite(path, false, {})) {
      msgBox(QStringLiteral("That favorite file is already used."));
      go = false;
    }
  });
  if (!go) return;
  // The favorite is an empty subkey; only its encoded name carries the path. The menu is then
  // rebuilt.
  runStep(where, [&] { CreateRegKey(HKEY_LOCAL_MACHINE, subkeyPath(path)); });
  LoadFavorites();
}

void FavoritesMenu::mnuFavorites_Click(int index) {
  // Failures here pass without a word.
  runSilently([&] {
    if (index == 0) {
      AddFavorite();
    } else if (index == 1) {
      // Three or fewer entries means the menu holds only the fixed items.
      if (items_.size() <= 3) {
        msgBox(QStringLiteral("No favorites to manage"));
        return;
      }
      // The dialog can rebuild the menu through its callback; the menu is rebuilt once more after
      // it closes.
      frmManageFavorites dialog([this] { LoadFavorites(); }, owner_);
      interaction().showModal(&dialog);
      LoadFavorites();
    } else if (index >= 3 && index < items_.size()) {
      openRemoteFile_(items_[index]->data().toString());
    }
  });
}

}  // namespace vxa
