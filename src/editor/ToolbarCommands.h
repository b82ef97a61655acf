#pragma once
// The main window's editing commands and the editor command each runs, in
// one table.
#include "shell/MainCommands.h"

#include <vector>

namespace vxa {

class EditorCommands;

using EditingCommand = void (EditorCommands::*)();
struct EditingKey {
  EditingCommand command;
  // The main window's command of the key.
  Command MainCommands::*mainCommand;
};
const std::vector<EditingKey>& editingKeys();

// Gives each of the main window's editing commands its handler.
void setEditingHandlers(MainCommands& main, EditorCommands& commands);

}  // namespace vxa
