#pragma once
// The file change history ("VXA Studio - File change history"): every server
// file the IDE uploaded, newest first, with marks to fetch some of them into
// the ChangedFiles folder and commands to prune the history.
#include <QDateTime>
#include <QMainWindow>

class QAction;
class QPushButton;

namespace vxa {

class Grid;
class ServerFiles;

// The date text of the grid: "yyyy/MM/dd - HH:mm:ss" (it sorts by time).
QString historyDateText(const QDateTime& when);

class frmFileChangeHistory : public QMainWindow {
public:
  // The marked files are fetched from files (the program's server files
  // when none are given).
  explicit frmFileChangeHistory(ServerFiles* files = nullptr);

  void ReloadGrid();
  void cmdClearAll_Click() { setAllMarks(false); }
  void cmdSelectAll_Click() { setAllMarks(true); }
  void cmdSelectToday_Click();
  void mnuCopySelected_Click();
  void mnuClearAllHistory_Click();
  void mnuClearHistoryOlderThanToday_Click();
  void mnuViewTargetFolder_Click();
  void toggleMark(int row);

  // The folder fetched files go to; each keeps its server folders below it,
  // so two files of one name from different folders are both kept.
  static QString targetFolder();

  Grid* gridFileChanges() const { return gridFileChanges_; }
  bool marked(int row) const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void setAllMarks(bool on);
  // Runs one DELETE on the history and reloads; the program-wide record set
  // is read again so it does not keep deleted rows.
  void deleteHistory(const QString& sql, const QVariantList& params);
  void LoadSettings();
  void SaveSettings();

  ServerFiles& files_;
  Grid* gridFileChanges_;
  QPushButton *cmdClearAll_, *cmdSelectAll_, *cmdSelectToday_, *cmdCopy_, *cmdExit_;
};

// The one window, fetching from the given server files: shown, or brought
// to the front when open.
void showFileChangeHistory(ServerFiles& files);

}  // namespace vxa
