#pragma once
// The list of recently opened server files behind the File menu's "Recent"
// submenu. It lives in the settings subkey FileHistory, one text value per
// file: the value's name is the time the file was recorded
// ("yyyymmddhhmmss"), its data the server path. The menu belongs to the main
// window; it reads the entries from here and is told when they change.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vxa {

// Below HKEY_LOCAL_MACHINE. Unrelated to the file-history table of uploads.
QString fileHistoryKey();
constexpr int kMaxRecentFiles = 20;
// The single menu item shown while the list is empty; its tag is "".
inline const QString kNoRecentFilesCaption = QStringLiteral("(none)");

struct RecentFileItem {
  QString caption;  // the path as shownRemoteName shows it
  QString tag;      // the server path to reopen; "" for the "(none)" item
  bool operator==(const RecentFileItem&) const = default;
};

// Records a server path as the newest entry: an older entry with the same
// path (compared without regard to case) goes, the list keeps at most 20
// entries (the oldest go first), and the change handler runs. Two recordings
// within one second both stay: the later one is named one second after the
// newest name already listed, so names always follow the recording order.
void UpdateFileHistory(const QString& strPath);

// The recorded server paths, newest first. Empty when there are none or the
// list cannot be read.
QStringList recentFilePaths();
// The items of the "Recent" submenu in menu order: one per entry, caption the
// path as shown and tag the path itself, newest first; the single item
// "(none)" with an empty tag when the list is empty.
QList<RecentFileItem> recentFileMenuItems();

// Empties the list (no user command does; for set-up and tests) and runs
// the change handler.
void clearFileHistory();

// The main window installs the rebuild of its submenu here; it runs after
// every change of the list. An empty function removes it.
void setFileHistoryChangedHandler(std::function<void()> handler);

}  // namespace vxa
