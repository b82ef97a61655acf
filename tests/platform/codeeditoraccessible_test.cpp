// What an assistive client reads of a code editor, asked in process as a
// screen reader's bridge asks it: through the editor's accessible text.
#include "platform/codeeditor.h"

#include <QAccessible>
#include <QRegularExpression>
#include <gtest/gtest.h>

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
  // é is two UTF-8 bytes, € three, the clef four and two UTF-16 units.
  const QString text = QStringLiteral("a\u00e9\u20ac\U0001D11Eb\nzweite Zeile \u00fc\u00df\n");
  editor.setText(text);
  ASSERT_EQ(textOf().characterCount(), text.size());
  EXPECT_EQ(textOf().text(0, int(text.size())), text);
  EXPECT_EQ(textOf().text(3, 6), QStringLiteral("\U0001D11Eb"));

  int start = 0, end = 0;
  EXPECT_EQ(textOf().textAtOffset(3, QAccessible::CharBoundary, &start, &end), QStringLiteral("\U0001D11E"));
  EXPECT_EQ(std::pair(start, end), std::pair(3, 5));
  EXPECT_EQ(textOf().textAtOffset(9, QAccessible::WordBoundary, &start, &end), QStringLiteral("zweite"));
  EXPECT_EQ(textOf().textAfterOffset(2, QAccessible::LineBoundary, &start, &end),
            QStringLiteral("zweite Zeile \u00fc\u00df\n"));
  EXPECT_EQ(std::pair(start, end), std::pair(7, int(text.size())));

  // Each character's box is the one the editor draws at its byte position,
  // and the box's centre leads back to it.
  for (const int offset : {0, 1, 2, 3, 5, 7, 20, 21}) {
    SCOPED_TRACE(offset);
    const long position = text.left(offset).toUtf8().size();
    EXPECT_EQ(textOf().characterRect(offset), drawnBox(position));
    EXPECT_EQ(textOf().offsetAtPoint(textOf().characterRect(offset).center()), offset);
  }
}

TEST_F(CodeEditorAccessibleTest, CaretAndSelectionCountCharacters) {
  editor.setText(QStringLiteral("\u00e9\u20ac\U0001D11Ex\n\u00fcber"));
  textOf().setCursorPosition(4);
  EXPECT_EQ(editor.caretPosition(), (EditorPosition{0, 3}));
  EXPECT_EQ(textOf().cursorPosition(), 4);
  textOf().setSelection(0, 1, 7);
  EXPECT_EQ(editor.selectedText(), QStringLiteral("\u20ac\U0001D11Ex\n\u00fc"));
  int start = 0, end = 0;
  textOf().selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(1, 7));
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

}  // namespace
