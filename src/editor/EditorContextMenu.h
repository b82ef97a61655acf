#pragma once
// Mouse presses in the main window's editors and their shared context menu
// (mnuPopupCodePage). Every press is remembered for the commands that act on
// the text under the last press. A right press moves the caret to the
// point, decides which entries apply to the word there and opens the menu;
// a press in the bookmark margin toggles the line's bookmark; any other
// press goes to the click expansion. The commands behind the entries belong
// to their own features; this only sets which are enabled.
#include <QPoint>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace vxa {

class CodeEditor;
class EditorHover;
class EditorPaneHost;

// The entries of the context menu, in their order.
struct CodePageMenu {
  QMenu* mnuPopupCodePage = nullptr;
  QAction* mnuPopupJumpToThisState = nullptr;
  QAction* mnuPopupFetchPromptText = nullptr;
  QAction* mnuPopupPlayWavFile = nullptr;
  QAction* mnuPopupEditPromptFile = nullptr;
  QAction* mnuViewRawPromptINI = nullptr;
  QAction* mnuPopupInsertWavFile = nullptr;
  QAction* mnuPopupToggleBookmark = nullptr;
  QAction* mnuPopupAddToDo = nullptr;
  QAction* mnuPopupSearchAcrossfiles = nullptr;
  QMenu* popupTemplateList = nullptr;  // "Insert Code Template"
  QAction* mnuPopupPaste = nullptr;
};

// Whether a line (double quotes dropped) holds "goto" or "gosub" with one of
// the usual spacings around "=", followed directly by the word.
bool bIsJumpLineTo(const QString& lineText, const QString& word);

class EditorContextMenu {
public:
  // The menu belongs to the window; it stays hidden until a right press.
  EditorContextMenu(EditorPaneHost& host, EditorHover& hover, QWidget* window);

  const CodePageMenu& menu() const { return menu_; }

  void scriptEditor_MouseDown(int button, int shift, int x, int y);
  void phraseEditor_MouseDown(int button, int shift, int x, int y);
  void codeMaxBonus_MouseDown(CodeEditor* editor, int button, int shift, int x, int y);
  // Text handed to the script or phrase editor (dropped on it): its first
  // line is a server path to open; empty lets the user pick a file.
  void textEvent(const QString& text);

  // Where the last press fell, in pixels of its editor, whatever the button.
  int lLastMouseX = 0;
  int lLastMouseY = 0;
  QPoint lastPress() const { return {lLastMouseX, lLastMouseY}; }
  // The word under the last right press, which the menu's entries act on.
  const QString& pressedWord() const { return pressedWord_; }
  // That word when the press offered the jump to it as a state; empty
  // otherwise, so nothing reads the menu item's enabled flag as state.
  const QString& pressedStateName() const { return pressedStateName_; }

private:
  enum class Kind { Script, Phrase, Extra };
  void mouseDown(Kind kind, CodeEditor* editor, int button, int shift, int x, int y);
  void marginPress(CodeEditor& editor, int x, int y);
  void rightPress(Kind kind, CodeEditor& editor, int x, int y);
  bool offersJump(CodeEditor& editor, int line, const QString& word);
  void offerJump(CodeEditor& editor, int line, const QString& word);
  void setPromptEntries(const QString& word);
  void disablePromptEntries();

  EditorPaneHost& host_;
  EditorHover& hover_;
  CodePageMenu menu_;
  QString pressedWord_;
  QString pressedStateName_;
};

}  // namespace vxa
