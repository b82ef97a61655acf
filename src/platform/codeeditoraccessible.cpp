#include "platform/codeeditoraccessible.h"

#include "platform/codeeditorfont.h"

#include "platform/codeeditor.h"

#include <Qsci/qscilexer.h>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>

namespace vxa {

namespace {

using Sci = QsciScintillaBase;

// Offsets against Scintilla's byte positions. Scintilla keeps the UTF-16
// offset of every line's start once asked to, so a conversion walks one
// line at most: a client that asks for every character's box of a long
// text is answered in time linear in the text.
class Utf16Positions {
public:
  explicit Utf16Positions(const QsciScintillaBase& editor) : editor_(editor) {
    if (!(call(Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF16))
      call(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
  }

  long call(unsigned message, long wParam = 0, long lParam = 0) const {
    return editor_.SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
  }

  long length() const { return call(Sci::SCI_GETLENGTH); }
  int count() const { return offsetOf(length()); }
  int lineOf(long position) const { return int(call(Sci::SCI_LINEFROMPOSITION, position)); }
  long lineStart(int line) const { return call(Sci::SCI_POSITIONFROMLINE, line); }
  // Where the next line starts, or the end of the text after the last line.
  long lineFollowing(int line) const {
    const long next = call(Sci::SCI_POSITIONFROMLINE, line + 1);
    return next < 0 ? length() : next;
  }
  int lineStartOffset(int line) const {
    return int(call(Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF16));
  }

  int offsetOf(long position) const {
    const int line = lineOf(position);
    return lineStartOffset(line) + int(call(Sci::SCI_COUNTCODEUNITS, lineStart(line), position));
  }

  // The position of the character that holds the offset (an offset inside
  // a surrogate pair gives the pair's start). offset is in [0, count()].
  long positionOf(int offset) const {
    const int line = int(call(Sci::SCI_LINEFROMINDEXPOSITION, offset, Sci::SC_LINECHARACTERINDEX_UTF16));
    long position = lineStart(line);
    int units = lineStartOffset(line);
    const long end = length();
    while (units < offset && position < end) {
      const long next = call(Sci::SCI_POSITIONAFTER, position);
      const int width = next - position >= 4 ? 2 : 1;  // four UTF-8 bytes are two UTF-16 units
      if (units + width > offset) break;
      units += width;
      position = next;
    }
    return position;
  }

  QString textBetween(long from, long to) const {
    if (to <= from) return {};
    QByteArray bytes(to - from + 1, '\0');
    editor_.SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, bytes.data());
    return QString::fromUtf8(bytes.constData(), to - from);
  }

private:
  const QsciScintillaBase& editor_;
};

// The piece of text around index that a boundary finder of the given kind
// delimits, as [start, end).
std::pair<int, int> pieceAround(const QString& text, int index, QTextBoundaryFinder::BoundaryType type) {
  QTextBoundaryFinder finder(type, text);
  finder.setPosition(index);
  const qsizetype start = finder.isAtBoundary() ? index : finder.toPreviousBoundary();
  finder.setPosition(index);
  const qsizetype end = finder.toNextBoundary();
  return {int(std::max<qsizetype>(start, 0)), int(end < 0 ? text.size() : end)};
}

QString escapedFamily(QString family) {
  for (const char* special : {"\\", ":", ",", "=", ";", "\""})
    family.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
  return family;
}

QString rgb(long bgr) {
  return QStringLiteral("rgb(%1,%2,%3)").arg(bgr & 0xff).arg((bgr >> 8) & 0xff).arg((bgr >> 16) & 0xff);
}

// The size in points of a style's font. A font given in pixels reaches
// Scintilla without a point size (it keeps -1), so its size is taken from
// the font the style was given, its pixels converted at the screen's
// resolution.
qreal stylePointSize(const QsciScintilla& editor, int style) {
  const long hundredths = editor.SendScintilla(Sci::SCI_STYLEGETSIZEFRACTIONAL, static_cast<unsigned long>(style));
  if (hundredths > 0) return hundredths / qreal(Sci::SC_FONT_SIZE_MULTIPLIER);
  const QFont font = editor.lexer() ? editor.lexer()->font(style) : editor.font();
  return pointSizedFont(font, editor.logicalDpiY()).pointSizeF();
}

class CodeEditorAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
  explicit CodeEditorAccessible(CodeEditor* editor) : QAccessibleWidget(editor, QAccessible::EditableText) {
    // The caret's moves are told to the client, which reads the line or
    // word the caret reached.
    cursorWatch_ = QObject::connect(editor, &QsciScintillaBase::SCN_UPDATEUI, editor,
                                    [this](int) { reportCursorMove(); });
  }
  ~CodeEditorAccessible() override { QObject::disconnect(cursorWatch_); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State st = QAccessibleWidget::state();
    st.multiLine = true;
    st.selectableText = true;
    if (map().call(Sci::SCI_GETREADONLY))
      st.readOnly = true;
    else
      st.editable = true;
    return st;
  }

  using QAccessibleWidget::text;

  // --- Selection and caret ---------------------------------------------------
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    const long start = map().call(Sci::SCI_GETSELECTIONSTART);
    const long end = map().call(Sci::SCI_GETSELECTIONEND);
    if (selectionIndex != 0 || start == end) return;
    *startOffset = map().offsetOf(start);
    *endOffset = map().offsetOf(end);
  }
  int selectionCount() const override {
    return map().call(Sci::SCI_GETSELECTIONSTART) == map().call(Sci::SCI_GETSELECTIONEND) ? 0 : 1;
  }
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) map().call(Sci::SCI_SETEMPTYSELECTION, map().call(Sci::SCI_GETCURRENTPOS));
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex != 0) return;
    const Utf16Positions m = map();
    const int count = m.count();
    m.call(Sci::SCI_SETSEL, m.positionOf(std::clamp(startOffset, 0, count)),
           m.positionOf(std::clamp(endOffset, 0, count)));
  }
  int cursorPosition() const override { return map().offsetOf(map().call(Sci::SCI_GETCURRENTPOS)); }
  void setCursorPosition(int position) override {
    const Utf16Positions m = map();
    m.call(Sci::SCI_GOTOPOS, m.positionOf(std::clamp(position, 0, m.count())));
  }

  // --- Text ------------------------------------------------------------------------
  QString text(int startOffset, int endOffset) const override {
    const Utf16Positions m = map();
    const int count = m.count();
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset, 0, count);
    if (endOffset <= startOffset) return {};
    return m.textBetween(m.positionOf(startOffset), m.positionOf(endOffset));
  }
  int characterCount() const override { return map().count(); }

  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                       int* endOffset) const override {
    return pieceText(pieceAt(offset, type), startOffset, endOffset);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                           int* endOffset) const override {
    const auto [start, end] = pieceAt(offset, type);
    return pieceText(start > 0 ? pieceAt(start - 1, type) : std::pair{-1, -1}, startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                          int* endOffset) const override {
    const auto [start, end] = pieceAt(offset, type);
    const bool last = start < 0 || end >= characterCount();
    return pieceText(last ? std::pair{-1, -1} : pieceAt(end, type), startOffset, endOffset);
  }

  // --- Where the text lies -----------------------------------------------------------
  QRect characterRect(int offset) const override {
    const Utf16Positions m = map();
    if (offset < 0 || offset >= m.count()) return {};
    const long position = m.positionOf(offset);
    const int line = m.lineOf(position);
    const int x = int(m.call(Sci::SCI_POINTXFROMPOSITION, 0, position));
    const int y = int(m.call(Sci::SCI_POINTYFROMPOSITION, 0, position));
    int width = 0;
    if (position < m.call(Sci::SCI_GETLINEENDPOSITION, line)) {
      const long next = m.call(Sci::SCI_POSITIONAFTER, position);
      if (int(m.call(Sci::SCI_POINTYFROMPOSITION, 0, next)) == y)
        width = int(m.call(Sci::SCI_POINTXFROMPOSITION, 0, next)) - x;
    }
    // A line end, or the last character of a wrapped row, is given the
    // width of a blank in its style.
    if (width <= 0) {
      const long style = m.call(Sci::SCI_GETSTYLEAT, position);
      width = int(editor().SendScintilla(Sci::SCI_TEXTWIDTH, static_cast<unsigned long>(style), " "));
    }
    const int height = int(m.call(Sci::SCI_TEXTHEIGHT, line));
    return QRect(editor().viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height));
  }

  int offsetAtPoint(const QPoint& point) const override {
    const Utf16Positions m = map();
    const QPoint local = editor().viewport()->mapFromGlobal(point);
    const long position = m.call(Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, local.x(), local.y());
    return position < 0 || position >= m.length() ? -1 : m.offsetOf(position);
  }

  void scrollToSubstring(int startIndex, int endIndex) override {
    const Utf16Positions m = map();
    const int count = m.count();
    m.call(Sci::SCI_SCROLLRANGE, m.positionOf(std::clamp(endIndex, 0, count)),
           m.positionOf(std::clamp(startIndex, 0, count)));
  }

  // The look of the run of text in one style around the offset, within its
  // line: font family and size, weight, slant, colours, underline.
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    const Utf16Positions m = map();
    const int count = m.count();
    if (offset == -2) offset = cursorPosition();
    // At the end of the text a client means the last character.
    if (offset == -1 || offset == count) offset = count - 1;
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset >= count) return {};

    const long position = m.positionOf(offset);
    const int line = m.lineOf(position);
    const long style = m.call(Sci::SCI_GETSTYLEAT, position);
    long start = position;
    while (start > m.lineStart(line)) {
      const long before = m.call(Sci::SCI_POSITIONBEFORE, start);
      if (m.call(Sci::SCI_GETSTYLEAT, before) != style) break;
      start = before;
    }
    long end = m.call(Sci::SCI_POSITIONAFTER, position);
    const long lineEnd = m.lineFollowing(line);
    while (end < lineEnd && m.call(Sci::SCI_GETSTYLEAT, end) == style) end = m.call(Sci::SCI_POSITIONAFTER, end);
    *startOffset = m.offsetOf(start);
    *endOffset = m.offsetOf(end);

    QString attrs;
    const auto add = [&attrs](const char* name, const QString& value) {
      attrs += QLatin1String(name) + QLatin1Char(':') + value + QLatin1Char(';');
    };
    add("font-family", QLatin1Char('"') + escapedFamily(styleFamily(style)) + QLatin1Char('"'));
    add("font-size", QString::number(stylePointSize(editor(), int(style)), 'g', 4) + QLatin1String("pt"));
    add("font-weight", QLatin1String(m.call(Sci::SCI_STYLEGETWEIGHT, style) > QsciScintillaBase::SC_WEIGHT_NORMAL
                                         ? "bold"
                                         : "normal"));
    add("font-style", QLatin1String(m.call(Sci::SCI_STYLEGETITALIC, style) ? "italic" : "normal"));
    add("color", rgb(m.call(Sci::SCI_STYLEGETFORE, style)));
    add("background-color", rgb(m.call(Sci::SCI_STYLEGETBACK, style)));
    if (m.call(Sci::SCI_STYLEGETUNDERLINE, style)) add("text-underline-type", QStringLiteral("single"));
    return attrs;
  }

  // --- Editing ---------------------------------------------------------------------------
  // Scintilla refuses these on a read-only editor, as it refuses typing.
  void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    const Utf16Positions m = map();
    const int count = m.count();
    const long start = m.positionOf(std::clamp(startOffset, 0, count));
    const long end = m.positionOf(std::clamp(endOffset, 0, count));
    if (end < start) return;
    // The target is shared with the editor's own search; it is put back.
    const long targetStart = m.call(Sci::SCI_GETTARGETSTART);
    const long targetEnd = m.call(Sci::SCI_GETTARGETEND);
    const QByteArray bytes = text.toUtf8();
    m.call(Sci::SCI_SETTARGETRANGE, start, end);
    editor().SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    m.call(Sci::SCI_SETTARGETRANGE, targetStart, targetEnd);
  }

private:
  const CodeEditor& editor() const { return *static_cast<const CodeEditor*>(widget()); }
  Utf16Positions map() const { return Utf16Positions(editor()); }

  QString styleFamily(long style) const {
    const long length = editor().SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style),
                                               static_cast<void*>(nullptr));
    QByteArray name(length + 1, '\0');
    editor().SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style), static_cast<void*>(name.data()));
    return QString::fromUtf8(name.constData(), length);
  }

  // The piece around the offset that the boundary kind delimits; (-1, -1)
  // for an offset outside the text.
  std::pair<int, int> pieceAt(int offset, QAccessible::TextBoundaryType type) const {
    const Utf16Positions m = map();
    const int count = m.count();
    if (offset < 0 || offset > count) return {-1, -1};
    if (type == QAccessible::NoBoundary) return {0, count};
    const int line = m.lineOf(m.positionOf(offset));
    const int lineOffset = m.lineStartOffset(line);
    const long following = m.lineFollowing(line);
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary)
      return {lineOffset, m.offsetOf(following)};
    const QTextBoundaryFinder::BoundaryType kind = type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme
                                                   : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                                       : QTextBoundaryFinder::Sentence;
    const auto [start, end] = pieceAround(m.textBetween(m.lineStart(line), following), offset - lineOffset, kind);
    return {lineOffset + start, lineOffset + end};
  }

  QString pieceText(std::pair<int, int> piece, int* startOffset, int* endOffset) const {
    *startOffset = piece.first;
    *endOffset = piece.second;
    return piece.first < 0 ? QString() : text(piece.first, piece.second);
  }

  void reportCursorMove() {
    if (!QAccessible::isActive()) return;
    const int offset = cursorPosition();
    if (offset == lastCursor_) return;
    lastCursor_ = offset;
    QAccessibleTextCursorEvent event(object(), offset);
    QAccessible::updateAccessibility(&event);
  }

  QMetaObject::Connection cursorWatch_;
  int lastCursor_ = -1;
};

QAccessibleInterface* codeEditorAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String(CodeEditor::staticMetaObject.className())) return nullptr;
  auto* editor = qobject_cast<CodeEditor*>(object);
  return editor ? new CodeEditorAccessible(editor) : nullptr;
}

}  // namespace

void installCodeEditorAccessibility() {
  // Qt asks the most derived class first, so this answers for the editor
  // before the library's own interface for its base class is considered.
  QAccessible::installFactory(codeEditorAccessible);
}

}  // namespace vxa
