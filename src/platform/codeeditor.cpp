/*
 * Wraps a Scintilla editor as the IDE's code editor. It loads and saves files in a remembered
 * encoding, keeps bookmarks in a symbol margin, and runs numbered commands: indent, comment, find,
 * replace, go to line, bookmarks and macros. Text is moved as UTF-8 bytes, and program edits pass
 * a read-only editor through ProgramEdit. settingText_ hushes the changed and selChanged signals
 * while a whole new text goes in, and OneChange groups edits into one undo step and one changed
 * signal. Replace All stores bookmark lines per undo token, which onModified applies again on undo
 * and redo. Mouse, key and drop events are sent as signals before the editor acts on them.
 */
#include "platform/codeeditor.h"

#include "platform/codeeditoraccessible.h"
#include "platform/codeeditorcommands.h"
#include "platform/codeeditorfinddialog.h"
#include "platform/codeeditorfont.h"
#include "platform/codeeditorglobals.h"
#include "platform/codeeditorlanguage.h"
#include "platform/codeeditorlexer.h"
#include "platform/codeeditortext.h"
#include "platform/filesync.h"
#include "platform/codeeditoroptionsdialog.h"
#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/wholenumber.h"

#include <Qsci/qscimacro.h>
#include <Qsci/qsciprinter.h>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <limits>

#include <algorithm>
#include <utility>
#include <vector>

namespace vxa {

namespace {

// Marker numbers are bit positions in Scintilla's marker masks, so marker 1 has mask 2. markerAdd
// and markerDelete take the number; the margin mask and the marker searches take the mask.
constexpr int kBookmarkMarker = 1;
constexpr unsigned kBookmarkMask = 1u << kBookmarkMarker;
constexpr int kBookmarkMargin = 0;
constexpr int kLineNumberMargin = 1;

// A press or release passes the single button event->button(), while a move passes
// event->buttons(), which may hold several buttons at once.
int buttonNumber(Qt::MouseButtons buttons) {
  int n = 0;
  if (buttons & Qt::LeftButton) n |= MouseButton::Left;
  if (buttons & Qt::RightButton) n |= MouseButton::Right;
  if (buttons & Qt::MiddleButton) n |= MouseButton::Middle;
  return n;
}

// Only Shift, Ctrl and Alt are carried over; any other modifier is dropped.
int shiftNumber(Qt::KeyboardModifiers modifiers) {
  int n = 0;
  if (modifiers & Qt::ShiftModifier) n |= ShiftState::Shift;
  if (modifiers & Qt::ControlModifier) n |= ShiftState::Ctrl;
  if (modifiers & Qt::AltModifier) n |= ShiftState::Alt;
  return n;
}

// The program may change a read-only editor's text; only the user may not.
class ProgramEdit {
public:
  // The read-only state is read once, when the guard is made. An inner guard inside an outer one
  // finds the editor writable and leaves it alone, so only the outermost guard puts read-only
  // back.
  explicit ProgramEdit(QsciScintilla* editor) : editor_(editor), readOnly_(editor->isReadOnly()) {
    if (readOnly_) editor_->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0L);
  }
  ~ProgramEdit() {
    if (readOnly_) editor_->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1L);
  }

private:
  QsciScintilla* editor_;
  bool readOnly_;
};

// The lines a command on the selection works on: a selection that ends at
// the start of a later line does not take that line in.
std::pair<int, int> selectedLines(const EditorRange& range) {
  int last = range.endLine;
  if (last > range.startLine && range.endColumn == 0) --last;
  return {range.startLine, last};
}

// Removes a whole run of line-end characters, so "abc\r\n" becomes "abc".
QString withoutLineEnd(QString text) {
  while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
  return text;
}

}  // namespace

// The lexer is parented to the editor. The EOL mode set here is only the default: setDocumentBytes
// chooses it again from each new text.
CodeEditor::CodeEditor(QWidget* parent) : QsciScintilla(parent), lexer_(new CodeEditorLexer(this)) {
  installCodeEditorAccessibility();
  profile_ = defaultEditorProfile();
  setUtf8(true);
  setEolMode(EolWindows);
  // Tracking lets mouseMove be emitted while no button is held.
  viewport()->setMouseTracking(true);

  setMarginType(kBookmarkMargin, SymbolMargin);
  setMarginMarkerMask(kBookmarkMargin, int(kBookmarkMask));
  // Sensitive, so that a press there is left to the owner's mouse handling
  // instead of selecting the line.
  setMarginSensitivity(kBookmarkMargin, true);
  // Both margins start with no width; setBookmarkMargin and setLineNumbers open them.
  setMarginWidth(kBookmarkMargin, 0);
  setMarginType(kLineNumberMargin, NumberMargin);
  setMarginMarkerMask(kLineNumberMargin, 0);
  setMarginWidth(kLineNumberMargin, 0);
  // The third margin is given no width at all.
  setMarginWidth(2, 0);
  markerDefine(QsciScintilla::Bookmark, kBookmarkMarker);
  setMarkerBackgroundColor(QColor(0x30, 0x60, 0xD0), kBookmarkMarker);
  setMarkerForegroundColor(QColor(0x10, 0x30, 0x80), kBookmarkMarker);

  // A multi-step undo or redo (a Replace All's, say) is told once, at its
  // last step, so listeners do not run once per place.
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int, int type, const char*, int, int, int, int, int, int token, int) { onModified(type, token); });
  // Caret moves that change no selection come only through SCN_UPDATEUI. checkSelection emits only
  // when the anchor or caret really moved, so a move reported by both signals is told once.
  connect(this, &QsciScintilla::selectionChanged, this, &CodeEditor::checkSelection);
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { checkSelection(); });
  // Styles are applied at once, still with no language, so the profile's font is in place before
  // any text is set.
  applyStyles();
}

CodeEditor::~CodeEditor() = default;

// --- Text ------------------------------------------------------------------------

void CodeEditor::setText(const QString& text) { setText(text, false); }

void CodeEditor::setText(const QString& text, bool markModified) { setDocumentBytes(text.toUtf8(), markModified); }

// Scintilla's own text calls stop at the first NUL; the length-based ones
// carry every byte.
void CodeEditor::setDocumentBytes(const QByteArray& utf8, bool markModified) {
  // A text with any CRLF switches the editor to Windows line ends, and one with only LF to Unix.
  // For example "a\nb\r\n" gives Windows. A text with no line end keeps the current mode.
  if (utf8.contains("\r\n"))
    setEolMode(EolWindows);
  else if (utf8.contains('\n'))
    setEolMode(EolUnix);
  {
    // The SCN_MODIFIED calls made by the clear and the append reach onTextChanged while
    // settingText_ is set and do nothing; the one call after the block tells listeners once.
    ProgramEdit edit(this);
    settingText_ = true;
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    // The undo history is emptied so that an undo cannot bring back the previous document.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    // A new text is shown from its start, whatever the last one scrolled to.
    SendScintilla(SCI_SETXOFFSET, 0L);
    settingText_ = false;
  }
  // The modified flag is set before listeners are told, so they read the new value.
  setModified(markModified);
  onTextChanged();
}

QByteArray CodeEditor::documentBytes() const {
  const long length = SendScintilla(SCI_GETLENGTH);
  // SCI_GETTEXT writes the document plus a terminating NUL, so the buffer holds length+1 bytes and
  // the NUL is cut off afterwards. NULs inside the text are kept.
  QByteArray bytes(length + 1, Qt::Uninitialized);
  SendScintilla(SCI_GETTEXT, static_cast<unsigned long>(length + 1), bytes.data());
  bytes.resize(length);
  return bytes;
}

QString CodeEditor::text() const { return QString::fromUtf8(documentBytes()); }

QString CodeEditor::text(int line) const {
  // The length includes the line's end characters, so the result keeps them; lineText strips them.
  const long length = SendScintilla(SCI_LINELENGTH, static_cast<unsigned long>(line));
  if (line < 0 || line >= lines() || length <= 0) return QString();
  QByteArray bytes(length + 1, Qt::Uninitialized);
  SendScintilla(SCI_GETLINE, static_cast<unsigned long>(line), bytes.data());
  bytes.resize(length);
  return QString::fromUtf8(bytes);
}

void CodeEditor::loadFile(const QString& path) {
  QFile file(path);
  // A missing file and a file that cannot be opened raise different errors.
  if (!file.exists()) throw RuntimeError(errnum::kFileNotFound, QStringLiteral("File not found: ") + path);
  if (!file.open(QIODevice::ReadOnly))
    throw RuntimeError(errnum::kPathFileAccess, QStringLiteral("Path/File access error: ") + path);
  const QByteArray bytes = file.readAll();
  // The detected encoding is kept in encoding_ so that saveFile writes the text back the same way.
  encoding_ = detectEncoding(bytes);
  // UTF-8 goes into the editor as it is; the code page is read into text first.
  if (encoding_ == TextEncoding::Utf8)
    setDocumentBytes(bytes, false);
  else
    setText(decodeText(bytes, encoding_));
  clearUndo();
}

void CodeEditor::saveFile(const QString& path) {
  const QString content = text();
  const EncodedText encoded = encodeText(content, encoding_);
  if (encoded.refusedAt >= 0) {
    const qsizetype at = encoded.refusedAt;
    const int line = int(content.left(at).count(u'\n')) + 1;
    const QString character = content.mid(at, content[at].isHighSurrogate() ? 2 : 1);
    throw RuntimeError(kUnwritableCharacter,
                       QStringLiteral("The character %1 on line %2 cannot be written in this file's "
                                      "encoding, %3; nothing was saved")
                           .arg(characterName(character.toUcs4().value(0)), QString::number(line),
                                encodingName(encoding_)));
  }
  // The working copy is replaced whole or not at all; until it is, the
  // document stays changed.
  const QString why = writeWholeFile(path, encoded.bytes, Durability::NotSynced);
  if (!why.isEmpty()) throw RuntimeError(errnum::kPathFileAccess, unwrittenFileText(path, why));
  // The document counts as saved only once the write has succeeded; a thrown write error leaves it
  // modified.
  setModified(false);
}

// forcedModified_ lets setText(text, true) report a change, even though Scintilla counts the new
// text as unmodified.
bool CodeEditor::modified() const { return forcedModified_ || isModified(); }

void CodeEditor::setModified(bool modified) {
  // True sets only the forced flag. False clears both flags and moves Scintilla's save point to
  // the current text.
  forcedModified_ = modified;
  if (!modified) QsciScintilla::setModified(false);
}

void CodeEditor::insertAt(const QString& text, int line, int column) {
  ProgramEdit edit(this);
  // The line and column are clamped into the document and turned back into a line and column. A
  // line past the end therefore inserts at the document's end.
  const int position = positionOf(line, column);
  const EditorPosition at = lineColumnOf(position);
  QsciScintilla::insertAt(text, at.line, at.column);
}

void CodeEditor::removeSelectedText() {
  ProgramEdit edit(this);
  QsciScintilla::removeSelectedText();
}

QString CodeEditor::lineText(int line) const {
  if (line < 0 || line >= lines()) return QString();
  return withoutLineEnd(text(line));
}

// --- Undo -------------------------------------------------------------------------

void CodeEditor::setUndoLimit(int limit) {
  // A negative limit counts as 0. Scintilla is told only whether to collect undo: any positive
  // limit turns collection on, and 0 turns it off and empties the buffer.
  undoLimit_ = std::max(0, limit);
  SendScintilla(SCI_SETUNDOCOLLECTION, undoLimit_ > 0 ? 1L : 0L);
  if (undoLimit_ == 0) clearUndo();
}

void CodeEditor::clearUndo() { SendScintilla(SCI_EMPTYUNDOBUFFER); }

bool CodeEditor::canCut() const { return hasSelectedText() && !isReadOnly(); }
bool CodeEditor::canCopy() const { return hasSelectedText(); }

bool CodeEditor::canPaste() const {
  // Only text on the clipboard counts; other clipboard data does not make paste possible.
  return !isReadOnly() && !QApplication::clipboard()->text().isEmpty();
}

// --- Margins and bookmarks ------------------------------------------------------------

void CodeEditor::setLineNumbers(bool on) {
  lineNumbers_ = on;
  // Setting the digit count to 0 makes updateLineNumberWidth size the margin again even when the
  // digit count has not changed.
  lineNumberDigits_ = 0;
  updateLineNumberWidth();
}

void CodeEditor::updateLineNumberWidth() {
  if (!lineNumbers_) {
    setMarginWidth(kLineNumberMargin, 0);
    return;
  }
  // The margin is measured as one more nine than the line count has digits: 250 lines gives 3
  // digits, measured as "9999". This runs on every text change, so the width is set only when the
  // digit count changes.
  const int digits = int(QString::number(std::max(1, lines())).size());
  if (digits == lineNumberDigits_) return;
  lineNumberDigits_ = digits;
  setMarginWidth(kLineNumberMargin, QString(digits + 1, '9'));
}

void CodeEditor::setBookmarkMargin(bool on) {
  bookmarkMargin_ = on;
  setMarginWidth(kBookmarkMargin, on ? kBookmarkMarginWidth : 0);
}

bool CodeEditor::hasBookmark(int line) const {
  return line >= 0 && line < lines() && (markersAtLine(line) & kBookmarkMask) != 0;
}

void CodeEditor::setBookmark(int line, bool on) {
  // Out-of-range lines and lines already in the asked-for state are left alone, so each line
  // carries at most one bookmark marker.
  if (line < 0 || line >= lines() || hasBookmark(line) == on) return;
  if (on)
    markerAdd(line, kBookmarkMarker);
  else
    markerDelete(line, kBookmarkMarker);
}

void CodeEditor::toggleBookmark(int line) { setBookmark(line, !hasBookmark(line)); }

void CodeEditor::clearBookmarks() { markerDeleteAll(kBookmarkMarker); }

QList<int> CodeEditor::bookmarks() const {
  QList<int> result;
  // markerFindNext returns -1 once no later line carries the marker, which ends the loop.
  for (int line = markerFindNext(0, kBookmarkMask); line >= 0; line = markerFindNext(line + 1, kBookmarkMask))
    result << line;
  return result;
}

int CodeEditor::nextBookmark(int afterLine) const {
  if (afterLine + 1 >= lines()) return -1;
  return markerFindNext(std::max(0, afterLine + 1), kBookmarkMask);
}

int CodeEditor::previousBookmark(int beforeLine) const {
  if (beforeLine <= 0) return -1;
  // The start is clamped to the last line, so previousBookmark(lines()) searches from the last
  // line for LastBookmark. A start of 0 or less gives -1.
  return markerFindPrevious(std::min(beforeLine - 1, lines() - 1), kBookmarkMask);
}

// The viewport is repainted at once rather than scheduled for a later paint.
void CodeEditor::refresh() { viewport()->repaint(); }

// --- Caret and selection ------------------------------------------------------------------

int CodeEditor::positionOf(int line, int column) const {
  // Positions are clamped. A negative line gives 0 and a line past the end gives the document
  // length. A column of 0 or less gives the line's start, and a column at or past the line's
  // character count gives its end, before the line-end characters. Columns count characters, not
  // UTF-8 bytes.
  if (line < 0) return 0;
  if (line >= lines()) return int(SendScintilla(SCI_GETLENGTH));
  const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
  const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, line);
  if (column <= 0) return int(lineStart);
  const long length = SendScintilla(SCI_COUNTCHARACTERS, lineStart, lineEnd);
  if (column >= length) return int(lineEnd);
  return positionFromLineIndex(line, column);
}

EditorPosition CodeEditor::lineColumnOf(int position) const {
  EditorPosition at;
  lineIndexFromPosition(position, &at.line, &at.column);
  return at;
}

EditorPosition CodeEditor::caretPosition() const {
  return lineColumnOf(int(SendScintilla(SCI_GETCURRENTPOS)));
}

void CodeEditor::setCaretPosition(int line, int column) {
  SendScintilla(SCI_GOTOPOS, positionOf(line, column));
  checkSelection();
}

EditorRange CodeEditor::selection(bool normalized) const {
  int anchor = int(SendScintilla(SCI_GETANCHOR));
  int caret = int(SendScintilla(SCI_GETCURRENTPOS));
  // Without normalizing, the anchor is the start and the caret the end, so a selection made
  // backwards has its start after its end.
  if (normalized && anchor > caret) std::swap(anchor, caret);
  const EditorPosition start = lineColumnOf(anchor);
  const EditorPosition end = lineColumnOf(caret);
  return {start.line, start.column, end.line, end.column};
}

void CodeEditor::setSelection(const EditorRange& range, bool makeVisible) {
  const long anchor = positionOf(range.startLine, range.startColumn);
  const long caret = positionOf(range.endLine, range.endColumn);
  // SCI_SETSEL scrolls the caret into view. Setting the caret and then the anchor marks the same
  // range without scrolling.
  if (makeVisible) {
    SendScintilla(SCI_SETSEL, anchor, caret);
  } else {
    SendScintilla(SCI_SETCURRENTPOS, caret);
    SendScintilla(SCI_SETANCHOR, anchor);
  }
  checkSelection();
}

void CodeEditor::selectLine(int line, bool makeVisible) {
  // For the last line, line + 1 is clamped to the document's end, so the selection runs to the end
  // of the text.
  setSelection({line, 0, line + 1, 0}, makeVisible);
  if (!makeVisible) return;
  ensureLineVisible(line);
  // The caret ends the selection: on a last line without a line end it
  // stands after the line's text, and showing it would scroll the line's
  // start out of view. A selected line is read from its start.
  SendScintilla(SCI_SETXOFFSET, 0L);
}

// --- Points and words ---------------------------------------------------------------------

EditorPosition CodeEditor::positionFromPoint(const QPoint& point) const {
  return lineColumnOf(int(SendScintilla(SCI_POSITIONFROMPOINT, long(point.x()), long(point.y()))));
}

QString CodeEditor::wordAt(const EditorPosition& position) const {
  const long at = positionOf(position.line, position.column);
  // With only word characters counted, a position between spaces gives start equal to end, and so
  // an empty string.
  const long start = SendScintilla(SCI_WORDSTARTPOSITION, at, 1L);
  const long end = SendScintilla(SCI_WORDENDPOSITION, at, 1L);
  if (end <= start) return QString();
  return QString::fromUtf8(bytes(int(start), int(end)).constData());
}

// --- Numbered commands ---------------------------------------------------------------------

bool CodeEditor::execute(int command, const QVariant& data) {
  // The caret line is read before the command runs, so each bookmark command searches from where
  // the caret stood.
  const int caretLine = caretPosition().line;
  auto goToBookmark = [&](int line) {
    // -1 means no bookmark was found; the caret stays where it is.
    if (line < 0) return;
    setCaretPosition(line, 0);
    ensureLineVisible(line);
  };
  switch (command) {
    case EditorCommand::Unindent:
    case EditorCommand::Indent:
      editLines(command);
      return true;
    case EditorCommand::SelectAll:
      selectAll(true);
      checkSelection();
      return true;
    case EditorCommand::GotoLine:
      gotoLine(data);
      return true;
    case EditorCommand::Replace:
    case EditorCommand::Find:
      showFindWindow(data.toString(), command == EditorCommand::Replace);
      return true;
    case EditorCommand::FindNext:
      // With nothing to find yet, the find window opens instead. A failed search is reported by a
      // message, and the command still counts as handled.
      if (editorGlobals().search.findText.isEmpty())
        showFindWindow(QString(), false);
      else if (!findNext())
        msgBox(QStringLiteral("Cannot find \"%1\"").arg(editorGlobals().search.findText));
      return true;
    case EditorCommand::ToggleBookmark:
      toggleBookmark(caretLine);
      return true;
    case EditorCommand::PreviousBookmark:
      goToBookmark(previousBookmark(caretLine));
      return true;
    case EditorCommand::NextBookmark:
      goToBookmark(nextBookmark(caretLine));
      return true;
    case EditorCommand::ClearBookmarks:
      clearBookmarks();
      return true;
    case EditorCommand::FirstBookmark:
      goToBookmark(nextBookmark(-1));
      return true;
    case EditorCommand::LastBookmark:
      goToBookmark(previousBookmark(lines()));
      return true;
    case EditorCommand::RecordMacro:
      toggleMacroRecording();
      return true;
    case EditorCommand::EditorOptions:
      showOptions();
      return true;
    case EditorCommand::CommentBlock:
    case EditorCommand::UncommentBlock:
      commentLines(command == EditorCommand::CommentBlock);
      return true;
    default:
      // False tells the caller the command is not the editor's, so the caller can handle it.
      return false;
  }
}

void CodeEditor::editLines(int command) {
  if (isReadOnly()) return;
  const EditorRange range = selection(true);
  // The lines are worked out from the normalized selection, so a selection made backwards covers
  // the same lines.
  const auto [first, last] = selectedLines(range);
  {
    // All the indents or unindents form one undo step and send one changed signal.
    OneChange change(*this);
    for (int line = first; line <= last; ++line) {
      if (command == EditorCommand::Indent)
        indent(line);
      else
        unindent(line);
    }
  }
  // A selection over several lines is set again to cover them whole, from the first line's start
  // to the start of the line after the last. A repeated Indent then works on the same lines.
  if (last > first) setSelection({first, 0, last + 1, 0}, false);
}

void CodeEditor::commentLines(bool comment) {
  // Commenting needs a language, which says what the comment marks are; without one nothing
  // happens.
  if (isReadOnly() || !language_) return;
  const auto [first, last] = selectedLines(selection(true));
  editCommentMarks(comment, first, last);
  if (last > first) setSelection({first, 0, last + 1, 0}, false);
}

void CodeEditor::editCommentMarks(bool comment, int first, int last) {
  const LanguageDefinition& def = language_->definition();
  OneChange change(*this);
  // A line comment is used when the language has one. A block comment is used only when the
  // language has both a start and an end mark.
  if (!def.lineComment.isEmpty()) {
    const QString& marker = def.lineComment;
    for (int line = first; line <= last; ++line) {
      const QString text = lineText(line);
      if (comment) {
        // Blank lines inside a block stay as they are.
        if (first != last && text.trimmed().isEmpty()) continue;
        // The marker goes in at column 0, before any indentation.
        QsciScintilla::insertAt(marker, line, 0);
      } else {
        // The marker may stand after leading whitespace. With "//", the line "  // x" finds the
        // marker at column 2 and becomes "   x".
        int at = 0;
        while (at < text.size() && text[at].isSpace()) ++at;
        if (text.mid(at).startsWith(marker)) {
          // The removal goes through the selection, so it falls within the same undo step as the
          // rest.
          setSelection({line, at, line, at + int(marker.size())}, false);
          QsciScintilla::removeSelectedText();
        }
      }
    }
  } else if (!def.blockCommentStart.isEmpty() && !def.blockCommentEnd.isEmpty()) {
    // Languages without a line comment wrap the lines in a block comment.
    if (comment) {
      // The end mark goes in before the start mark. Inserting at column 0 first would move the end
      // of the text when the first and last lines are the same, and the end column worked out here
      // would then be wrong.
      QsciScintilla::insertAt(def.blockCommentEnd, last, int(lineText(last).size()));
      QsciScintilla::insertAt(def.blockCommentStart, first, 0);
    } else {
      const int startAt = int(lineText(first).indexOf(def.blockCommentStart));
      const int endAt = int(lineText(last).lastIndexOf(def.blockCommentEnd));
      if (startAt >= 0 && endAt >= 0 && (first != last || endAt >= startAt + int(def.blockCommentStart.size()))) {
        setSelection({last, endAt, last, endAt + int(def.blockCommentEnd.size())}, false);
        QsciScintilla::removeSelectedText();
        setSelection({first, startAt, first, startAt + int(def.blockCommentStart.size())}, false);
        QsciScintilla::removeSelectedText();
      }
    }
  }
}

void CodeEditor::gotoLine(const QVariant& data) {
  bool ok = false;
  // A valid whole number of 0 or more is taken as a line counted from 0. Anything else asks the
  // user.
  int line = data.isValid() ? data.toInt(&ok) : -1;
  if (!ok || line < 0) {
    // Asked for as the margin numbers lines: from 1.
    const auto answer = interaction().input(QStringLiteral("Line number (1 - %1):").arg(lines()),
                                            QStringLiteral("Go To Line"),
                                            QString::number(caretPosition().line + 1));
    // A cancelled prompt and an empty answer both do nothing. An answer that is not read as a
    // number gets a message.
    if (!answer) return;
    // A line past the last one goes to the last one.
    const WholeNumber typed = readWholeNumber(*answer, 1, std::numeric_limits<int>::max());
    if (typed.reading == NumberReading::Empty) return;
    if (typed.reading != NumberReading::Number) {
      msgBox(QStringLiteral("\"%1\" is not a line number.").arg(answer->trimmed()));
      return;
    }
    line = int(typed.value) - 1;
  }
  line = std::min(line, lines() - 1);
  setCaretPosition(line, 0);
  ensureLineVisible(line);
  setFocus();
}

void CodeEditor::showFindWindow(const QString& text, bool replace) {
  // The find window is made on first use as the editor's child and reused after that.
  if (!findDialog_) findDialog_ = new CodeEditorFindDialog(this);
  findDialog_->showFor(text, replace);
}

bool CodeEditor::findNext(bool forward) {
  const EditorSearch& search = editorGlobals().search;
  if (search.findText.isEmpty()) return false;
  int line = -1, index = -1;
  // Forward searches start from the caret. A backward search with a selection starts from the
  // start of the current match, so that match is not found again.
  if (!forward && hasSelectedText()) {
    // Search backwards from the start of the current match.
    const EditorRange range = selection(true);
    line = range.startLine;
    index = range.startColumn;
  }
  // The search wraps around the document's end and shows the match it finds.
  return findFirst(search.findText, false, search.matchCase, search.wholeWord, true, forward, line, index, true);
}

bool CodeEditor::replaceCurrent() {
  const EditorSearch& search = editorGlobals().search;
  if (isReadOnly() || search.findText.isEmpty()) return false;
  const Qt::CaseSensitivity cs = search.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Only a selection that equals the find text, under the case setting, is replaced. Either way
  // the next match is then found, so the first call after a Find only moves to the next match.
  if (hasSelectedText() && selectedText().compare(search.findText, cs) == 0)
    replaceSelectedText(search.replaceText);
  return findNext();
}

// Every match is found in the text as it stands, then the span from the
// first to the last is replaced at once by its new bytes: one change, as
// cheap to make and to undo whatever the number of matches.
int CodeEditor::replaceAll() {
  const EditorSearch& search = editorGlobals().search;
  if (isReadOnly() || search.findText.isEmpty()) return 0;
  const QByteArray find = search.findText.toUtf8(), with = search.replaceText.toUtf8();
  // Replace All searches as plain text, with the same case and whole-word settings as Find.
  SendScintilla(SCI_SETSEARCHFLAGS, (search.matchCase ? SCFIND_MATCHCASE : 0) | (search.wholeWord ? SCFIND_WHOLEWORD : 0));
  const long length = SendScintilla(SCI_GETLENGTH);
  std::vector<std::pair<long, long>> matches;
  for (long from = 0; from < length;) {
    SendScintilla(SCI_SETTARGETRANGE, from, length);
    if (SendScintilla(SCI_SEARCHINTARGET, static_cast<unsigned long>(find.size()), find.constData()) < 0) break;
    const long start = SendScintilla(SCI_GETTARGETSTART), end = SendScintilla(SCI_GETTARGETEND);
    matches.emplace_back(start, end);
    // Each search starts at the end of the last match, so matches never overlap. Moving at least
    // one byte keeps the loop going if a match is empty.
    from = std::max(end, start + 1);
  }
  if (matches.empty()) return 0;
  const long spanStart = matches.front().first, spanEnd = matches.back().second;
  // The old span's bytes are read straight from Scintilla's buffer. Only gaps between matches are
  // copied from it, and the text after the last match lies outside the span.
  const char* old = reinterpret_cast<const char*>(
      SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(spanStart), spanEnd - spanStart));
  QByteArray replaced;
  // For example, a 10-byte span with 3 matches of "ab" replaced by "xyz" reserves 10 + 3 × 1 = 13
  // bytes.
  replaced.reserve(spanEnd - spanStart + qsizetype(matches.size()) * std::max<qsizetype>(0, with.size() - find.size()));
  long at = spanStart;
  for (const auto& [start, end] : matches) {
    replaced.append(old + (at - spanStart), start - at).append(with);
    at = end;
  }
  // A line inside the span loses its bookmark when the span is replaced;
  // each bookmark is set again on its line of the new text, and after an
  // undo or a redo of it.
  BookmarkMove move{bookmarks(), {}};
  const int spanLine = int(SendScintilla(SCI_LINEFROMPOSITION, spanStart));
  const int lineShift = int(replaced.count('\n')) - (int(SendScintilla(SCI_LINEFROMPOSITION, spanEnd)) - spanLine);
  size_t match = 0;
  long shift = 0;
  qsizetype counted = 0;
  int linesBefore = 0;
  // Bookmarks come in ascending line order, so match, shift and counted only move forward as the
  // loop goes on.
  for (int line : move.before) {
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    // A line starting at or before the span's start keeps its number. A line starting after the
    // span's end moves by the line shift.
    if (start <= spanStart || start > spanEnd) {
      move.after.append(start <= spanStart ? line : line + lineShift);
      continue;
    }
    // shift adds up how much longer or shorter the new text is for each match that ends at or
    // before the line's start.
    for (; match < matches.size() && matches[match].second <= start; ++match)
      shift += with.size() - (matches[match].second - matches[match].first);
    // A line that starts inside a match moves to where its replacement starts.
    const bool inside = match < matches.size() && matches[match].first < start;
    const long moved = (inside ? matches[match].first : start) + shift;
    // Line feeds in the new span are counted once, up to the line's new offset, which gives its
    // line in the new text.
    for (; counted < moved - spanStart; ++counted) linesBefore += replaced[counted] == '\n';
    move.after.append(spanLine + linesBefore);
  }
  // The token is the index of this move in bookmarkMoves_; it is carried by both container undo
  // actions.
  const int token = int(bookmarkMoves_.size());
  bookmarkMoves_.push_back(move);
  {
    OneChange change(*this);
    // Marks sit on both sides of the replacement. Whether it is undone or redone, the last step
    // Scintilla performs is then a mark, and onModified uses that mark to set the bookmarks for
    // the text then standing and to end the multi-step change.
    SendScintilla(SCI_ADDUNDOACTION, token, 0L);
    SendScintilla(SCI_SETTARGETRANGE, spanStart, spanEnd);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(replaced.size()), replaced.constData());
    SendScintilla(SCI_ADDUNDOACTION, token, 0L);
    // The new bookmark lines are set here for the change as first made.
    setBookmarkLines(move.after);
    // The last replacement stays selected, as after a Replace.
    const long lastStart = spanStart + replaced.size() - with.size();
    SendScintilla(SCI_SETSEL, lastStart, lastStart + with.size());
  }
  return int(matches.size());
}

// OneChange objects nest. batch_ points to the innermost one, and outer_ keeps the one it
// replaced.
CodeEditor::OneChange::OneChange(CodeEditor& editor) : editor_(editor), outer_(editor.batch_) {
  editor_.batch_ = this;
  editor_.beginUndoAction();
}

CodeEditor::OneChange::~OneChange() {
  editor_.endUndoAction();
  editor_.batch_ = outer_;
  // A change is passed up to the enclosing OneChange, so only the outermost one calls
  // onTextChanged, and only once.
  if (!changed) return;
  if (outer_) outer_->changed = true;
  else editor_.onTextChanged();
}

void CodeEditor::onModified(int type, int token) {
  if (type & SC_MOD_CONTAINER) {
    // Replace All's marks around its change: the bookmarks as they stood
    // before it (an undo) or after it (a redo).
    if (token >= 0 && token < int(bookmarkMoves_.size()))
      setBookmarkLines(type & SC_PERFORMED_UNDO ? bookmarkMoves_[size_t(token)].before
                                                : bookmarkMoves_[size_t(token)].after);
    // Such a mark is the last step of its undo or redo.
    if (std::exchange(multiStepPending_, false)) onTextChanged();
    return;
  }
  // Modifications other than inserting or deleting text, such as styling or markers, are ignored.
  if (!(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))) return;
  if (batch_) {
    batch_->changed = true;
    return;
  }
  // The steps of a multi-step undo or redo before its last are only noted; the last step, or the
  // Replace All mark after it, tells listeners once.
  if ((type & SC_MULTISTEPUNDOREDO) && !(type & SC_LASTSTEPINUNDOREDO)) {
    multiStepPending_ = true;
    return;
  }
  multiStepPending_ = false;
  onTextChanged();
}

void CodeEditor::setBookmarkLines(const QList<int>& lines) {
  // Every bookmark is cleared first, so lines that are not in the list lose theirs.
  markerDeleteAll(kBookmarkMarker);
  for (int line : lines) markerAdd(line, kBookmarkMarker);
}

// A second call ends the recording and stores it in the shared editor globals, so a macro recorded
// in one editor can be played in another.
void CodeEditor::toggleMacroRecording() {
  if (recorder_) {
    recorder_->endRecording();
    editorGlobals().macro = recorder_->save();
    delete recorder_;
    recorder_ = nullptr;
    return;
  }
  recorder_ = new QsciMacro(this);
  recorder_->startRecording();
}

void CodeEditor::playMacro() {
  // Nothing plays when no macro has been recorded or the editor is read-only.
  if (editorGlobals().macro.isEmpty() || isReadOnly()) return;
  QsciMacro macro(editorGlobals().macro, this);
  macro.play();
}

void CodeEditor::showOptions() {
  QStringList styles;
  // The options dialog lists the lexer's style names by number, from 0 up to the style count.
  for (int style = 0; style < lexer_->styleCount(); ++style) styles << lexer_->styleName(style);
  CodeEditorOptionsDialog dialog(profile_, styles, this);
  interaction().showModal(&dialog);
  // A cancelled dialog leaves the profile as it was.
  if (dialog.result() == QDialog::Accepted) setProfile(dialog.profile());
}

// --- Language, profile and styles -------------------------------------------------------------

void CodeEditor::setLanguage(EditorLanguage* language) {
  // Setting the same language again only restyles the text. Switching languages drops the old
  // language's connections, so its signals no longer reach this editor.
  if (language == language_ && language) {
    restyle();
    return;
  }
  if (language_) disconnect(language_, nullptr, this, nullptr);
  language_ = language;
  if (language_) {
    // A change in the word lists only needs restyling; a change in the definition, such as its
    // comment marks or styles, applies everything again.
    connect(language_, &EditorLanguage::wordsChanged, this, &CodeEditor::restyle);
    connect(language_, &EditorLanguage::definitionChanged, this, &CodeEditor::applyStyles);
  }
  applyStyles();
}

void CodeEditor::setProfile(const EditorProfile& profile) {
  profile_ = profile;
  // The font is sized for this editor's vertical DPI before it is stored.
  profile_.font = pointSizedFont(profile.font, logicalDpiY());
  setTabWidth(profile.tabWidth);
  setIndentationWidth(0);  // indent by the tab width
  setIndentationsUseTabs(profile.indentWithTabs);
  setAutoIndent(profile.autoIndent);
  setWhitespaceVisibility(profile.showWhitespace ? WsVisible : WsInvisible);
  applyStyles();
}

void CodeEditor::saveProfile(EditorProfileStore& store) const { saveEditorProfile(profile_, store); }

bool CodeEditor::loadProfile(const EditorProfileStore& store) {
  EditorProfile profile = profile_;
  if (!loadEditorProfile(store, profile)) return false;
  setProfile(profile);
  return true;
}

void CodeEditor::applyStyles() {
  lexer_->setLanguage(language_);
  lexer_->applyStyles(profile_);
  // Setting the lexer again hands every style, the word characters and the
  // defaults to Scintilla and restyles the text.
  setLexer(nullptr);
  setLexer(lexer_);
  // The styles outside the language's own (braces, line numbers, call
  // tips...) were sized from the application font when the editor was made.
  setRemainingStyleFonts(*this, profile_.font, lexer_->styleCount());
  // The font may have changed the width of the digits, so the line-number margin is measured
  // again.
  lineNumberDigits_ = 0;
  updateLineNumberWidth();
}

void CodeEditor::restyle() {
  // Styling starts again from the top as the text comes into view.
  SendScintilla(SCI_STARTSTYLING, 0L, 0L);
  viewport()->update();
}

QString CodeEditor::styleNameAt(const EditorPosition& position) {
  const long at = positionOf(position.line, position.column);
  const long styled = SendScintilla(SCI_GETENDSTYLED);
  // Text past the styled end may hold stale styles, so it is styled up to one past the position
  // before the style is read.
  if (at >= styled) SendScintilla(SCI_COLOURISE, styled, at + 1);
  return lexer_->styleName(int(SendScintilla(SCI_GETSTYLEAT, at)));
}

// --- Printing -------------------------------------------------------------------------------

bool CodeEditor::print() {
  QsciPrinter printer(QPrinter::HighResolution);
  // False when the user cancels the printer choice.
  if (!interaction().choosePrinter(printer, this)) return false;
  return printTo(printer);
}

bool CodeEditor::printTo(QsciPrinter& printer) {
  printer.setWrapMode(WrapWord);
  return printer.printRange(this) != 0;
}

// --- Other --------------------------------------------------------------------------------------

void CodeEditor::setBuiltInContextMenu(bool on) {
  builtInContextMenu_ = on;
  // The policy alone does not stop the request; contextMenuEvent checks the flag as well.
  setContextMenuPolicy(on ? Qt::DefaultContextMenu : Qt::NoContextMenu);
}

void CodeEditor::contextMenuEvent(QContextMenuEvent* event) {
  // The owner's menu opened on the press; the editor's own would cover it.
  // The request reaches the editor through its viewport, whatever the
  // editor's own policy says.
  if (!builtInContextMenu_) {
    event->accept();
    return;
  }
  QsciScintilla::contextMenuEvent(event);
}

void CodeEditor::onTextChanged() {
  // While setDocumentBytes is working, the change is told once afterwards instead.
  if (settingText_) return;
  updateLineNumberWidth();
  emit changed();
  // An edit can move the caret, so the selection is checked after listeners are told.
  checkSelection();
}

void CodeEditor::checkSelection() {
  if (settingText_) return;
  const long anchor = SendScintilla(SCI_GETANCHOR);
  const long caret = SendScintilla(SCI_GETCURRENTPOS);
  // Calls that find the anchor and caret unmoved emit nothing, so repeated checks are harmless.
  if (anchor == lastAnchor_ && caret == lastCaret_) return;
  lastAnchor_ = anchor;
  lastCaret_ = caret;
  emit selChanged();
}

// --- Events: the signal goes out first, then the editor acts ----------------------------------------

void CodeEditor::mousePressEvent(QMouseEvent* event) {
  // A slot connected to the signal may delete the editor. The guard turns null if so, and the
  // handler stops before it touches the editor again.
  QPointer<CodeEditor> self(this);
  const QPoint at = event->position().toPoint();
  emit mouseDown(buttonNumber(event->button()), shiftNumber(event->modifiers()), at.x(), at.y());
  if (!self) return;
  QsciScintilla::mousePressEvent(event);
  checkSelection();
}

void CodeEditor::mouseMoveEvent(QMouseEvent* event) {
  QPointer<CodeEditor> self(this);
  const QPoint at = event->position().toPoint();
  emit mouseMove(buttonNumber(event->buttons()), shiftNumber(event->modifiers()), at.x(), at.y());
  if (!self) return;
  QsciScintilla::mouseMoveEvent(event);
}

void CodeEditor::mouseReleaseEvent(QMouseEvent* event) {
  QPointer<CodeEditor> self(this);
  const QPoint at = event->position().toPoint();
  emit mouseUp(buttonNumber(event->button()), shiftNumber(event->modifiers()), at.x(), at.y());
  if (!self) return;
  QsciScintilla::mouseReleaseEvent(event);
  checkSelection();
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
  QPointer<CodeEditor> self(this);
  bool cancel = false;
  // A listener can set cancel to keep the key from the editor, and also from the macro shortcut
  // below.
  emit keyDown(event->key(), shiftNumber(event->modifiers()), &cancel);
  if (!self) return;
  if (cancel) {
    event->accept();
    return;
  }
  // Ctrl+Shift+P plays the macro recorded last.
  if (event->key() == Qt::Key_P && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
    playMacro();
    event->accept();
    return;
  }
  QsciScintilla::keyPressEvent(event);
  checkSelection();
}

void CodeEditor::dropEvent(QDropEvent* event) {
  // A drag that started in this editor is left to Scintilla. Only text from elsewhere is first
  // offered to listeners, which may take it in the editor's place.
  const bool fromHere = event->source() == this || event->source() == viewport();
  if (!fromHere && event->mimeData()->hasText()) {
    QPointer<CodeEditor> self(this);
    bool handled = false;
    emit textDropped(event->mimeData()->text(), &handled);
    if (!self) return;
    if (handled) {
      event->acceptProposedAction();
      return;
    }
  }
  QsciScintilla::dropEvent(event);
}

}  // namespace vxa
