// The extra editor tabs on a tab strip of their own, with files from a
// folder standing in for the server and a window that records what it is
// asked.
#include "editor/ExtraTabs.h"

#include "editor/EditorTabStrip.h"
#include "editor/OpenFileLookup.h"
#include "platform/codeeditor.h"
#include "platform/codeeditorlanguage.h"
#include "platform/editorfactory.h"
#include "shell/ProgramVariables.h"
#include "shell/cTooltip.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vxa {
namespace {

// Every server path in these tests starts with this folder.
const QString kTui = "/tui/";

// The fixture is also the host that ExtraTabs calls back into. Each callback records what it was
// asked in one of the lists or counters below, so the tests can check those calls.
class ExtraTabsTest : public testing::Test, public ExtraTabsHost {
protected:
  void SetUp() override {
    // Clears files fetched by an earlier test, so each test fetches from the server folder again.
    QDir(files.mirrorRoot()).removeRecursively();
    // Tab 1 holds the script, so extra files open from tab 2 on. Keys go on from "TAB3" when there
    // is no phrase tab.
    tabs.addTab("TAB1", "Main.vxa", kScriptTabImage, &script, TabDocument::Script);
    programVariables().strCurrentScriptPath = kTui + "Main.vxa";
    programVariables().strCurrentPhrasePath = kTui + "Main_ENU.ps";
  }
  // The program variables are shared by the whole process, so the paths are cleared for the tests
  // that run next.
  void TearDown() override {
    programVariables().strCurrentScriptPath.clear();
    programVariables().strCurrentPhrasePath.clear();
  }

  // Writes the text where the local folder stands as the server.
  void put(const QString& serverPath, const QString& text) { test::writeTextFile(files.serverFile(serverPath), text); }

  EditorLanguage* languageFor(LanguageKind kind) const override {
    // There is one language object per LanguageKind, indexed by the enumerator's value. This only
    // works while every kind's value is below 4.
    return &languages[static_cast<int>(kind)];
  }
  // Counts the editor's change signals so a test can see that an edit reached the window.
  void connectEditor(CodeEditor* editor) override {
    connected << editor;
    QObject::connect(editor, &CodeEditor::changed, [this] { ++changes; });
  }
  // Placed while still hidden, before the user could see it anywhere.
  void placeEditor(CodeEditor* editor) override {
    EXPECT_TRUE(editor->isHidden());
    placed << editor;
  }
  void UpdateBookmarkSetting() override { ++bookmarkUpdates; }
  cTooltip& objTooltip() override { return tips; }
  // Only the file name is kept, so the expected lists do not depend on the temporary folder.
  void includedFileFetched(const QString& local) override { fetchedIncludes << QFileInfo(local).fileName(); }
  void CheckSave() override { ++markRefreshes; }

  test::ScopedScriptedInteraction seam;
  QTemporaryDir server;
  test::LocalServerFiles files{server.path()};
  // Mutable because languageFor is const but hands out non-const pointers into this array.
  mutable EditorLanguage languages[4];
  QList<CodeEditor*> connected, placed;
  int changes = 0;
  int bookmarkUpdates = 0;
  int markRefreshes = 0;
  QStringList fetchedIncludes;
  QWidget window;
  cTooltip tips;
  // Parented to the window, so it is deleted with it.
  QWidget* client = new QWidget(&window);
  QMenu windowMenu;
  EditorFactory factory;
  CodeEditor script, phrase;
  EditorTabStrip tabs;
  // Declared last so that everything it holds references to is built first and is still alive when
  // it is destroyed first.
  ExtraTabs extras{{tabs, script, phrase, *client, windowMenu, factory, files}, *this};
};

// Tab numbers start at 1, so the list runs from tab 1 to tabCount in strip order.
QStringList captions(const EditorTabStrip& tabs) {
  QStringList list;
  for (int tab = 1; tab <= tabs.tabCount(); ++tab) list << tabs.caption(tab);
  return list;
}

TEST_F(ExtraTabsTest, AQuickViewOpensAtItsLineClampedToTheFile) {
  // Six newline-terminated lines leave a seventh, empty line, so the valid lines are 0 to 6.
  put(kTui + "Inc.vxh", "l0\nl1\nl2\nl3\nl4\nl5\n");  // seven lines, the last empty
  // The line is passed by reference and clamped to the file: 8 and 99 both come back as 6, the
  // last line.
  struct Case { int line; int lineAfter; } cases[] = {{0, 0}, {2, 2}, {4, 4}, {6, 6}, {8, 6}, {99, 6}};
  // Editor 0 is the spare, which exists before any extra file is opened.
  CodeEditor* spare = extras.codeMaxBonus(0);
  for (const Case& c : cases) {
    int line = c.line;
    // With true the new tab is selected; this test expects tab 2 selected afterwards.
    extras.OpenNewBonusTab(kTui + "Inc.vxh", line, true);
    ASSERT_EQ(tabs.tabCount(), 2) << c.line;
    // The spare holds it each time the tabs were closed before.
    EXPECT_EQ(tabs.editor(2), spare);
    EXPECT_EQ(tabs.key(2), "TAB3");
    EXPECT_EQ(tabs.selectedTab(), 2);
    EXPECT_EQ(line, c.lineAfter) << c.line;
    EXPECT_EQ(spare->selection().startLine, c.lineAfter) << c.line;
    EXPECT_FALSE(spare->canUndo());
    // Closing leaves the spare empty without destroying it, so the next round reopens the file in
    // the same editor.
    extras.CloseAllBonusFiles();
  }
  // The spare is connected once, not once for each time it is reused.
  EXPECT_EQ(connected, QList<CodeEditor*>{spare});
}

TEST_F(ExtraTabsTest, AFileIsNeverOpenTwiceUnderOneName) {
  put(kTui + "a/Inc.vxh", "a\n");
  put(kTui + "b/INC.VXH", "b\n");
  int line = 0;
  extras.OpenNewBonusTab(kTui + "a/Inc.vxh", line, false);
  tabs.selectTab(1);
  // The same name in another folder and in other letter case finds the tab already open instead of
  // opening a second one. Passing false leaves the selection on tab 1.
  extras.OpenNewBonusTab(kTui + "b/INC.VXH", line, false);
  EXPECT_EQ(tabs.selectedTab(), 1);
  extras.OpenNewBonusTab(kTui + "b/INC.VXH", line, true);
  EXPECT_EQ(tabs.tabCount(), 2);
  EXPECT_EQ(tabs.selectedTab(), 2);
  EXPECT_EQ(tabs.serverPath(2), kTui + "a/Inc.vxh");

  // A file the server lacks opens nothing; its message is the service's.
  seam->answerMessage(Answer::OK, "could not find remote file: " + kTui + "none.vxh");
  extras.OpenNewBonusTab(kTui + "none.vxh", line, true);
  EXPECT_EQ(tabs.tabCount(), 2);
}

TEST_F(ExtraTabsTest, ClosingKeepsOnlyTheSpareEmptyAndDestroysTheOthers) {
  for (const char* name : {"a.vxh", "b.grxml", "c_ENU.ps"}) put(kTui + name, "x\n");
  int line = 0;
  // The first file goes into the spare and the other two get new editors, giving three extra
  // editors in all.
  for (const char* name : {"a.vxh", "b.grxml", "c_ENU.ps"}) extras.OpenNewBonusTab(kTui + name, line, false);
  ASSERT_EQ(extras.codeMaxBonusCount(), 3);
  EXPECT_EQ(captions(tabs), QStringList({"Main.vxa", "a.vxh", "b.grxml", "c_ENU.ps"}));
  EXPECT_EQ(extras.codeMaxBonus(1)->language(), languageFor(LanguageKind::Xml));
  EXPECT_EQ(extras.codeMaxBonus(2)->language(), languageFor(LanguageKind::Phrase));
  // The new editors have tools and were placed by the window; the spare
  // gets its own with the window's and is laid out with the window.
  EXPECT_EQ(placed, QList<CodeEditor*>({extras.codeMaxBonus(1), extras.codeMaxBonus(2)}));
  EXPECT_EQ(tips.ToolCount(), 2);
  // Five editors here: the script, the phrase and the three extra editors.
  EXPECT_EQ(extras.allTabEditors().size(), 5);

  // An edit in the spare lets the test check that closing resets its modified state and its undo
  // history.
  extras.codeMaxBonus(0)->insertAt("edit", 0, 0);
  // A QPointer turns null once its editor is deleted.
  QPointer<CodeEditor> second = extras.codeMaxBonus(1), third = extras.codeMaxBonus(2);
  extras.CloseAllBonusFiles();
  EXPECT_EQ(captions(tabs), QStringList{"Main.vxa"});
  EXPECT_TRUE(second.isNull());
  EXPECT_TRUE(third.isNull());
  EXPECT_EQ(extras.codeMaxBonusCount(), 1);
  EXPECT_FALSE(extras.codeMaxBonus(0)->modified());
  EXPECT_FALSE(extras.codeMaxBonus(0)->canUndo());
  // The tooltip tools go away with the editors that were destroyed.
  EXPECT_EQ(tips.ToolCount(), 0);
  // The spare keeps the path of its last file but no tab: nothing for the
  // grammar compile.
  EXPECT_TRUE(extras.extraTabs().isEmpty());
}

TEST_F(ExtraTabsTest, IncludeListsOpenInheritedFirstAndPassOverWhatIsMissing) {
  put(kTui + "Base.vxa", "base\n");
  put(kTui + "VUICommon.abnf.txt", "common\n");
  put(kTui + "g.grxml", "<grammar/>\n");
  tabs.addTab("TAB2", "Main_ENU.ps", 3, &phrase, TabDocument::Phrase);
  // The empty first entry is passed over, and the missing file raises one message. The others open
  // in the order given, after the inherited file.
  const QStringList included{{}, kTui + "Missing.vxh", kTui + "VUICommon.abnf.txt", kTui + "g.grxml"};

  // The second run checks that opening the same lists again adds no tabs.
  for (int run = 0; run < 2; ++run) {
    seam->answerMessage(Answer::OK, "Error - could not find remote file: " + kTui + "Missing.vxh");
    extras.OpenBonusFiles({kTui + "Base.vxa"}, included);
    EXPECT_EQ(captions(tabs), QStringList({"Main.vxa", "Main_ENU.ps", "Base.vxa", "VUICommon.abnf.txt", "g.grxml"}));
    // Keys go on after "TAB1" and "TAB2", so the fifth tab gets "TAB5".
    EXPECT_EQ(tabs.key(5), "TAB5");
    // Tab 4 holds "VUICommon.abnf.txt", and its image is 6.
    EXPECT_EQ(tabs.image(4), 6);
  }
  // The loaded text has its line ends turned into CRLF.
  EXPECT_EQ(extras.codeMaxBonus(2)->text(), "<grammar/>\r\n");
  EXPECT_EQ(extras.codeMaxBonus(1)->language(), languageFor(LanguageKind::Gsl));
  // Only included files are reported, not the inherited Base.vxa, and they are fetched again on
  // each run.
  EXPECT_EQ(fetchedIncludes, QStringList({"VUICommon.abnf.txt", "g.grxml", "VUICommon.abnf.txt", "g.grxml"}));
  // The bookmark setting is updated once for each call to OpenBonusFiles.
  EXPECT_EQ(bookmarkUpdates, 2);

  QStringList items;
  // The Windows menu lists one item per tab, numbered by tab.
  for (QAction* item : extras.windowList().items()) items << item->text();
  EXPECT_EQ(items,
            QStringList({"&1 Main.vxa", "&2 Main_ENU.ps", "&3 Base.vxa", "&4 VUICommon.abnf.txt", "&5 g.grxml"}));
  // Triggering the fourth item selects tab 4.
  extras.windowList().items()[3]->trigger();
  EXPECT_EQ(tabs.selectedTab(), 4);
}

TEST_F(ExtraTabsTest, WhatTheGrammarCompileAsks) {
  put(kTui + "a.abnf", "a\n");
  put(kTui + "a.grxml", "old\n");
  tabs.addTab("TAB2", "Main_ENU.ps", 3, &phrase, TabDocument::Phrase);
  int line = 0;
  for (const char* name : {"a.abnf", "a.grxml"}) extras.OpenNewBonusTab(kTui + name, line, false);

  // Only tabs that hold extra files are listed, with their tab numbers after the script and phrase
  // tabs.
  const QList<OpenExtraTab> open = extras.extraTabs();
  ASSERT_EQ(open.size(), 2);
  EXPECT_EQ(open[1].tab, 4);
  EXPECT_EQ(open[1].serverPath, kTui + "a.grxml");
  // Only tabs 3 and 4 hold extra files; 0, the script and phrase tabs, and tab 5 past the end do
  // not.
  struct Case { int tab; bool extra; } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, true}, {5, false}};
  for (const Case& c : cases) EXPECT_EQ(extras.bIsExtraTab(c.tab), c.extra) << c.tab;

  // The window hears of the edit, so its marks and buttons follow.
  const int changesBefore = changes;
  // Replacing the text goes through the editor, so its change signal reaches the host. The editor
  // ends up modified with no undo step.
  extras.replaceTabText(4, "new\r\n");
  EXPECT_GT(changes, changesBefore);
  CodeEditor& grxml = *extras.codeMaxBonus(1);
  EXPECT_EQ(grxml.text(), "new\r\n");
  EXPECT_TRUE(grxml.modified());
  EXPECT_FALSE(grxml.canUndo());
  // Readers of the open file see the edit before it is saved.
  EXPECT_EQ(linesOfOpenFile(tabs, kTui + "A.GRXML"), QStringList({"new", ""}));
  EXPECT_EQ(linesOfOpenFile(tabs, kTui + "b.grxml"), std::nullopt);
}

}  // namespace
}  // namespace vxa
