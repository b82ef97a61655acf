#pragma once
// What an assistive client (a screen reader, a magnifier) reads of a code
// editor: its text, where each character lies on the screen, and the font
// it is drawn in. Offsets count UTF-16 code units, as every Qt text
// interface does, while Scintilla counts UTF-8 bytes; an offset outside the
// text gets an empty answer, never a guess.

namespace vxa {

// Makes every CodeEditor answer assistive clients through the program's
// own accessible text. The editor's constructor calls it; calls after the
// first change nothing.
void installCodeEditorAccessibility();

}  // namespace vxa
