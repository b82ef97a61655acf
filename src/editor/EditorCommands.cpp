/*
 * Runs each editing command against an editor the host picks, inside a step named after the
 * matching main-window click handler. Most commands go through onActive, which asks the host for
 * the active editor on every call and does nothing when there is none. Editor options and print
 * always take the script editor instead. Undo and redo refresh the host's buttons after their
 * step. addMenuItems builds the menu items: toolbar commands place their own items, and the
 * menu-only items are registered here with handlers that call back into this object.
 */
#include "editor/EditorCommands.h"

#include "shell/Command.h"
#include "editor/MainWindowSteps.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorcommands.h"
#include "platform/errorstep.h"
#include "platform/menuitems.h"
#include "shell/MainCommands.h"
#include "shell/MenuGroups.h"

#include <QAction>
#include <QMenu>

namespace vxa {
namespace {

// Builds the step name from the handler's name. The prefix is "Error " unless a caller passes
// another one, as IndentBlock and ClearBookmarks pass "(error):".
ProcedureName procedure(const char* name, const char* prefix = "Error ") {
  return mainWindowProcedure(QString::fromLatin1(name), QString::fromLatin1(prefix));
}

}  // namespace

// The work is a plain function pointer, so only lambdas that capture nothing can be passed. The
// host is asked for the active editor inside the step, so each call acts on whatever tab is
// selected at that moment.
void EditorCommands::onActive(const char* name, void (*work)(CodeEditor&)) {
  runStep(procedure(name), [&] {
    if (CodeEditor* editor = host_.activeEditor()) work(*editor);
  });
}

// Each clipboard command tests the editor's can-do first, so the editor is asked to act only when
// it reports that it can.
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

// The buttons are refreshed after the step ends, even when there was no editor or the step failed,
// so Undo and Redo again match the editor's state.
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

// The script editor's options are shown even while another tab is active.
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

// Unlike IndentBlock, this hands the selection to the command unchanged, even when it lies inside
// a single line.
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

// Each editor is cleared in its own step, so a failure in one editor does not stop the others from
// being cleared. Null entries in the list are skipped. The step name reuses the toolbar click
// handler's name.
void EditorCommands::ClearBookmarks() {
  for (CodeEditor* editor : host_.allEditors())
    runStep(procedure("Toolbar1_ButtonClick", "(error):"), [&] {
      if (editor) editor->execute(EditorCommand::ClearBookmarks);
    });
}

EditorMenuItems EditorCommands::addMenuItems(MenuGroups& menus, MainCommands& main, QObject* owner) {
  using G = MenuGroup;
  // An item of a toolbar command, made from the command's facts: the
  // command runs it (setEditingHandlers).
  auto shown = [&menus](Command& command) { return command.placeMenuItem(menus); };
  // An item of the menus alone.
  auto own = [&menus, owner, this](G group, const char* name, const char* caption, void (EditorCommands::*command)(),
                                   const QKeySequence& shortcut = {}) {
    // The name serves both as the action's name and as the click procedure that errors are
    // reported under. The lambda calls the member through this object, so the item depends on this
    // object staying alive.
    QAction* item = registerCommand(owner, {name, caption, shortcut}, mainWindowClick(name),
                                    [this, command] { (this->*command)(); });
    menus.add(group, item);
    return item;
  };
  // Zero-initialised, so all sixteen pointers start null. Each of them is assigned below.
  EditorMenuItems m{};
  m.mnuCut = shown(main.cut);
  m.mnuCopy = shown(main.copy);
  m.mnuPaste = shown(main.paste);
  m.mnuFind = shown(main.search);
  // Shortcuts set here: F3 for Repeat find, Ctrl+G for Goto line and Ctrl+P for Print. The other
  // menu-only items have none.
  m.mnuRepeatFind =
      own(G::EditFind, "mnuRepeatFind", "Repeat find", &EditorCommands::mnuRepeatFind_Click, QKeySequence(Qt::Key_F3));
  m.mnuReplace = shown(main.replace);
  m.mnuIndent = shown(main.indent);
  m.mnuUnindent = shown(main.unIndent);
  m.mnuUndo = shown(main.undo);
  m.mnuRedo = shown(main.redo);
  m.mnuCommentBlock = shown(main.commentBlock);
  m.mnuUncommentBlock = shown(main.unCommentBlock);
  m.mnuGotoLine = own(G::ViewGotoLine, "mnuGotoLine", "Goto line number", &EditorCommands::mnuGotoLine_Click,
                      QKeySequence(Qt::CTRL | Qt::Key_G));
  m.mnuKeyboardMacros =
      own(G::OptionsEditor, "mnuKeyboardMacros", "Record keyboard macro", &EditorCommands::mnuKeyboardMacros_Click);
  m.mnuEditorOptions = own(G::OptionsEditor, "mnuEditorOptions", "Editor options", &EditorCommands::mnuEditorOptions_Click);
  m.mnuPrint = own(G::FilePrint, "mnuPrint", "Print", &EditorCommands::mnuPrint_Click, QKeySequence(Qt::CTRL | Qt::Key_P));
  return m;
}

}  // namespace vxa
