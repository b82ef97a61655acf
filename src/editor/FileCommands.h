#pragma once
// The commands that open, lock and save documents: their menu items, the
// "Recent" submenu and the Back item, and the questions they ask before an
// open replaces edited documents.
#include <QList>
#include <QString>

class QAction;
class QMenu;

namespace vxa {

class Editing;

class FileCommands {
public:
  explicit FileCommands(Editing& editing) : editing_(editing) {}

  // Open and save lead the File menu, "Recent" stands just before Exit,
  // Back leads the Edit menu and the lock ends the View menu.
  void addMenuItems();

  QAction *mnuOpenFile = nullptr, *mnuNewFile = nullptr, *mnuQuickView = nullptr, *mnuSave = nullptr,
          *mnuSaveAs = nullptr, *mnuSaveAll = nullptr, *mnuBack = nullptr, *mnuLockFile = nullptr;
  // The "Recent" submenu; item i of mnuRecentFileList carries its server
  // path as the property "Tag" ("" for the "(none)" item).
  QMenu* mnuRecent = nullptr;
  QList<QAction*> mnuRecentFileList;

  void mnuOpenFile_Click() { OpenRemoteFile(QString()); }
  void mnuNewFile_Click();
  void mnuQuickView_Click();
  void mnuRecentFileList_Click(int index);
  // Every editor takes the read-only state of the lock option.
  void applyLockOption();
  // Rebuilds the "Recent" submenu from the recent-files list.
  void LoadFileHistory();

  // Asks before discarding edits, then opens the path, or the file picked in
  // the remote file picker when the path is empty.
  void OpenRemoteFile(const QString& strFileName);
  // Offers to save (unless bSkipSaveQuestion), lets the user pick a server
  // file starting in the current script's folder, empties the editors and
  // opens it.
  void SelectNewRemoteFile(bool bSkipSaveQuestion);

private:
  // Shows the remote file picker for files; the chosen path, "" when cancelled.
  QString pickRemoteFile(const QString& startFolder);
  bool confirmDiscardForOpen();
  QAction* addRecentItem(int index);
  // What a new lock does beyond the editors following it.
  void lockTaken();

  Editing& editing_;
};

}  // namespace vxa
