#include "remote/RemoteListingGrid.h"

#include "platform/grid.h"
#include "platform/remotenames.h"

namespace vxa {

QList<GridColumn> remoteListingColumns() {
  return {
      {kListingTypeKey, QStringLiteral("Type"), 960, true},
      {kListingNameKey, QStringLiteral("Remote Name"), 1215, false},
      {kListingModifiedKey, QStringLiteral("Modified"), 960, false},
      {kListingSizeKey, QStringLiteral("Size"), 960, false},
      {kListingAttributesKey, QStringLiteral("Attributes"), 960, false},
      {kListingPathKey, QStringLiteral("Path"), 960, true},
  };
}

void setUpRemoteListingGrid(Grid& grid) {
  grid.setFixedRows(1);
  grid.setRows(1);
  grid.setColumns(remoteListingColumns());
  grid.setColGroupDigits(grid.colIndex(kListingSizeKey), true);
  grid.setColAlignment(grid.colIndex(kListingSizeKey), Qt::AlignRight | Qt::AlignVCenter);
}

void showRemoteListing(Grid& grid, const QList<RemoteListingRow>& rows, const QIcon& fileIcon,
                       const QIcon& folderIcon) {
  for (const RemoteListingRow& entry : rows) {
    const int row = grid.addRow();
    grid.setText(row, kListingTypeKey, entry.type);
    grid.setText(row, kListingNameKey, entry.name);
    grid.setText(row, kListingModifiedKey, entry.modified);
    grid.setText(row, kListingSizeKey, entry.size);
    grid.setText(row, kListingAttributesKey, entry.attributes);
    grid.setText(row, kListingPathKey, entry.path);
    grid.setCellPicture(row, grid.colIndex(kListingNameKey), isFolderRowType(entry.type) ? folderIcon : fileIcon);
  }
  grid.autoSize(0, grid.cols() - 1);
  if (grid.rows() > grid.fixedRows()) grid.setRow(grid.fixedRows());
  grid.sort({grid.colIndex(kListingTypeKey), grid.colIndex(kListingNameKey)});
}

int listedRowOfName(const Grid& grid, const QString& name) {
  const QString shown = shownRemoteName(name);
  for (int row = grid.fixedRows(); row < grid.rows(); ++row)
    if (grid.text(row, kListingNameKey).compare(shown, Qt::CaseInsensitive) == 0) return row;
  return -1;
}

int rowToShowWith(int row, int lastRow) { return row >= lastRow - 1 ? row : row + 1; }

std::optional<ListingRowRef> currentListingRow(const Grid& grid) {
  const int row = grid.row();
  if (row < grid.fixedRows() || row >= grid.rows()) return std::nullopt;
  return ListingRowRef{grid.text(row, kListingTypeKey), grid.text(row, kListingNameKey),
                       grid.text(row, kListingPathKey)};
}

}  // namespace vxa
