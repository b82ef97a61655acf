#pragma once
// The prompt commands in the main window: the editors' context-menu entries
// lead to them, and they are told the window's editors, the last press in
// them and the compiled phrase server through the editing side.
namespace vxa {

class Editing;
class ScriptModel;
struct PromptHost;

// What the prompt commands and windows are told of the main window.
PromptHost promptHost(Editing& editing, const ScriptModel& model);
void installPromptCommands(Editing& editing, const ScriptModel& model);

}  // namespace vxa
