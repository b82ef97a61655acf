// Form1: the editing commands, the status bar, hover texts, the context
// menu, bookmarks, Back and the toolbar, wired to the window.
#include "mainwindow/Form1EditorPanes.h"

#include "editor/BookmarkNavigation.h"
#include "editor/EditorPaneSignals.h"
#include "editor/EditorTabStrip.h"
#include "filehistory/frmFileChangeHistory.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1FileHistory.h"
#include "scriptmodel/StateJumps.h"
#include "shell/LogViewerStart.h"
#include "platform/codeeditor.h"
#include "platform/grid.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/StateList.h"
#include "shell/ProgramVariables.h"
#include "shell/cTooltip.h"
#include "remote/ServerFiles.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace vxa {

// The context menu gets these panes as its host together with the hover, and the Back history is
// built on the window's jump history. The two connections below use the window as their context
// object, so Qt drops them when the window goes; the lambdas reach the command set through this
// object.
Form1EditorPanes::Form1EditorPanes(Form1& form)
    : contextMenu(static_cast<EditorPaneHost&>(*this), hover, &form),
      back(form.jumpHistory(), *this),
      busy(&form),
      form_(form) {
  const CodePageMenu& m = contextMenu.menu();
  QObject::connect(m.mnuPopupToggleBookmark, &QAction::triggered, &form,
                   [this] { commands.mnuPopupToggleBookmark_Click(); });
  QObject::connect(m.mnuPopupPaste, &QAction::triggered, &form, [this] { commands.mnuPopupPaste_Click(); });
}

// Wires one editor's signals to these panes, the caret status, the context menu and the hover.
// createEditingCommands calls it for each editor the window holds at that point.
void Form1EditorPanes::connectEditor(CodeEditor* editor) {
  connectEditorPane(editor, {*this, status, contextMenu, hover, &form_});
}

// --- Shared ---------------------------------------------------------------------------

CodeEditor* Form1EditorPanes::activeEditor() { return form_.activeEditor(); }
// The script, phrase and tab answers below are read from the window at each call and never kept,
// so they follow tabs that are opened or closed later.
CodeEditor* Form1EditorPanes::scriptEditor() { return form_.CodeMaxVXA(); }
CodeEditor* Form1EditorPanes::phraseEditor() { return form_.CodeMaxPhrase(); }
int Form1EditorPanes::tabCount() { return form_.tabNewCodeView()->tabCount(); }
int Form1EditorPanes::selectedTab() { return form_.tabNewCodeView()->selectedTab(); }

// --- Commands -------------------------------------------------------------------------------

QList<CodeEditor*> Form1EditorPanes::allEditors() { return form_.allTabEditors(); }

void Form1EditorPanes::UpdateUndoRedoButtons() { form_.UpdateUndoRedoButtons(); }

// --- Status bar -------------------------------------------------------------------------------

CodeEditor* Form1EditorPanes::extraEditor(int index) { return form_.codeMaxBonus(index); }

// A linear scan over the extra editors. With three extras, the second one gives 1; the script,
// phrase or macro editor, or null, gives -1.
int Form1EditorPanes::extraIndexOf(const CodeEditor* editor) {
  for (int i = 0; i < form_.codeMaxBonusCount(); ++i)
    if (form_.codeMaxBonus(i) == editor) return i;
  return -1;
}

// The paths come from the program variables, not from the tab strip, so both stay as they are
// while the phrase tab is closed and reopened.
QString Form1EditorPanes::scriptPath() { return programVariables().strCurrentScriptPath; }
QString Form1EditorPanes::phrasePath() { return programVariables().strCurrentPhrasePath; }
void Form1EditorPanes::setStatusPanel(int panel, const QString& text) { form_.setStatusPanel(panel, text); }

// --- Hovers and the context menu ------------------------------------------------------------------

bool Form1EditorPanes::isPhraseTab(int tab) {
  // Tabs are numbered from 1, so a phraseTab() of 0 or less never matches any tab.
  return tab >= 1 && tab == form_.tabNewCodeView()->phraseTab();
}

QString Form1EditorPanes::extraTabPath(int tab) {
  const EditorTabStrip& tabs = *form_.tabNewCodeView();
  // Gives an empty path for a tab outside 1..tabCount or for a script or phrase tab, so callers
  // can treat an empty result as "not an extra file".
  if (tab < 1 || tab > tabs.tabCount() || tabs.document(tab) != TabDocument::Extra) return QString();
  return tabs.serverPath(tab);
}

CodeEditor* Form1EditorPanes::macroPane() { return form_.CodeMaxMacro(); }

QString Form1EditorPanes::strFetchMacro(const QString& name) { return vxa::strFetchMacro(form_.scriptModel(), name); }

// The lookup runs on the compiled model and the server files that the window holds at the time of
// the call.
QString Form1EditorPanes::strFetchPrompt(const QString& name, QString* wording, bool bGetText) {
  return vxa::strFetchPrompt(form_.scriptModel(), form_.serverFiles(), name, wording, nullptr, bGetText);
}

// Only a row above 0 in the jump table counts as a state, so any word the last compile did not
// list is treated as plain text.
bool Form1EditorPanes::isStateName(const QString& word) { return form_.navigation().jumps().rowOfState(word) > 0; }

// The three switches are read from their menu items on each call, so a toggle takes effect on the
// next hover or edit without any further wiring.
bool Form1EditorPanes::showMacroToolTips() { return form_.mnuShowMacroToolTips()->isChecked(); }
bool Form1EditorPanes::showMacroExpansions() { return form_.mnuShowMacroExpansions()->isChecked(); }
bool Form1EditorPanes::useBookmarks() { return form_.mnuUseBookmarks()->isChecked(); }

void Form1EditorPanes::setToolText(CodeEditor* editor, const QString& text) {
  form_.objTooltip().setToolText(editor, text);
}

void Form1EditorPanes::selectionChanged(CodeEditor* editor) { status.selectionChangedIn(editor); }

void Form1EditorPanes::OpenRemoteFile(const QString& serverPath) { form_.OpenRemoteFile(serverPath); }

// --- Back ----------------------------------------------------------------------------------------

void Form1EditorPanes::showTabLine(int tab, int line) {
  // The line before the target is passed, so the first line is reached by -1.
  QString noPath;
  int lineBefore = line - 1;
  form_.PositionCodeView(noPath, lineBefore, QString(), {.tab = tab, .addJumpHistory = false});
}

void Form1EditorPanes::setBackEnabled(bool enabled) {
  // Enables or disables both the menu item and the toolbar button; a toolbar without a Back button
  // is skipped.
  form_.mnuBack()->setEnabled(enabled);
  if (QAction* button = form_.toolbarButton(QStringLiteral("Back"))) button->setEnabled(enabled);
}

// --- Toolbar -----------------------------------------------------------------------------------------

void Form1EditorPanes::openFile() { form_.mnuOpenFile_Click(); }
void Form1EditorPanes::newFile() { form_.mnuNewFile_Click(); }
void Form1EditorPanes::quickOpen() { form_.mnuQuickView_Click(); }
void Form1EditorPanes::save() { form_.mnuSave_Click(); }
void Form1EditorPanes::saveAll() { form_.mnuSaveAll_Click(); }
void Form1EditorPanes::toggleLineNumbers() { form_.mnuShowLineNumbers_Click(); }
// The syntax check and the XML view go through the compile subsystem, not through the window's own
// handlers.
void Form1EditorPanes::syntaxCheck() { form_.compile().CheckScriptSyntax(); }
void Form1EditorPanes::stayOnTop() { form_.mnuStayOnTop_Click(); }
void Form1EditorPanes::viewArchives() { form_.mnuViewArchives_Click(); }
void Form1EditorPanes::nextBookmark() { form_.JumpToNextBookmark(); }
void Form1EditorPanes::previousBookmark() { form_.JumpToPreviousBookmark(); }
void Form1EditorPanes::showXml() { form_.compile().GetXML(); }
void Form1EditorPanes::searchAcrossFiles() { form_.fileHistory().commands().showSearchAcrossFiles(); }
void Form1EditorPanes::compileGrammars() { form_.grammars().mnuCompileABNFFiles_Click(); }
void Form1EditorPanes::showFileChangeHistory() { vxa::showFileChangeHistory(); }
void Form1EditorPanes::startLogViewer() { vxa::startLogViewer(); }
void Form1EditorPanes::showPhraseTester() { form_.tester().mnuPlayPhrase_Click(); }
void Form1EditorPanes::checkJavaScript() { form_.compile().mnuCheckJavaScriptSyntax_Click(); }

// --- The window's side -----------------------------------------------------------------------------------

void Form1::createEditingCommands() {
  // editing_ holds the panes through their Editing base. Every editor that exists at this point is
  // connected here.
  editing_ = std::make_unique<Form1EditorPanes>(*this);
  Form1EditorPanes& e = *editing_;
  for (CodeEditor* editor : e.allEditors()) e.connectEditor(editor);
  // The jump takes the word under the right press that opened the menu.
  connect(e.contextMenu.menu().mnuPopupJumpToThisState, &QAction::triggered, this,
          [this] { navigation_->jumps().mnuPopupJumpToThisState_Click(editing().contextMenu.pressedWord()); });

  // Print stands before the "Recent" submenu, the other items at the end of
  // their menus.
  e.menuItems = e.commands.addMenuItems(mnuEdit_, mnuView_, mnuOptions_, nullptr, this);
  // Print goes before the Recent submenu, and the separator then falls between Print and Recent.
  mnuFile_->insertAction(mnuRecent_->menuAction(), e.menuItems.mnuPrint);
  mnuFile_->insertSeparator(mnuRecent_->menuAction());

  // Every toolbar button goes through the one click handler; a checkable
  // button's own flip is taken back first, as its command sets it.
  connect(Toolbar1_, &QToolBar::actionTriggered, this, [this](QAction* button) {
    // QAction flips a checkable button by itself when it is triggered; that flip is undone here,
    // so the command alone decides the final state.
    if (button->isCheckable()) button->setChecked(!button->isChecked());
    Toolbar1_ButtonClick(button->objectName());
  });
  // Only the buttons flagged oneAtATime are guarded. The others may run while a guarded command is
  // busy.
  for (const ToolbarButton& b : toolbarButtons())
    if (b.oneAtATime) e.busy.guard(toolbarButton(QString::fromLatin1(b.key)));
  // The menu items of the same commands keep the rule too: each goes
  // through the guard, and is off while another such command runs.
  const std::pair<QAction*, void (Form1::*)()> menuCommands[] = {
      {mnuOpenFile_, &Form1::mnuOpenFile_Click},     {mnuNewFile_, &Form1::mnuNewFile_Click},
      {mnuQuickView_, &Form1::mnuQuickView_Click},   {mnuSave_, &Form1::mnuSave_Click},
      {mnuSaveAll_, &Form1::mnuSaveAll_Click},       {mnuViewArchives_, &Form1::mnuViewArchives_Click},
  };
  // Qt can disconnect a connection made to a pointer-to-member, so the direct connection is
  // dropped first. Without that, each click would run its handler twice: once directly and once
  // through the guard.
  for (const auto& [item, member] : menuCommands) {
    const auto handler = member;  // lambdas capture a copy: clang before 16 cannot capture a binding
    disconnect(item, &QAction::triggered, this, handler);
    connect(item, &QAction::triggered, this, [this, handler] {
      editing_->busy.runOneAtATime([this, handler] { (this->*handler)(); });
    });
    e.busy.guard(item);
  }
}

// These forwarders let the toolbar, the status bar and the bookmark jumps be called on the window.
// The bookmark jumps work on the tab strip itself.
void Form1::Toolbar1_ButtonClick(const QString& key) { editing_->toolbar.Toolbar1_ButtonClick(key); }
void Form1::UpdateStatusBar() { editing_->status.UpdateStatusBar(); }
void Form1::JumpToNextBookmark() { vxa::JumpToNextBookmark(*tabNewCodeView_); }
void Form1::JumpToPreviousBookmark() { vxa::JumpToPreviousBookmark(*tabNewCodeView_); }

}  // namespace vxa
