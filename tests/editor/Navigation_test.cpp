// Caret position text, bookmark navigation across the tabs and the Back
// command over a tab strip of real editors.
#include "editor/BackNavigation.h"
#include "editor/BookmarkNavigation.h"
#include "editor/CaretStatus.h"
#include "support/scriptedinteraction.h"

#include <gtest/gtest.h>

#include "editorfixture.h"

using namespace vxa;

TEST(CaretStatus, PositionTextIsTheStartLineAndTheSmallerColumnFromZero) {
  struct Case { EditorRange range; const char* text; } cases[] = {
      {{0, 0, 0, 0}, "Ln 0, Col 0"},
      {{12, 4, 12, 4}, "Ln 12, Col 4"},
      {{2, 10, 5, 3}, "Ln 2, Col 3"},
      {{7, 1, 3, 9}, "Ln 7, Col 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(caretPositionText(c.range), c.text);
}

namespace {

class StatusHost : public CaretStatusHost {
public:
  explicit StatusHost(test::EditorTabs& t) : t_(t) {}
  CodeEditor* activeEditor() override { return vxa::activeEditor(t_.tabs); }
  CodeEditor* scriptEditor() override { return &t_.editor(1); }
  CodeEditor* phraseEditor() override { return &t_.editor(2); }
  CodeEditor* extraEditor(int index) override {
    return index + 3 <= int(t_.editors.size()) ? &t_.editor(index + 3) : nullptr;
  }
  int extraIndexOf(const CodeEditor* e) override {
    for (int tab = 3; tab <= int(t_.editors.size()); ++tab)
      if (&t_.editor(tab) == e) return tab - 3;
    return -1;
  }
  QString scriptPath() override { return script; }
  QString phrasePath() override { return "/t/Main_ENU.ps"; }
  void setStatusPanel(int panel, const QString& text) override { (panel == 1 ? lineCol : path) = text; }
  QString script = "/t/Main.vxa", lineCol = "LineCol", path = "FullPath";

private:
  test::EditorTabs& t_;
};

}  // namespace

TEST(CaretStatus, PanelsFollowTheEditorInView) {
  test::EditorTabs t({"s0\ns1\n", "p0\np1 long\n", "e0\ne1\n", "f0\nf1 text\n"});
  for (auto& e : t.editors) e->show();
  StatusHost host(t);
  CaretStatus status(host);

  t.editor(1).setSelection({1, 2, 0, 1});  // the script editor's range is taken as it stands
  status.UpdateStatusBar();
  EXPECT_EQ(host.lineCol, "Ln 1, Col 1");
  EXPECT_EQ(host.path, "/t/Main.vxa");

  // The script editor while tab 2 is selected, or hidden: nothing changes.
  t.tabs.selectTab(2);
  t.editor(2).setSelection({1, 7, 1, 2});
  status.scriptEditor_SelChange();
  EXPECT_EQ(host.lineCol, "Ln 1, Col 1");
  status.UpdateStatusBar();
  EXPECT_EQ(host.lineCol, "Ln 1, Col 2");
  EXPECT_EQ(host.path, "/t/Main_ENU.ps");

  // Tab 4 runs the extra handler with index 1; its path is its own.
  t.tabs.selectTab(4);
  t.editor(4).setCaretPosition(1, 3);
  status.UpdateStatusBar();
  EXPECT_EQ(host.lineCol, "Ln 1, Col 3");
  EXPECT_EQ(host.path, "/t/extra4.ps");
  status.codeMaxBonus_SelChange(-1);
  t.editor(3).hide();
  status.codeMaxBonus_SelChange(0);
  EXPECT_EQ(host.path, "/t/extra4.ps");

  // No file in the editor: both panels empty.
  t.editor(4).setTag(QString());
  status.codeMaxBonus_SelChange(1);
  EXPECT_EQ(host.lineCol, "");
  EXPECT_EQ(host.path, "");
  host.script.clear();
  t.tabs.selectTab(1);
  host.lineCol = "x";
  status.UpdateStatusBar();
  EXPECT_EQ(host.lineCol, "");
}

TEST(BookmarkNavigation, MovesWithinTheEditorThenToTheNearestTabWithBookmarks) {
  test::ScopedScriptedInteraction seam;
  const QString lines = "0\n1\n2\n3\n4\n5\n";
  test::EditorTabs t({lines, lines, lines, lines});
  t.editor(1).setBookmark(1, true);
  t.editor(1).setBookmark(4, true);
  t.editor(4).setBookmark(2, true);
  t.editor(4).setBookmark(5, true);

  // Inside the active editor first.
  t.editor(1).setCaretPosition(0, 0);
  JumpToNextBookmark(t.tabs);
  EXPECT_EQ(t.tabs.selectedTab(), 1);
  EXPECT_EQ(t.editor(1).caretPosition().line, 1);
  JumpToNextBookmark(t.tabs);
  EXPECT_EQ(t.editor(1).caretPosition().line, 4);
  // Below the last one: tabs 2 and 3 have none, tab 4 at its first.
  JumpToNextBookmark(t.tabs);
  EXPECT_EQ(t.tabs.selectedTab(), 4);
  EXPECT_EQ(t.editor(4).caretPosition().line, 2);
  JumpToNextBookmark(t.tabs);
  EXPECT_EQ(t.editor(4).caretPosition().line, 5);
  // Wraps round to tab 1.
  JumpToNextBookmark(t.tabs);
  EXPECT_EQ(t.tabs.selectedTab(), 1);
  EXPECT_EQ(t.editor(1).caretPosition().line, 1);

  // Previous from above the first: down from the last tab, at its last.
  t.editor(1).setCaretPosition(0, 0);
  JumpToPreviousBookmark(t.tabs);
  EXPECT_EQ(t.tabs.selectedTab(), 4);
  EXPECT_EQ(t.editor(4).caretPosition().line, 5);
  JumpToPreviousBookmark(t.tabs);
  EXPECT_EQ(t.editor(4).caretPosition().line, 2);
  JumpToPreviousBookmark(t.tabs);
  EXPECT_EQ(t.tabs.selectedTab(), 1);
  EXPECT_EQ(t.editor(1).caretPosition().line, 4);

  // Only the active editor has bookmarks: it wraps within itself.
  t.editor(4).clearBookmarks();
  t.editor(1).setCaretPosition(5, 0);
  JumpToNextBookmark(t.tabs);
  EXPECT_EQ(t.tabs.selectedTab(), 1);
  EXPECT_EQ(t.editor(1).caretPosition().line, 1);

  // None anywhere: the selected tab stays.
  t.editor(1).clearBookmarks();
  t.tabs.selectTab(3);
  JumpToNextBookmark(t.tabs);
  JumpToPreviousBookmark(t.tabs);
  EXPECT_EQ(t.tabs.selectedTab(), 3);
  EXPECT_TRUE(seam->messages().isEmpty());
}

namespace {

class BackHost : public BackNavigationHost {
public:
  explicit BackHost(test::EditorTabs& t) : t_(t) {}
  int tabCount() override { return t_.tabs.tabCount(); }
  void showTabLine(int tab, int line) override {
    t_.tabs.selectTab(tab);
    t_.editor(tab).selectLine(line);
    shown << QStringLiteral("%1,%2").arg(tab).arg(line);
  }
  void setBackEnabled(bool on) override { enabled = on; }
  QStringList shown;
  bool enabled = true;

private:
  test::EditorTabs& t_;
};

}  // namespace

TEST(BackNavigation, ReturnsToEachPlaceNewestFirstAndSwitchesOffOnlyWhenNothingIsLeft) {
  test::EditorTabs t({"a\nb\nc\n", "d\ne\nf\n"});
  BackHost host(t);
  JumpHistory history;
  BackNavigation back(history, host);

  back.JumpBack();  // empty: Back goes off
  EXPECT_FALSE(host.enabled);
  back.AddJump(1, 0);
  EXPECT_TRUE(host.enabled);
  back.AddJump(1, 0);  // a repeat of the newest is not kept
  back.AddJump(2, 2);
  back.AddJump(1, 1);
  EXPECT_EQ(history.entries(), QStringList({"1,0", "2,2", "1,1"}));

  back.JumpBack();
  back.JumpBack();
  back.JumpBack();
  EXPECT_EQ(host.shown, QStringList({"1,1", "2,2", "1,0"}));
  EXPECT_EQ(t.tabs.selectedTab(), 1);
  EXPECT_EQ(t.editor(1).selection(), (EditorRange{0, 0, 1, 0}));  // line 0 itself
  EXPECT_TRUE(host.enabled);  // still on after taking the last place
  back.JumpBack();
  EXPECT_FALSE(host.enabled);

  // A place in a tab that has gone since is dropped without moving.
  back.AddJump(2, 1);
  t.tabs.removeTab("TAB2");
  back.JumpBack();
  EXPECT_EQ(host.shown.size(), 3);
  EXPECT_TRUE(history.isEmpty());
}
