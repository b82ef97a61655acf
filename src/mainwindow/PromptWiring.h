#pragma once
// The main window's side of the prompt commands: the editors' context-menu
// entries lead to them, and they are told the window's editors, the last
// press in them and the compiled phrase server.
namespace vxa {

class Form1;
struct PromptHost;

PromptHost promptHost(Form1& form);
void wirePrompts(Form1& form);

}  // namespace vxa
