// The editing side's answers to its own parts: the editor panes (caret
// status, hovers, context menu), the documents (opening, saving, the extra
// tabs) and Back ask these of the tabs, the view options and the compiled
// documents it keeps.
#include "editor/ActiveEditor.h"
#include "editor/DocumentRules.h"
#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "editor/MainWindowSteps.h"
#include "platform/codeeditor.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/StateList.h"
#include "shell/ProgramVariables.h"
#include "shell/ViewOptions.h"
#include "shell/cTooltip.h"

#include <QAction>
#include <QMainWindow>

namespace vxa {

// --- The editor panes -----------------------------------------------------------------------------

CodeEditor* Editing::phraseEditor() { return &bench_.phrase; }
CodeEditor* Editing::extraEditor(int index) { return extras_.codeMaxBonus(index); }

int Editing::extraIndexOf(const CodeEditor* editor) {
  for (int i = 0; i < extras_.codeMaxBonusCount(); ++i)
    if (extras_.codeMaxBonus(i) == editor) return i;
  return -1;
}

QString Editing::scriptPath() { return programVariables().strCurrentScriptPath; }
QString Editing::phrasePath() { return programVariables().strCurrentPhrasePath; }
int Editing::selectedTab() { return bench_.tabs.selectedTab(); }
int Editing::tabCount() { return bench_.tabs.tabCount(); }

void Editing::selectTab(int tab) {
  if (tab > 0 && tab <= tabCount()) bench_.tabs.selectTab(tab);
}
bool Editing::isPhraseTab(int tab) { return tab >= 1 && tab == bench_.tabs.phraseTab(); }

QString Editing::extraTabPath(int tab) {
  const EditorTabStrip& tabs = bench_.tabs;
  if (tab < 1 || tab > tabs.tabCount() || tabs.document(tab) != TabDocument::Extra) return QString();
  return tabs.serverPath(tab);
}

CodeEditor* Editing::macroPane() { return &bench_.macro; }
QString Editing::strFetchMacro(const QString& name) { return vxa::strFetchMacro(parts_.model, name); }
bool Editing::isStateName(const QString& word) { return stateListRow(parts_.stateList, word) > 0; }
bool Editing::showMacroToolTips() { return bench_.view.value(ViewOptions::MacroToolTips); }
bool Editing::showMacroExpansions() { return bench_.view.value(ViewOptions::MacroExpansions); }
bool Editing::useBookmarks() { return bench_.view.value(ViewOptions::Bookmarks); }
void Editing::setToolText(CodeEditor* editor, const QString& text) { parts_.tooltip.setToolText(editor, text); }
void Editing::selectionChanged(CodeEditor* editor) { status_.selectionChangedIn(editor); }
void Editing::OpenRemoteFile(const QString& serverPath) { files_.OpenRemoteFile(serverPath); }

// --- The documents ----------------------------------------------------------------------------------

void Editing::resetJumpHistory() { back_.Reset(); }
void Editing::closeExtraTabs() { extras_.CloseAllBonusFiles(); }
void Editing::openExtraTabs() { OpenBonusFiles(); }
bool Editing::fullPathInTitle() { return bench_.view.value(ViewOptions::FullPathInTitle); }
void Editing::setDocumentTitle(const QString& title) { bench_.window.setWindowTitle(title); }
EditorLanguage* Editing::languageFor(LanguageKind kind) const { return parts_.languages.of(kind); }

void Editing::setNavigationTreeMenuEnabled(bool enabled) {
  bench_.view.setOffered(ViewOptions::NavigationTree, enabled);
}

void Editing::setCurrentFileKind(int kind) { iCurrentFileKind_ = kind; }

void Editing::scriptSavedAs(const QString& serverPath, const QString&) {
  // The server's name: the working copy's may be escaped or shortened.
  const QString shownName = shownFileName(serverPath);
  bench_.tabs.setCaption(1, shownName);
  bench_.window.setWindowTitle(openedFileTitle(fullPathInTitle(), serverPath, shownName));
}

cTooltip& Editing::objTooltip() { return parts_.tooltip; }

void Editing::UpdateBookmarkSetting() {
  documents_.extraEditorsAdded.announce(mainWindowProcedure(QStringLiteral("UpdateBookmarkSetting")),
                                        extras_.extraEditors());
}

void Editing::placeEditor(CodeEditor* editor) {
  documents_.editorMade.announce(mainWindowProcedure(QStringLiteral("CreateNewBonusCodeMaxControl")), editor);
}

void Editing::includedFileFetched(const QString& strLocalPath) {
  documents_.includeFetched.announce(mainWindowProcedure(QStringLiteral("OpenBonusFiles")), strLocalPath);
}

// --- Back ---------------------------------------------------------------------------------------------

void Editing::showTabLine(int tab, int line) {
  // The line before the target is passed, so the first line is reached by -1.
  QString noPath;
  int lineBefore = line - 1;
  PositionCodeView(noPath, lineBefore, QString(), {.tab = tab, .addJumpHistory = false});
}

void Editing::setBackEnabled(bool enabled) {
  bench_.commands.back.setEnabled(enabled);
}

}  // namespace vxa
