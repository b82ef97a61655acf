#pragma once
// The archive viewer ("File Archives"): lists the saved revisions of the
// active editor's file, compares one with the working copy side by side (or
// in the user's own compare tool) and restores one through the ordinary save.
#include "filehistory/FileCompareWindow.h"
#include "remote/ServerFiles.h"

#include "filehistory/FileArchive.h"

#include <QDateTime>
#include <QDialog>

class QLabel;
class QPushButton;

namespace vxa {

class CodeEditor;
class Grid;

// The revert's reload: the editor takes the working copy, caret at the
// start; false (after the error step's message) when that failed or there
// is no editor.
bool reloadEditorFromWorkingCopy(CodeEditor* editor, const QString& workingCopy);

class ArchiveViewerHost {
public:
  virtual ~ArchiveViewerHost() = default;
  // Reloads the active editor from the working copy, caret at the start;
  // false (after its own message) when that failed.
  virtual bool reloadActiveEditor(const QString& workingCopy) = 0;
  // SaveFile with archiving for the active editor; false when not saved and
  // uploaded.
  virtual bool saveActiveEditor() = 0;
  // Marks the active editor's document as changed (its tab shows it): it
  // holds text the server has not got.
  virtual void markActiveEditorChanged() = 0;
  // Whose mirror holds the working copy.
  virtual ServerFiles& files() = 0;
};

class frmViewFileArchives : public QDialog {
public:
  explicit frmViewFileArchives(ArchiveViewerHost& host, QWidget* parent = nullptr);

  // The opener sets the server path; loading turns it into the working copy.
  QString strFilePath;
  void Form_Load();

  void cmdCompareFiles_Click();
  void cmdRevertToPreviousVersion_Click();

  Grid* myGrid() const { return myGrid_; }
  QPushButton* cmdExit() const { return cmdExit_; }

  // Every way the window ends comes here: Exit and the title bar's close
  // button through the close event's reject, Escape through reject itself.
  void done(int result) override;

private:
  // Offers to load a working copy that changed while the window was open
  // (the user's compare tool saves into it); once per change.
  void Form_Unload();
  void LoadUpArchiveGrid();
  // The current row's revision file; "" (after the message) when no row is.
  QString selectedRevision(const QString& noSelectionText) const;
  // Reload then save, stopping at the first step that fails; a restore
  // that did not reach the server leaves the document marked as changed.
  bool reloadAndSave();
  // The revision folders LoadUpArchiveGrid listed.
  ArchiveFolders folders_;

  ArchiveViewerHost& host_;
  QDateTime remembered_;
  QLabel *lblMasterFilePath_, *lblMasterFileName_;
  QPushButton *cmdCompareFiles_, *cmdRevertToPreviousVersion_, *cmdExit_;
  Grid* myGrid_;
};

}  // namespace vxa
