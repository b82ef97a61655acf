/*
 * A dialog that lists the favorite paths and deletes the one selected. LoadQueryList fills the
 * list, showing each path in its escaped display form and keeping the exact path in the item's
 * UserRole data. Delete works from that stored path: it first checks the favorite still exists,
 * then asks for confirmation, then removes it with onRemoved_ and reloads. resizeEvent keeps the
 * buttons along the bottom edge and stretches the list.
 */
#include "worklists/frmManageFavorites.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/remotenames.h"
#include "worklists/Favorites.h"
#include "worklists/NamedControl.h"
#include "shell/Command.h"

#include <QListWidget>
#include <QPushButton>

namespace vxa {

namespace {

// One shared name serves both connectCommand and the runStep inside cmdDelete_Click, so both
// report the same procedure.
const ProcedureName kDelete{QStringLiteral("cmdDelete_Click"), QStringLiteral("Form"),
                            QStringLiteral("frmManageFavorites")};

ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmManageFavorites")};
}

}  // namespace

frmManageFavorites::frmManageFavorites(std::function<void()> onRemoved, QWidget* parent)
    : QDialog(parent), onRemoved_(std::move(onRemoved)) {
  setObjectName(QStringLiteral("frmManageFavorites"));
  setWindowTitle(QStringLiteral("Manage Favorites"));
  resize(twipsToPixels(4695), twipsToPixels(4380));
  setMinimumSize(twipsToPixels(7000), twipsToPixels(1800));
  listQueryNames_ = namedControl(new QListWidget(this), "listQueryNames", QStringLiteral("Favorites"));
  setGeometryTwips(listQueryNames_, {30, 30, 4635, 3765});
  cmdDelete_ = namedControl(new QPushButton(QStringLiteral("&Delete"), this), "cmdDelete", QStringLiteral("Delete"));
  setGeometryTwips(cmdDelete_, {60, 3960, 975, 375});
  cmdExit_ = namedControl(new QPushButton(QStringLiteral("E&xit"), this), "cmdExit", QStringLiteral("Exit"));
  setGeometryTwips(cmdExit_, {3690, 3960, 975, 375});
  connectCommand(*cmdDelete_, kDelete, [this] { cmdDelete_Click(); }, nullptr, this);
  // Exit only closes; it saves and reloads nothing.
  connectCommand(*cmdExit_, where("cmdExit_Click"), [this] { close(); }, nullptr, this);
  // The list is filled as soon as the dialog is built, before it is shown.
  LoadQueryList();
}

void frmManageFavorites::LoadQueryList() {
  runStep({QStringLiteral("LoadQueryList"), QStringLiteral("Form"), QStringLiteral("frmManageFavorites")}, [&] {
    listQueryNames_->clear();
    // Each shown with escapes, the exact path kept with it.
    for (const QString& path : favoritePaths()) {
      // The text shown can differ from the path, so any code that needs the favorite must read
      // UserRole, not the item text.
      auto* item = new QListWidgetItem(shownRemoteName(path), listQueryNames_);
      item->setData(Qt::UserRole, path);
    }
  });
}

void frmManageFavorites::cmdDelete_Click() {
  runStep(kDelete, [&] {
    const QListWidgetItem* selected = listQueryNames_->currentItem();
    // With no current row, Delete does nothing.
    if (!selected) return;
    const QString path = selected->data(Qt::UserRole).toString();
    // This first call, passed false with no callback, only checks that the favorite is still
    // stored. When it is gone, the dialog hides before the message and then closes.
    if (!bExistingFavorite(path, false, {})) {
      hide();
      msgBox(QStringLiteral("Could not find selected favorite in registry.  Exiting favorite manager."));
      close();
      return;
    }
    // The confirmation names the favorite by its shown text, not by the raw path.
    if (msgBox(QStringLiteral("Are you sure you want to delete the favorite: ") + selected->text() +
                   QStringLiteral("?"),
               Buttons::YesNo, QString()) != Answer::Yes)
      return;
    // This second call, passed true and onRemoved_, does the removal; only its success reloads the
    // list.
    if (bExistingFavorite(path, true, onRemoved_))
      LoadQueryList();
    else
      msgBox(QStringLiteral("Error encountered removing favorite"));
  });
}

// Worked example: at 4695 by 4380 twips, both buttons get top 4380-825 = 3555 and Exit's left
// becomes 4695-1095 = 3600. The list becomes 4515 wide and 3360 high.
void frmManageFavorites::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (isMinimized()) return;
  // Layout failures pass without a word.
  runSilently([&] {
    const double width = pixelsToTwips(this->width()), height = pixelsToTwips(this->height());
    const TwipsRect del = geometryTwips(cmdDelete_), exit = geometryTwips(cmdExit_);
    // Delete keeps its left edge and size and only follows the bottom edge.
    setGeometryTwips(cmdDelete_, {del.left, height - 825, del.width, del.height});
    setGeometryTwips(cmdExit_, {width - 1095, height - 825, exit.width, exit.height});
    const TwipsRect list = geometryTwips(listQueryNames_);
    // The list keeps its top-left corner, and its width and height are taken from the window's.
    setGeometryTwips(listQueryNames_, {list.left, list.top, width - 180, height - 1020});
  });
}

}  // namespace vxa
