// Every style of an editor draws at the editor's font size, also while the
// application's font is sized in pixels (as the interface font is).
#include "platform/codeeditor.h"
#include "platform/codeeditorcommands.h"
#include "platform/codeeditorfont.h"
#include "platform/codeeditorlanguage.h"
#include "platform/editorfactory.h"
#include "support/memoryprofilestore.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMap>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

using namespace vxa;

namespace {

// The application font's size in pixels for every test here; the brace test also expects at least
// half of it (5 rows) of ink in a brace's cell.
constexpr int kInterfacePixels = 11;

// The application font in pixels, as the programs set it at start-up,
// before any editor is made.
class PixelSizedApplicationFont : public testing::Test {
protected:
  // After the pixel size is set, pointSize() reports -1; the assertion makes sure the pixel case
  // really is the one under test. The language definition gives keywords and braces, so the
  // editors colour several styles.
  void SetUp() override {
    saved_ = QApplication::font();
    QFont font = saved_;
    font.setPixelSize(kInterfacePixels);
    QApplication::setFont(font);
    ASSERT_EQ(QApplication::font().pointSize(), -1);
    language_.setDefinition(parseLanguageDefinition(QStringLiteral(
        "[Language]\nName = Script\nLineComment = //\nStrings = \"\nOperators = {}()[];\n"
        "[Words Keywords]\nstate call\n")));
  }
  // Restores the saved font so tests that run later see the application font as it was.
  void TearDown() override { QApplication::setFont(saved_); }

  QFont saved_;
  EditorLanguage language_;
};

using EditorSizes = PixelSizedApplicationFont;
using BraceHeights = PixelSizedApplicationFont;

long styleSize(const CodeEditor& editor, int style) {
  // Scintilla reports a style's size in points times SC_FONT_SIZE_MULTIPLIER, so a 9 pt style
  // reads back as 900.
  return editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, static_cast<unsigned long>(style));
}

// The editors of the program as they are made: by the factory (script,
// phrase and macro editors, quick views, the text view) and directly (the
// tester's panes, the template editor), and after their font changes.
struct Kind {
  // Used in failure messages and, in the brace test, to pick a kind by its name.
  const char* name;
  // Builds the editor as a child of the given window, so the window owns and deletes it.
  std::function<CodeEditor*(EditorFactory&, QWidget&, EditorLanguage&)> make;
};

std::vector<Kind> editorKinds() {
  return {
      {"script editor", [](EditorFactory& f, QWidget& w, EditorLanguage& l) {
         // A factory editor that gets the test's language when it is made.
         return f.create("CodeMaxVXA", &w, {&l, 100, false, false});
       }},
      {"read-only text view", [](EditorFactory& f, QWidget& w, EditorLanguage&) {
         // A factory editor with no language.
         return f.create("CodeMaxMacro", &w, {nullptr, 0, true, true});
       }},
      {"tester pane", [](EditorFactory&, QWidget& w, EditorLanguage&) { return new CodeEditor(&w); }},
      {"language set later", [](EditorFactory& f, QWidget& w, EditorLanguage& l) {
         // Made without a language and given one afterwards, so the style sizes must also hold
         // when the language arrives late.
         CodeEditor* editor = f.create("CodeMaxPhrase", &w, {});
         editor->setLanguage(&l);
         return editor;
       }},
      {"profile font in pixels", [](EditorFactory& f, QWidget& w, EditorLanguage& l) {
         CodeEditor* editor = f.create("CodeMaxVXA", &w, {&l, 100, false, false});
         EditorProfile profile = editor->profile();
         // The profile font is switched to 15 pixels; the editor must still report a point size
         // for every style.
         profile.font.setPixelSize(15);
         editor->setProfile(profile);
         return editor;
       }},
      {"line numbers shown", [](EditorFactory& f, QWidget& w, EditorLanguage& l) {
         CodeEditor* editor = f.create("CodeMaxVXA", &w, {&l, 100, false, false});
         editor->setLineNumbers(true);
         return editor;
       }},
  };
}

// For each kind, compares every style from 0 to STYLE_MAX with the profile's point size times the
// multiplier, allowing a difference of 1. For 8.25 pt the target is 825, so sizes from 824 to 826
// pass. Every mismatch is collected as "style:size", so one failure lists them all.
TEST_F(EditorSizes, EveryStyleOfEveryEditorHasTheEditorsSize) {
  for (const Kind& kind : editorKinds()) {
    EditorFactory factory;
    QWidget window;
    CodeEditor* editor = kind.make(factory, window, language_);
    const qreal points = editor->profile().font.pointSizeF();
    // pointSizeF() is -1 for a pixel-sized font, so a positive value shows the editor holds its
    // font in points even when it was given pixels.
    ASSERT_GT(points, 0) << kind.name;
    std::string otherSizes;
    for (int style = 0; style <= QsciScintillaBase::STYLE_MAX; ++style) {
      const long size = styleSize(*editor, style);
      if (std::abs(size - points * int(QsciScintillaBase::SC_FONT_SIZE_MULTIPLIER)) > 1)
        otherSizes += " " + std::to_string(style) + ":" + std::to_string(size);
    }
    EXPECT_EQ(otherSizes, "") << kind.name << " at " << points << " pt (style:size)";
  }
}

// Points are pixels times 72 over the DPI. For example 11 px at 96 DPI is 8.25 pt, 11 px at 120
// DPI is 6.6 pt, and 16 px at 144 DPI is 8 pt. A font already in points keeps its size whatever
// the DPI.
TEST_F(EditorSizes, AFontInPixelsBecomesTheSameSizeInPoints) {
  struct Case {
    int pixels;
    qreal dpi;
    qreal points;
  } cases[] = {{11, 96, 8.25}, {15, 96, 11.25}, {11, 120, 6.6}, {16, 144, 8}};
  for (const Case& c : cases) {
    QFont font;
    font.setPixelSize(c.pixels);
    EXPECT_DOUBLE_EQ(pointSizedFont(font, c.dpi).pointSizeF(), c.points) << c.pixels << " px at " << c.dpi;
  }
  QFont points;
  points.setPointSizeF(9.5);
  EXPECT_DOUBLE_EQ(pointSizedFont(points, 120).pointSizeF(), 9.5);
}

// The options window shows whole points; accepted unchanged it leaves the
// size as it was, and a pixel-sized font keeps its size, now in points.
TEST_F(EditorSizes, OptionsWindowKeepsTheSizeItWasNotAskedToChange) {
  struct Case {
    int pixels;          // 0: the size is in points
    qreal points;
    int newSize;         // 0: the box is left as it is
    int shown;
    qreal expected;
  } cases[] = {{11, 0, 0, 8, 0}, {0, 9.5, 0, 10, 9.5}, {0, 10, 0, 10, 10}, {11, 0, 12, 8, 12}};
  for (const Case& c : cases) {
    // The scripted interaction answers the options form that the EditorOptions command opens, with
    // no real user involved.
    test::ScopedScriptedInteraction seam;
    CodeEditor editor;
    EditorProfile profile = editor.profile();
    if (c.pixels)
      profile.font.setPixelSize(c.pixels);
    else
      profile.font.setPointSizeF(c.points);
    editor.setProfile(profile);
    // When the case gives no expected size, the pixel size is converted at the editor's own
    // logical DPI; for example 11 px at 96 DPI gives 8.25.
    const qreal expected = c.expected > 0 ? c.expected : c.pixels * 72.0 / editor.logicalDpiY();
    int shown = -1;
    // Records the value the spin box named spnFontSize shows, sets a new value only when the case
    // asks for one, then accepts the dialog.
    seam->answerForm([&](QWidget* form) {
      auto* size = form->findChild<QSpinBox*>("spnFontSize");
      shown = size->value();
      if (c.newSize) size->setValue(c.newSize);
      static_cast<QDialog*>(form)->accept();
    });
    editor.execute(EditorCommand::EditorOptions);
    EXPECT_EQ(shown, c.shown) << c.pixels << " px, " << c.points << " pt";
    EXPECT_DOUBLE_EQ(editor.profile().font.pointSizeF(), expected) << c.pixels << " px, " << c.points << " pt";
  }
}

TEST_F(EditorSizes, AProfileInPixelsIsStoredWithItsSizeInPoints) {
  EditorProfile profile = defaultEditorProfile();
  profile.font.setPixelSize(16);
  test::MemoryProfileStore store;
  saveEditorProfile(profile, store);
  // The stored FontSize is the whole-point rounding of the pixel font converted by pointSizedFont
  // at its default DPI. The second check makes sure the stored size is not a negative or zero
  // pixel marker.
  EXPECT_EQ(store.values.value("FontSize").toInt(), qRound(pointSizedFont(profile.font).pointSizeF()));
  EXPECT_GT(store.values.value("FontSize").toInt(), 0);
}

// --- Drawn -----------------------------------------------------------------------

// The rows of a character's cell that hold ink: pixels clearly apart from
// the colour most of the cell has.
int inkRows(const QImage& image, const QRect& cell) {
  // Counts how often each colour occurs in the cell; the most frequent colour is taken as the
  // background.
  QMap<QRgb, int> counts;
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x) ++counts[image.pixel(x, y)];
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.value() > most) most = it.value(), background = it.key();
  int rows = 0;
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    bool ink = false;
    for (int x = cell.left(); x <= cell.right() && !ink; ++x) {
      const QRgb p = image.pixel(x, y);
      // A row holds ink when any of its pixels differs from the background by more than 90, summed
      // over the red, green and blue differences. Faint anti-aliased edges below that are ignored.
      ink = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                std::abs(qBlue(p) - qBlue(background)) >
            90;
    }
    rows += ink ? 1 : 0;
  }
  return rows;
}

// The cell runs from the x of the character to the x of the next position, starting at the
// character's y and spanning the line's text height.
QRect cellOf(const CodeEditor& editor, int line, int column) {
  const long pos = editor.positionFromLineIndex(line, column);
  const long next = editor.positionFromLineIndex(line, column + 1);
  const int x = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, pos));
  const int right = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, next));
  const int y = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, pos));
  const int height = int(editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
  return QRect(x, y, right - x, height);
}

// The first grab makes the editor draw; processing events lets the brace highlight follow the
// caret; the second grab captures the result.
QImage drawn(CodeEditor& editor) {
  // Brace highlighting follows the caret once the editor has drawn.
  editor.viewport()->grab();
  QApplication::processEvents();
  return editor.viewport()->grab().toImage();
}

TEST_F(BraceHeights, MatchedBracesDrawAsTallAsPlainOnes) {
  const QString text = QStringLiteral("state Start {\n  call(a[1]);\n}\n");
  struct Case {
    const char* brace;
    int caretLine, caretColumn;  // the caret on or just after the brace
    int line, column, matchLine, matchColumn;
  } cases[] = {
      {"{", 0, 12, 0, 12, 2, 0},
      {"}", 2, 0, 2, 0, 0, 12},
      {"(", 1, 7, 1, 6, 1, 11},
      {"[", 1, 8, 1, 8, 1, 10},
  };
  const char* kinds[] = {"script editor", "read-only text view"};
  for (const char* kindName : kinds) {
    for (const Case& c : cases) {
      EditorFactory factory;
      QWidget window;
      // A fixed size keeps every cell of the three lines inside the grabbed viewport.
      window.resize(500, 200);
      CodeEditor* editor = nullptr;
      for (const Kind& kind : editorKinds())
        if (std::string(kind.name) == kindName) editor = kind.make(factory, window, language_);
      ASSERT_NE(editor, nullptr);
      editor->setGeometry(0, 0, 500, 200);
      editor->setText(text);
      // The caret's own line would cross the brace's cell.
      editor->SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE, long(QsciScintillaBase::CARETSTYLE_INVISIBLE));
      window.show();

      editor->setCaretPosition(1, 3);
      const QImage plain = drawn(*editor);
      editor->setCaretPosition(c.caretLine, c.caretColumn);
      const QImage matched = drawn(*editor);

      // Checks both the brace at the caret and the brace it matches.
      for (auto [line, column] : {std::pair{c.line, c.column}, std::pair{c.matchLine, c.matchColumn}}) {
        const QRect cell = cellOf(*editor, line, column);
        const int plainRows = inkRows(plain, cell);
        const int matchedRows = inkRows(matched, cell);
        // At least half the pixel size in ink rows shows the cell really holds a glyph; a
        // highlighted brace may differ from the plain one by at most 2 rows.
        EXPECT_GE(plainRows, kInterfacePixels / 2) << kindName << ", " << c.brace << " at " << line << "," << column;
        EXPECT_NEAR(matchedRows, plainRows, 2) << kindName << ", caret at " << c.brace << ", brace at " << line << ","
                                               << column;
      }
    }
  }
}

}  // namespace
