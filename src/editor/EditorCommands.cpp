#include "editor/EditorCommands.h"

#include "editor/MainWindowSteps.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorcommands.h"
#include "platform/errorstep.h"
#include "platform/menuitems.h"

#include <QAction>
#include <QMenu>

namespace vxa {
namespace {

ProcedureName procedure(const char* name, const char* prefix = "Error ") {
  return mainWindowProcedure(QString::fromLatin1(name), QString::fromLatin1(prefix));
}

}  // namespace

void EditorCommands::onActive(const char* name, void (*work)(CodeEditor&)) {
  runStep(procedure(name), [&] {
    if (CodeEditor* editor = host_.activeEditor()) work(*editor);
  });
}

void EditorCommands::mnuCut_Click() {
  onActive("mnuCut_Click", [](CodeEditor& e) {
    if (e.canCut()) e.cut();
  });
}

void EditorCommands::mnuCopy_Click() {
  onActive("mnuCopy_Click", [](CodeEditor& e) {
    if (e.canCopy()) e.copy();
  });
}

void EditorCommands::mnuPaste_Click() {
  onActive("mnuPaste_Click", [](CodeEditor& e) {
    if (e.canPaste()) e.paste();
  });
}

void EditorCommands::mnuUndo_Click() {
  onActive("mnuUndo_Click", [](CodeEditor& e) {
    if (e.canUndo()) e.undo();
  });
  host_.UpdateUndoRedoButtons();
}

void EditorCommands::mnuRedo_Click() {
  onActive("mnuRedo_Click", [](CodeEditor& e) {
    if (e.canRedo()) e.redo();
  });
  host_.UpdateUndoRedoButtons();
}

// Find and replace start from the selected text, which may be empty.
void EditorCommands::mnuFind_Click() {
  onActive("mnuFind_Click", [](CodeEditor& e) { e.execute(EditorCommand::Find, e.selectedText()); });
}

void EditorCommands::mnuReplace_Click() {
  onActive("mnuReplace_Click", [](CodeEditor& e) { e.execute(EditorCommand::Replace, e.selectedText()); });
}

void EditorCommands::mnuRepeatFind_Click() {
  onActive("mnuRepeatFind_Click", [](CodeEditor& e) { e.execute(EditorCommand::FindNext); });
}

// The line is the user's answer to the editor's own question.
void EditorCommands::mnuGotoLine_Click() {
  onActive("mnuGotoLine_Click", [](CodeEditor& e) { e.execute(EditorCommand::GotoLine, -1); });
}

void EditorCommands::mnuKeyboardMacros_Click() {
  onActive("mnuKeyboardMacros_Click", [](CodeEditor& e) { e.execute(EditorCommand::RecordMacro); });
}

void EditorCommands::mnuPopupToggleBookmark_Click() {
  onActive("mnuPopupToggleBookmark_Click", [](CodeEditor& e) { e.execute(EditorCommand::ToggleBookmark); });
}

void EditorCommands::mnuEditorOptions_Click() {
  runStep(procedure("mnuEditorOptions_Click"), [&] {
    if (CodeEditor* script = host_.scriptEditor()) script->execute(EditorCommand::EditorOptions);
  });
}

void EditorCommands::mnuPrint_Click() {
  runSilently([&] {
    if (CodeEditor* script = host_.scriptEditor()) script->print();
  });
}

void EditorCommands::CommentBlock(bool bComment) {
  runStep(procedure("CommentBlock"), [&] {
    if (CodeEditor* e = host_.activeEditor())
      e->execute(bComment ? EditorCommand::CommentBlock : EditorCommand::UncommentBlock);
  });
}

void EditorCommands::IndentBlock(bool bIndent) {
  runStep(procedure("IndentBlock", "(error):"), [&] {
    CodeEditor* e = host_.activeEditor();
    if (!e) return;
    EditorRange range = e->selection(true);
    if (range.startLine == range.endLine) {
      if (bIndent) {
        e->setCaretPosition(range.startLine, 0);
      } else {
        range = {range.startLine, 0, range.endLine + 1, 0};
        e->setSelection(range, false);
      }
    }
    e->execute(bIndent ? EditorCommand::Indent : EditorCommand::Unindent);
  });
}

void EditorCommands::ClearBookmarks() {
  for (CodeEditor* editor : host_.allEditors())
    runStep(procedure("Toolbar1_ButtonClick", "(error):"), [&] {
      if (editor) editor->execute(EditorCommand::ClearBookmarks);
    });
}

EditorMenuItems EditorCommands::addMenuItems(QMenu* edit, QMenu* view, QMenu* options, QMenu* file, QObject* owner) {
  auto item = [owner](QMenu* menu, const char* name, const char* caption, void (EditorCommands::*command)(),
                      EditorCommands* self, const QKeySequence& shortcut = {}) {
    QAction* action = newNamedItem(owner, name, QString::fromLatin1(caption), shortcut);
    if (menu) menu->addAction(action);
    QObject::connect(action, &QAction::triggered, owner, [self, command] { (self->*command)(); });
    return action;
  };
  EditorMenuItems m{};
  m.mnuCut = item(edit, "mnuCut", "Cut", &EditorCommands::mnuCut_Click, this);
  m.mnuCopy = item(edit, "mnuCopy", "Copy", &EditorCommands::mnuCopy_Click, this);
  m.mnuPaste = item(edit, "mnuPaste", "Paste", &EditorCommands::mnuPaste_Click, this);
  if (edit) edit->addSeparator();
  m.mnuFind = item(edit, "mnuFind", "Find", &EditorCommands::mnuFind_Click, this, QKeySequence(Qt::CTRL | Qt::Key_F));
  m.mnuRepeatFind =
      item(edit, "mnuRepeatFind", "Repeat find", &EditorCommands::mnuRepeatFind_Click, this, QKeySequence(Qt::Key_F3));
  m.mnuReplace =
      item(edit, "mnuReplace", "Replace", &EditorCommands::mnuReplace_Click, this, QKeySequence(Qt::CTRL | Qt::Key_H));
  if (edit) edit->addSeparator();
  m.mnuIndent = item(edit, "mnuIndent", "Indent", &EditorCommands::mnuIndent_Click, this);
  m.mnuUnindent = item(edit, "mnuUnindent", "Unindent", &EditorCommands::mnuUnIndent_Click, this);
  m.mnuUndo = item(edit, "mnuUndo", "Undo", &EditorCommands::mnuUndo_Click, this);
  m.mnuRedo = item(edit, "mnuRedo", "Redo", &EditorCommands::mnuRedo_Click, this);
  m.mnuCommentBlock = item(edit, "mnuCommentBlock", "Comment block", &EditorCommands::mnuCommentBlock_Click, this);
  m.mnuUncommentBlock =
      item(edit, "mnuUncommentBlock", "Uncomment block", &EditorCommands::mnuUncommentBlock_Click, this);
  m.mnuGotoLine = item(view, "mnuGotoLine", "Goto line number", &EditorCommands::mnuGotoLine_Click, this,
                       QKeySequence(Qt::CTRL | Qt::Key_G));
  m.mnuKeyboardMacros =
      item(options, "mnuKeyboardMacros", "Record keyboard macro", &EditorCommands::mnuKeyboardMacros_Click, this);
  m.mnuEditorOptions =
      item(options, "mnuEditorOptions", "Editor options", &EditorCommands::mnuEditorOptions_Click, this);
  m.mnuPrint =
      item(file, "mnuPrint", "Print", &EditorCommands::mnuPrint_Click, this, QKeySequence(Qt::CTRL | Qt::Key_P));
  return m;
}

}  // namespace vxa
