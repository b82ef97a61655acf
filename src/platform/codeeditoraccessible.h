#pragma once
// What an assistive client (a screen reader, a magnifier) reads of a code
// editor: its text, where each character lies on the screen, and the font
// it is drawn in. Offsets count characters as the client counts them: one
// Unicode code point each (an emoji is one, not Qt's two UTF-16 units), and
// the CR and LF of a line end are two. Qt's AT-SPI bridge hands offsets to
// the client unchanged, and the client counts the code points of the UTF-8
// text it reads; Scintilla counts UTF-8 bytes. An offset outside the text
// gets an empty answer, never a guess.

namespace vxa {

// Makes every CodeEditor answer assistive clients through the program's
// own accessible text. The editor's constructor calls it; calls after the
// first change nothing.
void installCodeEditorAccessibility();

}  // namespace vxa
