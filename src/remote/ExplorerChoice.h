#pragma once
// What Select and a double-click on the explorer's list mean, from the
// picker's mode and the current row alone.
#include "remote/RemoteListingGrid.h"

#include <QString>
#include <optional>

namespace vxa {

enum class ExplorerAction { Select, DoubleClick };

struct ExplorerOutcome {
  enum class Kind {
    Nothing,  // no current row to double-click
    Choose,   // path is the picker's result; the window hides
    Enter,    // path is the folder to list
    Refuse,   // message is shown; the window stays
  };
  Kind kind = Kind::Nothing;
  QString path;
  QString message;
  // A chosen file also stores the connection settings (the bookmarks).
  bool saveSettings = false;
  bool operator==(const ExplorerOutcome&) const = default;
};

inline const QString kMustSelectFileText = QStringLiteral("You must select a file");
inline const QString kMustSelectFolderText = QStringLiteral("You must select a folder");

// pathBoxText is the folder shown, which Select on ".." returns in folder
// mode.
ExplorerOutcome explorerOutcome(ExplorerAction action, bool foldersOnly, const std::optional<ListingRowRef>& row,
                                const QString& pathBoxText);

}  // namespace vxa
