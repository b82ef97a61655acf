#pragma once
// The editing commands of the menus, the toolbar and the editors' context
// menu. None edits text itself: each takes the active editor (or the script
// editor, for print and editor options) and hands the work to the editor's
// own operations or numbered commands, so every caller goes through the same
// call. The program adds only the can-do tests in front of cut, copy,
// paste, undo and redo, the selected text that find and replace start from,
// and the one-line handling of indent and unindent.
#include "editor/EditingQuestions.h"

#include <QList>

class QAction;
class QMenu;
class QObject;

namespace vxa {

class CodeEditor;
class MainCommands;
class MenuGroups;

// What the commands need of the main window.
class EditorCommandHost : public virtual TabEditors, public virtual UndoRedoButtons {
public:
  // The script and phrase editors, then every extra editor, whether its tab
  // is shown or not.
  virtual QList<CodeEditor*> allEditors() = 0;
};

// The menu items of the commands, each named as the menus name it.
struct EditorMenuItems {
  QAction *mnuCut, *mnuCopy, *mnuPaste, *mnuFind, *mnuRepeatFind, *mnuReplace, *mnuIndent, *mnuUnindent, *mnuUndo,
      *mnuRedo, *mnuCommentBlock, *mnuUncommentBlock, *mnuGotoLine, *mnuKeyboardMacros, *mnuEditorOptions, *mnuPrint;
};

class EditorCommands {
public:
  explicit EditorCommands(EditorCommandHost& host) : host_(host) {}

  void mnuCut_Click();
  void mnuCopy_Click();
  void mnuPaste_Click();
  void mnuPopupPaste_Click() { mnuPaste_Click(); }
  void mnuUndo_Click();
  void mnuRedo_Click();
  void mnuFind_Click();
  void mnuReplace_Click();
  void mnuRepeatFind_Click();
  void mnuGotoLine_Click();
  void mnuKeyboardMacros_Click();
  void mnuPopupToggleBookmark_Click();
  void mnuCommentBlock_Click() { CommentBlock(true); }
  void mnuUncommentBlock_Click() { CommentBlock(false); }
  void mnuIndent_Click() { IndentBlock(true); }
  void mnuUnIndent_Click() { IndentBlock(false); }
  void mnuEditorOptions_Click();
  // Prints the script editor; any failure passes without a word.
  void mnuPrint_Click();

  // Comments (true) or uncomments the selected lines as they are selected.
  void CommentBlock(bool bComment);
  // Indents (true) or unindents the selected lines; with a selection inside
  // one line (or none) the caret's whole line.
  void IndentBlock(bool bIndent);
  // The toolbar's bookmark keys: toggle on the active editor's caret line,
  // and clear the bookmarks of every editor.
  void SetBookmark() { mnuPopupToggleBookmark_Click(); }
  void ClearBookmarks();

  // Adds the items to their groups of the Edit, View, Options and File
  // menus. An item whose command the toolbar shows is that command's menu
  // item; the others run these commands themselves.
  EditorMenuItems addMenuItems(MenuGroups& menus, MainCommands& main, QObject* owner);

private:
  // Runs a step on the active editor; nothing when there is none.
  void onActive(const char* procedure, void (*work)(CodeEditor&));

  EditorCommandHost& host_;
};

}  // namespace vxa
