#pragma once
// A point inside the character at a line and column of an editor, in
// pixels of its client area, as mouse events deliver them.
#include "platform/codeeditor.h"

#include <QPoint>

namespace vxa::test {

inline QPoint pointOfCharacter(const CodeEditor& editor, int line, int column) {
  const long pos = editor.positionFromLineIndex(line, column);
  return {int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, pos)) + 1,
          int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, pos)) + 2};
}

}  // namespace vxa::test
