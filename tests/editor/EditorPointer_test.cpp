// Hover texts, click expansions and the context menu of the editors, over
// a tab strip of real editors and lookups answered from a table.
#include "editor/EditorContextMenu.h"
#include "editor/EditorHover.h"
#include "editor/EditorPaneHost.h"
#include "shell/ProgramVariables.h"
#include "shell/frmTextView.h"
#include "support/editorpoints.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

#include "editorfixture.h"

using namespace vxa;

// The cases show what counts: goto or gosub in any case, optionally quoted, then "=" with at most
// one blank around it, then the word in any case and possibly as the start of a longer name. Two
// blanks before "=" or any other keyword fail.
TEST(EditorContextMenu, JumpLinesNameTheWordAfterGotoOrGosub) {
  struct Case { const char* line; const char* word; bool matches; } cases[] = {
      {"x goto = FooBar", "Foo", true},
      {"\"goto\"=\"Foo\"", "Foo", true},
      {"GOSUB= foo", "Foo", true},
      {"gosub =Foo;", "Foo", true},
      {"goto  = Foo", "Foo", false},
      {"Foo = PlayPhrase", "Foo", false},
      {"next = Foo", "Foo", false},
  };
  for (const Case& c : cases) EXPECT_EQ(bIsJumpLineTo(c.line, c.word), c.matches) << c.line;
}

// Any of slash, backslash, apostrophe, double quote, "<" or ">" rules a word out.
TEST(EditorHover, WordsWithPathOrMarkupCharactersAreNeverLookedUp) {
  for (const char* word : {"a/b", "a\\b", "it's", "\"q\"", "<b>", "x>y"})
    EXPECT_TRUE(bHasExcludedCharacter(word)) << word;
  EXPECT_FALSE(bHasExcludedCharacter("COMPANY_NAME"));
}

namespace {

// Macros are stored upper-case and looked up upper-cased, so a lookup ignores case. Only "Welcome"
// is a prompt and only "MainMenu" is a state. lookups counts both kinds of fetch. The pane is
// shown at once because the click test relies on its visibility.
class PaneHost : public EditorPaneHost {
public:
  explicit PaneHost(test::EditorTabs& t) : t_(t) { pane.show(); }
  int selectedTab() override { return t_.tabs.selectedTab(); }
  int tabCount() override { return t_.tabs.tabCount(); }
  CodeEditor* activeEditor() override { return vxa::activeEditor(t_.tabs); }
  CodeEditor* scriptEditor() override { return &t_.editor(1); }
  CodeEditor* phraseEditor() override { return &t_.editor(2); }
  bool isPhraseTab(int tab) override { return t_.tabs.document(tab) == TabDocument::Phrase; }
  QString extraTabPath(int tab) override { return t_.tabs.serverPath(tab); }
  CodeEditor* macroPane() override { return &pane; }
  QString strFetchMacro(const QString& name) override {
    ++lookups;
    return macros.value(name.toUpper());
  }
  QString strFetchPrompt(const QString& name, QString* wording, bool bGetText) override {
    ++lookups;
    // The wording is filled only when the caller passes somewhere for it and asks for the text.
    if (wording && bGetText) *wording = "Welcome to Quarnel";
    return name == "Welcome" ? "/p/Welcome.wav" : QString();
  }
  bool isStateName(const QString& word) override { return word.compare("MainMenu", Qt::CaseInsensitive) == 0; }
  bool showMacroToolTips() override { return tips; }
  bool showMacroExpansions() override { return expansions; }
  bool useBookmarks() override { return true; }
  void setToolText(CodeEditor* e, const QString& text) override { toolText[e] = text; }
  void selectionChanged(CodeEditor*) override { ++selectionChanges; }
  void OpenRemoteFile(const QString& path) override { opened << path; }
  // The caret status and Back, which the pointer never reaches.
  CodeEditor* extraEditor(int) override { return nullptr; }
  int extraIndexOf(const CodeEditor*) override { return -1; }
  QString scriptPath() override { return {}; }
  QString phrasePath() override { return {}; }
  void setStatusPanel(int, const QString&) override {}
  void showTabLine(int, int) override {}
  void setBackEnabled(bool) override {}

  // The value holds a tab and markup. The hover shows it without the tab, while a click expansion
  // keeps the value exactly.
  QMap<QString, QString> macros{{"COMPANY_NAME", "Quarnel\t<b>Telecom</b>"}};
  QMap<CodeEditor*, QString> toolText;
  CodeEditor pane;
  QStringList opened;
  int lookups = 0, selectionChanges = 0;
  bool tips = true, expansions = true;

private:
  test::EditorTabs& t_;
};

struct PointerTest : testing::Test {
  // A test sets iErrorCount, so the program variables are reset first. The editors sit at a fixed
  // size in a shown window, so character positions map to real pixels.
  void SetUp() override {
    resetProgramVariables();
    window.resize(600, 400);
    for (auto& e : t.editors) {
      e->setParent(&window);
      e->setGeometry(0, 0, 600, 400);
    }
    window.show();
  }
  // The text view window is shared, so it is unloaded to stop one test's expansion from showing in
  // the next.
  void TearDown() override { unloadTextView(); }
  // A point inside the word at a line and column.
  QPoint at(CodeEditor& e, int line, int column) { return test::pointOfCharacter(e, line, column); }
  void move(int tab, int line, int column) {
    const QPoint p = at(t.editor(tab), line, column);
    // Sends a pointer move to the hover at the pixel of the given character in that tab's editor.
    hover.CodeViewMouseMove(0, 0, p.x(), p.y());
  }

  test::ScopedScriptedInteraction seam;
  QWidget window;
  // The tabs hold the script editor, the phrase editor, and a third editor that the tests treat as
  // a ".ps" extra tab.
  test::EditorTabs t{{"  say COMPANY_NAME\n  goto = MainMenu\n  play Welcome /p/x\n",
                      "COMPANY_NAME Welcome other\n", "Welcome COMPANY_NAME\n"}};
  PaneHost host{t};
  EditorHover hover{host};
  EditorContextMenu menu{host, hover, &window};
};

}  // namespace

TEST_F(PointerTest, HoverLooksAWordUpOnceAndShowsItsValueWithoutTabs) {
  // Column 8 falls inside COMPANY_NAME, which starts at column 6.
  move(1, 0, 8);
  EXPECT_EQ(host.toolText[&t.editor(1)], "Quarnel<b>Telecom</b>");
  const int lookups = host.lookups;
  move(1, 0, 10);  // the same word: no second lookup
  EXPECT_EQ(host.lookups, lookups);
  move(1, 0, 0);  // blank: the tip and the word stay
  EXPECT_EQ(hover.rememberedWord(), "COMPANY_NAME");
  // Column 16 of "  play Welcome /p/x" is the "p" between slashes.
  move(1, 2, 16);  // a path: remembered, not looked up
  EXPECT_EQ(hover.rememberedWord(), "p");
  move(1, 2, 8);  // a prompt in the script editor shows nothing
  EXPECT_EQ(host.toolText[&t.editor(1)], "");

  // In the phrase editor and a ".ps" extra tab a prompt shows its wave.
  // The word last looked at is not looked up again, even in another tab.
  t.tabs.selectTab(2);
  // Column 14 is "Welcome", the word last looked at in tab 1, so no lookup happens and this editor
  // gets no tip. Moving to "other" at 22 and back makes it new again.
  move(2, 0, 14);
  EXPECT_FALSE(host.toolText.contains(&t.editor(2)));
  move(2, 0, 22);
  move(2, 0, 14);
  EXPECT_EQ(host.toolText[&t.editor(2)], "/p/Welcome.wav");
  t.tabs.selectTab(3);
  // Column 10 of "Welcome COMPANY_NAME" falls in the macro.
  move(3, 0, 10);
  EXPECT_EQ(host.toolText[&t.editor(3)], "Quarnel<b>Telecom</b>");

  // Tips off: nothing changes.
  host.tips = false;
  // Column 2 is "Welcome"; with tips off, the tip of the macro stays.
  move(3, 0, 2);
  EXPECT_EQ(host.toolText[&t.editor(3)], "Quarnel<b>Telecom</b>");
}

TEST_F(PointerTest, ClickExpandsMacrosAnywhereAndPromptsInTheScriptOnly) {
  QPoint p = at(t.editor(1), 2, 8);
  hover.codePageMouseDown(1, 0, p.x(), p.y());
  // A prompt expands to its wave path, then CRLF, then its wording in quotes. The text view gets
  // the same text but stays hidden while the pane is visible.
  EXPECT_EQ(host.pane.text(), "/p/Welcome.wav\r\n\"Welcome to Quarnel\"");
  EXPECT_EQ(textView().macroEditor()->text(), host.pane.text());
  EXPECT_FALSE(textView().isVisible());

  // The main pane hidden: the separate window shows the expansion.
  host.pane.hide();
  t.tabs.selectTab(2);
  p = at(t.editor(2), 0, 3);
  hover.codePageMouseDown(1, 0, p.x(), p.y());
  EXPECT_EQ(textView().macroEditor()->text(), "Quarnel\t<b>Telecom</b>");
  EXPECT_TRUE(textView().isVisible());

  // A prompt in the phrase editor, or a right button, changes nothing.
  p = at(t.editor(2), 0, 15);
  // Column 15 is "Welcome" in the phrase editor. Then a press with button 2 on the macro follows,
  // and neither may change the pane.
  hover.codePageMouseDown(1, 0, p.x(), p.y());
  hover.codePageMouseDown(2, 0, at(t.editor(2), 0, 3).x(), p.y());
  EXPECT_EQ(host.pane.text(), "Quarnel\t<b>Telecom</b>");
}

TEST_F(PointerTest, RightPressEnablesJumpOnAStateOrAJumpTargetAndPromptEntriesInPhraseFiles) {
  const CodePageMenu& m = menu.menu();
  // Sends a right press to the handler of the tab's own editor, hides the popup so the test can go
  // on, and checks that the press moved the caret to the pressed character and recorded its x.
  auto rightPress = [&](int tab, int line, int column) {
    t.tabs.selectTab(tab);
    const QPoint p = at(t.editor(tab), line, column);
    if (tab == 1)
      menu.scriptEditor_MouseDown(2, 0, p.x(), p.y());
    else if (tab == 2)
      menu.phraseEditor_MouseDown(2, 0, p.x(), p.y());
    else
      menu.codeMaxBonus_MouseDown(&t.editor(tab), 2, 0, p.x(), p.y());
    m.mnuPopupCodePage->hide();
    EXPECT_EQ(menu.lLastMouseX, p.x());
    EXPECT_EQ(t.editor(tab).caretPosition(), (EditorPosition{line, column}));
  };

  rightPress(1, 1, 12);  // "MainMenu" after "goto ="
  EXPECT_TRUE(m.mnuPopupJumpToThisState->isEnabled());
  EXPECT_EQ(menu.pressedStateName(), "MainMenu");
  EXPECT_FALSE(m.mnuPopupPlayWavFile->isEnabled());
  rightPress(1, 1, 3);  // "goto" is neither
  EXPECT_FALSE(m.mnuPopupJumpToThisState->isEnabled());
  EXPECT_EQ(menu.pressedWord(), "goto");
  EXPECT_TRUE(menu.pressedStateName().isEmpty());
  rightPress(1, 0, 8);
  EXPECT_FALSE(m.mnuPopupJumpToThisState->isEnabled());

  // Pressing on the state first shows that the phrase-editor press clears the state name that was
  // set before.
  rightPress(1, 1, 12);
  rightPress(2, 0, 15);  // a prompt in the phrase editor
  EXPECT_FALSE(m.mnuPopupJumpToThisState->isEnabled());
  EXPECT_TRUE(menu.pressedStateName().isEmpty());
  for (QAction* a : {m.mnuPopupPlayWavFile, m.mnuPopupFetchPromptText, m.mnuPopupEditPromptFile,
                     m.mnuViewRawPromptINI, m.mnuPopupInsertWavFile})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  rightPress(2, 0, 3);  // a macro: only "Insert prompt file"
  EXPECT_TRUE(m.mnuPopupInsertWavFile->isEnabled());
  EXPECT_FALSE(m.mnuPopupPlayWavFile->isEnabled());
  // A non-zero error count stands for a failed compile.
  programVariables().iErrorCount = 2;  // after a failed compile: none
  rightPress(2, 0, 15);
  EXPECT_FALSE(m.mnuPopupInsertWavFile->isEnabled());
  EXPECT_FALSE(m.mnuPopupPlayWavFile->isEnabled());

  rightPress(3, 0, 2);  // a ".ps" extra tab
  EXPECT_TRUE(m.mnuPopupPlayWavFile->isEnabled());
  // With a ".vxh" path, the extra tab is no longer a prompt file, so Play is disabled.
  t.editor(3).setTag("/t/x.vxh");
  t.tabs.setServerPath(3, "/t/x.vxh");
  rightPress(3, 0, 2);
  EXPECT_FALSE(m.mnuPopupPlayWavFile->isEnabled());
  // Nine right presses were made, and each one changed the selection once.
  EXPECT_EQ(host.selectionChanges, 9);
}

TEST_F(PointerTest, MarginPressTogglesTheBookmarkAndOtherPressesExpand) {
  CodeEditor& e = t.editor(1);
  const int y = at(e, 1, 0).y();
  menu.scriptEditor_MouseDown(1, 0, CodeEditor::kBookmarkMarginWidth - 1, y);
  EXPECT_EQ(e.bookmarks(), QList<int>{1});
  // x = 10 is still inside the margin, so this press toggles the same bookmark off and records its
  // x.
  menu.scriptEditor_MouseDown(4, 0, 10, y);  // a middle press in the margin too
  EXPECT_TRUE(e.bookmarks().isEmpty());
  EXPECT_EQ(menu.lLastMouseX, 10);
}

TEST_F(PointerTest, DroppedTextOpensItsFirstLine) {
  // Only the first line of dropped text is opened. Empty text opens an empty path.
  menu.textEvent("/t/Other.vxa\n/t/Second.vxa");
  menu.textEvent("");
  EXPECT_EQ(host.opened, QStringList({"/t/Other.vxa", ""}));
}
