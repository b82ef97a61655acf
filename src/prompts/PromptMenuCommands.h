#pragma once
// The prompt commands in the main window: the editors' context-menu entries
// lead to them, and they are told the window's editors, the last press in
// them, the compiled phrase server and the window's server files through
// the editing side.
namespace vxa {

class Editing;
class ScriptModel;

void installPromptCommands(Editing& editing, const ScriptModel& model);

}  // namespace vxa
