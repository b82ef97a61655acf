/*
 * Adapts the Editing object to the FileHistoryHost interface, so file search, archives and history
 * reach the window, tab strip, active editor, status bar and server files without knowing Editing.
 * Each method forwards one call, mostly to Editing or to its bench. The host keeps only a
 * reference to the Editing it was built with.
 */
#include "mainwindow/EditingFileHistoryHost.h"

#include "editor/ActiveEditor.h"
#include "editor/Editing.h"
#include "editor/OpenFileLookup.h"
#include "platform/codeeditor.h"

#include <QMainWindow>

namespace vxa {

// Parented to the bench's window, so Qt deletes the host along with that window; the Editing must
// live at least as long as the host.
EditingFileHistoryHost::EditingFileHistoryHost(Editing& editing)
    : QObject(&editing.bench().window), editing_(editing) {}

QWidget* EditingFileHistoryHost::window() { return &editing_.bench().window; }
QStringList EditingFileHistoryHost::openFilePaths() { return openServerPaths(editing_.bench().tabs); }
QString EditingFileHistoryHost::activeFilePath() { return strGetActiveFilePath(editing_.bench().tabs); }
CodeEditor* EditingFileHistoryHost::activeEditor() { return editing_.activeEditor(); }

void EditingFileHistoryHost::positionCodeView(const QString& serverPath, int lineBefore) {
  // A local copy is passed, so nothing PositionCodeView does to its argument reaches the caller's
  // string.
  QString path = serverPath;
  editing_.PositionCodeView(path, lineBefore);
}

QPoint EditingFileHistoryHost::lastPress() { return editing_.contextMenu().lastPress(); }

// The open replaces every edited document or, when the user cancels its
// question, leaves them all as they were, still marked.
bool EditingFileHistoryHost::openRemoteFile(const QString& serverPath) {
  editing_.files().OpenRemoteFile(serverPath);
  // Success is read from the modified flags after the call rather than from the open itself: if
  // any editor is still modified, the result is false.
  return !editing_.anyEditorModified();
}

CodeEditor* EditingFileHistoryHost::showMacroPane() { return editing_.showMacroPane(); }

void EditingFileHistoryHost::setStatusPanel(int panel, const QString& text) {
  editing_.setStatusPanel(panel, text);
}

void EditingFileHistoryHost::relayout() { editing_.bench().relayout(); }
void EditingFileHistoryHost::refreshStatusBar() { editing_.status().UpdateStatusBar(); }
bool EditingFileHistoryHost::saveActiveEditor() { return editing_.saving().SaveFile(true); }
void EditingFileHistoryHost::markActiveEditorChanged() {
  // With no active editor, only the save check runs.
  if (CodeEditor* editor = editing_.activeEditor()) editor->setModified(true);
  editing_.CheckSave();
}
ServerFiles& EditingFileHistoryHost::serverFiles() { return editing_.bench().files; }

}  // namespace vxa
