#pragma once
// The main window's commands for the search across files and the file
// archives: "Find across files (Meta search)" at the end of the Edit menu
// with the one search window it opens, the archive viewer of a server file
// and "File archive options" at the end of the Options menu. What they need
// of the main window comes through FileHistoryHost.
#include "filehistory/frmSearchFiles.h"
#include "filehistory/frmViewFileArchives.h"
#include "shell/WindowQuestions.h"

#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <memory>

class QAction;
class QMenu;

namespace vxa {

class FileHistoryHost : public virtual OpenFilePaths, public virtual StatusPanelText, public virtual WindowLayout {
public:
  virtual ~FileHistoryHost() = default;
  // The owner of the modal dialogs.
  virtual QWidget* window() = 0;
  virtual CodeEditor* activeEditor() = 0;
  // PositionCodeView: shows the server file in its tab (opening one if
  // needed) and selects the line after lineBefore.
  virtual void positionCodeView(const QString& serverPath, int lineBefore) = 0;
  // Where the last mouse press in an editor fell, in pixels of the editor.
  virtual QPoint lastPress() = 0;
  // Opens the file as the main document, asking about unsaved edits first;
  // false when the user kept the edits instead.
  virtual bool openRemoteFile(const QString& serverPath) = 0;
  // Shows the macro pane below the editors, lays the window out anew and
  // returns the pane; null when there is none.
  virtual CodeEditor* showMacroPane() = 0;
  // The status bar from the active editor's caret and file (UpdateStatusBar).
  virtual void refreshStatusBar() = 0;
  // SaveFile with archiving for the active editor; false when not saved and
  // uploaded.
  virtual bool saveActiveEditor() = 0;
  // Marks the active editor's document as changed, its tab and the Save
  // button showing it.
  virtual void markActiveEditorChanged() = 0;
  // The server's files the search and the archives work on.
  virtual ServerFiles& serverFiles() = 0;
};

class Command;
class MainCommands;
class MenuGroups;
struct Workbench;

// It answers what its search window and archive viewer ask from what the
// main window tells it.
class FileHistoryCommands : public SearchWindowHost, public ArchiveViewerHost {
public:
  // Adds the Edit menu's search, the File menu's "View file change history"
  // and "View archives for current file", and the Options menu's archive
  // options, and answers the commands the toolbar shows of them.
  FileHistoryCommands(FileHistoryHost& host, MenuGroups& menus, MainCommands& commands);
  // The search window works for this main window only and goes with it.
  ~FileHistoryCommands() override;

  // --- Search across files ---------------------------------------------------------------
  // Shows the search window, modeless, or brings the open one to the front.
  void showSearchAcrossFiles();
  frmSearchFiles* searchWindow() const { return searchWindow_; }
  bool searchWindowVisible() const;
  // Whether the search window previews hits in the main window's macro pane.
  bool searchPreviewOnMainForm() const;
  // Drops a search window that is no longer shown.
  void closeSearchWindow();
  // What the search window is told of the main window.
  SearchWindowHost& searchWindowHost() { return *this; }

  // --- Archives -------------------------------------------------------------------------
  // Shows the archive viewer, modal, for a server file.
  void viewFileArchives(const QString& serverPath);
  // "View archives for current file": the active document's archive, its
  // unsaved edits saved (and archived) first, so the archive shows them.
  void mnuViewArchives_Click();
  void mnuFileArchiveOptions_Click();

  // --- File change history ---------------------------------------------------------------
  // Start-up offers the history only when its database opened, from the
  // menu and the toolbar alike: uploads stamp the history only while it is
  // offered.
  void setHistoryEnabled(bool enabled);

  QAction* mnuFindInFiles() const { return mnuFindInFiles_; }
  QAction* mnuFileArchiveOptions() const { return mnuFileArchiveOptions_; }

  // --- SearchWindowHost ------------------------------------------------------------------
  QStringList openFilePaths() override { return host_.openFilePaths(); }
  QString activeFilePath() override { return host_.activeFilePath(); }
  QString defaultSearchText() override;
  void showLine(const QString& serverPath, int line) override;
  bool openRemoteFile(const QString& serverPath) override { return host_.openRemoteFile(serverPath); }
  CodeEditor* mainFormPreview(const QString& serverPath) override;
  void relayout() override { host_.relayout(); }
  void refreshStatusBar() override { host_.refreshStatusBar(); }
  ServerFiles& files() override { return host_.serverFiles(); }

  // --- ArchiveViewerHost -----------------------------------------------------------------
  bool reloadActiveEditor(const QString& workingCopy) override;
  bool saveActiveEditor() override { return host_.saveActiveEditor(); }
  void markActiveEditorChanged() override { host_.markActiveEditorChanged(); }

private:
  FileHistoryHost& host_;
  Command& fileHistory_;
  QAction* mnuFindInFiles_;
  QAction* mnuFileArchiveOptions_;
  QAction* mnuFileChangeHistory_;
  QAction* mnuViewArchives_;
  QPointer<frmSearchFiles> searchWindow_;
};

// Makes the commands and connects the editors' context-menu item that opens
// the search; the window keeps what this returns.
std::unique_ptr<FileHistoryCommands> installFileHistoryCommands(const Workbench& bench, FileHistoryHost& host,
                                                                QAction& searchPopupItem);

}  // namespace vxa
