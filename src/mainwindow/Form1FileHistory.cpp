#include "mainwindow/Form1FileHistory.h"

#include "editor/OpenFileLookup.h"
#include "filehistory/frmFileArchiveOptions.h"
#include "filehistory/frmFileChangeHistory.h"
#include "filehistory/frmSearchFiles.h"
#include "filehistory/frmViewFileArchives.h"
#include "platform/interaction.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1EditorPanes.h"
#include "mainwindow/SplitterBar.h"
#include "platform/codeeditor.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

namespace vxa {
namespace {

SearchWindowHost searchHost(Form1& form) {
  SearchWindowHost host;
  host.openFilePaths = [&form] { return openServerPaths(*form.tabNewCodeView()); };
  host.activeFilePath = [&form] { return form.strGetActiveFilePath(); };
  host.defaultSearchText = [&form] {
    CodeEditor* editor = form.activeEditor();
    if (!editor) return QString();
    const EditorRange range = editor->selection();
    if (range.startLine != range.endLine) return QString();
    return editor->selectedText();
  };
  host.showLine = [&form](const QString& serverPath, int line) {
    QString path = serverPath;
    // The jump selects the line after the one it is given.
    int before = line - 1;
    form.PositionCodeView(path, before);
  };
  host.openRemoteFile = [&form](const QString& serverPath) { form.OpenRemoteFile(serverPath); };
  host.mainFormPreview = [&form](const QString& serverPath) {
    form.CodeMaxMacro()->setVisible(true);
    form.imgSplitter_Hor()->setVisible(true);
    form.Form_Resize();
    form.setStatusPanel(1, QStringLiteral("File search"));
    form.setStatusPanel(2, serverPath);
    return form.CodeMaxMacro();
  };
  host.relayout = [&form] { form.Form_Resize(); };
  return host;
}

}  // namespace

void showSearchAcrossFiles(Form1& form) { showSearchFiles(searchHost(form)); }

void wireSearchAcrossFiles(Form1& form) {
  auto show = [&form] { showSearchAcrossFiles(form); };
  form.editing().later.searchAcrossFiles = show;

  QMenu* edit = form.menuBar()->findChild<QMenu*>(QStringLiteral("mnuEdit"));
  if (edit) {
    QAction* item = edit->addAction(QStringLiteral("Find across files (Meta search)"));
    item->setObjectName(QStringLiteral("mnuFindInFiles"));
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    QObject::connect(item, &QAction::triggered, &form, show);
  }

  MainFormHooks& hooks = form.hooks();
  hooks.searchWindowVisible = [] { return searchFilesWindow() && searchFilesWindow()->isVisible(); };
  hooks.searchPreviewOnMainForm = [] {
    return searchFilesWindow() && searchFilesWindow()->optShowTextOnMainForm()->isChecked();
  };
  hooks.closeSearchWindow = [] {
    if (searchFilesWindow() && !searchFilesWindow()->isVisible()) searchFilesWindow()->deleteLater();
  };
}

void wireFileArchives(Form1& form) {
  form.hooks().viewFileArchives = [&form](const QString& serverPath) {
    ArchiveViewerHost host;
    host.reloadActiveEditor = [&form](const QString& workingCopy) {
      return reloadEditorFromWorkingCopy(form.activeEditor(), workingCopy);
    };
    host.saveActiveEditor = [&form] { return form.SaveFile(true); };
    frmViewFileArchives viewer(host, &form);
    viewer.strFilePath = serverPath;
    viewer.Form_Load();
    interaction().showModal(&viewer);
  };
  if (QMenu* options = form.menuBar()->findChild<QMenu*>(QStringLiteral("mnuOptions"))) {
    QAction* item = options->addAction(QStringLiteral("File archive options"));
    item->setObjectName(QStringLiteral("mnuFileArchiveOptions"));
    QObject::connect(item, &QAction::triggered, &form, [&form] {
      frmFileArchiveOptions dialog(&form);
      interaction().showModal(&dialog);
    });
  }
}

void wireFileChangeHistory(Form1& form) {
  QObject::connect(form.mnuFileChangeHistory(), &QAction::triggered, &form, [] { showFileChangeHistory(); });
}

}  // namespace vxa
