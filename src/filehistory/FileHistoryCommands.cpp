/*
 * Wires the main window's search, archive and history commands to their handlers and answers the
 * questions the search window and archive viewer ask, passing most of them straight to
 * FileHistoryHost. The search window is made on first use and then reused; a QPointer holds it, so
 * it reads as null once the window is deleted. The archive viewer and the options dialog are
 * modal, built on the stack, and gone when showModal returns.
 */
#include "filehistory/FileHistoryCommands.h"

#include "shell/Command.h"
#include "filehistory/frmFileArchiveOptions.h"
#include "filehistory/frmFileChangeHistory.h"
#include "filehistory/frmViewFileArchives.h"
#include "platform/remotenames.h"
#include "platform/codeeditor.h"
#include "platform/interaction.h"
#include "platform/errorstep.h"
#include "platform/menuitems.h"
#include "shell/ProcedureNames.h"
#include "shell/Workbench.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>

namespace vxa {

// fileHistory_ keeps the command itself so setHistoryEnabled can switch it later, after start-up
// knows whether the history database opened.
FileHistoryCommands::FileHistoryCommands(FileHistoryHost& host, MenuGroups& menus, MainCommands& commands)
    : host_(host), fileHistory_(commands.fileHistory) {
  // The Edit menu's search and the toolbar's are one command.
  mnuFindInFiles_ = commands.fileSearch.placeMenuItem(menus);
  commands.fileSearch.setHandler([this] { showSearchAcrossFiles(); });

  mnuFileArchiveOptions_ = newNamedItem(&menus.menuOf(MenuGroup::OptionsArchives), "mnuFileArchiveOptions",
                                        QStringLiteral("File archive options"));
  menus.add(MenuGroup::OptionsArchives, mnuFileArchiveOptions_);
  connectCommand(*mnuFileArchiveOptions_, mainWindowClick("mnuFileArchiveOptions"),
                 [this] { mnuFileArchiveOptions_Click(); });

  mnuFileChangeHistory_ = commands.fileHistory.placeMenuItem(menus);
  commands.fileHistory.setHandler([this] { showFileChangeHistory(host_.serverFiles()); });

  mnuViewArchives_ = commands.viewArchives.placeMenuItem(menus);
  commands.viewArchives.setHandler([this] { mnuViewArchives_Click(); });
}

std::unique_ptr<FileHistoryCommands> installFileHistoryCommands(const Workbench& bench, FileHistoryHost& host,
                                                                QAction& searchPopupItem) {
  auto commands = std::make_unique<FileHistoryCommands>(host, bench.menus, bench.commands);
  // The handler captures this raw pointer, so it stays valid only while the caller keeps the
  // returned object.
  FileHistoryCommands* c = commands.get();
  connectCommand(searchPopupItem, mainWindowClick(searchPopupItem.objectName()),
                 [c] { c->showSearchAcrossFiles(); }, nullptr, &bench.window);
  return commands;
}

void FileHistoryCommands::mnuViewArchives_Click() {
  // The body runs as one step under the main window's procedure name, so an early return leaves
  // the step.
  runStep(mainWindowProcedure(QStringLiteral("mnuViewArchives_Click")), [&] {
    // The script's tab holds no path until a file is opened.
    const QString path = host_.activeFilePath();
    if (path.isEmpty()) {
      msgBox(QStringLiteral("No file currently loaded to check archives for"));
      return;
    }
    const CodeEditor* editor = host_.activeEditor();
    if (editor && editor->modified()) host_.saveActiveEditor();
    viewFileArchives(path);
  });
}

void FileHistoryCommands::setHistoryEnabled(bool enabled) { fileHistory_.setEnabled(enabled); }

// data() is null once the window has already gone, and deleting null does nothing, so this never
// frees it twice.
FileHistoryCommands::~FileHistoryCommands() { delete searchWindow_.data(); }

void FileHistoryCommands::showSearchAcrossFiles() {
  // A window dropped by closeSearchWindow leaves the pointer null, so a fresh one is built here.
  if (!searchWindow_) searchWindow_ = new frmSearchFiles(*this);
  searchWindow_->show();
  searchWindow_->raise();
  searchWindow_->activateWindow();
}

bool FileHistoryCommands::searchWindowVisible() const { return searchWindow_ && searchWindow_->isVisible(); }

bool FileHistoryCommands::searchPreviewOnMainForm() const {
  return searchWindow_ && searchWindow_->optShowTextOnMainForm()->isChecked();
}

void FileHistoryCommands::closeSearchWindow() {
  // deleteLater defers the deletion to the event loop; a window still shown is left alone.
  if (searchWindow_ && !searchWindow_->isVisible()) searchWindow_->deleteLater();
}

// A selection within one line is the search text; otherwise the word at the
// last press (the context menu's "Search across files" is the usual way in,
// and its right press put the caret there).
QString FileHistoryCommands::defaultSearchText() {
  CodeEditor* editor = host_.activeEditor();
  if (!editor) return QString();
  const EditorRange range = editor->selection();
  if (range.startLine == range.endLine && !editor->selectedText().isEmpty()) return editor->selectedText();
  return editor->wordAt(editor->positionFromPoint(host_.lastPress()));
}

// The jump selects the line after the one it is given.
void FileHistoryCommands::showLine(const QString& serverPath, int line) { host_.positionCodeView(serverPath, line - 1); }

CodeEditor* FileHistoryCommands::mainFormPreview(const QString& serverPath) {
  CodeEditor* pane = host_.showMacroPane();
  // Panel 1 names the mode and panel 2 the previewed file, while the macro pane shows the hit.
  host_.setStatusPanel(1, QStringLiteral("File search"));
  host_.setStatusPanel(2, shownRemoteName(serverPath));
  return pane;
}

bool FileHistoryCommands::reloadActiveEditor(const QString& workingCopy) {
  return reloadEditorFromWorkingCopy(host_.activeEditor(), workingCopy);
}

void FileHistoryCommands::viewFileArchives(const QString& serverPath) {
  frmViewFileArchives viewer(*this, host_.window());
  // The path must be set before Form_Load, which loads the viewer for that file.
  viewer.strFilePath = serverPath;
  viewer.Form_Load();
  interaction().showModal(&viewer);
}

void FileHistoryCommands::mnuFileArchiveOptions_Click() {
  // Owned by the host window while modal, the dialog is destroyed when this method returns.
  frmFileArchiveOptions dialog(host_.window());
  interaction().showModal(&dialog);
}

}  // namespace vxa
