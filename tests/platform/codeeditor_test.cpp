#include "platform/codeeditor.h"
#include "platform/codeeditorcommands.h"
#include "platform/codeeditorglobals.h"
#include "platform/codeeditorlanguage.h"
#include "platform/editorfactory.h"
#include "platform/errorstep.h"
#include "support/memoryprofilestore.h"
#include "support/scriptedinteraction.h"

#include <Qsci/qsciprinter.h>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QMouseEvent>
#include <QDialog>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/qtprinters.h"

using namespace vxa;

namespace {

LanguageDefinition scriptLanguage() {
  return parseLanguageDefinition(QStringLiteral(
      "[Language]\nName = Test\nWordCharacters = _#\nLineComment = //\nBlockComment = /* */\n"
      "Strings = \"\nEscape = \\\nOperators = {}=\nSectionHeaders = yes\n"
      "[Words Keywords]\ngoto next <end>\n[Words States]\n[Words Macros]\n"));
}

void pressKey(QWidget* target, int key, const QString& text = QString(),
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
}

void pressMouse(CodeEditor& editor, Qt::MouseButton button, const QPoint& at) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), editor.viewport()->mapToGlobal(QPointF(at)), button,
                    button, Qt::NoModifier);
  QApplication::sendEvent(editor.viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), editor.viewport()->mapToGlobal(QPointF(at)), button,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(editor.viewport(), &release);
}

QPoint pointOf(CodeEditor& editor, int line, int column) {
  const long pos = editor.positionFromLineIndex(line, column);
  return {int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, pos)) + 1,
          int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, pos)) + 2};
}

}  // namespace

TEST(CodeEditor, SettingTextLeavesItUnmodifiedAndReportsOneChange) {
  CodeEditor editor;
  int changes = 0;
  QObject::connect(&editor, &CodeEditor::changed, [&] { ++changes; });
  editor.setText("one\r\ntwo");
  EXPECT_FALSE(editor.modified());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(editor.lineCount(), 2);
  EXPECT_EQ(editor.lineText(0), "one");
  editor.styleNameAt({1, 2});  // styling is no change of the text
  EXPECT_EQ(changes, 1);

  editor.insertAt("x", 1, 0);
  EXPECT_TRUE(editor.modified());
  editor.setModified(false);
  EXPECT_FALSE(editor.modified());
  editor.setModified(true);
  EXPECT_TRUE(editor.modified());
  editor.setText("new", true);
  EXPECT_TRUE(editor.modified());
}

TEST(CodeEditor, ReadOnlyStopsTheUserNotTheProgram) {
  CodeEditor editor;
  editor.setReadOnly(true);
  editor.setText("abc");
  editor.execute(EditorCommand::SelectAll);
  editor.removeSelectedText();
  editor.insertAt("macro value", 0, 0);
  EXPECT_EQ(editor.text(), "macro value");
  pressKey(&editor, Qt::Key_Z, "z");
  EXPECT_EQ(editor.text(), "macro value");
  EXPECT_FALSE(editor.canCut());
  EXPECT_FALSE(editor.canPaste());
}

TEST(CodeEditor, UndoLimitZeroKeepsNoHistory) {
  CodeEditor editor;
  editor.setText("a");
  editor.insertAt("b", 0, 1);
  EXPECT_TRUE(editor.canUndo());
  editor.clearUndo();
  EXPECT_FALSE(editor.canUndo());
  editor.setUndoLimit(0);
  editor.insertAt("c", 0, 2);
  EXPECT_FALSE(editor.canUndo());
  editor.setUndoLimit(100);
  editor.insertAt("d", 0, 3);
  EXPECT_TRUE(editor.canUndo());
}

TEST(CodeEditor, CaretAndSelectionRoundTrip) {
  CodeEditor editor;
  editor.setText(QStringLiteral("first line\n\tt\u00e9st \u00fcber\n\nlast"));
  struct Case {
    EditorPosition asked, got;
  } cases[] = {
      {{0, 0}, {0, 0}},   {{0, 5}, {0, 5}},  {{1, 3}, {1, 3}},    // the tab and "é" count one each
      {{1, 9}, {1, 9}},   {{2, 0}, {2, 0}},  {{3, 4}, {3, 4}},    // end of the last line
      {{0, 99}, {0, 10}}, {{9, 0}, {3, 4}},  {{-1, 3}, {0, 0}},   // beyond the text: its end
  };
  for (const Case& c : cases) {
    editor.setCaretPosition(c.asked.line, c.asked.column);
    EXPECT_EQ(editor.caretPosition(), c.got) << c.asked.line << "," << c.asked.column;
    const EditorRange empty{c.got.line, c.got.column, c.got.line, c.got.column};
    EXPECT_EQ(editor.selection(), empty);
  }

  // A selection made from the bottom up: the anchor stays its start unless
  // the range is asked for in order.
  editor.setSelection({1, 6, 0, 2});
  EXPECT_EQ(editor.selection(false), (EditorRange{1, 6, 0, 2}));
  EXPECT_EQ(editor.selection(true), (EditorRange{0, 2, 1, 6}));
  EXPECT_EQ(editor.selectedText(), QStringLiteral("rst line\n\tt\u00e9st "));

  editor.selectLine(1);
  EXPECT_EQ(editor.selection(), (EditorRange{1, 0, 2, 0}));
  editor.selectLine(3);  // the last line: up to the end of the text
  EXPECT_EQ(editor.selection(), (EditorRange{3, 0, 3, 4}));
}

TEST(CodeEditor, BookmarksAndTheirCommands) {
  CodeEditor editor;
  editor.setText("0\n1\n2\n3\n4\n5");
  editor.setCaretPosition(1, 0);
  editor.execute(EditorCommand::ToggleBookmark);
  editor.setBookmark(4, true);
  editor.setBookmark(4, true);  // setting twice keeps one
  EXPECT_EQ(editor.bookmarks(), (QList<int>{1, 4}));

  struct Step {
    int command;
    int caretLine;
  } steps[] = {
      {EditorCommand::NextBookmark, 4},     {EditorCommand::NextBookmark, 4},  // no wrap-around
      {EditorCommand::PreviousBookmark, 1}, {EditorCommand::PreviousBookmark, 1},
      {EditorCommand::LastBookmark, 4},     {EditorCommand::FirstBookmark, 1},
  };
  for (const Step& s : steps) {
    editor.execute(s.command);
    EXPECT_EQ(editor.caretPosition().line, s.caretLine) << s.command;
  }
  editor.execute(EditorCommand::ToggleBookmark);
  EXPECT_EQ(editor.bookmarks(), (QList<int>{4}));
  editor.execute(EditorCommand::ClearBookmarks);
  EXPECT_TRUE(editor.bookmarks().isEmpty());
  editor.setCaretPosition(2, 0);
  editor.execute(EditorCommand::NextBookmark);
  EXPECT_EQ(editor.caretPosition().line, 2);
}

TEST(CodeEditor, LineCommandsActOnTheSelectedLines) {
  EditorLanguage language;
  language.setDefinition(scriptLanguage());
  CodeEditor editor;
  editor.setLanguage(&language);
  editor.setProfile([] {
    EditorProfile p = defaultEditorProfile();
    p.tabWidth = 4;
    return p;
  }());
  struct Case {
    const char* name;
    EditorRange selection;
    int command;
    const char* before;
    const char* after;
  } cases[] = {
      {"indent caret line", {1, 2, 1, 2}, EditorCommand::Indent, "a\nb\nc", "a\n    b\nc"},
      {"indent two lines", {0, 1, 1, 1}, EditorCommand::Indent, "a\nb\nc", "    a\n    b\nc"},
      {"end at column 0 leaves that line", {0, 0, 1, 0}, EditorCommand::Indent, "a\nb", "    a\nb"},
      {"unindent", {0, 0, 1, 0}, EditorCommand::Unindent, "        a\n  b", "    a\n  b"},
      {"unindent the last line", {1, 0, 2, 0}, EditorCommand::Unindent, "a\n    b", "a\nb"},
      {"comment", {0, 0, 2, 1}, EditorCommand::CommentBlock, "a\n\n  c", "//a\n\n//  c"},
      {"uncomment", {0, 0, 1, 3}, EditorCommand::UncommentBlock, "  //a\nb//\n", "  a\nb//\n"},
  };
  for (const Case& c : cases) {
    editor.setText(QString::fromUtf8(c.before));
    editor.setSelection(c.selection);
    EXPECT_TRUE(editor.execute(c.command)) << c.name;
    EXPECT_EQ(editor.text(), QString::fromUtf8(c.after)) << c.name;
  }

  editor.setText("keep");
  editor.setCaretPosition(0, 2);
  EXPECT_FALSE(editor.execute(9999));
  EXPECT_EQ(editor.text(), "keep");
  EXPECT_EQ(editor.caretPosition(), (EditorPosition{0, 2}));
}

TEST(CodeEditor, BlockCommentWhenTheLanguageHasNoLineComment) {
  EditorLanguage language;
  language.setDefinition(parseLanguageDefinition("[Language]\nBlockComment = <!-- -->\nMarkup = yes\n"));
  CodeEditor editor;
  editor.setLanguage(&language);
  editor.setText("<a/>\n<b/>");
  editor.setSelection({0, 0, 1, 2});
  editor.execute(EditorCommand::CommentBlock);
  EXPECT_EQ(editor.text(), "<!--<a/>\n<b/>-->");
  editor.execute(EditorCommand::UncommentBlock);
  EXPECT_EQ(editor.text(), "<a/>\n<b/>");
}

TEST(CodeEditor, GotoLineAsksForTheLineAsTheMarginNumbersIt) {
  test::ScopedScriptedInteraction seam;
  CodeEditor editor;
  editor.setText("0\n1\n2\n3");
  seam->answerInput(QStringLiteral("3"));
  editor.execute(EditorCommand::GotoLine, -1);
  EXPECT_EQ(editor.caretPosition(), (EditorPosition{2, 0}));
  seam->answerInput(std::nullopt);  // cancelled: the caret stays
  editor.execute(EditorCommand::GotoLine, -1);
  EXPECT_EQ(editor.caretPosition().line, 2);
  seam->answerInput(QStringLiteral("x"));
  seam->answerMessage(Answer::OK, QStringLiteral("\"x\" is not a line number."));
  editor.execute(EditorCommand::GotoLine, -1);
  editor.execute(EditorCommand::GotoLine, 1);  // a line given by the program is not asked for
  EXPECT_EQ(editor.caretPosition().line, 1);
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST(CodeEditor, FindNextRepeatsTheSharedSearchInAnyEditor) {
  test::ScopedScriptedInteraction seam;
  editorGlobals().search = EditorSearch{};
  editorGlobals().search.findText = "Goto";
  CodeEditor first, second;
  second.setText("x goto a\ny GOTO b");
  second.execute(EditorCommand::FindNext);
  EXPECT_EQ(second.selection(), (EditorRange{0, 2, 0, 6}));
  second.execute(EditorCommand::FindNext);
  EXPECT_EQ(second.selection(), (EditorRange{1, 2, 1, 6}));
  second.execute(EditorCommand::FindNext);  // wraps around
  EXPECT_EQ(second.selection().startLine, 0);

  editorGlobals().search.matchCase = true;
  seam->answerMessage(Answer::OK, QStringLiteral("Cannot find \"Goto\""));
  second.execute(EditorCommand::FindNext);

  editorGlobals().search.matchCase = false;
  editorGlobals().search.replaceText = "jump";
  EXPECT_EQ(second.replaceAll(), 2);
  EXPECT_EQ(second.text(), "x jump a\ny jump b");
  editorGlobals().search = EditorSearch{};
}

namespace {

// Replace All as the editor once did it: one match at a time through the
// selection, each search starting behind the last replacement.
QString replacedOneAtATime(const QString& text, const EditorSearch& search, int* count) {
  CodeEditor editor;
  editor.setText(text);
  *count = 0;
  bool found = editor.findFirst(search.findText, false, search.matchCase, search.wholeWord, false, true, 0, 0, false);
  while (found) {
    editor.replace(search.replaceText);
    ++*count;
    found = editor.QsciScintilla::findNext();
  }
  return editor.text();
}

}  // namespace

TEST(CodeEditor, ReplaceAllReplacesTheMatchesOfOneAtATimeInOneUndoStep) {
  test::ScopedScriptedInteraction seam;
  struct Case {
    const char* text;
    const char* find;
    const char* with;
    bool matchCase, wholeWord;
  } cases[] = {
      {"alpha Alpha ALPHA alphabet", "alpha", "GAMMA", false, false},
      {"alpha Alpha ALPHA alphabet", "alpha", "GAMMA", true, false},
      {"alpha Alpha ALPHA alphabet _alpha", "alpha", "GAMMA", false, true},
      {"aaaa aaa", "aa", "a", true, false},           // overlapping candidates, shrinking
      {"a a a", "a", "aa", true, true},               // the replacement holds the match
      {"état Été ÉTÉ", "été", "summer", false, false},  // case folded beyond ASCII
      {"one\ntwo\none\n", "one\nt", "1\n\nT", true, false},  // across and adding line ends
      {"x.y x.y", "x.y", "", true, false},
      {"nothing here", "alpha", "GAMMA", false, false},
  };
  for (const Case& c : cases) {
    editorGlobals().search = EditorSearch{};
    EditorSearch& search = editorGlobals().search;
    search.findText = QString::fromUtf8(c.find);
    search.replaceText = QString::fromUtf8(c.with);
    search.matchCase = c.matchCase;
    search.wholeWord = c.wholeWord;
    const QString text = QString::fromUtf8(c.text);
    int expectedCount = 0;
    const QString expected = replacedOneAtATime(text, search, &expectedCount);

    CodeEditor editor;
    editor.setText(text);
    int changes = 0;
    QObject::connect(&editor, &CodeEditor::changed, [&] { ++changes; });
    EXPECT_EQ(editor.replaceAll(), expectedCount) << c.text;
    EXPECT_EQ(editor.text(), expected) << c.text;
    if (expectedCount == 0) continue;
    EXPECT_EQ(changes, 1) << c.text;
    EXPECT_EQ(editor.selectedText(), search.replaceText) << c.text;  // the last replacement
    editor.undo();
    EXPECT_EQ(editor.text(), text) << c.text;
    EXPECT_EQ(changes, 2) << c.text;
    EXPECT_FALSE(editor.isUndoAvailable()) << c.text;
  }
  editorGlobals().search = EditorSearch{};
}

TEST(CodeEditor, ReplaceAllKeepsBookmarksAndAHundredThousandMatchesUndoInOneStep) {
  editorGlobals().search = EditorSearch{};
  editorGlobals().search.findText = "alpha";
  editorGlobals().search.replaceText = "GAMMA";
  QString text, expected;
  for (int i = 0; i < 100000; ++i) {
    text += QStringLiteral("%1 alpha\n").arg(i);
    expected += QStringLiteral("%1 GAMMA\n").arg(i);
  }
  CodeEditor editor;
  editor.setText(text);
  editor.setBookmark(7, true);
  editor.setBookmark(99999, true);
  EXPECT_EQ(editor.replaceAll(), 100000);
  EXPECT_EQ(editor.text(), expected);
  EXPECT_EQ(editor.bookmarks(), (QList<int>{7, 99999}));
  EXPECT_EQ(editor.selection(), (EditorRange{99999, 6, 99999, 11}));
  editor.undo();
  EXPECT_EQ(editor.text(), text);
  EXPECT_EQ(editor.bookmarks(), (QList<int>{7, 99999}));
  editor.redo();
  EXPECT_EQ(editor.text(), expected);
  editorGlobals().search = EditorSearch{};
}

TEST(CodeEditor, ReplaceAllMovesBookmarksWithTheLineEndsItAddsOrRemoves) {
  struct Case {
    const char* find;
    const char* with;
    QList<int> after;  // the bookmarks of lines 0, 2 and 4
  } cases[] = {
      {"x\n", "x\n\n", {0, 3, 6}},  // a line added after each match
      {"x\ny", "xy", {0, 1, 2}},     // the line ends inside the matches go
      {"y", "Y", {0, 2, 4}},          // nothing moves
  };
  for (const Case& c : cases) {
    editorGlobals().search = EditorSearch{};
    editorGlobals().search.findText = QString::fromUtf8(c.find);
    editorGlobals().search.replaceText = QString::fromUtf8(c.with);
    editorGlobals().search.matchCase = true;
    CodeEditor editor;
    editor.setText("x\ny\nx\ny\nx\ny\n");
    for (int line : {0, 2, 4}) editor.setBookmark(line, true);
    editor.replaceAll();
    EXPECT_EQ(editor.bookmarks(), c.after) << c.find;
    editor.undo();
    EXPECT_EQ(editor.bookmarks(), (QList<int>{0, 2, 4})) << c.find;
    editor.redo();
    EXPECT_EQ(editor.bookmarks(), c.after) << c.find;
  }
  editorGlobals().search = EditorSearch{};
}

TEST(CodeEditor, WordListsChangeTheColouring) {
  EditorLanguage language;
  language.setDefinition(scriptLanguage());
  CodeEditor editor;
  editor.setLanguage(&language);
  editor.setText("GetCaller = PlayPhrase // goto\n  goto \"next\" GETCALLER");
  auto style = [&](int line, int column) { return editor.styleNameAt({line, column}); };
  EXPECT_EQ(style(0, 0), "Default");
  EXPECT_EQ(style(0, 10), "Operator");
  EXPECT_EQ(style(0, 25), "Comment");
  EXPECT_EQ(style(1, 2), "Keywords");
  EXPECT_EQ(style(1, 8), "String");

  language.wordList("States").add("getcaller");
  EXPECT_EQ(language.wordList("states").count(), 1);
  editor.setLanguage(&language);  // assigning the language again takes the words up at once
  EXPECT_EQ(style(0, 0), "States");
  EXPECT_EQ(style(1, 14), "States");  // the language ignores case
  EXPECT_EQ(style(0, 12), "Default");

  // Another editor of the same language follows once the event loop runs.
  CodeEditor other;
  other.setLanguage(&language);
  other.setText("Later");
  language.wordList("Macros").add("Later");
  QApplication::processEvents();
  EXPECT_EQ(other.styleNameAt({0, 1}), "Macros");
  language.wordList("Macros").removeAll();
  EXPECT_EQ(language.wordList("Macros").count(), 0);
  QApplication::processEvents();
  EXPECT_EQ(other.styleNameAt({0, 1}), "Default");
}

TEST(CodeEditor, StylesSpanLinesAndSections) {
  EditorLanguage language;
  language.setDefinition(scriptLanguage());
  CodeEditor editor;
  editor.setLanguage(&language);
  editor.setText("[Main]\n/* open\nstill */ goto\n\"a\\\"b\" next\nx <end>");
  struct Case {
    int line, column;
    const char* style;
  } cases[] = {
      {0, 0, "Section"},  {0, 5, "Section"}, {1, 3, "Comment"}, {2, 1, "Comment"},
      {2, 10, "Keywords"}, {3, 4, "String"},  {3, 8, "Keywords"}, {4, 3, "Keywords"},
  };
  for (const Case& c : cases) EXPECT_EQ(editor.styleNameAt({c.line, c.column}), c.style) << c.line << "," << c.column;

  // Closing the comment early restyles the lines after it.
  editor.insertAt("*/", 1, 7);
  EXPECT_EQ(editor.styleNameAt({2, 1}), "Default");
}

TEST(CodeEditor, MarkupStylesTagsAcrossLines) {
  EditorLanguage language;
  language.setDefinition(parseLanguageDefinition(
      "[Language]\nWordCharacters = _-:\nBlockComment = <!-- -->\nStrings = \"\nOperators = =\nMarkup = yes\n"));
  CodeEditor editor;
  editor.setLanguage(&language);
  editor.setText("<rule id=\"a\"\n  scope=\"public\">don't &amp; <!-- c --></rule>");
  struct Case {
    int line, column;
    const char* style;
  } cases[] = {
      {0, 1, "Tag"},     {0, 6, "Attribute"}, {0, 9, "String"},  {1, 3, "Attribute"},
      {1, 17, "Default"}, {1, 23, "Entity"},  {1, 30, "Comment"}, {1, 40, "Tag"},
  };
  for (const Case& c : cases) EXPECT_EQ(editor.styleNameAt({c.line, c.column}), c.style) << c.line << "," << c.column;
}

TEST(CodeEditor, ProfileIsStoredAndRecognised) {
  CodeEditor editor;
  EditorProfile profile = defaultEditorProfile();
  profile.font.setPointSize(15);
  profile.tabWidth = 2;
  profile.indentWithTabs = true;
  profile.autoIndent = false;
  profile.colours.insert("States", QColor(0x12, 0x34, 0x56));
  profile.background = QColor(0xFF, 0xFF, 0xE0);
  editor.setProfile(profile);
  EXPECT_EQ(editor.tabWidth(), 2);

  test::MemoryProfileStore store;
  editor.saveProfile(store);
  EXPECT_GE(store.values.size(), 2);

  CodeEditor restored;
  EXPECT_TRUE(restored.loadProfile(store));
  EXPECT_EQ(restored.profile(), profile);
  EXPECT_EQ(restored.tabWidth(), 2);

  test::MemoryProfileStore empty;
  EXPECT_FALSE(restored.loadProfile(empty));
  EXPECT_EQ(restored.profile(), profile);
}

TEST(CodeEditor, ProfileColourOverridesTheLanguage) {
  EditorLanguage language;
  language.setDefinition(scriptLanguage());
  CodeEditor editor;
  editor.setLanguage(&language);
  editor.setText("goto");
  EditorProfile profile = editor.profile();
  profile.colours.insert("keywords", QColor(0xAA, 0x11, 0x22));
  editor.setProfile(profile);
  const int style = int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 1L));
  const long bgr = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(style));
  EXPECT_EQ(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)), QColor(0xAA, 0x11, 0x22));
}

TEST(CodeEditor, KeyHandlerSeesTheKeyFirstAndCanVetoIt) {
  CodeEditor editor;
  editor.setText("ab");
  editor.setCaretPosition(0, 1);
  QString textWhenAsked;
  bool veto = true;
  QObject::connect(&editor, &CodeEditor::keyDown, [&](int key, int, bool* cancel) {
    EXPECT_EQ(key, Qt::Key_X);
    textWhenAsked = editor.text();
    *cancel = veto;
  });
  pressKey(&editor, Qt::Key_X, "x");
  EXPECT_EQ(editor.text(), "ab");
  EXPECT_FALSE(editor.modified());
  veto = false;
  pressKey(&editor, Qt::Key_X, "x");
  EXPECT_EQ(textWhenAsked, "ab");
  EXPECT_EQ(editor.text(), "axb");
}

TEST(CodeEditor, MouseHandlerRunsBeforeTheCaretMoves) {
  CodeEditor editor;
  editor.resize(400, 200);
  editor.setText("alpha beta\ngamma delta");
  editor.show();
  QApplication::processEvents();
  editor.setCaretPosition(0, 0);

  const QPoint onDelta = pointOf(editor, 1, 7);
  EXPECT_EQ(editor.positionFromPoint(onDelta), (EditorPosition{1, 7}));
  EXPECT_EQ(editor.wordAt(editor.positionFromPoint(onDelta)), "delta");
  EXPECT_EQ(editor.wordAt({0, 5}), "alpha");  // just behind the word
  EXPECT_EQ(editor.wordAt({1, 5}), "gamma");

  EditorPosition caretWhenPressed{-1, -1};
  int button = 0, x = -1;
  QObject::connect(&editor, &CodeEditor::mouseDown, [&](int b, int, int px, int) {
    caretWhenPressed = editor.caretPosition();
    button = b;
    x = px;
  });
  int selChanges = 0;
  QObject::connect(&editor, &CodeEditor::selChanged, [&] { ++selChanges; });
  pressMouse(editor, Qt::LeftButton, onDelta);
  EXPECT_EQ(caretWhenPressed, (EditorPosition{0, 0}));
  EXPECT_EQ(button, MouseButton::Left);
  EXPECT_EQ(x, onDelta.x());
  EXPECT_EQ(editor.caretPosition(), (EditorPosition{1, 7}));
  EXPECT_GE(selChanges, 1);
}

TEST(CodeEditor, BookmarkMarginIsTheLeftmostStrip) {
  CodeEditor editor;
  editor.resize(400, 200);
  editor.setText("one\ntwo");
  editor.setLineNumbers(true);
  editor.setBookmarkMargin(true);
  editor.show();
  QApplication::processEvents();
  EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0L), CodeEditor::kBookmarkMarginWidth);
  EXPECT_GT(editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 1L), 0);
  // A press in the margin gives the start of the line beside it and does
  // not select the line by itself.
  const QPoint inMargin(5, pointOf(editor, 1, 0).y());
  EXPECT_EQ(editor.positionFromPoint(inMargin), (EditorPosition{1, 0}));
  pressMouse(editor, Qt::LeftButton, inMargin);
  EXPECT_FALSE(editor.hasSelectedText());
  editor.setBookmarkMargin(false);
  editor.setLineNumbers(false);
  EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0L), 0);
  EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 1L), 0);
}

TEST(CodeEditor, FilesKeepTheirEncodingAndLineEnds) {
  QTemporaryDir dir;
  const QString path = dir.filePath("script.vxa");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("caf\xE9 = 1\r\nnext\r\n");  // Latin-1, not valid UTF-8
  file.close();

  CodeEditor editor;
  editor.loadFile(path);
  EXPECT_EQ(editor.lineText(0), QStringLiteral("caf\u00e9 = 1"));
  EXPECT_FALSE(editor.modified());
  EXPECT_FALSE(editor.canUndo());
  editor.setCaretPosition(1, 4);
  pressKey(&editor, Qt::Key_Return, "\r");
  EXPECT_TRUE(editor.modified());
  editor.saveFile(path);
  EXPECT_FALSE(editor.modified());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("caf\xE9 = 1\r\nnext\r\n\r\n"));
  file.close();

  try {
    editor.loadFile(dir.filePath("missing.vxa"));
    ADD_FAILURE();
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), 53);
  }
}

static void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

static QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file's bytes come back as they were after an edit elsewhere in it: NUL
// bytes, a byte-order mark and the 8-bit code page included.
TEST(CodeEditor, FilesComeBackByteForByteAfterAnEdit) {
  struct Case {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
    QString typed;          // inserted at the start of the last line
    QByteArray typedBytes;  // how the file holds it
  };
  const QList<Case> cases = {
      {"nul", QByteArray("a\0b\r\nsecond\0\r\nlast", 19), TextEncoding::Utf8, "x", "x"},
      {"bom", "\xEF\xBB\xBFstate A\r\nlast", TextEncoding::Utf8WithBom, "\u00e9", "\xC3\xA9"},
      {"utf-8", "caf\xC3\xA9 \xE2\x82\xAC\r\nlast", TextEncoding::Utf8, "\u20ac", "\xE2\x82\xAC"},
      {"code page", "caf\xE9 \x80\x81\x8D\x8F\x90\x9D\xFF\r\nlast", TextEncoding::CodePage1252,
       "\u20ac \u2014 \u0153", "\x80 \x97 \x9C"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    writeBytes(path, c.bytes);

    CodeEditor editor;
    editor.loadFile(path);
    EXPECT_EQ(editor.encoding(), c.encoding);
    editor.insertAt(c.typed, editor.lineCount() - 1, 0);
    editor.saveFile(path);
    const qsizetype lastLine = c.bytes.lastIndexOf('\n') + 1;
    EXPECT_EQ(readBytes(path), c.bytes.left(lastLine) + c.typedBytes + c.bytes.mid(lastLine));
  }
}

TEST(CodeEditor, TextAndLinesKeepNulCharacters) {
  CodeEditor editor;
  const QString text = QString::fromUtf8("one\0two\r\nthr\0ee", 15);
  editor.setText(text);
  EXPECT_EQ(editor.text(), text);
  EXPECT_EQ(editor.lineText(1), QString::fromUtf8("thr\0ee", 6));
  EXPECT_EQ(editor.length(), 15);
}

TEST(CodeEditor, ACharacterTheEncodingCannotHoldIsRefused) {
  QTemporaryDir dir;
  const QString path = dir.filePath("latin.vxa");
  writeBytes(path, "caf\xE9\r\n");

  CodeEditor editor;
  editor.loadFile(path);
  editor.insertAt(QStringLiteral("\u03a9"), 1, 0);
  try {
    editor.saveFile(path);
    ADD_FAILURE() << "saved";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), CodeEditor::kUnwritableCharacter);
    EXPECT_TRUE(error.description().contains(QStringLiteral("\"\u03a9\" (U+03A9) on line 2"))) << error.description().toStdString();
    EXPECT_TRUE(error.description().contains("Windows-1252"));
  }
  EXPECT_TRUE(editor.modified());
  EXPECT_EQ(readBytes(path), QByteArray("caf\xE9\r\n"));
}

TEST(CodeEditorText, EveryCodePageByteReadsAndWritesBack) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  EXPECT_EQ(detectEncoding(all), TextEncoding::CodePage1252);
  const QString text = decodeText(all, TextEncoding::CodePage1252);
  EXPECT_EQ(text[0x80], QChar(0x20AC));
  EXPECT_EQ(text[0x97], QChar(0x2014));
  EXPECT_EQ(encodeText(text, TextEncoding::CodePage1252).bytes, all);
  EXPECT_EQ(encodeText(QStringLiteral("a\u4e2d"), TextEncoding::CodePage1252).refusedAt, 1);
  EXPECT_EQ(detectEncoding(QByteArray("plain\0ascii", 11)), TextEncoding::Utf8);
  EXPECT_EQ(detectEncoding("\xC0\x80"), TextEncoding::CodePage1252);  // overlong NUL is not UTF-8
}

TEST(CodeEditor, PrintsToThePrinterTheUserChose) {
  test::ScopedScriptedInteraction seam;
  QTemporaryDir dir;
  CodeEditor editor;
  editor.setText("Start = PlayPhrase\n{\n}\n");
  const QString pdf = dir.filePath("out.pdf");

  seam->answerPrinter([](QPrinter&) { return false; });  // the user cancels
  EXPECT_FALSE(editor.print());
  EXPECT_FALSE(QFile::exists(pdf));

  seam->answerPrinter([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  EXPECT_TRUE(editor.print());
  EXPECT_GT(QFile(pdf).size(), 0);
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST(CodeEditor, OptionsWindowChangesTheProfile) {
  test::ScopedScriptedInteraction seam;
  EditorLanguage language;
  language.setDefinition(scriptLanguage());
  CodeEditor editor;
  editor.setLanguage(&language);
  seam->answerForm([](QWidget* form) {
    form->findChild<QSpinBox*>("spnTabWidth")->setValue(3);
    static_cast<QDialog*>(form)->accept();
  });
  editor.execute(EditorCommand::EditorOptions);
  EXPECT_EQ(seam->formsShown(), QStringList{"frmEditorOptions"});
  EXPECT_EQ(editor.profile().tabWidth, 3);
  EXPECT_EQ(editor.tabWidth(), 3);
}

TEST(CodeEditor, KeyboardMacroRecordsAndPlays) {
  CodeEditor editor;
  editor.setText("");
  editor.execute(EditorCommand::RecordMacro);
  EXPECT_TRUE(editor.isRecordingMacro());
  pressKey(&editor, Qt::Key_A, "a");
  pressKey(&editor, Qt::Key_B, "b");
  editor.execute(EditorCommand::RecordMacro);
  EXPECT_FALSE(editor.isRecordingMacro());
  editor.playMacro();
  EXPECT_EQ(editor.text(), "abab");
  editorGlobals().macro.clear();
}

TEST(EditorFactory, GivesEveryEditorTheStandardSetUp) {
  EditorLanguage language;
  language.setDefinition(scriptLanguage());
  EditorFactory factory;
  QWidget window;
  CodeEditor* script = factory.create("CodeMaxVXA", &window, {&language, 100, false, false});
  CodeEditor* macro = factory.create("CodeMaxMacro", &window, {&language, 0, true, true});
  EXPECT_EQ(script->objectName(), "CodeMaxVXA");
  EXPECT_EQ(script->parent(), &window);
  EXPECT_EQ(script->language(), &language);
  EXPECT_FALSE(script->bookmarkMargin());
  EXPECT_FALSE(script->lineNumbers());
  EXPECT_EQ(script->undoLimit(), 100);
  EXPECT_FALSE(script->isReadOnly());
  EXPECT_EQ(script->contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_TRUE(macro->isReadOnly());
  EXPECT_EQ(macro->undoLimit(), 0);
  EXPECT_EQ(factory.editors(), (QList<CodeEditor*>{script, macro}));
  delete macro;
  EXPECT_EQ(factory.editors(), (QList<CodeEditor*>{script}));

  test::MemoryProfileStore store;
  editorGlobals().search.findHistory = {"goto", "next"};
  editorGlobals().search.matchCase = true;
  factory.saveGlobals(store);
  for (const QString& name : store.values.keys()) EXPECT_TRUE(name.startsWith("Editor")) << name.toStdString();
  editorGlobals().search = EditorSearch{};
  factory.loadGlobals(store);
  EXPECT_EQ(editorGlobals().search.findHistory, (QStringList{"goto", "next"}));
  EXPECT_TRUE(editorGlobals().search.matchCase);
  editorGlobals().search = EditorSearch{};
}

namespace {

// A line selected to be shown, and a text set anew, are shown from the
// line's start, whether or not the line has a line end and however long
// it is; the text before was scrolled sideways.
TEST(CodeEditor, ASelectedLineAndANewTextAreShownFromTheirStart) {
  const struct {
    const char* name;
    QString text;
    int line;
  } cases[] = {
      {"a 41-character line without a line end", QString(41, QLatin1Char('w')), 0},
      {"a 120-character line without a line end", QString(120, QLatin1Char('w')), 0},
      {"a 3000-character line without a line end", QString(3000, QLatin1Char('w')), 0},
      {"a long line with a line end", QString(120, QLatin1Char('w')) + QStringLiteral("\r\n"), 0},
      {"a long last line after others", QStringLiteral("a\nb\n") + QString(120, QLatin1Char('w')), 2},
      {"a long middle line", QStringLiteral("a\n") + QString(120, QLatin1Char('w')) + QStringLiteral("\nb\n"), 1},
      {"a long line of emoji", QStringLiteral("\U0001F600").repeated(120), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CodeEditor editor;
    editor.resize(220, 200);
    editor.show();
    // A text shown before was scrolled to its far right.
    editor.setText(QString(400, QLatin1Char('z')));
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    ASSERT_GT(editor.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0);
    editor.setText(c.text);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0);
    editor.selectLine(c.line, true);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0);
    const long start = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(c.line));
    EXPECT_GE(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, start), 0);
    EXPECT_FALSE(editor.selectedText().isEmpty());
  }
}

}  // namespace
