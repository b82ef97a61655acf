#pragma once
// The search window ("File Search"): looks for a text in a server folder or
// in what the editor tabs hold, lists the hits and works on one: in the
// open-tabs mode a click shows it in its tab; after a remote search a hit can
// be previewed, loaded as the main document or opened outside the program.
// What the window needs of the main window comes through SearchWindowHost.
#include "filehistory/RemoteSearch.h"
#include "remote/ServerFiles.h"
#include "shell/WindowQuestions.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vxa {

class CodeEditor;
class Grid;

class SearchWindowHost : public virtual OpenFilePaths, public virtual WindowLayout {
public:
  virtual ~SearchWindowHost() = default;
  // The text the search starts with; "" leaves the recent one.
  virtual QString defaultSearchText() = 0;
  // Shows the server file's 0-based line in its tab (opening one if needed).
  virtual void showLine(const QString& serverPath, int line) = 0;
  // Opens the file as the main document the usual way, asking about
  // unsaved edits first; false when the user kept the edits instead.
  virtual bool openRemoteFile(const QString& serverPath) = 0;
  // The main window's macro pane as the preview, shown with the path in the
  // status bar; null when there is none.
  virtual CodeEditor* mainFormPreview(const QString& serverPath) = 0;
  // The status bar shows the active editor's caret and file again, in place
  // of a preview's.
  virtual void refreshStatusBar() = 0;
  // Where the search runs and the hits are fetched from.
  virtual ServerFiles& files() = 0;
};

// The first visible line and the selected line of a preview of a hit on
// line hitLine (0-based) in a text of lineCount lines.
struct PreviewPlacement {
  int firstVisibleLine = 0;
  int selectedLine = 0;
};
PreviewPlacement previewPlacement(int hitLine, int lineCount);

class frmSearchFiles : public QWidget {

public:
  // The host outlives the window.
  explicit frmSearchFiles(SearchWindowHost& host);
  ~frmSearchFiles() override;

  // --- Controls (by their fixed objectName) ---------------------------------------
  QComboBox* txtSearchString() const { return txtSearchString_; }
  QCheckBox* chkSearchOpenTabsOnly() const { return chkSearchOpenTabsOnly_; }
  QComboBox* cmbFileExtension() const { return cmbFileExtension_; }
  QComboBox* txtDirectoryPath() const { return txtDirectoryPath_; }
  QCheckBox* chkIncludeSubdirectories() const { return chkIncludeSubdirectories_; }
  QRadioButton* optShowInSeperateForm() const { return optShowInSeperateForm_; }
  QRadioButton* optShowTextOnMainForm() const { return optShowTextOnMainForm_; }
  Grid* gridList() const { return gridList_; }
  QPushButton* cmdSearch() const { return cmdSearch_; }
  QPushButton* cmdLoadFile() const { return cmdLoadFile_; }
  QPushButton* cmdExit() const { return cmdExit_; }
  // Shown in the Search button's place while a remote search runs.
  QPushButton* cmdStop() const { return cmdStop_; }

  // --- Handlers ----------------------------------------------------------------------
  void cmdSearch_Click();
  void cmdStop_Click();
  void cmdPreview_Click() { moveCode(); }
  void cmdLoadFile_Click();
  void cmdShowInNotepad_Click() { editCopy(true); }
  void cmdEditLocally_Click() { editCopy(false); }
  void cmdBrowse_Click();
  void chkSearchOpenTabsOnly_Click();
  void gridList_Click();
  void gridList_DblClick();

  // Stores the settings and recent lists (also done after every search).
  void SavePosition();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void fitCaptions();
  void LoadUpTasks();
  void LoadPosition();
  void AddMatchToTree(const SearchHit& hit);
  void SearchOpenTabs();
  // Shows the current hit: in its tab in the open-tabs mode, else as a preview.
  void moveCode();
  void preview(const QString& serverPath, int line);
  void editCopy(bool bForceNotepad);
  // The current hit row's path and line; false when no hit row is current.
  bool currentHit(QString& path, int& line) const;
  bool remoteFileThere(const QString& path);
  void setResultButtonsEnabled(bool enabled);
  void recordRecent();

  SearchWindowHost& host_;
  bool searching_ = false;
  // Closed while a search ran: the window only hid and stopped the search;
  // it closes for good once the search's frame has left it.
  bool closeWhenSearchEnds_ = false;
  // The text the listed hits were found for.
  QString searchedText_;
  QComboBox *txtSearchString_, *cmbFileExtension_, *txtDirectoryPath_;
  QCheckBox *chkSearchOpenTabsOnly_, *chkIncludeSubdirectories_;
  QRadioButton *optShowInSeperateForm_, *optShowTextOnMainForm_;
  QPushButton *cmdBrowse_, *cmdSearch_, *cmdStop_, *cmdPreview_, *cmdLoadFile_, *cmdShowInNotepad_, *cmdEditLocally_, *cmdExit_;
  QLabel *labelSearchString_, *lableFileFilter_, *labelDirectory_;
  // How much wider than designed the captions left of the boxes are.
  double captionGrowth_ = 0;
  // How much wider than designed the Browse button is.
  double browseGrowth_ = 0;
  Grid* gridList_;
};

}  // namespace vxa
