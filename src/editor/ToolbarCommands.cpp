#include "editor/ToolbarCommands.h"

#include "editor/EditorCommands.h"

namespace vxa {

const std::vector<EditingKey>& editingKeys() {
  using E = EditorCommands;
  using M = MainCommands;
  static const std::vector<EditingKey> keys = {
      {"Search", &E::mnuFind_Click, &M::search},
      {"Replace", &E::mnuReplace_Click, &M::replace},
      {"Undo", &E::mnuUndo_Click, &M::undo},
      {"Redo", &E::mnuRedo_Click, &M::redo},
      {"Indent", &E::mnuIndent_Click, &M::indent},
      {"UnIndent", &E::mnuUnIndent_Click, &M::unIndent},
      {"CommentBlock", &E::mnuCommentBlock_Click, &M::commentBlock},
      {"UnCommentBlock", &E::mnuUncommentBlock_Click, &M::unCommentBlock},
      {"Cut", &E::mnuCut_Click, &M::cut},
      {"Copy", &E::mnuCopy_Click, &M::copy},
      {"Paste", &E::mnuPaste_Click, &M::paste},
      {"SetBookmark", &E::SetBookmark, &M::setBookmark},
      {"ClearBookmarks", &E::ClearBookmarks, &M::clearBookmarks},
  };
  return keys;
}

void setEditingHandlers(MainCommands& main, EditorCommands& commands) {
  for (const EditingKey& k : editingKeys())
    (main.*k.mainCommand).setHandler([&commands, command = k.command] { (commands.*command)(); });
}

}  // namespace vxa
