#pragma once
// The program's code editor control: one Scintilla editor with the
// operations, numbered commands and events the windows rely on. Lines and
// columns count from 0; a column counts characters (a tab is one).
//
// Events are delivered before the editor acts on them: mouseDown, mouseMove,
// mouseUp and keyDown are emitted from the event handlers before Scintilla
// sees the event, so a handler can record where the mouse was pressed, move
// the caret first, or veto a key. changed() follows every change of the
// text and selChanged() every move of the caret or selection.
#include "platform/codeeditorlanguage.h"
#include "platform/codeeditorprofile.h"
#include "platform/codeeditortext.h"

#include <Qsci/qsciscintilla.h>
#include <QPointer>
#include <QVariant>
#include <vector>

class QsciMacro;
class QsciPrinter;

namespace vxa {

class CodeEditorFindDialog;
class CodeEditorLexer;

struct EditorPosition {
  int line = 0;
  int column = 0;
  bool operator==(const EditorPosition&) const = default;
};

// A selection: its start is where it was begun (the anchor), its end is the
// caret, unless it was asked for normalised (start before end).
struct EditorRange {
  int startLine = 0;
  int startColumn = 0;
  int endLine = 0;
  int endColumn = 0;
  bool operator==(const EditorRange&) const = default;
};

// Mouse buttons and shift states as the program's handlers number them.
namespace MouseButton {
constexpr int Left = 1, Right = 2, Middle = 4;
}
namespace ShiftState {
constexpr int Shift = 1, Ctrl = 2, Alt = 4;
}

class CodeEditor : public QsciScintilla {
  Q_OBJECT
public:
  // The bookmark margin is the leftmost margin; a press with x below this
  // width falls in it.
  static constexpr int kBookmarkMarginWidth = 23;

  explicit CodeEditor(QWidget* parent = nullptr);
  ~CodeEditor() override;

  // --- Text -------------------------------------------------------------
  // Replaces the whole text. The editor is left unmodified; the change
  // event follows once. Works on a read-only editor as well (read-only
  // keeps the user from editing, not the program).
  void setText(const QString& text) override;
  void setText(const QString& text, bool markModified);
  // The whole text, NUL characters included (Scintilla's own text() ends
  // at the first NUL). text(line) keeps its line end.
  using QsciScintilla::text;
  QString text() const;
  QString text(int line) const;
  // Loads a file in the encoding its bytes show (codeeditortext.h), byte
  // for byte, clears the undo history and the modified flag. Throws
  // vxa::RuntimeError 53 or 75.
  void loadFile(const QString& path);
  // Writes the text in the encoding the file was loaded with, replacing the
  // file whole, and clears the modified flag. A character that encoding
  // cannot hold throws RuntimeError kUnwritableCharacter and writes nothing;
  // a failed write throws 75. The editor then stays modified.
  void saveFile(const QString& path);
  static constexpr int kUnwritableCharacter = 5;
  TextEncoding encoding() const { return encoding_; }
  bool modified() const;
  void setModified(bool modified) override;
  void insertAt(const QString& text, int line, int column) override;
  void removeSelectedText() override;
  int lineCount() const { return lines(); }
  QString lineText(int line) const;  // without its line end

  // --- Undo -------------------------------------------------------------
  // 0 keeps no undo history at all; any other value keeps it (Scintilla
  // keeps every step, so a limit above 0 is not a cap).
  int undoLimit() const { return undoLimit_; }
  void setUndoLimit(int limit);
  void clearUndo();
  bool canUndo() const { return isUndoAvailable(); }
  bool canRedo() const { return isRedoAvailable(); }
  bool canCut() const;
  bool canCopy() const;
  bool canPaste() const;

  // --- Margins and bookmarks ------------------------------------------------
  bool lineNumbers() const { return lineNumbers_; }
  void setLineNumbers(bool on);
  bool bookmarkMargin() const { return bookmarkMargin_; }
  void setBookmarkMargin(bool on);
  bool hasBookmark(int line) const;
  void setBookmark(int line, bool on);
  void toggleBookmark(int line);
  void clearBookmarks();
  QList<int> bookmarks() const;
  int nextBookmark(int afterLine) const;      // -1 when none follows
  int previousBookmark(int beforeLine) const;  // -1 when none precedes
  // Repaints at once (after bookmarks changed under a mouse press).
  void refresh();

  // --- Caret and selection --------------------------------------------------
  EditorPosition caretPosition() const;
  // Moves the caret (dropping the selection); a line or column beyond the
  // text is taken as its end.
  void setCaretPosition(int line, int column);
  EditorRange selection(bool normalized = true) const;
  void setSelection(const EditorRange& range, bool makeVisible = true);
  // Selects a whole line, from its start to the start of the next line.
  void selectLine(int line, bool makeVisible = true);

  // --- Points and words -----------------------------------------------------
  // The text position nearest to a point in pixels of the editor's client
  // area (as the mouse events deliver them); a point in the margins gives
  // the start of the line beside it.
  EditorPosition positionFromPoint(const QPoint& point) const;
  // The word at a position as the language's word characters delimit it;
  // "" when the position is not in or just behind a word.
  QString wordAt(const EditorPosition& position) const;

  // --- Numbered commands ------------------------------------------------------
  // Runs one of the EditorCommand numbers; returns false for an unknown
  // number, which does nothing.
  bool execute(int command, const QVariant& data = QVariant());
  // The search behind Find, Replace and Find next; the search text and
  // options are shared by all editors. Wraps around; false when not found.
  bool findNext(bool forward = true);
  bool replaceCurrent();
  int replaceAll();
  void showFindWindow(const QString& text, bool replace);
  bool isRecordingMacro() const { return recorder_ != nullptr; }
  void playMacro();

  // --- Language, profile and styles -----------------------------------------
  // Setting the same language again takes up changed word lists at once.
  void setLanguage(EditorLanguage* language);
  EditorLanguage* language() const { return language_; }
  const EditorProfile& profile() const { return profile_; }
  // Every style of the editor takes the profile's font size; a font sized
  // in pixels is kept as the same size in points.
  void setProfile(const EditorProfile& profile);
  void saveProfile(EditorProfileStore& store) const;
  // Returns false (and changes nothing) when the store holds no profile.
  bool loadProfile(const EditorProfileStore& store);
  // The style name at a position ("Comment", "String", a word set's name,
  // "Default"), styling the text up to there first.
  QString styleNameAt(const EditorPosition& position);

  // --- Printing ---------------------------------------------------------------
  // Asks the user for a printer through the interaction seam and prints
  // the whole text; false when cancelled or failed.
  bool print();
  bool printTo(QsciPrinter& printer);

  // --- Other ---------------------------------------------------------------------
  // The program's note on the editor (an extra editor keeps its file's
  // server path here).
  const QString& tag() const { return tag_; }
  void setTag(const QString& tag) { tag_ = tag; }
  // Scintilla's own context menu (cut, copy, paste...). Editors whose owner
  // opens its own menu on a right press switch it off.
  void setBuiltInContextMenu(bool on);
  bool builtInContextMenu() const { return builtInContextMenu_; }

signals:
  void changed();
  void selChanged();
  void mouseDown(int button, int shift, int x, int y);
  void mouseMove(int button, int shift, int x, int y);
  void mouseUp(int button, int shift, int x, int y);
  // key is a Qt::Key; setting *cancel keeps the editor from acting on it.
  void keyDown(int key, int shift, bool* cancel);
  // Text dropped from outside the editor; setting *handled keeps it from
  // being inserted.
  void textDropped(const QString& text, bool* handled);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void setDocumentBytes(const QByteArray& utf8, bool markModified);
  QByteArray documentBytes() const;
  int positionOf(int line, int column) const;
  EditorPosition lineColumnOf(int position) const;
  void onTextChanged();
  void onModified(int type, int token);
  void setBookmarkLines(const QList<int>& lines);
  void checkSelection();
  void updateLineNumberWidth();
  void applyStyles();
  void restyle();
  void editLines(int command);
  void commentLines(bool comment);
  void editCommentMarks(bool comment, int first, int last);
  void gotoLine(const QVariant& data);
  void showOptions();
  void toggleMacroRecording();

  CodeEditorLexer* lexer_;
  QPointer<EditorLanguage> language_;
  EditorProfile profile_;
  QPointer<CodeEditorFindDialog> findDialog_;
  QsciMacro* recorder_ = nullptr;
  QString tag_;
  int undoLimit_ = 100;
  bool lineNumbers_ = false;
  bool bookmarkMargin_ = false;
  bool forcedModified_ = false;
  bool settingText_ = false;
  // An edit of many places (Replace All, the line commands): one undo
  // step, and the listeners told once, at its end, when it changed text.
  struct OneChange {
    explicit OneChange(CodeEditor& editor);
    ~OneChange();
    OneChange(const OneChange&) = delete;
    OneChange& operator=(const OneChange&) = delete;
    CodeEditor& editor_;
    OneChange* outer_;
    bool changed = false;
  };
  OneChange* batch_ = nullptr;
  bool multiStepPending_ = false;
  // The bookmark lines before and after each Replace All, for its undo and
  // redo; the index is the mark Replace All leaves in the undo history.
  struct BookmarkMove {
    QList<int> before, after;
  };
  std::vector<BookmarkMove> bookmarkMoves_;
  bool builtInContextMenu_ = true;
  TextEncoding encoding_ = TextEncoding::Utf8;
  int lineNumberDigits_ = 0;
  long lastAnchor_ = -1;
  long lastCaret_ = -1;
};

}  // namespace vxa
