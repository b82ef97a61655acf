// Form1: the two open commands, and its answers to the opening of a
// document (DocumentOpening).
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1EditorPanes.h"
#include "mainwindow/SplitterBar.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "remote/ServerPaths.h"
#include "scriptmodel/StateTree.h"
#include "shell/ProgramVariables.h"

#include <QAction>
#include <QMenu>

namespace vxa {

void Form1::resetJumpHistory() { editing_->back.Reset(); }

bool Form1::fullPathInTitle() { return mnuShowFullPathInTitle_->isChecked(); }

void Form1::disablePhraseLanguages() { phraseLanguages_->setEnabled(false); }

void Form1::setNavigationTreeMenuEnabled(bool enabled) { mnuShowNavigationTree_->setEnabled(enabled); }

void Form1::hideStateSplitter() { imgSplitter_Vertical_->hide(); }

void Form1::clearStateTree() { gridTree_->clearTree(); }

void Form1::OpenRemoteFile(const QString& strFileName) {
  runSilently([&] {
    if (!confirmDiscardForOpen()) return;
    if (!strFileName.isEmpty()) {
      LoadUpFile(strFileName);
      return;
    }
    // The picker chooses its own start folder; a cancel changes nothing, and
    // the edits stay as they were, still marked.
    const QString chosen = pickRemoteFile(QString());
    if (!chosen.isEmpty()) LoadUpFile(chosen);
  });
}

void Form1::SelectNewRemoteFile(bool bSkipSaveQuestion) {
  ProgramVariables& g = programVariables();
  runSilently([&] {
    if (!bSkipSaveQuestion && bAnyEditorModified()) {
      switch (msgBox(QStringLiteral("Save changes?"), Buttons::YesNoCancel, QStringLiteral("Save changes?"))) {
        case Answer::Cancel:
          return;
        case Answer::Yes:
          // Nothing that could not be saved is replaced by the next file.
          if (!SaveAll(false)) return;
          break;
        default:
          ClearFile();
          break;
      }
    }
    const QString start =
        g.strCurrentScriptPath.isEmpty() ? g.strConversationRoot : remoteParentFolderName(g.strCurrentScriptPath);
    const QString chosen = pickRemoteFile(start);
    if (chosen.isEmpty()) return;
    ClearFile();
    LoadUpFile(chosen);
  });
}

}  // namespace vxa
