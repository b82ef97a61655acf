#pragma once
// The remote file explorer and picker. For now only its path box, whose
// drop-down list holds the bookmarked server folders that the connection
// settings store, and the picker's public variables.
#include <QDialog>
#include <QString>

class QComboBox;

namespace vxa {

class frmSFTPFileExplore : public QDialog {
  Q_OBJECT
public:
  frmSFTPFileExplore();

  // Picker options and result; they keep their values from one show to the next.
  bool bFoldersOnly = false;
  QString strRemoteFile;
  QString strStartRemoteFolder;

  // The path box: its text is the folder shown, its list the bookmarks.
  QComboBox* txtRemotePath() const { return txtRemotePath_; }

private:
  QComboBox* txtRemotePath_;
};

// The one explorer, created hidden on first use.
frmSFTPFileExplore& sftpFileExplore();
bool sftpFileExploreLoaded();
void unloadSftpFileExplore();

}  // namespace vxa
