// Form1: the editor tabs and the active editor. The extra tabs live in
// ExtraTabs; the window opens them from its included-files lists.
#include "editor/ActiveEditor.h"
#include "editor/EditorTabStrip.h"
#include "editor/OpenFileLookup.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1WorkLists.h"
#include "worklists/ToDoList.h"
#include "platform/errorstep.h"
#include "scriptmodel/RelatedFiles.h"

namespace vxa {
namespace {

ProcedureName procedure(const char* name) {
  return {QString::fromLatin1(name), QStringLiteral("Form"), QStringLiteral("Form1")};
}

}  // namespace

void Form1::tabNewCodeView_Switched() {
  // Before the window is shown at start-up nothing is switched.
  if (!isVisible()) return;
  runStep(procedure("tabNewCodeView_Switched"), [&] { showEditorOfSelectedTab(true); });
  UpdateUndoRedoButtons();
  CheckSave();
  UpdateStatusBar();
}

void Form1::OpenBonusFiles() {
  extras_->OpenBonusFiles(listedPathsOf(*gridInheritedStates_), listedPathsOf(*gridIncludedFiles_));
  workLists_->toDo().LoadToDoItems();
}

// --- Active editor and modified state ------------------------------------------------------

CodeEditor* Form1::activeEditor() const { return vxa::activeEditor(*tabNewCodeView_); }

void Form1::CheckSave() { vxa::CheckSave(*tabNewCodeView_, toolbarButton(QStringLiteral("Save"))); }

void Form1::UpdateUndoRedoButtons() {
  vxa::UpdateUndoRedoButtons(*tabNewCodeView_, toolbarButton(QStringLiteral("Undo")),
                             toolbarButton(QStringLiteral("Redo")));
}

bool Form1::bAnyEditorModified() const { return vxa::bAnyEditorModified(*tabNewCodeView_, CodeMaxVXA_, CodeMaxPhrase_); }

QString Form1::strGetActiveFilePath() const { return vxa::strGetActiveFilePath(*tabNewCodeView_); }

int Form1::lGetActiveLineCount() const { return vxa::lGetActiveLineCount(*tabNewCodeView_); }

void Form1::GetActiveSelection(int& lLine, int& lColumn) const {
  vxa::GetActiveSelection(*tabNewCodeView_, lLine, lColumn);
}

void Form1::SetActiveSelection(int lLine, int lColumn) { vxa::SetActiveSelection(*tabNewCodeView_, lLine, lColumn); }

}  // namespace vxa
