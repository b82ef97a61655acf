#pragma once
// The remote file explorer: browses the server's folders over the SFTP
// session and serves as the program's file and folder picker.
//
// As a picker: set bFoldersOnly and strStartRemoteFolder, show the window
// modally (interaction().showModal(&sftpFileExplore())) and read
// strRemoteFile: the chosen server path, "" when nothing was chosen. Showing
// the window prepares it (the folder to start in, the bookmarks, the
// listing), so a scripted modal show calls show() on the form first, as the
// real one does.
//
// A choice hides the window; Cancel and the close box unload it (its list is
// emptied and rebuilt at the next show). The three public variables keep
// their values from one show to the next either way.
#include "platform/sftpclient.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <optional>

class QComboBox;
class QAction;
class QMenu;
class QPushButton;

namespace vxa {

class Grid;

class frmSFTPFileExplore : public QDialog {
  Q_OBJECT
public:
  frmSFTPFileExplore();

  // Picker options and result; they keep their values from one show to the next.
  bool bFoldersOnly = false;
  QString strRemoteFile;
  QString strStartRemoteFolder;

  // The path box: its text is the folder shown, its list the bookmarks, each
  // in its shown form (platform/remotenames.h).
  QComboBox* txtRemotePath() const { return txtRemotePath_; }
  Grid* gridLinuxFiles() const { return gridLinuxFiles_; }
  // The absolute path of the folder listed last; "" after a listing that
  // found no session.
  const QString& strCurrentRemoteFolder() const { return strCurrentRemoteFolder_; }

  // Lists the folder named in the path box.
  void ListRemoteFolder();

  // Handlers, public so that the program's other windows (and tests) can
  // run them as the user would.
  void cmdSelect_Click();
  void cmdExit_Click();
  void gridLinuxFiles_DblClick();
  void cmdMoveUpLevelRemote_Click();
  void cmdRefreshRemote_Click();
  void cmdBookmarkRemote_Click();
  void cmdBookmarkClear_Click();
  // The file-manager commands and the grid's popup menu.
  void cmdCreateNewFile_Click();
  void cmdDeleteRemote_Click();
  void cmdRenameRemote_Click();
  void cmdNewFolderRemote_Click();
  void cmdLaunchWindowsApp_Click();
  // Opens the popup menu at a point of the grid's viewport (a right click).
  void gridLinuxFiles_MouseDown(const QPoint& at);
  // Uploads local files dropped on the grid into the folder of the path box.
  void gridLinuxFiles_OLEDragDrop(const QStringList& localFiles);
  // True when a dropped local file's line ends are converted on the way.
  static bool bTypeRequiresDosToUnix(const QString& strLocalPath);
  QMenu* mnuPopup() const { return mnuPopup_; }

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Esc and the close box unload the window, leaving the result as it is.
  void reject() override;

private:
  void Form_Activate();
  void Form_Resize();
  void Unload();
  void choose(const QString& procedure, const QString& path, bool saveSettings);
  void enterFolder(const QString& procedure, const QString& path);
  QPushButton* pictureButton(const char* name, double left, const QString& toolTip);
  QPushButton* button(const char* name, const QString& caption, double left, double width);
  // The folder the path box names, and the box set to show a folder.
  QString pathBoxFolder() const;
  void showPathBoxFolder(const QString& folder);
  // The current row's entry as the last listing gave it.
  std::optional<SftpEntry> listedEntryOfCurrentRow() const;

  QString strCurrentRemoteFolder_;
  // The last listing's entries by their Path cell.
  QHash<QString, SftpEntry> listedEntries_;
  // Set when the user went from this window to another window of the
  // program; coming back then prepares the window again.
  bool leftForAnotherWindow_ = false;

  QPushButton* cmdMoveUpLevelRemote_ = nullptr;
  QPushButton* cmdDeleteRemote_ = nullptr;
  QPushButton* cmdNewFolderRemote_ = nullptr;
  QPushButton* cmdRefreshRemote_ = nullptr;
  QPushButton* cmdRenameRemote_ = nullptr;
  QPushButton* cmdBookmarkRemote_ = nullptr;
  QPushButton* cmdBookmarkClear_ = nullptr;
  QComboBox* txtRemotePath_ = nullptr;
  Grid* gridLinuxFiles_ = nullptr;
  QPushButton* cmdSelect_ = nullptr;
  QPushButton* cmdCreateNewFile_ = nullptr;
  QPushButton* cmdLaunchWindowsApp_ = nullptr;
  QPushButton* cmdExit_ = nullptr;
  QMenu* mnuPopup_ = nullptr;
  QAction* mnuPopupEditLocally_ = nullptr;
};

// The one explorer, created hidden on first use.
frmSFTPFileExplore& sftpFileExplore();
void unloadSftpFileExplore();

}  // namespace vxa
