/*
 * Pairs each of the main window's editing commands with the editor command it runs, in one static
 * table. setEditingHandlers walks that table and gives each main command a handler that calls the
 * paired member function on the given EditorCommands object.
 */
#include "editor/ToolbarCommands.h"

#include "editor/EditorCommands.h"

namespace vxa {

const std::vector<EditingKey>& editingKeys() {
  using E = EditorCommands;
  using M = MainCommands;
  // The table is built once, on the first call, and every later call returns the same vector.
  static const std::vector<EditingKey> keys = {
      {&E::mnuFind_Click, &M::search},
      {&E::mnuReplace_Click, &M::replace},
      {&E::mnuUndo_Click, &M::undo},
      {&E::mnuRedo_Click, &M::redo},
      {&E::mnuIndent_Click, &M::indent},
      {&E::mnuUnIndent_Click, &M::unIndent},
      {&E::mnuCommentBlock_Click, &M::commentBlock},
      {&E::mnuUncommentBlock_Click, &M::unCommentBlock},
      {&E::mnuCut_Click, &M::cut},
      {&E::mnuCopy_Click, &M::copy},
      {&E::mnuPaste_Click, &M::paste},
      {&E::SetBookmark, &M::setBookmark},
      {&E::ClearBookmarks, &M::clearBookmarks},
  };
  return keys;
}

void setEditingHandlers(MainCommands& main, EditorCommands& commands) {
  // The handler holds commands by reference, so that object must outlive the handlers set on main;
  // the member pointer itself is copied into the lambda.
  for (const EditingKey& k : editingKeys())
    (main.*k.mainCommand).setHandler([&commands, command = k.command] { (commands.*command)(); });
}

}  // namespace vxa
