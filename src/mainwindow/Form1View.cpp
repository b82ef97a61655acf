// Form1: what the window does when a view option changes, and "Stay on top".
// The options themselves are held by ViewOptions, which the menu items show
// and set.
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
#include "shell/ViewOptions.h"

#include <QAction>

namespace vxa {

// A command flips its option and the window follows; the menu items have
// flipped it themselves by the time they reach the apply functions.
void Form1::mnuShowFullPathInTitle_Click() {
  viewOptions_->flip(ViewOptions::FullPathInTitle);
  applyFullPathInTitle();
}

// The editors follow the line-number option as it changes.
void Form1::mnuShowLineNumbers_Click() { viewOptions_->flip(ViewOptions::LineNumbers); }

void Form1::mnuShowMacroExpansions_Click() {
  viewOptions_->flip(ViewOptions::MacroExpansions);
  applyMacroExpansions();
}

void Form1::mnuShowMacroToolTips_Click() { viewOptions_->flip(ViewOptions::MacroToolTips); }

void Form1::mnuShowNavigationTree_Click() {
  viewOptions_->flip(ViewOptions::NavigationTree);
  applyNavigationTree();
}

void Form1::mnuViewToolbar_Click() {
  viewOptions_->flip(ViewOptions::Toolbar);
  Form_Resize();
}

void Form1::mnuViewStatusbar_Click() {
  viewOptions_->flip(ViewOptions::StatusBar);
  Form_Resize();
}

void Form1::mnuUseBookmarks_Click() {
  viewOptions_->flip(ViewOptions::Bookmarks);
  UpdateBookmarkSetting();
}

void Form1::mnuViewMacrosOnSeperateForm_Click() {
  viewOptions_->flip(ViewOptions::MacrosOnSeparateForm);
  applyMacrosOnSeparateForm();
}

void Form1::mnuStayOnTop_Click() {
  viewOptions_->flip(ViewOptions::StayOnTop);
  applyStayOnTop();
}

void Form1::applyFullPathInTitle() {
  setWindowTitle(switchedFileTitle(viewOptions_->value(ViewOptions::FullPathInTitle),
                                   programVariables().strCurrentScriptPath));
}

void Form1::applyMacroExpansions() {
  if (viewOptions_->value(ViewOptions::MacroExpansions)) {
    runSilently([&] { viewOptions_->setOffered(ViewOptions::MacrosOnSeparateForm, true); });
    runSilently([&] {
      if (!viewOptions_->value(ViewOptions::MacrosOnSeparateForm)) macroEditor_->show();
    });
  } else {
    runSilently([&] { viewOptions_->setOffered(ViewOptions::MacrosOnSeparateForm, false); });
    runSilently([&] {
      macroEditor_->hide();
      imgSplitter_Hor_->hide();
    });
    runSilently([&] { unloadTextView(); });
  }
  runSilently([&] { Form_Resize(); });
}

void Form1::applyNavigationTree() {
  imgSplitter_Vertical_->setVisible(viewOptions_->value(ViewOptions::NavigationTree));
  Form_Resize();
}

void Form1::applyMacrosOnSeparateForm() {
  if (viewOptions_->value(ViewOptions::MacrosOnSeparateForm)) {
    macroEditor_->hide();
  } else {
    macroEditor_->show();
    unloadTextView();
  }
  Form_Resize();
}

void Form1::applyStayOnTop() {
  const bool onTop = viewOptions_->value(ViewOptions::StayOnTop);
  // Changing a window's flags hides it; it comes back where it was.
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (wasVisible) show();
}

}  // namespace vxa
