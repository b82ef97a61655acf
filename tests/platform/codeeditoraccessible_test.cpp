// What an assistive client reads of a code editor, asked in process as a
// screen reader's bridge asks it: through the editor's accessible text.
#include "platform/codeeditor.h"
#include "support/qtprinters.h"

#include <QAccessible>
#include <QStringList>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

using namespace vxa;

namespace {

class CodeEditorAccessibleTest : public testing::Test {
protected:
  void SetUp() override {
    editor.resize(600, 800);
    editor.show();
  }

  QAccessibleTextInterface& textOf() {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&editor);
    if (!accessible || !accessible->textInterface()) throw std::runtime_error("the editor has no accessible text");
    return *accessible->textInterface();
  }

  // The box a client computes for a range: every character's box from
  // start to end, both included, put together.
  QRect rangeExtents(int start, int end) {
    QRect box = textOf().characterRect(start);
    for (int i = start + 1; i <= end; ++i) box |= textOf().characterRect(i);
    return box;
  }

  // The box the editor itself draws the character at byte position in.
  QRect drawnBox(long position) {
    const int x = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
    const int y = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
    const long next = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
    const int nextX = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, next));
    const int line = int(editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    const int height = int(editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    return QRect(editor.viewport()->mapToGlobal(QPoint(x, y)), QSize(nextX - x, height));
  }

  CodeEditor editor;
};

QString numberedLines(int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += QStringLiteral("line %1 holds a few words\n").arg(i, 2, 10, QLatin1Char('0'));
  return text;
}

TEST_F(CodeEditorAccessibleTest, EveryCharacterHasTheBoxItIsDrawnIn) {
  const QString text = numberedLines(40);
  editor.setText(text);
  ASSERT_EQ(textOf().characterCount(), text.size());
  ASSERT_GT(text.size(), 500);

  struct Case { int line, column; };
  for (const Case c : {Case{0, 0}, Case{0, 5}, Case{3, 7}, Case{18, 20}, Case{39, 0}}) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " column " << c.column);
    const int offset = c.line * int(text.indexOf('\n') + 1) + c.column;
    const QRect box = textOf().characterRect(offset);
    EXPECT_EQ(box, drawnBox(offset));
    EXPECT_GT(box.width(), 0);
    if (c.line > 0) EXPECT_GT(box.top(), textOf().characterRect(0).bottom());
    EXPECT_EQ(textOf().offsetAtPoint(box.center()), offset);
  }
  EXPECT_NE(textOf().characterRect(500), textOf().characterRect(0));
}

TEST_F(CodeEditorAccessibleTest, TheWholeTextsExtentsCoverEveryLine) {
  const QString text = numberedLines(40);
  editor.setText(text);
  const int count = textOf().characterCount();
  const QRect whole = rangeExtents(0, count);
  const QRect first = textOf().characterRect(0);
  const QRect lastLine = textOf().characterRect(int(text.lastIndexOf(QLatin1String("line"))));
  EXPECT_EQ(whole.topLeft(), first.topLeft());
  EXPECT_EQ(whole.bottom(), lastLine.bottom());
  EXPECT_EQ(whole.height(), 40 * first.height());
  EXPECT_TRUE(whole.contains(rangeExtents(100, 200)));
  EXPECT_GT(rangeExtents(100, 200).height(), first.height());
}

TEST_F(CodeEditorAccessibleTest, OffsetsOutsideTheTextGetEmptyAnswers) {
  editor.setText(QStringLiteral("first line\nsecond line\n"));
  const int count = textOf().characterCount();
  for (const int offset : {-1, count, count + 1, count + 100}) {
    SCOPED_TRACE(offset);
    EXPECT_TRUE(textOf().characterRect(offset).isEmpty());
    EXPECT_EQ(textOf().text(offset, offset + 1), QString());
    int start = 0, end = 0;
    if (offset != count) {
      EXPECT_EQ(textOf().textAtOffset(offset, QAccessible::CharBoundary, &start, &end), QString());
      EXPECT_EQ(start, -1);
      EXPECT_EQ(textOf().textAfterOffset(offset, QAccessible::LineBoundary, &start, &end), QString());
      EXPECT_EQ(start, -1);
    }
    if (offset > count) {
      EXPECT_EQ(textOf().attributes(offset, &start, &end), QString());
      EXPECT_EQ(start, -1);
    }
  }
  EXPECT_EQ(textOf().offsetAtPoint(editor.viewport()->mapToGlobal(QPoint(590, 790))), -1);
  EXPECT_EQ(textOf().text(-5, count + 5), editor.text());
}

TEST_F(CodeEditorAccessibleTest, OffsetsCountCharactersOfNonAsciiText) {
  // é is two UTF-8 bytes, € three, the clef four (and two UTF-16 units, but
  // one character to a client).
  const QString text = QStringLiteral("a\u00e9\u20ac\U0001D11Eb\nzweite Zeile \u00fc\u00df\n");
  const QList<uint> characters = text.toUcs4();
  editor.setText(text);
  ASSERT_EQ(textOf().characterCount(), characters.size());
  EXPECT_EQ(textOf().text(0, int(characters.size())), text);
  EXPECT_EQ(textOf().text(3, 5), QStringLiteral("\U0001D11Eb"));

  int start = 0, end = 0;
  EXPECT_EQ(textOf().textAtOffset(3, QAccessible::CharBoundary, &start, &end), QStringLiteral("\U0001D11E"));
  EXPECT_EQ(std::pair(start, end), std::pair(3, 4));
  EXPECT_EQ(textOf().textAtOffset(8, QAccessible::WordBoundary, &start, &end), QStringLiteral("zweite"));
  EXPECT_EQ(std::pair(start, end), std::pair(6, 12));
  EXPECT_EQ(textOf().textAfterOffset(2, QAccessible::LineBoundary, &start, &end),
            QStringLiteral("zweite Zeile \u00fc\u00df\n"));
  EXPECT_EQ(std::pair(start, end), std::pair(6, int(characters.size())));

  // Each character's box is the one the editor draws at its byte position,
  // and the box's centre leads back to it.
  for (const int offset : {0, 1, 2, 3, 4, 6, 19, 20}) {
    SCOPED_TRACE(offset);
    const long position = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), offset).toUtf8().size();
    EXPECT_EQ(textOf().characterRect(offset), drawnBox(position));
    EXPECT_EQ(textOf().offsetAtPoint(textOf().characterRect(offset).center()), offset);
  }
}

TEST_F(CodeEditorAccessibleTest, CaretAndSelectionCountCharacters) {
  editor.setText(QStringLiteral("\u00e9\u20ac\U0001D11Ex\n\u00fcber"));
  textOf().setCursorPosition(3);
  EXPECT_EQ(editor.caretPosition(), (EditorPosition{0, 3}));
  EXPECT_EQ(textOf().cursorPosition(), 3);
  textOf().setSelection(0, 1, 6);
  EXPECT_EQ(editor.selectedText(), QStringLiteral("\u20ac\U0001D11Ex\n\u00fc"));
  int start = 0, end = 0;
  textOf().selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(1, 6));
}

// Clients read the look of the text as font-family and font-size in points,
// also where the editor's font was given in pixels.
TEST_F(CodeEditorAccessibleTest, AttributesNameTheFontAndItsSizeInPoints) {
  struct Case { const char* name; QFont font; qreal points; };
  QFont pixels = editor.profile().font;
  pixels.setPixelSize(16);
  QFont points = editor.profile().font;
  points.setPointSize(10);
  for (const Case& c : {Case{"pixels", pixels, 16 * 72.0 / editor.logicalDpiY()}, Case{"points", points, 10}}) {
    SCOPED_TRACE(c.name);
    EditorProfile profile = editor.profile();
    profile.font = c.font;
    editor.setProfile(profile);
    editor.setText(QStringLiteral("state { goto next }\n"));
    int start = 0, end = 0;
    const QString attributes = textOf().attributes(8, &start, &end);
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("font-size:(-?[0-9.]+)pt;")).match(attributes);
    ASSERT_TRUE(size.hasMatch()) << attributes.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), c.points, 0.01) << attributes.toStdString();
    EXPECT_TRUE(attributes.contains(QLatin1String("font-family:\"") + c.font.family())) << attributes.toStdString();
    EXPECT_LE(start, 8);
    EXPECT_GT(end, 8);
  }
}

// The characters of a text as a client counts them: one code point each.
QStringList charactersOf(const QString& text) {
  QStringList characters;
  for (const uint code : text.toUcs4()) characters << QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
  return characters;
}

// Bytes that are not UTF-8 (a file read as it is) are characters of their
// own, as Scintilla counts them, each read as the replacement character.
TEST_F(CodeEditorAccessibleTest, BytesThatAreNotUtf8AreCharactersOfTheirOwn) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"a lone continuation byte", QByteArray("a\x80" "b\r\nc")},
      {"an overlong form", QByteArray("a\xC0\x80" "b\r\n")},
      {"a cut sequence", QByteArray("\xE2\x82" "a\r\n\xF0\x9F\x98" "b")},
      {"a surrogate's code", QByteArray("\xED\xA0\x80" "x\n")},
      {"past U+10FFFF", QByteArray("\xF4\x90\x80\x80" "y\r\nz")},
      {"bytes no sequence starts with", QByteArray("\xFF\xFE" "\xF0\x9F\x98\x80" "\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(c.bytes.size()), c.bytes.constData());
    const QStringList characters = charactersOf(QString::fromUtf8(c.bytes));
    ASSERT_EQ(textOf().characterCount(), characters.size());
    for (int i = 0; i < int(characters.size()); ++i) {
      EXPECT_EQ(textOf().text(i, i + 1), characters[i]) << i;
      textOf().setCursorPosition(i);
      EXPECT_EQ(textOf().cursorPosition(), i);
    }
  }
}

// Texts in which every character must have an offset of its own: each kind
// of line end, with characters inside and outside the Basic Multilingual
// Plane.
struct TextCase {
  const char* name;
  QString text;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class CodeEditorAccessibleTextTest : public CodeEditorAccessibleTest, public testing::WithParamInterface<TextCase> {
protected:
  // The top left of the row the editor draws a line in, on the screen.
  QPoint rowStart(int line) {
    const long start = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const int x = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, start));
    const int y = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, start));
    return editor.viewport()->mapToGlobal(QPoint(x, y));
  }
};

INSTANTIATE_TEST_SUITE_P(
    LineEnds, CodeEditorAccessibleTextTest,
    testing::Values(TextCase{"CrLf", QStringLiteral("first line\r\nsecond\r\n\r\nlast")},
                    TextCase{"Lf", QStringLiteral("first line\nsecond\n\nlast\n")},
                    TextCase{"Cr", QStringLiteral("first line\rsecond\r\rlast")},
                    TextCase{"Mixed", QStringLiteral("a\r\nb\nc\rd\n\re\r\n")},
                    TextCase{"CrLfOutsideBmp", QStringLiteral("\U0001F600 one\r\n\U0001D11Ex\r\n\U0001F600\U0001F601\r\n")},
                    TextCase{"LfOutsideBmp", QStringLiteral("x\U0001F600\ny \U0001D11E\U0001D11E z\n\U0001F601")},
                    TextCase{"MixedBmp", QStringLiteral("\u00e9\u20ac\u00fc\r\n\u00df\n\u4e2d\r\u6587")},
                    TextCase{"CrCrLf", QStringLiteral("first\r\r\nsecond\r\r\n")},
                    TextCase{"LfCr", QStringLiteral("first\n\rsecond\n\r")},
                    TextCase{"LineEndsFirst", QStringLiteral("\r\n\n\r\r\nx")}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_P(CodeEditorAccessibleTextTest, EveryCharacterHasAnOffsetAndABoxOnItsLine) {
  const QString text = GetParam().text;
  const QStringList characters = charactersOf(text);
  const int count = int(characters.size());
  editor.setText(text);
  ASSERT_EQ(textOf().characterCount(), count);
  EXPECT_EQ(textOf().text(0, count), text);

  // Each character's box lies on its line's row, the first at the row's
  // start and each next one just after the one before: the LF of a CR LF
  // after its CR.
  int line = 0;
  QRect before;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(testing::Message() << "offset " << i);
    EXPECT_EQ(textOf().text(i, i + 1), characters[i]);
    int start = -1, end = -1;
    EXPECT_EQ(textOf().textAtOffset(i, QAccessible::CharBoundary, &start, &end), characters[i]);
    EXPECT_EQ(std::pair(start, end), std::pair(i, i + 1));
    const QRect box = textOf().characterRect(i);
    EXPECT_GT(box.width(), 0);
    EXPECT_EQ(box.top(), rowStart(line).y());
    EXPECT_EQ(box.left(), before.isNull() ? rowStart(line).x() : before.right() + 1);
    EXPECT_EQ(textOf().offsetAtPoint(box.center()), i);
    before = box;
    const bool crOfCrLf = characters[i] == QLatin1String("\r") && i + 1 < count && characters[i + 1] == QLatin1String("\n");
    if ((characters[i] == QLatin1String("\r") && !crOfCrLf) || characters[i] == QLatin1String("\n")) {
      ++line;
      before = QRect();
    }
  }
}

TEST_P(CodeEditorAccessibleTextTest, CaretAndSelectionLandOnEveryOffset) {
  const QString text = GetParam().text;
  const QStringList characters = charactersOf(text);
  const int count = int(characters.size());
  editor.setText(text);
  for (int i = 0; i <= count; ++i) {
    SCOPED_TRACE(testing::Message() << "offset " << i);
    textOf().setCursorPosition(i);
    EXPECT_EQ(textOf().cursorPosition(), i);
    if (i == count) continue;
    textOf().setSelection(0, i, i + 1);
    EXPECT_EQ(editor.selectedText(), characters[i]);
    int start = -1, end = -1;
    textOf().selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(i, i + 1));
  }
}

// A line end lies where its line's text ends, however long the line: its
// CR just after the last character, its LF just after the CR, on the
// line's row; the next line starts on the row below.
TEST_F(CodeEditorAccessibleTest, ALineEndLiesJustAfterItsLinesText) {
  const struct {
    const char* name;
    QString line;
  } lines[] = {
      {"a short line", QStringLiteral("abc")},
      {"a line far past the right edge", QString(3000, QLatin1Char('x'))},
      {"a line of characters outside the BMP", QStringLiteral("\U0001F600").repeated(50)},
  };
  for (const auto& c : lines) {
    SCOPED_TRACE(c.name);
    for (const QString& ending : {QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n")}) {
      SCOPED_TRACE(ending == QLatin1String("\r\n") ? "CR LF" : ending == QLatin1String("\r") ? "CR" : "LF");
      editor.setText(c.line + ending + QStringLiteral("next"));
      const int last = int(c.line.toUcs4().size()) - 1;
      const QRect lastCharacter = textOf().characterRect(last);
      QRect before = lastCharacter;
      for (int i = last + 1; i <= last + int(ending.size()); ++i) {
        SCOPED_TRACE(testing::Message() << "offset " << i);
        const QRect box = textOf().characterRect(i);
        EXPECT_EQ(box.top(), lastCharacter.top());
        EXPECT_EQ(box.left(), before.right() + 1);
        EXPECT_GT(box.width(), 0);
        EXPECT_EQ(textOf().offsetAtPoint(box.center()), i);
        before = box;
      }
      // Past the line end is no character.
      EXPECT_EQ(textOf().offsetAtPoint(before.center() + QPoint(before.width(), 0)), -1);
      const QRect next = textOf().characterRect(last + 1 + int(ending.size()));
      EXPECT_EQ(next.top(), lastCharacter.bottom() + 1);
      EXPECT_EQ(next.left(), textOf().characterRect(0).left());
    }
  }
}

// Edits through the editable text count characters as reads do, write each
// character whole, and are read back at once.
TEST_F(CodeEditorAccessibleTest, EditsCountCharactersAndWriteEachWhole) {
  const QString original = QStringLiteral("a\U0001F600b\r\nc");
  struct Case {
    const char* name;
    std::function<void(QAccessibleEditableTextInterface&)> edit;
    QString expected;
  };
  const QString emoji = QStringLiteral("\U0001F600");
  const Case cases[] = {
      {"an emoji after an emoji", [&](auto& e) { e.insertText(2, emoji); }, QStringLiteral("a\U0001F600\U0001F600b\r\nc")},
      {"at the end", [&](auto& e) { e.insertText(6, emoji + QLatin1Char('x')); }, QStringLiteral("a\U0001F600b\r\nc\U0001F600x")},
      {"an emoji deleted", [](auto& e) { e.deleteText(1, 2); }, QStringLiteral("ab\r\nc")},
      {"the LF of a CR LF deleted", [](auto& e) { e.deleteText(4, 5); }, QStringLiteral("a\U0001F600b\rc")},
      {"a line end replaced", [](auto& e) { e.replaceText(2, 5, QStringLiteral("\u00e9")); }, QStringLiteral("a\U0001F600\u00e9c")},
      {"a lone surrogate half", [&](auto& e) { e.insertText(1, emoji.left(1)); }, original},
      {"text ending in half a character", [&](auto& e) { e.insertText(1, QLatin1Char('x') + emoji.left(1)); }, original},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor.setText(original);
    // What the interface learnt of the text before the edit must not outlive it.
    ASSERT_EQ(textOf().text(0, textOf().characterCount()), original);
    ASSERT_FALSE(textOf().characterRect(textOf().characterCount() - 1).isEmpty());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&editor);
    ASSERT_TRUE(accessible && accessible->editableTextInterface());
    c.edit(*accessible->editableTextInterface());
    EXPECT_EQ(editor.text(), c.expected);
    const QStringList characters = charactersOf(c.expected);
    EXPECT_EQ(textOf().characterCount(), characters.size());
    for (int i = 0; i < int(characters.size()); ++i) EXPECT_EQ(textOf().text(i, i + 1), characters[i]) << i;
  }
}

}  // namespace

namespace {

// The accessible text follows the document through every edit that splits
// or joins a CR LF pair, or makes or ends a lone CR: its count, each
// character, each line's start and later edits all agree with the text.
TEST_F(CodeEditorAccessibleTest, TheTextStaysInStepThroughEditsOfLineEnds) {
  using Edit = std::function<void(QAccessibleEditableTextInterface&)>;
  const QString welcome = QStringLiteral("//Welcome note\r\nsecond\r\nthird\r\n");
  struct Case {
    const char* name;
    QString original;
    std::vector<Edit> edits;
    QString expected;
  };
  const Case cases[] = {
      {"the LF of a CR LF deleted, then put back", welcome,
       {[](auto& e) { e.deleteText(15, 16); }, [](auto& e) { e.insertText(15, QStringLiteral("\n")); }}, welcome},
      {"a character put between a CR and its LF, then deleted", welcome,
       {[](auto& e) { e.insertText(15, QStringLiteral("X")); }, [](auto& e) { e.deleteText(15, 16); }}, welcome},
      {"a character put between a CR and its LF", welcome,
       {[](auto& e) { e.insertText(15, QStringLiteral("X")); }},
       QStringLiteral("//Welcome note\rX\nsecond\r\nthird\r\n")},
      {"CR CR LF made CR LF in one edit", QStringLiteral("a\r\r\nb\r\r\nc"),
       {[](auto& e) { e.replaceText(1, 4, QStringLiteral("\r\n")); }}, QStringLiteral("a\r\nb\r\r\nc")},
      {"a CR put before an LF", QStringLiteral("a\nb\nc"),
       {[](auto& e) { e.insertText(1, QStringLiteral("\r")); }}, QStringLiteral("a\r\nb\nc")},
      {"an LF put after a lone CR", QStringLiteral("a\rb\rc"),
       {[](auto& e) { e.insertText(2, QStringLiteral("\n")); }, [](auto& e) { e.insertText(5, QStringLiteral("\n")); }},
       QStringLiteral("a\r\nb\r\nc")},
      {"the CR of a CR LF deleted", welcome,
       {[](auto& e) { e.deleteText(14, 15); }}, QStringLiteral("//Welcome note\nsecond\r\nthird\r\n")},
      {"a line end at the start split", QStringLiteral("\r\nx\r\n"),
       {[](auto& e) { e.insertText(1, QStringLiteral("\u00e9")); }, [](auto& e) { e.deleteText(0, 1); }},
       QStringLiteral("\u00e9\nx\r\n")},
      {"a line end at the end split, then joined", QStringLiteral("x\r\n"),
       {[](auto& e) { e.insertText(2, QStringLiteral("\U0001F600")); }, [](auto& e) { e.deleteText(2, 3); }},
       QStringLiteral("x\r\n")},
      {"the last LF deleted, then a CR's LF typed", QStringLiteral("a\r\nb\r\n"),
       {[](auto& e) { e.deleteText(5, 6); }, [](auto& e) { e.insertText(5, QStringLiteral("\n")); }},
       QStringLiteral("a\r\nb\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor.setText(c.original);
    ASSERT_EQ(textOf().characterCount(), charactersOf(c.original).size());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&editor);
    ASSERT_TRUE(accessible && accessible->editableTextInterface());
    for (const Edit& edit : c.edits) {
      edit(*accessible->editableTextInterface());
      // A client reads between edits, as a screen reader does.
      textOf().text(0, textOf().characterCount());
    }
    ASSERT_EQ(editor.text(), c.expected);
    const QStringList characters = charactersOf(c.expected);
    ASSERT_EQ(textOf().characterCount(), characters.size());
    EXPECT_EQ(textOf().text(0, textOf().characterCount()), c.expected);
    for (int i = 0; i < int(characters.size()); ++i) EXPECT_EQ(textOf().text(i, i + 1), characters[i]) << i;
    // Every line starts where the text says, and the caret put there is at
    // its line's first column.
    for (int line = 0; line < editor.lines(); ++line) {
      SCOPED_TRACE(testing::Message() << "line " << line);
      const long position = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
      const int offset = int(charactersOf(QString::fromUtf8(editor.text().toUtf8().left(position))).size());
      int start = -1, end = -1;
      textOf().textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
      EXPECT_EQ(start, offset);
      textOf().setCursorPosition(offset);
      EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), position);
    }
    // A later insert lands where it is asked to.
    accessible->editableTextInterface()->insertText(0, QStringLiteral("W"));
    EXPECT_EQ(editor.text(), QLatin1Char('W') + c.expected);
  }
}

// A code point inside a grapheme cluster (a combining accent, a skin tone)
// is boxed within its cluster, never over the character after it.
TEST_F(CodeEditorAccessibleTest, ACodePointInsideAClusterIsBoxedWithinIt) {
  const struct {
    const char* name;
    QString cluster;
  } clusters[] = {
      {"e and a combining acute", QStringLiteral("e\u0301")},
      {"a thumb and a skin tone", QStringLiteral("\U0001F44D\U0001F3FD")},
      {"a family joined by zero-width joiners", QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467")},
  };
  for (const auto& c : clusters) {
    SCOPED_TRACE(c.name);
    editor.setText(QStringLiteral("a") + c.cluster + QStringLiteral("WWW\r\n"));
    const int inside = int(c.cluster.toUcs4().size());
    const QRect first = textOf().characterRect(1);
    const QRect after = textOf().characterRect(1 + inside);
    ASSERT_GT(after.width(), 0);
    for (int i = 1; i <= inside; ++i) {
      SCOPED_TRACE(testing::Message() << "code point " << i);
      const QRect box = textOf().characterRect(i);
      EXPECT_GT(box.width(), 0);
      EXPECT_GE(box.left(), first.left());
      EXPECT_LE(box.right(), after.left() - 1);
      EXPECT_EQ(box.top(), first.top());
    }
  }
}

}  // namespace
