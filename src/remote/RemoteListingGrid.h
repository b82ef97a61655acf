#pragma once
// The explorer's file list as a grid: its columns, and a listing put into it
// in the order the explorer shows it. Rows are ordered by the grid's own
// comparison (Type, then name), so folders come first.
#include "remote/RemoteListing.h"

#include <QIcon>
#include <QList>

namespace vxa {

class Grid;
struct GridColumn;

// Column keys.
inline const QString kListingTypeKey = QStringLiteral("Type");
inline const QString kListingNameKey = QStringLiteral("Name");
inline const QString kListingModifiedKey = QStringLiteral("Modified");
inline const QString kListingSizeKey = QStringLiteral("Size");
inline const QString kListingAttributesKey = QStringLiteral("Attributes");
inline const QString kListingPathKey = QStringLiteral("Path");

QList<GridColumn> remoteListingColumns();
// Gives the grid its heading row and columns.
void setUpRemoteListingGrid(Grid& grid);

// Appends the rows (the icon in the name cell), sizes every column to its
// contents, makes the first data row current and sorts the data rows by
// Type and then by name. The caller empties the grid first.
void showRemoteListing(Grid& grid, const QList<RemoteListingRow>& rows, const QIcon& fileIcon,
                       const QIcon& folderIcon);

// The first data row whose name equals the given one without regard to
// case, or -1.
int listedRowOfName(const Grid& grid, const QString& name);
// The row to scroll into view so that a row and the one after it are seen:
// the next row, or the row itself when it is one of the last two.
int rowToShowWith(int row, int lastRow);

// The current data row's cells, nothing when no data row is current.
struct ListingRowRef {
  QString type, name, path;
};
std::optional<ListingRowRef> currentListingRow(const Grid& grid);

}  // namespace vxa
