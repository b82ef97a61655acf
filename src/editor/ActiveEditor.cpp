#include "editor/ActiveEditor.h"

#include "editor/MainWindowSteps.h"
#include "editor/EditorTabStrip.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"

#include "shell/Command.h"

namespace vxa {
namespace {

const ProcedureName kCheckSave = mainWindowProcedure(QStringLiteral("CheckSave"));

bool carriesMark(const QString& caption) {
  return caption.right(kModifiedMark.size()).compare(kModifiedMark, Qt::CaseInsensitive) == 0;
}

}  // namespace

CodeEditor* editorOfTab(const EditorTabStrip& tabs, int tab) { return qobject_cast<CodeEditor*>(tabs.editor(tab)); }

CodeEditor* activeEditor(const EditorTabStrip& tabs) {
  const int tab = tabs.selectedTab();
  return tab == -1 ? nullptr : editorOfTab(tabs, tab);
}

QString strGetActiveFilePath(const EditorTabStrip& tabs) {
  const int tab = tabs.selectedTab();
  return tab == -1 ? QString() : tabs.serverPath(tab);
}

int lGetActiveLineCount(const EditorTabStrip& tabs) {
  const CodeEditor* editor = activeEditor(tabs);
  return editor ? editor->firstVisibleLine() : 0;
}

void GetActiveSelection(const EditorTabStrip& tabs, int& lLine, int& lColumn) {
  const CodeEditor* editor = activeEditor(tabs);
  if (!editor) return;
  const EditorRange range = editor->selection(true);
  lLine = range.startLine;
  lColumn = range.startColumn;
}

void SetActiveSelection(const EditorTabStrip& tabs, int lLine, int lColumn) {
  if (CodeEditor* editor = activeEditor(tabs)) editor->setCaretPosition(lLine, lColumn);
}

bool bAnyEditorModified(const EditorTabStrip& tabs, const CodeEditor* script, const CodeEditor* phrase) {
  bool modified = (script && script->modified()) || (phrase && phrase->modified());
  for (int tab = 1; tab <= tabs.tabCount(); ++tab) {
    if (tabs.document(tab) != TabDocument::Extra) continue;
    const CodeEditor* editor = editorOfTab(tabs, tab);
    modified = modified || (editor && editor->modified());
  }
  return modified;
}

void CheckSave(EditorTabStrip& tabs, Command& save) {
  runStep(kCheckSave, [&] {
    const CodeEditor* editor = activeEditor(tabs);
    save.setWorkPending(editor && editor->modified());
  });
  for (int tab = 1; tab <= tabs.tabCount(); ++tab) {
    runStep(kCheckSave, [&] {
      const CodeEditor* editor = editorOfTab(tabs, tab);
      if (!editor) return;
      const QString caption = tabs.caption(tab);
      if (editor->modified() && !carriesMark(caption))
        tabs.setCaption(tab, caption + kModifiedMark);
      else if (!editor->modified() && carriesMark(caption))
        tabs.setCaption(tab, caption.left(caption.size() - kModifiedMark.size()));
    });
  }
}

void UpdateUndoRedoButtons(const EditorTabStrip& tabs, Command& undo, Command& redo) {
  const CodeEditor* editor = activeEditor(tabs);
  undo.setWorkPending(editor && editor->canUndo());
  redo.setWorkPending(editor && editor->canRedo());
}

}  // namespace vxa
