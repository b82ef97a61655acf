#pragma once
// Form1: the Options menu's items that open the application and compiler
// option dialogs.
namespace vxa {

class Form1;

void wireOptionDialogs(Form1& form);

}  // namespace vxa
