#pragma once
// The editing commands of the toolbar keys: one table for every toolbar
// that edits text, so the main window's commands and the phrase tester's
// buttons of the same key run the same editor command.
#include "shell/MainCommands.h"

#include <QStringView>
#include <vector>

namespace vxa {

class EditorCommands;

using EditingCommand = void (EditorCommands::*)();
struct EditingKey {
  const char* key;
  EditingCommand command;
  // The main window's command of the key.
  Command MainCommands::*mainCommand;
};
const std::vector<EditingKey>& editingKeys();
// The command of a key; nullptr when the key names no editing command.
// Keys compare exactly.
EditingCommand editingCommandOf(QStringView key);

// Gives each of the main window's editing commands its handler.
void setEditingHandlers(MainCommands& main, EditorCommands& commands);

}  // namespace vxa
