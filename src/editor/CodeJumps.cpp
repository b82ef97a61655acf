#include "editor/CodeJumps.h"

#include "editor/ActiveEditor.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "editor/OpenFileLookup.h"
#include "editor/ToolbarCommands.h"

#include <QAction>
#include <QMainWindow>

namespace vxa {

int CodeJumps::tabCount() { return editing_.tabCount(); }

void CodeJumps::showTabLine(int tab, int line) {
  // The line before the target is passed, so the first line is reached by -1.
  QString noPath;
  int lineBefore = line - 1;
  editing_.PositionCodeView(noPath, lineBefore, QString(), {.tab = tab, .addJumpHistory = false});
}

void CodeJumps::setBackEnabled(bool enabled) {
  editing_.bench.commands.back.setEnabled(enabled);
}

QWidget* CodeJumps::window() { return &editing_.bench.window; }
QStringList CodeJumps::openFilePaths() { return openServerPaths(editing_.bench.tabs); }
QString CodeJumps::activeFilePath() { return strGetActiveFilePath(editing_.bench.tabs); }
CodeEditor* CodeJumps::activeEditor() { return editing_.activeEditor(); }

void CodeJumps::positionCodeView(const QString& serverPath, int lineBefore) {
  QString path = serverPath;
  editing_.PositionCodeView(path, lineBefore);
}

QPoint CodeJumps::lastPress() { return editing_.contextMenu.lastPress(); }

// The open replaces every edited document or, when the user cancels its
// question, leaves them all as they were, still marked.
bool CodeJumps::openRemoteFile(const QString& serverPath) {
  editing_.files.OpenRemoteFile(serverPath);
  return !editing_.bAnyEditorModified();
}

CodeEditor* CodeJumps::showMacroPane() { return editing_.showMacroPane(); }
void CodeJumps::setStatusPanel(int panel, const QString& text) { editing_.setStatusPanel(panel, text); }
void CodeJumps::relayout() { editing_.bench.relayout(); }
void CodeJumps::refreshStatusBar() { editing_.status.UpdateStatusBar(); }
bool CodeJumps::saveActiveEditor() { return editing_.saving.SaveFile(true); }
ServerFiles& CodeJumps::serverFiles() { return editing_.bench.files; }

}  // namespace vxa
