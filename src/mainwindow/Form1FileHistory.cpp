// Form1: the search across files, the archives and the file change history,
// wired to the window.
#include "mainwindow/Form1FileHistory.h"

#include "editor/OpenFileLookup.h"
#include "filehistory/frmFileChangeHistory.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1EditorPanes.h"
#include "mainwindow/SplitterBar.h"
#include "platform/codeeditor.h"

#include <QAction>

namespace vxa {

Form1FileHistory::Form1FileHistory(Form1& form)
    : form_(form), commands_(*this, *form.mnuEdit(), *form.mnuOptions()) {
  QObject::connect(form.editing().contextMenu.menu().mnuPopupSearchAcrossfiles, &QAction::triggered, &form,
                   [this] { commands_.showSearchAcrossFiles(); });
  QObject::connect(form.mnuFileChangeHistory(), &QAction::triggered, &form, [] { showFileChangeHistory(); });
}

QWidget* Form1FileHistory::window() { return &form_; }
QStringList Form1FileHistory::openFilePaths() { return openServerPaths(*form_.tabNewCodeView()); }
QString Form1FileHistory::activeFilePath() { return form_.strGetActiveFilePath(); }
CodeEditor* Form1FileHistory::activeEditor() { return form_.activeEditor(); }

void Form1FileHistory::positionCodeView(const QString& serverPath, int lineBefore) {
  QString path = serverPath;
  form_.PositionCodeView(path, lineBefore);
}

QPoint Form1FileHistory::lastPress() { return form_.editing().contextMenu.lastPress(); }

// The open replaces every edited document or, when the user cancels its
// question, leaves them all as they were, still marked.
bool Form1FileHistory::openRemoteFile(const QString& serverPath) {
  form_.OpenRemoteFile(serverPath);
  return !form_.bAnyEditorModified();
}

CodeEditor* Form1FileHistory::showMacroPane() {
  form_.CodeMaxMacro()->setVisible(true);
  form_.imgSplitter_Hor()->setVisible(true);
  form_.Form_Resize();
  return form_.CodeMaxMacro();
}

void Form1FileHistory::setStatusPanel(int panel, const QString& text) { form_.setStatusPanel(panel, text); }
void Form1FileHistory::relayout() { form_.Form_Resize(); }
void Form1FileHistory::refreshStatusBar() { form_.UpdateStatusBar(); }
bool Form1FileHistory::saveActiveEditor() { return form_.SaveFile(true); }

}  // namespace vxa
