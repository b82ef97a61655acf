#pragma once
// Set-up hook for the script language, called once when the main window
// creates it. The language files carry everything the editors need, so it
// has nothing to do.
namespace vxa {

class EditorLanguage;

void InitCodeMaxTokens(EditorLanguage* lang);

}  // namespace vxa
