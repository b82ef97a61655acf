#pragma once
// The font an editor draws every one of its styles in. Scintilla sizes its
// styles in points; a font sized in pixels (the interface font is) reports
// a point size of -1 there, which Scintilla draws as a 2-point speck. Every
// font that reaches an editor's styles passes through here first.
#include <QFont>

class QsciScintilla;

namespace vxa {

// The font sized in points: a size in pixels becomes the same size in
// points at `dotsPerInch`, so it draws exactly as large; a size already in
// points is kept as it is.
QFont pointSizedFont(QFont font, qreal dotsPerInch);

// The same, at the resolution of the screen the program starts on.
QFont pointSizedFont(const QFont& font);

// Gives every style from `firstStyle` on (the predefined ones included:
// the default, matched and unmatched braces, line numbers, control
// characters, indent guides, call tips) the font's family and size, plain.
// The styles below `firstStyle` are the language's own, set with their
// weights and slants by the highlighter.
void setRemainingStyleFonts(QsciScintilla& editor, const QFont& font, int firstStyle);

}  // namespace vxa
