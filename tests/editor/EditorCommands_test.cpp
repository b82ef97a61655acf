// The editing commands act on the active editor (print and options on the
// script editor) and go through the editor's numbered commands.
#include "editor/EditorCommands.h"
#include "platform/codeeditorfinddialog.h"
#include "platform/codeeditorglobals.h"
#include "shell/MainCommands.h"
#include "shell/MenuGroups.h"
#include "support/scriptedinteraction.h"

#include <Qsci/qsciprinter.h>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "editorfixture.h"

using namespace vxa;

namespace {

// The script editor is always tab 1, while the active editor follows the selected tab. This lets a
// test show that a command hit tab 1 whatever tab was selected. buttonUpdates counts
// UpdateUndoRedoButtons calls.
class TabsHost : public EditorCommandHost {
public:
  explicit TabsHost(test::EditorTabs& t) : t_(t) {}
  CodeEditor* activeEditor() override { return vxa::activeEditor(t_.tabs); }
  CodeEditor* scriptEditor() override { return &t_.editor(1); }
  QList<CodeEditor*> allEditors() override {
    QList<CodeEditor*> all;
    // ClearBookmarks reaches every editor through this list, not just the active one.
    for (auto& e : t_.editors) all << e.get();
    return all;
  }
  void UpdateUndoRedoButtons() override { ++buttonUpdates; }
  int buttonUpdates = 0;

private:
  test::EditorTabs& t_;
};

// Members are built in declaration order. The seam is active before any editor exists, host refers
// to t, and commands refers to host. Tab 2 holds the three-line text most tests edit.
struct Fixture : testing::Test {
  test::ScopedScriptedInteraction seam;
  test::EditorTabs t{{"script\n", "alpha\n  beta\ngamma\n", "x\n"}};
  TabsHost host{t};
  EditorCommands commands{host};
};

}  // namespace

TEST_F(Fixture, IndentAndUnindentTakeTheWholeLineOfACaretOrOneLineSelection) {
  t.tabs.selectTab(2);
  CodeEditor& e = t.editor(2);
  e.setProfile([] {
    EditorProfile p = defaultEditorProfile();
    p.tabWidth = 2;
    return p;
  }());
  // A selection is a start line and column followed by an end line and column. A caret line below
  // 0 means the caret is not checked.
  struct Case {
    const char* name;
    EditorRange selection;
    bool indent;
    const char* after;
    EditorPosition caret;
  } cases[] = {
      {"indent from mid-line", {1, 3, 1, 3}, true, "alpha\n    beta\ngamma\n", {1, 0}},
      {"indent a selection in one line", {0, 1, 0, 3}, true, "  alpha\n  beta\ngamma\n", {0, 0}},
      {"unindent from mid-line", {1, 4, 1, 4}, false, "alpha\nbeta\ngamma\n", {-1, -1}},
      {"indent two lines, even ending at column 0", {0, 2, 2, 0}, true, "  alpha\n    beta\ngamma\n", {-1, -1}},
  };
  for (const Case& c : cases) {
    // The text is reset before each case, so every case starts from "alpha", "  beta", "gamma"
    // with tab width 2.
    e.setText("alpha\n  beta\ngamma\n");
    e.setSelection(c.selection);
    commands.IndentBlock(c.indent);
    EXPECT_EQ(e.text(), c.after) << c.name;
    if (c.caret.line >= 0) EXPECT_EQ(e.caretPosition(), c.caret) << c.name;
  }
  // Only the active editor may change; the script editor in tab 1 keeps its text.
  EXPECT_EQ(t.editor(1).text(), "script\n");
}

TEST_F(Fixture, CommentAndUncommentRoundTripOnTheSelection) {
  t.tabs.selectTab(2);
  CodeEditor& e = t.editor(2);
  const QString original = e.text();
  e.setSelection({0, 2, 1, 3});
  commands.mnuCommentBlock_Click();
  EXPECT_EQ(e.text(), "//alpha\n//  beta\ngamma\n");
  commands.mnuUncommentBlock_Click();
  EXPECT_EQ(e.text(), original);
}

TEST_F(Fixture, CanDoTestsGuardClipboardAndUndoAndTheButtonsFollowAlways) {
  t.tabs.selectTab(2);
  CodeEditor& e = t.editor(2);
  QApplication::clipboard()->setText("clip");
  e.setCaretPosition(0, 0);
  // With nothing selected, cut must leave the clipboard as it was.
  commands.mnuCut_Click();  // nothing selected: nothing cut
  EXPECT_EQ(QApplication::clipboard()->text(), "clip");
  commands.mnuUndo_Click();  // nothing to undo
  EXPECT_EQ(host.buttonUpdates, 1);

  e.setSelection({0, 0, 0, 5});
  commands.mnuCut_Click();
  EXPECT_EQ(QApplication::clipboard()->text(), "alpha");
  commands.mnuPaste_Click();
  commands.mnuPopupPaste_Click();
  EXPECT_EQ(e.lineText(0), "alphaalpha");
  commands.mnuUndo_Click();
  commands.mnuRedo_Click();
  // Two more updates over cut, two pastes, undo and redo, none of which touched the script editor
  // or raised a message.
  EXPECT_EQ(host.buttonUpdates, 3);
  EXPECT_EQ(t.editor(1).text(), "script\n");
  EXPECT_TRUE(seam->messages().isEmpty());
}

TEST_F(Fixture, GotoLineAsksAndFindNextWrapsInTheActiveEditor) {
  t.tabs.selectTab(2);
  CodeEditor& e = t.editor(2);
  seam->answerInput(QStringLiteral("3"));
  commands.mnuGotoLine_Click();
  EXPECT_EQ(e.caretPosition(), (EditorPosition{2, 0}));

  // The search settings are shared across editors and tests, so they are reset before use and
  // again at the end.
  editorGlobals().search = EditorSearch{};
  editorGlobals().search.findText = "a";
  // From column 2 of "gamma", the next "a" is at column 4, giving the selection {2,4,2,5}.
  e.setCaretPosition(2, 2);
  commands.mnuRepeatFind_Click();
  EXPECT_EQ(e.selection(), (EditorRange{2, 4, 2, 5}));
  commands.mnuRepeatFind_Click();  // past the last match: from the top again
  EXPECT_EQ(e.selection(), (EditorRange{0, 0, 0, 1}));
  EXPECT_EQ(t.editor(1).caretPosition(), (EditorPosition{0, 0}));
  editorGlobals().search = EditorSearch{};
}

TEST_F(Fixture, ReplaceStartsFromTheSelectionAndReplaceAllIsOneUndoStep) {
  editorGlobals().search = EditorSearch{};
  t.tabs.selectTab(2);
  CodeEditor& e = t.editor(2);
  e.setText("a = 1\nb = a\na;\n");
  e.setSelection({0, 0, 0, 1});
  // Replace seeds its find box with the selected "a".
  commands.mnuReplace_Click();
  auto* dialog = e.window()->findChild<CodeEditorFindDialog*>("frmEditorFind");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QComboBox*>("cmbFind")->currentText(), "a");
  dialog->findChild<QComboBox*>("cmbReplace")->setCurrentText("x");
  // Replace all reports its count in a message, answered here with OK.
  seam->answerMessage(Answer::OK, QStringLiteral("3 occurrence(s) replaced."));
  dialog->findChild<QPushButton*>("cmdReplaceAll")->click();
  EXPECT_EQ(e.text(), "x = 1\nb = x\nx;\n");
  // One undo restores all three replacements, so replace all made a single undo step.
  e.undo();
  EXPECT_EQ(e.text(), "a = 1\nb = a\na;\n");
  // The dialog is a child of the window and would otherwise outlive this test.
  delete dialog;
  editorGlobals().search = EditorSearch{};
}

TEST_F(Fixture, BookmarkKeysToggleOnTheActiveEditorAndClearEveryEditor) {
  t.tabs.selectTab(3);
  commands.SetBookmark();
  t.editor(1).toggleBookmark(0);
  t.editor(2).toggleBookmark(1);
  EXPECT_EQ(t.editor(3).bookmarks(), QList<int>{0});
  commands.ClearBookmarks();
  for (auto& e : t.editors) EXPECT_TRUE(e->bookmarks().isEmpty());
}

TEST_F(Fixture, PrintAndOptionsActOnTheScriptEditorWhateverTabIsSelected) {
  QTemporaryDir dir;
  QString longText;
  for (int i = 0; i < 200; ++i) longText += QStringLiteral("Line%1 = PlayPhrase\n").arg(i);
  t.editor(1).setText(longText);
  t.tabs.selectTab(3);
  // The printer the print dialog would offer is redirected to a PDF file, and returning true
  // accepts the dialog.
  seam->answerPrinter([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("script.pdf"));
    return true;
  });
  commands.mnuPrint_Click();
  QFile pdf(dir.filePath("script.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  // 200 lines do not fit one page.
  EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);

  // A printer that cannot be had passes without a word.
  seam->answerPrinter([](QPrinter&) -> bool { throw std::runtime_error("no printer"); });
  commands.mnuPrint_Click();
  EXPECT_TRUE(seam->messages().isEmpty());

  // The options form must have the script editor as its parent even though tab 3 is selected.
  seam->answerForm([&](QWidget* form) { EXPECT_EQ(form->parentWidget(), &t.editor(1)); });
  commands.mnuEditorOptions_Click();
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST_F(Fixture, MenuItemsCarryTheirNamesCaptionsAndShortcuts) {
  QMenu file, edit, view, options;
  MenuGroups menus(file, edit, view, options);
  MainCommands main(&edit);
  // addMenuItems puts each item into the menu it belongs to. Undo comes from the main commands,
  // not a new action.
  const EditorMenuItems items = commands.addMenuItems(menus, main, &edit);
  struct Case { QAction* item; const char* name; const char* caption; const char* shortcut; } cases[] = {
      {items.mnuFind, "mnuFind", "Find", "Ctrl+F"},
      {items.mnuRepeatFind, "mnuRepeatFind", "Repeat find", "F3"},
      {items.mnuReplace, "mnuReplace", "Replace", "Ctrl+H"},
      {items.mnuGotoLine, "mnuGotoLine", "Goto line number", "Ctrl+G"},
      {items.mnuPrint, "mnuPrint", "Print", "Ctrl+P"},
      {items.mnuUnindent, "mnuUnindent", "Unindent", ""},
      {items.mnuKeyboardMacros, "mnuKeyboardMacros", "Record keyboard macro", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.item->objectName(), c.name);
    EXPECT_EQ(c.item->text(), c.caption);
    // An item without a shortcut gives an empty string.
    EXPECT_EQ(c.item->shortcut().toString(), c.shortcut) << c.name;
  }
  // A toolbar command's item is that command's, not a copy of it.
  EXPECT_EQ(items.mnuUndo, main.undo.menuItem());
  EXPECT_TRUE(edit.actions().contains(items.mnuUndo));
  EXPECT_TRUE(view.actions().contains(items.mnuGotoLine));
  EXPECT_TRUE(options.actions().contains(items.mnuEditorOptions));
  EXPECT_TRUE(file.actions().contains(items.mnuPrint));

  // The keyboard macro item starts and stops recording in the active editor.
  t.tabs.selectTab(2);
  // The same item starts and then stops recording in the active editor.
  items.mnuKeyboardMacros->trigger();
  EXPECT_TRUE(t.editor(2).isRecordingMacro());
  items.mnuKeyboardMacros->trigger();
  EXPECT_FALSE(t.editor(2).isRecordingMacro());
}
