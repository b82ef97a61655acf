#include "editor/CaretStatus.h"

#include "editor/MainWindowSteps.h"
#include "platform/codeeditor.h"
#include "platform/errorstep.h"

#include <algorithm>

namespace vxa {
namespace {

ProcedureName procedure(const char* name, const char* prefix) {
  return mainWindowProcedure(QString::fromLatin1(name), QString::fromLatin1(prefix));
}

// An editor counts as shown by its own flag, as its tab shows or hides it:
// an open that runs before the window first appears (the reopen at
// start-up) must reach the status bar too.
bool shown(const CodeEditor* editor) { return editor && !editor->isHidden(); }

}  // namespace

QString caretPositionText(const EditorRange& range) {
  return QStringLiteral("Ln %1, Col %2").arg(range.startLine).arg(std::min(range.startColumn, range.endColumn));
}

void CaretStatus::show(CodeEditor& editor, bool ordered, const QString& path, const char* name, const char* prefix) {
  if (path.isEmpty()) {
    host_.setStatusPanel(1, QString());
    host_.setStatusPanel(2, QString());
    return;
  }
  QString position;
  runStep(procedure(name, prefix), [&] { position = caretPositionText(editor.selection(ordered)); });
  host_.setStatusPanel(1, position);
  host_.setStatusPanel(2, path);
}

void CaretStatus::scriptEditor_SelChange() {
  CodeEditor* editor = host_.scriptEditor();
  if (!shown(editor) || host_.activeEditor() != editor) return;
  show(*editor, false, host_.scriptPath(), "CodeMaxVXA_SelChange", "(error):");
}

void CaretStatus::phraseEditor_SelChange() {
  CodeEditor* editor = host_.phraseEditor();
  if (!shown(editor) || host_.activeEditor() != editor) return;
  show(*editor, true, host_.phrasePath(), "CodeMaxPhrase_SelChange", "(error):");
}

void CaretStatus::codeMaxBonus_SelChange(int index) {
  if (index < 0) return;
  CodeEditor* editor = host_.extraEditor(index);
  if (!shown(editor)) return;
  show(*editor, true, editor->tag(), "codeMaxBonus_SelChange", "Error ");
}

void CaretStatus::UpdateStatusBar() {
  if (const CodeEditor* editor = host_.activeEditor()) selectionChangedIn(editor);
}

void CaretStatus::selectionChangedIn(const CodeEditor* editor) {
  if (editor == host_.scriptEditor())
    scriptEditor_SelChange();
  else if (editor == host_.phraseEditor())
    phraseEditor_SelChange();
  else
    codeMaxBonus_SelChange(host_.extraIndexOf(editor));
}

}  // namespace vxa
