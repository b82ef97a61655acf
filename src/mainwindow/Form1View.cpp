// Form1: what the window does when a view option changes, and "Stay on top".
// The options themselves are held by ViewOptions; a menu item flips its
// option and then runs the window's apply function (Form1::addViewItem).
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
