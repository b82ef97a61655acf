#include "platform/codeeditoraccessible.h"

#include "platform/accessibletext.h"

#include "platform/codeeditorfont.h"

#include "platform/codeeditor.h"
#include "platform/codeeditortext.h"

#include <Qsci/qscilexer.h>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>
#include <vector>

namespace vxa {

namespace {

using Sci = QsciScintillaBase;

// The length in bytes of the character that starts the bytes, counted as
// Scintilla's character index counts it: a well-formed UTF-8 sequence is
// one character, any other byte a character of its own.
int characterBytes(const unsigned char* bytes, qsizetype available) {
  const unsigned char lead = bytes[0];
  const auto trail = [&](int i) { return i < available && (bytes[i] & 0xC0) == 0x80; };
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return trail(1) ? 2 : 1;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!trail(1) || !trail(2)) return 1;
    if (lead == 0xE0 && bytes[1] < 0xA0) return 1;   // overlong
    if (lead == 0xED && bytes[1] >= 0xA0) return 1;  // a surrogate half's code
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!trail(1) || !trail(2) || !trail(3)) return 1;
    if (lead == 0xF0 && bytes[1] < 0x90) return 1;   // overlong
    if (lead == 0xF4 && bytes[1] >= 0x90) return 1;  // past U+10FFFF
    return 4;
  }
  return 1;
}

// Offsets against Scintilla's byte positions. Scintilla keeps the character
// offset of every line's start; within a line, the byte position of each
// character is worked out once and kept for the last line asked, so a
// client that asks for every character of a range in turn (as Qt's bridge
// does for a range's extents) is answered in constant time per character.
// What is kept is forgotten at every change of the text.
class CharacterMap {
public:
  explicit CharacterMap(const QsciScintillaBase& editor) : editor_(editor) {
    call(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF32);
  }

  void forget() {
    line_.number = -1;
    count_ = -1;
  }

  // Scintilla's own count of each line's first character goes wrong when an
  // edit splits or joins a CR LF pair (one line end becoming two, or two
  // one), and stays wrong for every later question. An edit that touches a
  // line end has the count made anew before the next question; other edits
  // (typing within a line) keep it.
  void forgetAfter(int type, long position, const char* text, long changed) {
    forget();
    if (indexStale_) return;
    const auto lineEndByte = [](char c) { return c == '\r' || c == '\n'; };
    const long after = (type & Sci::SC_MOD_INSERTTEXT) ? position + changed : position;
    const auto byteAt = [this](long at) {
      return at < 0 || at >= length() ? '\0' : char(call(Sci::SCI_GETCHARAT, at));
    };
    bool touches = lineEndByte(byteAt(position - 1)) || lineEndByte(byteAt(after));
    for (long i = 0; text && !touches && i < changed; ++i) touches = lineEndByte(text[i]);
    indexStale_ = touches;
  }

  // Makes Scintilla's count anew when an edit left it in doubt.
  void refreshIndex() const {
    if (!indexStale_) return;
    indexStale_ = false;
    call(Sci::SCI_RELEASELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF32);
    call(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF32);
  }

  long call(unsigned message, long wParam = 0, long lParam = 0) const {
    return editor_.SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
  }

  long length() const { return call(Sci::SCI_GETLENGTH); }
  int count() const {
    if (count_ < 0) count_ = lineStartOffset(int(call(Sci::SCI_GETLINECOUNT)));
    return count_;
  }
  int lineOf(long position) const { return int(call(Sci::SCI_LINEFROMPOSITION, position)); }
  long lineStart(int line) const { return call(Sci::SCI_POSITIONFROMLINE, line); }
  // Where the next line starts, or the end of the text after the last line.
  long lineFollowing(int line) const {
    const long next = call(Sci::SCI_POSITIONFROMLINE, line + 1);
    return next < 0 ? length() : next;
  }
  // The offset of the line's first character; the line after the last one
  // starts at the end of the text.
  int lineStartOffset(int line) const {
    refreshIndex();
    return int(call(Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF32));
  }

  // The offset of the character that holds the position.
  int offsetOf(long position) const {
    const Line& line = lineAt(lineOf(position));
    const auto after = std::upper_bound(line.starts.begin(), line.starts.end(), position - line.start);
    return line.firstOffset + int(after - line.starts.begin()) - 1;
  }

  // Where the character at an offset in [0, count()) lies.
  struct Character {
    int line;
    long position;
    // The next character's position: a line end's CR and LF are two.
    long next;
    // Whether it is a character of the line end.
    bool lineEnd;
    // Where the line's text ends and its line end begins.
    long contentEnd;
  };
  Character characterAt(int offset) const {
    const Line& line = lineHolding(offset);
    const size_t index = size_t(std::clamp(offset - line.firstOffset, 0, int(line.starts.size()) - 2));
    return {line.number, line.start + line.starts[index], line.start + line.starts[index + 1],
            line.starts[index] >= line.contentLength, line.start + line.contentLength};
  }

  // The grapheme cluster that holds the character at an offset in
  // [0, count()), as the positions of its first character and of the
  // character after it: a combining accent or a skin tone lies within the
  // letter or emoji it is drawn with. A line end is no part of a cluster.
  std::pair<long, long> clusterOf(int offset) const {
    const Line& line = lineHolding(offset);
    const int index = std::clamp(offset - line.firstOffset, 0, int(line.starts.size()) - 2);
    const int contentCharacters = line.contentCharacters();
    if (index >= contentCharacters) return {line.start + line.starts[size_t(index)], line.start + line.starts[size_t(index) + 1]};
    // Characters of one byte before and after are clusters of their own;
    // only text beyond ASCII asks the boundary finder, once a line.
    const auto ascii = [&](int i) { return i >= contentCharacters || line.byteAt(i) < 0x80; };
    if (ascii(index) && ascii(index + 1)) return {line.start + line.starts[size_t(index)], line.start + line.starts[size_t(index) + 1]};
    const std::vector<int>& bounds = line.clusterBounds(contentCharacters);
    const auto after = std::upper_bound(bounds.begin(), bounds.end(), index);
    const int first = after == bounds.begin() ? index : *(after - 1);
    const int next = after == bounds.end() ? contentCharacters : *after;
    return {line.start + line.starts[size_t(first)], line.start + line.starts[size_t(next)]};
  }

  // The position of the character at the offset, in [0, count()].
  long positionOf(int offset) const {
    const Line& line = lineHolding(offset);
    const int index = std::clamp(offset - line.firstOffset, 0, int(line.starts.size()) - 1);
    return line.start + line.starts[size_t(index)];
  }

  QString textBetween(long from, long to) const { return QString::fromUtf8(bytesBetween(from, to)); }

private:
  struct Line {
    int number = -1;
    long start = 0;
    int firstOffset = 0;
    // Each character's start in bytes from the line's start, then the
    // line's length.
    std::vector<int> starts;
    // The length of the line without its line end.
    int contentLength = 0;
    // The line's bytes, kept for the clusters of text beyond ASCII.
    QByteArray bytes;
    // The index of the first character of each grapheme cluster of the
    // line's text; worked out when first asked.
    mutable std::vector<int> clusters;

    unsigned char byteAt(int character) const { return static_cast<unsigned char>(bytes[starts[size_t(character)]]); }
    int contentCharacters() const {
      return int(std::lower_bound(starts.begin(), starts.end(), contentLength) - starts.begin());
    }
    // The boundary finder reads the text as UTF-16; each of the map's
    // characters (a byte that is not UTF-8 among them) is one code point
    // of it, so its boundaries map back to characters one for one.
    const std::vector<int>& clusterBounds(int characters) const {
      if (!clusters.empty()) return clusters;
      QString text;
      std::vector<int> characterAt;  // the character each UTF-16 unit belongs to
      for (int i = 0; i < characters; ++i) {
        const QByteArray one = bytes.mid(starts[size_t(i)], starts[size_t(i) + 1] - starts[size_t(i)]);
        QString decoded = QString::fromUtf8(one);
        if (decoded.isEmpty() || decoded.toUcs4().size() != 1) decoded = QString(QChar::ReplacementCharacter);
        text += decoded;
        characterAt.insert(characterAt.end(), size_t(decoded.size()), i);
      }
      QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
      for (qsizetype at = 0; at >= 0 && at < text.size(); at = finder.toNextBoundary()) clusters.push_back(characterAt[size_t(at)]);
      if (clusters.empty()) clusters.push_back(0);
      return clusters;
    }
  };

  // The line that holds the offset; the kept line when it does, without a
  // question to Scintilla. The end of the text belongs to the last line.
  const Line& lineHolding(int offset) const {
    const int index = offset - line_.firstOffset;
    if (line_.number >= 0 && index >= 0 && index + 1 < int(line_.starts.size())) return line_;
    refreshIndex();
    return lineAt(int(call(Sci::SCI_LINEFROMINDEXPOSITION, offset, Sci::SC_LINECHARACTERINDEX_UTF32)));
  }

  const Line& lineAt(int number) const {
    if (number == line_.number) return line_;
    line_.number = number;
    line_.start = lineStart(number);
    line_.firstOffset = lineStartOffset(number);
    const QByteArray bytes = bytesBetween(line_.start, lineFollowing(number));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int size = int(bytes.size());
    // What a very long line took is given back once a shorter one is kept.
    if (line_.starts.capacity() > 2 * size_t(size) + 4096) line_.starts = std::vector<int>();
    line_.starts.clear();
    line_.starts.reserve(size_t(size) + 1);
    for (int at = 0; at < size; at += characterBytes(data + at, size - at)) line_.starts.push_back(at);
    line_.starts.push_back(size);
    line_.contentLength = int(call(Sci::SCI_GETLINEENDPOSITION, number) - line_.start);
    line_.bytes = bytes;
    line_.clusters.clear();
    return line_;
  }

  QByteArray bytesBetween(long from, long to) const {
    if (to <= from) return {};
    QByteArray bytes(to - from + 1, Qt::Uninitialized);
    editor_.SendScintilla(Sci::SCI_GETTEXTRANGE, from, to, bytes.data());
    bytes.resize(to - from);
    return bytes;
  }

  const QsciScintillaBase& editor_;
  mutable Line line_;
  mutable int count_ = -1;
  mutable bool indexStale_ = false;
};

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
                             public AccessibleTextPieces,
                             public QAccessibleEditableTextInterface {
public:
  explicit CodeEditorAccessible(CodeEditor* editor)
      : QAccessibleWidget(editor, QAccessible::EditableText), map_(*editor) {
    // The caret's moves are told to the client, which reads the line or
    // word the caret reached.
    cursorWatch_ = QObject::connect(editor, &QsciScintillaBase::SCN_UPDATEUI, editor,
                                    [this](int) { reportCursorMove(); });
    textWatch_ = QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED, editor,
                                  [this](int position, int type, const char* text, int length, int, int, int, int,
                                         int, int) {
                                    if (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))
                                      map_.forgetAfter(type, position, text, length);
                                  });
  }
  ~CodeEditorAccessible() override {
    QObject::disconnect(cursorWatch_);
    QObject::disconnect(textWatch_);
  }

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
    const CharacterMap& m = map();
    const int count = m.count();
    m.call(Sci::SCI_SETSEL, m.positionOf(std::clamp(startOffset, 0, count)),
           m.positionOf(std::clamp(endOffset, 0, count)));
  }
  int cursorPosition() const override { return map().offsetOf(map().call(Sci::SCI_GETCURRENTPOS)); }
  void setCursorPosition(int position) override {
    const CharacterMap& m = map();
    m.call(Sci::SCI_GOTOPOS, m.positionOf(std::clamp(position, 0, m.count())));
  }

  // --- Text ------------------------------------------------------------------------
  QString text(int startOffset, int endOffset) const override {
    const CharacterMap& m = map();
    const int count = m.count();
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset, 0, count);
    if (endOffset <= startOffset) return {};
    return m.textBetween(m.positionOf(startOffset), m.positionOf(endOffset));
  }
  int characterCount() const override { return map().count(); }

  // --- Where the text lies -----------------------------------------------------------
  // Three questions to Scintilla for most characters: a client that joins
  // every character's box of a long text (as Qt's bridge does for a range's
  // extents) asks this once per character.
  QRect characterRect(int offset) const override {
    const CharacterMap& m = map();
    if (offset < 0 || offset >= m.count()) return {};
    const auto [line, position, characterNext, lineEnd, contentEnd] = m.characterAt(offset);
    // A character inside a grapheme cluster is drawn with the cluster, and
    // Scintilla places it at the cluster's end: it is given the cluster's box.
    const auto [clusterStart, next] = lineEnd ? std::pair{position, characterNext} : m.clusterOf(offset);
    // A line end's characters lie one after another where the line's text
    // ends, on its last row: Scintilla puts the position between a CR and
    // its LF at the row's start.
    const long placed = lineEnd ? contentEnd : clusterStart;
    int x = int(m.call(Sci::SCI_POINTXFROMPOSITION, 0, placed));
    const int y = int(m.call(Sci::SCI_POINTYFROMPOSITION, 0, placed));
    int width = 0;
    // Without wrapping, the next character of the line is on the same row.
    if (!lineEnd &&
        (m.call(Sci::SCI_GETWRAPMODE) == Sci::SC_WRAP_NONE || int(m.call(Sci::SCI_POINTYFROMPOSITION, 0, next)) == y))
      width = int(m.call(Sci::SCI_POINTXFROMPOSITION, 0, next)) - x;
    // A line end, or the last character of a wrapped row, is given the
    // width of a blank in its style.
    if (width <= 0) {
      const long style = m.call(Sci::SCI_GETSTYLEAT, position);
      width = int(editor().SendScintilla(Sci::SCI_TEXTWIDTH, static_cast<unsigned long>(style), " "));
    }
    // The LF of a CR LF: after the CR.
    if (lineEnd) x += int(position - placed) * width;
    const int height = int(m.call(Sci::SCI_TEXTHEIGHT, line));
    return QRect(editor().viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height));
  }

  int offsetAtPoint(const QPoint& point) const override {
    const CharacterMap& m = map();
    const QPoint local = editor().viewport()->mapFromGlobal(point);
    const long position = m.call(Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, local.x(), local.y());
    if (position >= 0 && position < m.length()) return m.offsetOf(position);
    // Scintilla finds no character past a line's text: a point in a line
    // end's box is that character of the line end.
    const int line = m.lineOf(m.call(Sci::SCI_CHARPOSITIONFROMPOINT, local.x(), local.y()));
    const long contentEnd = m.call(Sci::SCI_GETLINEENDPOSITION, line);
    const int first = m.offsetOf(contentEnd);
    for (int offset = first; offset < first + int(m.lineFollowing(line) - contentEnd); ++offset)
      if (characterRect(offset).contains(point)) return offset;
    return -1;
  }

  void scrollToSubstring(int startIndex, int endIndex) override {
    const CharacterMap& m = map();
    const int count = m.count();
    m.call(Sci::SCI_SCROLLRANGE, m.positionOf(std::clamp(endIndex, 0, count)),
           m.positionOf(std::clamp(startIndex, 0, count)));
  }

  // The look of the run of text in one style around the offset, within its
  // line: font family and size, weight, slant, colours, underline.
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    const CharacterMap& m = map();
    const int count = m.count();
    if (offset == -2) offset = cursorPosition();
    // At the end of the text a client means the last character.
    if (offset == -1 || offset == count) offset = count - 1;
    *startOffset = *endOffset = -1;
    if (offset < 0 || offset >= count) return {};

    const int line = m.lineOf(m.positionOf(offset));
    const auto styleOf = [&m](int at) { return m.call(Sci::SCI_GETSTYLEAT, m.positionOf(at)); };
    const long style = styleOf(offset);
    const int lineFirst = m.lineStartOffset(line);
    const int lineNext = m.lineStartOffset(line + 1);
    int start = offset;
    while (start > lineFirst && styleOf(start - 1) == style) --start;
    int end = offset + 1;
    while (end < lineNext && styleOf(end) == style) ++end;
    *startOffset = start;
    *endOffset = end;

    QString attrs;
    const auto add = [&attrs](const char* name, const QString& value) {
      attrs += QLatin1String(name) + QLatin1Char(':') + value + QLatin1Char(';');
    };
    add("font-family", QLatin1Char('"') + accessibleFontFamily(styleFamily(style)) + QLatin1Char('"'));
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
    const CharacterMap& m = map();
    const int count = m.count();
    const long start = m.positionOf(std::clamp(startOffset, 0, count));
    const long end = m.positionOf(std::clamp(endOffset, 0, count));
    // A lone surrogate half (what is left of a character cut in two) has
    // no UTF-8 form: the edit is refused rather than another character
    // written in its place.
    const EncodedText encoded = encodeText(text, TextEncoding::Utf8);
    if (end < start || encoded.refusedAt >= 0) return;
    const QByteArray& bytes = encoded.bytes;
    // The target is shared with the editor's own search; it is put back.
    const long targetStart = m.call(Sci::SCI_GETTARGETSTART);
    const long targetEnd = m.call(Sci::SCI_GETTARGETEND);
    m.call(Sci::SCI_SETTARGETRANGE, start, end);
    editor().SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    m.call(Sci::SCI_SETTARGETRANGE, targetStart, targetEnd);
  }

private:
  const CodeEditor& editor() const { return *static_cast<const CodeEditor*>(widget()); }
  const CharacterMap& map() const { return map_; }

  QString styleFamily(long style) const {
    const long length = editor().SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style),
                                               static_cast<void*>(nullptr));
    QByteArray name(length + 1, '\0');
    editor().SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style), static_cast<void*>(name.data()));
    return QString::fromUtf8(name.constData(), length);
  }

  // The piece around the offset that the boundary kind delimits; (-1, -1)
  // for an offset outside the text.
  std::pair<int, int> pieceAt(int offset, QAccessible::TextBoundaryType type) const override {
    const CharacterMap& m = map();
    const int count = m.count();
    if (offset < 0 || offset > count) return {-1, -1};
    if (type == QAccessible::NoBoundary) return {0, count};
    const int line = m.lineOf(m.positionOf(offset));
    const int lineFirst = m.lineStartOffset(line);
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary)
      return {lineFirst, m.lineStartOffset(line + 1)};
    // Each character of a line end is a piece of its own: a client that
    // reads character by character reaches the LF of a CR LF too.
    const long contentEnd = m.call(Sci::SCI_GETLINEENDPOSITION, line);
    if (offset >= m.offsetOf(contentEnd)) return {offset, std::min(offset + 1, count)};
    const QString content = m.textBetween(m.lineStart(line), contentEnd);
    const auto [start, end] = pieceAround(content, utf16Index(content, offset - lineFirst), finderKind(type));
    return {lineFirst + int(charactersIn(QStringView(content).left(start))),
            lineFirst + int(charactersIn(QStringView(content).left(end)))};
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
  QMetaObject::Connection textWatch_;
  CharacterMap map_;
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
