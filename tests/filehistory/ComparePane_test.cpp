// Selecting and copying in a compare pane, and what an assistive client
// reads of it, asked in process as a screen reader's bridge asks.
#include "filehistory/FileCompareWindow.h"
#include "support/qtprinters.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>

using namespace vxa;
using Place = ComparePane::Place;

namespace {

// A line with a tab, letters beyond ASCII and a character of two UTF-16
// units, opposite a filler.
const char kMaster[] = "one\n\tK\xC3\xB6ln \xF0\x9F\x98\x80 \xC3\xA4\nthree\nfour\n";
// The archived file has CRLF line ends, yet the text copied from its pane joins lines with a bare
// "\n".
const char kArchived[] = "one\r\nthree\r\nfour\r\nfive\r\n";
// Row 1 of the left pane; a Place column counts UTF-16 units, so the emoji takes columns 6 and 7.
const QString kTabRow = QString::fromUtf8("\tK\xC3\xB6ln \xF0\x9F\x98\x80 \xC3\xA4");

class ComparePaneTest : public testing::Test {
protected:
  // The master file is the left pane and the revision is the right one. Aligned, the rows are:
  // one/one, the tab row opposite a filler, three/three, four/four, and a filler opposite five.
  // The window is shown so that painting and geometry exist.
  void SetUp() override {
    for (const auto& [name, bytes] : {std::pair{"master.txt", QByteArray(kMaster)}, std::pair{"rev.txt", QByteArray(kArchived)}}) {
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    }
    window = std::make_unique<frmArchiveCompare>(dir.filePath("master.txt"), dir.filePath("rev.txt"));
    window->show();
  }

  // The point is one pixel below the top-left of the character's box, so it falls inside that box;
  // a move is sent with no button changing while the left button is held.
  static void mouse(ComparePane* pane, QEvent::Type type, Place place, Qt::KeyboardModifiers modifiers = {}) {
    const QPoint at = pane->placeRect(place).topLeft() + QPoint(0, 1);
    QMouseEvent event(type, at, pane->viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QApplication::sendEvent(pane->viewport(), &event);
  }

  // Only a press is sent, since the panes act on KeyPress.
  static void keyClick(ComparePane* pane, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(pane, &press);
  }

  // A throw is used instead of ASSERT, because an ASSERT cannot appear in a helper that returns a
  // reference.
  static QAccessibleTextInterface& textOf(ComparePane* pane) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane);
    if (!accessible || !accessible->textInterface()) throw std::runtime_error("the pane has no accessible text");
    return *accessible->textInterface();
  }

  QTemporaryDir dir;
  std::unique_ptr<frmArchiveCompare> window;
};

TEST_F(ComparePaneTest, CopiesWhatIsSelectedAsTheFileHoldsIt) {
  using Step = std::function<void(ComparePane*)>;
  const auto click = [](Place at, Qt::KeyboardModifiers modifiers = {}) {
    return [=](ComparePane* pane) {
      mouse(pane, QEvent::MouseButtonPress, at, modifiers);
      mouse(pane, QEvent::MouseButtonRelease, at, modifiers);
    };
  };
  const auto drag = [](Place from, Place to) {
    return [=](ComparePane* pane) {
      mouse(pane, QEvent::MouseButtonPress, from);
      mouse(pane, QEvent::MouseMove, to);
      mouse(pane, QEvent::MouseButtonRelease, to);
    };
  };
  const auto keys = [](std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
    return [=](ComparePane* pane) {
      for (const auto& [key, modifiers] : presses) keyClick(pane, key, modifiers);
    };
  };
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  struct Case {
    const char* name;
    bool left;
    std::vector<Step> steps;
    QString copied;  // what the clipboard holds after Ctrl+C
  } cases[] = {
      {"a drag across rows, ending within the tab row", true, {drag({0, 1}, {1, 3})}, QString::fromUtf8("ne\n\tK\xC3\xB6")},
      {"a drag backwards", true, {drag({2, 2}, {1, 6})}, QString::fromUtf8("\xF0\x9F\x98\x80 \xC3\xA4\nth")},
      {"Shift+End then Shift+Right past the line end",
       true,
       {click({1, 0}), keys({{Qt::Key_End, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}})},
       kTabRow + "\nt"},
      {"Shift+Left takes a character of two units whole",
       true,
       {click({1, 8}), keys({{Qt::Key_Left, shift}})},
       QString::fromUtf8("\xF0\x9F\x98\x80")},
      {"a click then a Shift+click", true, {click({0, 0}), click({2, 2}, shift)}, "one\n" + kTabRow + "\nth"},
      {"Shift+Down keeps the column, a tab counted as its columns",
       true,
       {click({1, 2}), keys({{Qt::Key_Down, shift}})},
       QString::fromUtf8("\xC3\xB6ln \xF0\x9F\x98\x80 \xC3\xA4\nthree")},
      {"Ctrl+A leaves the filler out", false, {keys({{Qt::Key_A, Qt::ControlModifier}})}, "one\nthree\nfour\nfive"},
      {"a drag over the filler leaves it out", false, {drag({0, 1}, {2, 3})}, "ne\nthr"},
      {"nothing selected copies nothing", true, {click({1, 2})}, "before"},
  };
  for (const Case& c : cases) {
    ComparePane* pane = c.left ? window->leftPane() : window->rightPane();
    pane->setSelection({}, {});
    QGuiApplication::clipboard()->setText("before");
    for (const Step& step : c.steps) step(pane);
    keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied) << c.name;
    // The pane's selected text is the copied text, except when nothing was selected, where it is
    // empty.
    EXPECT_EQ(pane->selectedText(), c.copied == "before" ? QString() : c.copied) << c.name;
  }
  // The context menu offers the same items, named.
  QStringList items;
  // The pane's actions are what the context menu offers.
  for (QAction* item : window->leftPane()->actions()) items << item->objectName();
  EXPECT_EQ(items, QStringList({"mnuCompareCopy", "mnuCompareSelectAll"}));
}

TEST_F(ComparePaneTest, TheSelectionIsPaintedInItsColours) {
  ComparePane* pane = window->leftPane();
  // The selection runs from "ne" in row 0, through the tab row, to "th" in row 2.
  pane->setSelection({0, 1}, {2, 2});
  const QImage drawn = pane->viewport()->grab().toImage();
  // The top edge of a character's box, or of the column `past` columns
  // after it, above any glyph.
  const auto shaded = [&](Place place, int past) {
    const QRect box = pane->placeRect(place);
    // The pixel sampled is at the middle of the box's top edge, moved `past` whole boxes to the
    // right, so a test can probe beyond a line end.
    return drawn.pixelColor(box.left() + box.width() * past + box.width() / 2, box.top()) ==
           pane->palette().color(QPalette::Highlight);
  };
  struct Case {
    const char* name;
    Place place;
    int past;
    bool selected;
  } cases[] = {
      {"before the selection", {0, 0}, 0, false},
      {"its first character", {0, 1}, 0, true},
      {"a line end within it", {0, 3}, 0, true},
      {"past that line end", {0, 3}, 2, false},
      {"a changed row within it, its tab", {1, 0}, 0, true},
      {"its last character", {2, 1}, 0, true},
      {"after its end", {2, 2}, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(shaded(c.place, c.past), c.selected) << c.name;
}

TEST_F(ComparePaneTest, AnAssistiveClientReadsThePaneAsAReadOnlyText) {
  ComparePane* left = window->leftPane();
  ComparePane* right = window->rightPane();
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(left);
  ASSERT_NE(accessible, nullptr);
  // The role is EditableText, while the state below marks it read-only.
  EXPECT_EQ(accessible->role(), QAccessible::EditableText);
  EXPECT_EQ(accessible->text(QAccessible::Name), "Working copy master.txt");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(right)->text(QAccessible::Name), "Revision rev.txt");
  const QAccessible::State state = accessible->state();
  EXPECT_TRUE(state.readOnly);
  EXPECT_FALSE(state.editable);
  EXPECT_TRUE(state.multiLine);
  EXPECT_TRUE(state.selectableText);

  // Offsets count code points: the emoji is one. A filler is a blank line.
  QAccessibleTextInterface& text = textOf(left);
  const QString leftText = "one\n" + kTabRow + "\nthree\nfour\n";
  // The count is in code points, so it is compared with the UCS-4 length rather than the UTF-16
  // length.
  EXPECT_EQ(text.characterCount(), int(leftText.toUcs4().size()));
  EXPECT_EQ(text.text(0, text.characterCount()), leftText);
  EXPECT_EQ(accessible->text(QAccessible::Value), leftText);
  // On the right side, the filler is an empty line between "one" and "three", and the text ends at
  // "five" with no line end, because no row follows.
  EXPECT_EQ(textOf(right).text(0, textOf(right).characterCount()), "one\n\nthree\nfour\nfive");

  struct Case {
    const char* name;
    int offset;
    QAccessible::TextBoundaryType boundary;
    QString piece;
    int start, end;
  } cases[] = {
      {"the tab row's line, its end included", 6, QAccessible::LineBoundary, kTabRow + "\n", 4, 14},
      {"a word beyond ASCII", 6, QAccessible::WordBoundary, QString::fromUtf8("K\xC3\xB6ln"), 5, 9},
      {"the emoji is one character", 10, QAccessible::CharBoundary, QString::fromUtf8("\xF0\x9F\x98\x80"), 10, 11},
      {"after the emoji, one offset on", 12, QAccessible::CharBoundary, QString::fromUtf8("\xC3\xA4"), 12, 13},
      {"a line end is a piece of its own", 13, QAccessible::CharBoundary, "\n", 13, 14},
      {"the filler opposite is an empty line", 0, QAccessible::LineBoundary, "one\n", 0, 4},
      {"the end of the text is the filler's empty line", 25, QAccessible::LineBoundary, "", 25, 25},
      {"past the end, nothing", 99, QAccessible::LineBoundary, "", -1, -1},
  };
  for (const Case& c : cases) {
    int start = 0, end = 0;
    EXPECT_EQ(text.textAtOffset(c.offset, c.boundary, &start, &end), c.piece) << c.name;
    EXPECT_EQ(std::pair(start, end), std::pair(c.start, c.end)) << c.name;
  }
  int start = 0, end = 0;
  // Offset 4 on the right side is the filler's line, which reads as just its line end.
  EXPECT_EQ(textOf(right).textAtOffset(4, QAccessible::LineBoundary, &start, &end), "\n");
  EXPECT_EQ(text.textBeforeOffset(6, QAccessible::LineBoundary, &start, &end), "one\n");
  EXPECT_EQ(std::pair(start, end), std::pair(0, 4));
  EXPECT_EQ(text.textAfterOffset(6, QAccessible::LineBoundary, &start, &end), "three\n");
  EXPECT_EQ(std::pair(start, end), std::pair(14, 20));

  // The pane's selection and the client's are one.
  left->setSelection({2, 1}, {1, 9});  // from the "h" of "three" back to the "ä"
  // From {1,9}, the "ä" at offset 12, to {2,1}, offset 15; the cursor is at the second end passed,
  // offset 12.
  text.selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(12, 15));
  EXPECT_EQ(text.cursorPosition(), 12);
  // Offsets 10 to 13 cover the emoji, the blank and the "ä".
  text.setSelection(0, 10, 13);
  EXPECT_EQ(left->selectedText(), QString::fromUtf8("\xF0\x9F\x98\x80 \xC3\xA4"));
  // Moving the cursor drops the selection, and offset 15 maps back to row 2, column 1.
  text.setCursorPosition(15);
  EXPECT_EQ(left->caret(), (Place{2, 1}));
  EXPECT_EQ(text.selectionCount(), 0);
  // The font a client is told of is sized in points, even when the pane's
  // is given in pixels.
  QFont pixels = left->font();
  pixels.setPixelSize(20);
  left->setFont(pixels);
  const QString attributes = text.attributes(3, &start, &end);
  const QRegularExpressionMatch size = QRegularExpression("font-size:([0-9.]+)pt;").match(attributes);
  ASSERT_TRUE(size.hasMatch()) << attributes.toStdString();
  EXPECT_GT(size.captured(1).toDouble(), 0);
  // The whole 25-code-point text is a single run of attributes.
  EXPECT_EQ(std::pair(start, end), std::pair(0, 25));
  // A character's box is where it is drawn, and its point finds it again.
  const QRect box = text.characterRect(5);
  EXPECT_EQ(box.topLeft(), left->viewport()->mapToGlobal(left->placeRect({1, 1}).topLeft()));
  EXPECT_EQ(text.offsetAtPoint(box.center()), 5);
}

TEST(ComparePaneLargeTest, AClientReadsAMiddleLineOfALongPane) {
  QTemporaryDir dir;
  QByteArray bytes;
  // Each line is six digits and " row\n", 11 characters; the two files are the same, so there are
  // no fillers.
  for (int i = 0; i < 100000; ++i) bytes += QByteArray::number(100000 + i) + " row\n";
  for (const char* name : {"master", "archived"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  frmArchiveCompare window(dir.filePath("master"), dir.filePath("archived"));
  QAccessibleTextInterface& text = *QAccessible::queryAccessibleInterface(window.leftPane())->textInterface();
  // The last row has no following row, so its line end is not counted, giving 100000 × 11 − 1.
  EXPECT_EQ(text.characterCount(), 100000 * 11 - 1);
  int start = 0, end = 0;
  EXPECT_EQ(text.textAtOffset(50000 * 11 + 7, QAccessible::LineBoundary, &start, &end), "150000 row\n");
  EXPECT_EQ(std::pair(start, end), std::pair(550000, 550011));
  EXPECT_EQ(text.text(550007, 550014), "row\n150");
}

}  // namespace

namespace {

TEST(ComparePaneEmptyTest, TwoEmptyFilesGiveAnEmptyTextAndNothingToCopy) {
  QTemporaryDir dir;
  for (const char* name : {"master", "archived"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  frmArchiveCompare window(dir.filePath("master"), dir.filePath("archived"));
  window.show();
  ComparePane* pane = window.leftPane();
  // Two empty files give no rows at all, not even one empty row.
  ASSERT_EQ(pane->rowCount(), 0);
  QGuiApplication::clipboard()->setText("before");
  for (Qt::Key key : {Qt::Key_A, Qt::Key_End, Qt::Key_Down, Qt::Key_C}) {
    // A and C are pressed with Ctrl; End and Down are pressed with Shift.
    QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_A || key == Qt::Key_C ? Qt::ControlModifier : Qt::ShiftModifier);
    QApplication::sendEvent(pane, &press);
  }
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  QAccessibleTextInterface& text = *QAccessible::queryAccessibleInterface(pane)->textInterface();
  EXPECT_EQ(text.characterCount(), 0);
  int start = -1, end = -1;
  for (auto boundary : {QAccessible::CharBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
    EXPECT_EQ(text.textAtOffset(0, boundary, &start, &end), "");
    // Offset 0 of an empty text gives an empty piece at 0–0, not the −1 given past the end of a
    // text that is not empty.
    EXPECT_EQ(std::pair(start, end), std::pair(0, 0));
  }
  EXPECT_EQ(text.cursorPosition(), 0);
  EXPECT_EQ(text.characterRect(0), QRect());
}

}  // namespace
