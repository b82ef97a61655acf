/*
 * Highlights a QScintilla editor's text by an EditorLanguage. styleText widens the requested range
 * to whole lines and hands each line to styleMarkup for markup languages, or to styleLine
 * otherwise. Both paint the line byte by byte with setStyling, using the language's compiled byte
 * tables, word hash and literals. The state a line ends in is saved as its Scintilla line state,
 * and the next line starts from that state. setLanguage fixes the name and word characters
 * reported to Scintilla, and applyStyles turns the language and profile into a colour and font for
 * each style number.
 */
#include "platform/codeeditorlexer.h"

#include "platform/codeeditorlanguage.h"

#include <Qsci/qsciscintilla.h>
#include <cstring>

namespace vxa {

namespace {

constexpr int kDefault = int(BaseStyle::Default);
constexpr int kComment = int(BaseStyle::Comment);
constexpr int kString = int(BaseStyle::String);
constexpr int kNumber = int(BaseStyle::Number);
constexpr int kOperator = int(BaseStyle::Operator);
constexpr int kSection = int(BaseStyle::Section);
constexpr int kTag = int(BaseStyle::Tag);
constexpr int kAttribute = int(BaseStyle::Attribute);
constexpr int kEntity = int(BaseStyle::Entity);

// Line states kept by Scintilla between styling calls.
constexpr int kStateNormal = 0;
// These are the values stored with SCI_SETLINESTATE; styleLine keeps only kStateBlockComment and
// treats any other value as kStateNormal.
constexpr int kStateBlockComment = 1;
constexpr int kStateInTag = 2;

inline unsigned char byteAt(const char* text, int i) { return static_cast<unsigned char>(text[i]); }

// Returns false for an empty marker, so a language without that marker never matches one; the
// bounds test runs first, so memcmp never reads past `length`.
bool startsWithAt(const char* text, int length, int at, const QByteArray& marker) {
  return !marker.isEmpty() && at + marker.size() <= length &&
         std::memcmp(text + at, marker.constData(), size_t(marker.size())) == 0;
}

int findFrom(const char* text, int length, int from, const QByteArray& marker) {
  for (int i = from; i + marker.size() <= length; ++i)
    if (std::memcmp(text + i, marker.constData(), size_t(marker.size())) == 0) return i;
  return -1;
}

// Where a line's text ends, before its line break.
int lineContentEnd(const char* text, int length) {
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) --length;
  return length;
}

// Just past the end marker of a block comment carried over from the line
// before; -1 when the comment runs on past this line.
int blockCommentEnd(const CompiledLanguage& lang, const char* text, int contentEnd) {
  const int close = findFrom(text, contentEnd, 0, lang.blockEnd);
  return close < 0 ? -1 : close + int(lang.blockEnd.size());
}

inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

CodeEditorLexer::CodeEditorLexer(QObject* parent) : QsciLexerCustom(parent) {}

// The name is kept as UTF-8 bytes because language() returns a pointer into them. Word characters
// are the ASCII letters and digits, plus each byte from 0x21 to 0x7F in the definition's
// wordCharacters (or "_" with no language), with no duplicates.
void CodeEditorLexer::setLanguage(EditorLanguage* language) {
  language_ = language;
  languageName_ = language ? language->name().toUtf8() : QByteArray();
  wordChars_ = QByteArrayLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  const QString extra = language ? language->definition().wordCharacters : QStringLiteral("_");
  for (QChar c : extra)
    if (c.unicode() < 0x80 && c.unicode() > 0x20 && !wordChars_.contains(char(c.unicode())))
      wordChars_ += char(c.unicode());
}

int CodeEditorLexer::styleCount() const {
  return kBaseStyleCount + (language_ ? int(language_->definition().wordSets.size()) : 0);
}

QString CodeEditorLexer::styleName(int style) const {
  if (style >= 0 && style < kBaseStyleCount) return baseStyleName(BaseStyle(style));
  if (language_) {
    const auto& sets = language_->definition().wordSets;
    const int index = style - kBaseStyleCount;
    if (index >= 0 && index < sets.size()) return sets[index].name;
  }
  return QString();
}

const char* CodeEditorLexer::language() const {
  return languageName_.isEmpty() ? "Text" : languageName_.constData();
}

QString CodeEditorLexer::description(int style) const { return styleName(style); }

const char* CodeEditorLexer::wordCharacters() const { return wordChars_.constData(); }

// The text colour is the profile's override for Default, else the language's Default colour, else
// black; the paper is the profile's background, else the language's, else white. Overrides match
// style names in any case, and an invalid colour counts as none. With no language an empty
// definition is read.
void CodeEditorLexer::applyStyles(const EditorProfile& profile) {
  const LanguageDefinition empty;
  const LanguageDefinition& def = language_ ? language_->definition() : empty;
  auto overrideFor = [&](const QString& name) -> QColor {
    for (auto it = profile.colours.begin(); it != profile.colours.end(); ++it)
      if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return QColor();
  };
  QColor text = overrideFor(baseStyleName(BaseStyle::Default));
  if (!text.isValid()) text = def.style(BaseStyle::Default).color;
  if (!text.isValid()) text = Qt::black;
  QColor paper = profile.background.isValid() ? profile.background : def.background;
  if (!paper.isValid()) paper = Qt::white;

  setDefaultColor(text);
  setDefaultPaper(paper);
  setDefaultFont(profile.font);
  // Each style takes the override, else the language colour, else the text colour, with the
  // language's bold and italic on the profile's font. Every style gets the same paper and
  // end-of-line fill, so line ends show one background.
  for (int style = 0; style < styleCount(); ++style) {
    const TextStyle& ts =
        style < kBaseStyleCount ? def.baseStyles[style] : def.wordSets[style - kBaseStyleCount].style;
    QColor colour = overrideFor(styleName(style));
    if (!colour.isValid()) colour = ts.color.isValid() ? ts.color : text;
    QFont font = profile.font;
    font.setBold(ts.bold);
    font.setItalic(ts.italic);
    setColor(colour, style);
    setPaper(paper, style);
    setFont(font, style);
    setEolFill(true, style);
  }
}

int CodeEditorLexer::wordStyle(const CompiledLanguage& lang, const char* word, int length,
                               int fallback) const {
  const auto it = lang.words.constFind(lang.fold(word, length));
  return it == lang.words.constEnd() ? fallback : it.value();
}

// Returns the byte length of the first literal matching at `text` and sets *style, or returns 0.
// Literals are stored longest first, so with "<=" and "<" defined, "<=x" gives 2. Text bytes are
// ASCII lower-cased unless the language is case-sensitive.
int CodeEditorLexer::literalAt(const CompiledLanguage& lang, const char* text, int length,
                               int* style) const {
  for (const auto& literal : lang.literals) {
    const int n = int(literal.text.size());
    if (n > length) continue;
    bool equal = true;
    for (int i = 0; i < n && equal; ++i) {
      const char c = lang.caseSensitive ? text[i] : asciiLower(text[i]);
      equal = c == literal.text[i];
    }
    if (equal) {
      *style = literal.style;
      return n;
    }
  }
  return 0;
}

// The range may start mid-line, so styling restarts at the first line's start and ends where the
// line after lastLine begins; a result below `from` means there is no such line, and the document
// length is used.
void CodeEditorLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (!ed || end <= start) return;
  const int firstLine = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
  const int lastLine = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1));
  const int from = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine));
  int to = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lastLine + 1));
  if (to < from) to = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  const QByteArray bytes = ed->bytes(from, to);
  const char* text = bytes.constData();

  // Styling starts once here, and each setStyling call continues where the last one ended, so
  // every line must be painted fully and in order, exactly `length` bytes, or all later styles
  // shift.
  startStyling(from);
  if (!language_) {
    setStyling(to - from, kDefault);
    return;
  }
  const CompiledLanguage& lang = language_->compiled();
  int state = firstLine > 0
                  ? int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, firstLine - 1))
                  : kStateNormal;
  for (int line = firstLine; line <= lastLine; ++line) {
    const int lineFrom = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line)) - from;
    int lineTo = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1)) - from;
    if (line == lastLine || lineTo < lineFrom) lineTo = to - from;
    const int length = lineTo - lineFrom;
    state = lang.markup ? styleMarkup(lang, text + lineFrom, length, state)
                        : styleLine(lang, text + lineFrom, length, state);
    ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, state);
  }
}

// Returns the state the next line starts in. After a carried-over comment and an optional section
// header, each position is tried in order: blanks, line comment, block comment, string, literal,
// word or number, operator, other.
int CodeEditorLexer::styleLine(const CompiledLanguage& lang, const char* text, int length, int state) {
  const int contentEnd = lineContentEnd(text, length);
  if (state != kStateBlockComment) state = kStateNormal;
  int i = 0;
  auto paint = [&](int upTo, int style) {
    if (upTo > i) setStyling(upTo - i, style);
    i = upTo;
  };

  if (state == kStateBlockComment) {
    const int end = blockCommentEnd(lang, text, contentEnd);
    if (end < 0) {
      paint(length, kComment);
      return kStateBlockComment;
    }
    paint(end, kComment);
    state = kStateNormal;
  } else if (lang.sectionHeaders) {
    // In "  [main] x" the blanks get Default, "[main]" gets Section, and the scan continues at the
    // space; a '[' with no ']' is styled normally.
    int first = 0;
    while (first < contentEnd && (text[first] == ' ' || text[first] == '\t')) ++first;
    if (first < contentEnd && text[first] == '[') {
      const int close = findFrom(text, contentEnd, first + 1, QByteArrayLiteral("]"));
      if (close > 0) {
        paint(first, kDefault);
        paint(close + 1, kSection);
      }
    }
  }

  while (i < contentEnd) {
    const unsigned char ch = byteAt(text, i);
    int literalStyle = 0;
    int literalLength = 0;
    if (ch == ' ' || ch == '\t') {
      int j = i;
      while (j < contentEnd && (text[j] == ' ' || text[j] == '\t')) ++j;
      paint(j, kDefault);
    } else if (startsWithAt(text, contentEnd, i, lang.lineComment)) {
      paint(contentEnd, kComment);
    } else if (startsWithAt(text, contentEnd, i, lang.blockStart)) {
      // When the end marker is not on this line, the comment carries to the next line, unless the
      // language has no end marker; then it ends with the line.
      const int close = findFrom(text, contentEnd, i + int(lang.blockStart.size()), lang.blockEnd);
      if (close < 0 || lang.blockEnd.isEmpty()) {
        paint(contentEnd, kComment);
        state = lang.blockEnd.isEmpty() ? kStateNormal : kStateBlockComment;
      } else {
        paint(close + int(lang.blockEnd.size()), kComment);
      }
    } else if (lang.stringByte[ch]) {
      int j = i + 1;
      while (j < contentEnd) {
        if (lang.escape && text[j] == lang.escape) {
          j += 2;
          continue;
        }
        if (byteAt(text, j) == ch) {
          ++j;
          break;
        }
        ++j;
      }
      paint(std::min(j, contentEnd), kString);
    } else if ((literalLength = literalAt(lang, text + i, contentEnd - i, &literalStyle)) > 0) {
      paint(i + literalLength, literalStyle);
    } else if (lang.wordByte[ch]) {
      int j = i;
      // With numbers on, a token starting with a digit takes in dots as well as word bytes, so
      // "3.14f" is one Number; "x1" is looked up as a word.
      const bool number = lang.numbers && ch >= '0' && ch <= '9';
      while (j < contentEnd && (lang.wordByte[byteAt(text, j)] || (number && text[j] == '.'))) ++j;
      paint(j, number ? kNumber : wordStyle(lang, text + i, j - i, kDefault));
    } else if (lang.operatorByte[ch]) {
      paint(i + 1, kOperator);
    } else {
      paint(i + 1, kDefault);
    }
  }
  // The line-break bytes get Comment while a block comment carries on, which completes the line's
  // `length` bytes.
  paint(length, state == kStateBlockComment ? kComment : kDefault);
  return state;
}

// Inside a tag, the first word is the tag name and later words are attributes, unless the word
// hash gives them a style. An open tag carries to the next line as kStateInTag. This path has no
// line comments, literals or section headers.
int CodeEditorLexer::styleMarkup(const CompiledLanguage& lang, const char* text, int length, int state) {
  const int contentEnd = lineContentEnd(text, length);
  int i = 0;
  bool expectName = false;
  auto paint = [&](int upTo, int style) {
    if (upTo > i) setStyling(upTo - i, style);
    i = upTo;
  };
  // A '<' opens a tag only when followed by '/', '?', '!' or a word byte, so "a < b" stays plain
  // text.
  auto isNameStart = [&](int at) {
    if (at >= contentEnd) return false;
    const unsigned char c = byteAt(text, at);
    return c == '/' || c == '?' || c == '!' || lang.wordByte[c];
  };

  if (state == kStateBlockComment) {
    const int end = blockCommentEnd(lang, text, contentEnd);
    if (end < 0) {
      paint(length, kComment);
      return kStateBlockComment;
    }
    paint(end, kComment);
    state = kStateNormal;
  }

  while (i < contentEnd) {
    const unsigned char ch = byteAt(text, i);
    if (state == kStateInTag) {
      if (ch == '>') {
        paint(i + 1, kTag);
        state = kStateNormal;
      } else if ((ch == '/' || ch == '?') && i + 1 < contentEnd && text[i + 1] == '>') {
        paint(i + 2, kTag);
        state = kStateNormal;
      } else if (lang.stringByte[ch]) {
        int j = i + 1;
        while (j < contentEnd && byteAt(text, j) != ch) ++j;
        paint(std::min(j + 1, contentEnd), kString);
      } else if (lang.wordByte[ch]) {
        int j = i;
        while (j < contentEnd && lang.wordByte[byteAt(text, j)]) ++j;
        paint(j, wordStyle(lang, text + i, j - i, expectName ? kTag : kAttribute));
        expectName = false;
      } else if (lang.operatorByte[ch]) {
        paint(i + 1, kOperator);
      } else {
        paint(i + 1, kDefault);
      }
      continue;
    }
    if (startsWithAt(text, contentEnd, i, lang.blockStart)) {
      const int close = findFrom(text, contentEnd, i + int(lang.blockStart.size()), lang.blockEnd);
      if (close < 0 || lang.blockEnd.isEmpty()) {
        paint(contentEnd, kComment);
        state = lang.blockEnd.isEmpty() ? kStateNormal : kStateBlockComment;
      } else {
        paint(close + int(lang.blockEnd.size()), kComment);
      }
    } else if (ch == '<' && isNameStart(i + 1)) {
      const unsigned char next = byteAt(text, i + 1);
      // For "</div>", "</" is painted as Tag, and expectName makes "div" a Tag too.
      paint(i + ((next == '/' || next == '?' || next == '!') ? 2 : 1), kTag);
      state = kStateInTag;
      expectName = true;
    } else if (ch == '&') {
      int j = i + 1;
      while (j < contentEnd && j - i < 12 && (lang.wordByte[byteAt(text, j)] || text[j] == '#')) ++j;
      paint(j < contentEnd && text[j] == ';' ? j + 1 : i + 1, j < contentEnd && text[j] == ';' ? kEntity : kDefault);
    } else {
      // A text run stops before '<', '&' or a block-comment start, so the next pass of the loop
      // can check each of them.
      int j = i + 1;
      while (j < contentEnd && text[j] != '<' && text[j] != '&' &&
             !startsWithAt(text, contentEnd, j, lang.blockStart))
        ++j;
      paint(j, kDefault);
    }
  }
  paint(length, state == kStateBlockComment ? kComment : kDefault);
  return state;
}

}  // namespace vxa
