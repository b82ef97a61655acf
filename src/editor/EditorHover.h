#pragma once
// Hover texts and click expansions. While the mouse moves over an editor,
// its tip shows the value of the macro under the pointer or, in a
// phrase-server file, the wave file of the prompt under it. A left click on
// such a word, with expansions on, writes the macro's value (or, in the
// script editor, the prompt's wave file and wording) into the macro panes.
// Values are shown as plain text, never interpreted as markup.
#include <QString>

namespace vxa {

class CodeEditor;
class EditorPaneHost;

// A word holding one of these is never looked up (paths, quoted and
// markup text).
bool bHasExcludedCharacter(const QString& word);

class EditorHover {
public:
  explicit EditorHover(EditorPaneHost& host) : host_(host) {}

  // Every mouse move over an editor, whatever buttons are held.
  void CodeViewMouseMove(int button, int shift, int x, int y);
  // Presses that are neither right presses nor margin presses.
  void codePageMouseDown(int button, int shift, int x, int y);
  // Tab 2, or an extra tab whose file's extension is "ps" in any case.
  bool bIsPhraseFile(int iTab);

  // The last word the hover looked at, shared by all editors.
  const QString& rememberedWord() const { return rememberedWord_; }

private:
  void showExpansion(const QString& text);

  EditorPaneHost& host_;
  QString rememberedWord_;
};

}  // namespace vxa
