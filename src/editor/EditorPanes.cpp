#include "editor/EditorPanes.h"

#include "editor/Editing.h"
#include "editor/EditorTabStrip.h"
#include "platform/codeeditor.h"
#include "scriptmodel/PromptLookup.h"
#include "scriptmodel/StateList.h"
#include "shell/ProgramVariables.h"
#include "shell/ViewOptions.h"
#include "shell/cTooltip.h"

namespace vxa {

CodeEditor* EditorPanes::activeEditor() { return editing_.activeEditor(); }
CodeEditor* EditorPanes::scriptEditor() { return &editing_.bench.script; }
CodeEditor* EditorPanes::phraseEditor() { return &editing_.bench.phrase; }
QList<CodeEditor*> EditorPanes::allEditors() { return editing_.extras.allTabEditors(); }
void EditorPanes::UpdateUndoRedoButtons() { editing_.UpdateUndoRedoButtons(); }
CodeEditor* EditorPanes::extraEditor(int index) { return editing_.extras.codeMaxBonus(index); }

int EditorPanes::extraIndexOf(const CodeEditor* editor) {
  const ExtraTabs& extras = editing_.extras;
  for (int i = 0; i < extras.codeMaxBonusCount(); ++i)
    if (extras.codeMaxBonus(i) == editor) return i;
  return -1;
}

QString EditorPanes::scriptPath() { return programVariables().strCurrentScriptPath; }
QString EditorPanes::phrasePath() { return programVariables().strCurrentPhrasePath; }
void EditorPanes::setStatusPanel(int panel, const QString& text) { editing_.setStatusPanel(panel, text); }
int EditorPanes::selectedTab() { return editing_.selectedTab(); }
int EditorPanes::tabCount() { return editing_.tabCount(); }

bool EditorPanes::isPhraseTab(int tab) { return tab >= 1 && tab == editing_.bench.tabs.phraseTab(); }

QString EditorPanes::extraTabPath(int tab) {
  const EditorTabStrip& tabs = editing_.bench.tabs;
  if (tab < 1 || tab > tabs.tabCount() || tabs.document(tab) != TabDocument::Extra) return QString();
  return tabs.serverPath(tab);
}

CodeEditor* EditorPanes::macroPane() { return &editing_.bench.macro; }
QString EditorPanes::strFetchMacro(const QString& name) { return vxa::strFetchMacro(editing_.parts.model, name); }

QString EditorPanes::strFetchPrompt(const QString& name, QString* wording, bool bGetText) {
  return editing_.strFetchPrompt(name, wording, bGetText);
}

bool EditorPanes::isStateName(const QString& word) { return stateListRow(editing_.parts.stateList, word) > 0; }
bool EditorPanes::showMacroToolTips() { return editing_.bench.view.value(ViewOptions::MacroToolTips); }
bool EditorPanes::showMacroExpansions() { return editing_.bench.view.value(ViewOptions::MacroExpansions); }
bool EditorPanes::useBookmarks() { return editing_.bench.view.value(ViewOptions::Bookmarks); }

void EditorPanes::setToolText(CodeEditor* editor, const QString& text) {
  editing_.parts.tooltip.setToolText(editor, text);
}

void EditorPanes::selectionChanged(CodeEditor* editor) { editing_.status.selectionChangedIn(editor); }
void EditorPanes::OpenRemoteFile(const QString& serverPath) { editing_.files.OpenRemoteFile(serverPath); }

}  // namespace vxa
