/*
 * Decides what Select or a double-click on the current row yields, from the picker's mode, the
 * row's type and the path box. No row makes Select refuse and a double-click do nothing. A folder
 * row is entered on a double-click. In file mode a file is chosen and the settings are saved; in
 * folder mode a folder is chosen without saving.
 */
#include "remote/ExplorerChoice.h"

namespace vxa {
namespace {

using Kind = ExplorerOutcome::Kind;

ExplorerOutcome chooseOutcome(const QString& path, bool saveSettings) {
  ExplorerOutcome o;
  o.kind = Kind::Choose;
  o.path = path;
  o.saveSettings = saveSettings;
  return o;
}

ExplorerOutcome enterOutcome(const QString& folder) {
  ExplorerOutcome o;
  o.kind = Kind::Enter;
  o.path = folder;
  return o;
}

ExplorerOutcome refuseOutcome(const QString& message) {
  ExplorerOutcome o;
  o.kind = Kind::Refuse;
  o.message = message;
  return o;
}

}  // namespace

ExplorerOutcome explorerOutcome(ExplorerAction action, bool foldersOnly, const std::optional<ListingRowRef>& row,
                                const QString& pathBoxText) {
  const QString mustSelect = foldersOnly ? kMustSelectFolderText : kMustSelectFileText;
  // On a double-click, a missing row gives the default outcome, Nothing.
  if (!row) return action == ExplorerAction::Select ? refuseOutcome(mustSelect) : ExplorerOutcome{};
  const bool folderRow = isFolderRowType(row->type);

  if (action == ExplorerAction::DoubleClick) {
    if (folderRow) return enterOutcome(row->path);
    // A folder listing holds no files; should one be met, it is not chosen.
    if (foldersOnly) return {};
    return chooseOutcome(row->path, true);
  }

  // In file mode, Select refuses a folder row and chooses a file with saveSettings set.
  if (!foldersOnly) return folderRow ? refuseOutcome(mustSelect) : chooseOutcome(row->path, true);
  if (!folderRow) return refuseOutcome(mustSelect);
  // ".." stands for the folder shown, not for its parent.
  return chooseOutcome(isParentEntry(row->name) ? pathBoxText : row->path, false);
}

}  // namespace vxa
