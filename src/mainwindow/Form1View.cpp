// Form1: the view options, "Stay on top" and "View archives for current
// file". Each option's state is its menu check mark; a handler flips the
// mark first and then applies it.
#include "editor/DocumentRules.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "editor/Editing.h"
#include "filehistory/FileHistoryCommands.h"
#include "mainwindow/SplitterBar.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "shell/ProgramVariables.h"
#include "shell/frmTextView.h"
#include "shell/ProcedureNames.h"

#include <QAction>

namespace vxa {
namespace {

void flip(QAction* item) { item->setChecked(!item->isChecked()); }

}  // namespace

void Form1::mnuShowFullPathInTitle_Click() {
  flip(mnuShowFullPathInTitle_);
  setWindowTitle(switchedFileTitle(mnuShowFullPathInTitle_->isChecked(), programVariables().strCurrentScriptPath));
}

void Form1::mnuShowLineNumbers_Click() {
  flip(mnuShowLineNumbers_);
  UpdateLineNumberSetting();
}

void Form1::mnuShowMacroExpansions_Click() {
  flip(mnuShowMacroExpansions_);
  if (mnuShowMacroExpansions_->isChecked()) {
    runSilently([&] { mnuViewMacrosOnSeperateForm_->setEnabled(true); });
    runSilently([&] {
      if (!mnuViewMacrosOnSeperateForm_->isChecked()) macroEditor_->show();
    });
  } else {
    runSilently([&] { mnuViewMacrosOnSeperateForm_->setEnabled(false); });
    runSilently([&] {
      macroEditor_->hide();
      imgSplitter_Hor_->hide();
    });
    runSilently([&] { unloadTextView(); });
  }
  runSilently([&] { Form_Resize(); });
}

void Form1::mnuShowMacroToolTips_Click() { flip(mnuShowMacroToolTips_); }

void Form1::mnuShowNavigationTree_Click() {
  flip(mnuShowNavigationTree_);
  imgSplitter_Vertical_->setVisible(mnuShowNavigationTree_->isChecked());
  Form_Resize();
}

void Form1::mnuViewToolbar_Click() {
  flip(mnuViewToolbar_);
  Form_Resize();
}

void Form1::mnuViewStatusbar_Click() {
  flip(mnuViewStatusbar_);
  Form_Resize();
}

void Form1::mnuUseBookmarks_Click() {
  flip(mnuUseBookmarks_);
  UpdateBookmarkSetting();
}

void Form1::mnuViewMacrosOnSeperateForm_Click() {
  flip(mnuViewMacrosOnSeperateForm_);
  if (mnuViewMacrosOnSeperateForm_->isChecked()) {
    macroEditor_->hide();
  } else {
    macroEditor_->show();
    unloadTextView();
  }
  Form_Resize();
}

void Form1::mnuStayOnTop_Click() {
  flip(mnuStayOnTop_);
  const bool onTop = mnuStayOnTop_->isChecked();
  if (QAction* button = toolbarButton(*Toolbar1_, QStringLiteral("StayOnTop"))) button->setChecked(onTop);
  // Changing a window's flags hides it; it comes back where it was.
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (wasVisible) show();
}

void Form1::mnuViewArchives_Click() {
  const ProcedureName where = mainWindowProcedure(QStringLiteral("mnuViewArchives_Click"));
  runStep(where, [&] {
    const int tab = tabNewCodeView_->selectedTab();
    if (tab == -1) return;
    const TabDocument document = tabNewCodeView_->document(tab);
    if (document == TabDocument::Script && programVariables().strCurrentScriptPath.isEmpty()) {
      msgBox(QStringLiteral("No file currently loaded to check archives for"));
      return;
    }
    // Unsaved changes are saved (and archived) first, so the archive shows them.
    const CodeEditor* editor = editing_->activeEditor();
    if (editor && editor->modified()) editing_->saving.saveTab(tab, true);
    fileHistory_->viewFileArchives(tabNewCodeView_->serverPath(tab));
  });
}

}  // namespace vxa
