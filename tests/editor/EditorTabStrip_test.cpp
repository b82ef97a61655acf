// The tab strip keeps each tab's editor and path with the tab itself.
#include "editor/EditorTabStrip.h"
#include "editor/OpenFileLookup.h"
#include "shell/ProgramVariables.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

class EditorTabStripTest : public testing::Test {
protected:
  void SetUp() override {
    resetProgramVariables();
    programVariables().strCurrentScriptPath = "/opt/tui/Main.vxa";
    programVariables().strCurrentPhrasePath = "/opt/tui/Main_ENU.ps";
  }
  EditorTabStrip strip;
  QWidget script, phrase, extra0, extra1;
};

}  // namespace

TEST_F(EditorTabStripTest, LinksStayWithTheirTabsWhenTabsGo) {
  strip.addTab("TAB1", "Main.vxa", 1, &script, TabDocument::Script);
  strip.addTab("TAB2", "Main_ENU.ps", 3, &phrase, TabDocument::Phrase);
  strip.addTab("TAB3", "Inc.vxh", 1, &extra0, TabDocument::Extra, "/opt/tui/Inc.vxh");
  strip.addTab("TAB4", "g.abnf", 6, &extra1, TabDocument::Extra, "/opt/tui/g.abnf");
  ASSERT_EQ(strip.tabCount(), 4);
  EXPECT_EQ(strip.selectedTab(), 1);
  EXPECT_EQ(strip.serverPath(1), "/opt/tui/Main.vxa");
  EXPECT_EQ(strip.serverPath(2), "/opt/tui/Main_ENU.ps");
  EXPECT_EQ(strip.serverPath(4), "/opt/tui/g.abnf");
  EXPECT_EQ(strip.tabOfKey("tab4"), 4);
  EXPECT_EQ(strip.tabOfEditor(&extra1), 4);

  // Without tab 2 every later tab still shows its own editor and path.
  ASSERT_TRUE(strip.removeTab("TAB2"));
  EXPECT_FALSE(strip.removeTab("TAB2"));
  ASSERT_EQ(strip.tabCount(), 3);
  struct Case { int tab; QWidget* editor; const char* key; const char* path; TabDocument doc; } cases[] = {
      {1, &script, "TAB1", "/opt/tui/Main.vxa", TabDocument::Script},
      {2, &extra0, "TAB3", "/opt/tui/Inc.vxh", TabDocument::Extra},
      {3, &extra1, "TAB4", "/opt/tui/g.abnf", TabDocument::Extra},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(strip.editor(c.tab), c.editor) << c.tab;
    EXPECT_EQ(strip.key(c.tab), c.key) << c.tab;
    EXPECT_EQ(strip.serverPath(c.tab), c.path) << c.tab;
    EXPECT_EQ(strip.document(c.tab), c.doc) << c.tab;
  }
  // Numbers outside the strip have no editor.
  EXPECT_EQ(strip.editor(0), nullptr);
  EXPECT_EQ(strip.editor(4), nullptr);
  EXPECT_EQ(strip.serverPath(4), "");
  EXPECT_EQ(strip.tabOfEditor(&phrase), 0);
}

TEST_F(EditorTabStripTest, SwitchedFollowsTheSelectedDocument) {
  int switched = 0;
  QObject::connect(&strip, &EditorTabStrip::switched, [&] { ++switched; });
  EXPECT_EQ(strip.selectedTab(), -1);
  strip.addTab("TAB1", "{new file}", 1, &script, TabDocument::Script);
  EXPECT_EQ(switched, 1);  // the first tab becomes selected
  strip.addTab("TAB2", "p", 3, &phrase, TabDocument::Phrase);
  strip.addTab("TAB3", "x", 8, &extra0, TabDocument::Extra, "/x");
  EXPECT_EQ(switched, 1);

  // Every switch handler sees links that match the tabs.
  QWidget* seen = nullptr;
  QObject::connect(&strip, &EditorTabStrip::switched, [&] { seen = strip.editor(strip.selectedTab()); });
  strip.selectTab(3);
  EXPECT_EQ(seen, &extra0);
  strip.removeTab("TAB3");  // the selected tab goes
  EXPECT_EQ(strip.selectedTab() >= 1, true);
  EXPECT_EQ(seen, strip.editor(strip.selectedTab()));

  // Removing a tab before the selected one keeps the same document selected.
  strip.selectTab(2);
  seen = nullptr;
  strip.removeTab("TAB1");
  EXPECT_EQ(strip.editor(strip.selectedTab()), &phrase);
}

TEST_F(EditorTabStripTest, CaptionsAndImagesBelongToTheirTabs) {
  strip.setImageList([](int index) {
    QPixmap pixmap(4, 4);
    pixmap.fill(QColor(index * 20, 0, 0));
    return QIcon(pixmap);
  });
  strip.addTab("TAB1", "{new file}", 1, &script, TabDocument::Script);
  strip.addTab("TAB3", "x.txt", 8, &extra0, TabDocument::Extra, "/x.txt");
  strip.setCaption(2, "x.txt *");
  EXPECT_EQ(strip.caption(2), "x.txt *");
  EXPECT_EQ(strip.caption(1), "{new file}");
  EXPECT_EQ(strip.image(2), 8);
  EXPECT_FALSE(strip.tabIcon(1).isNull());
  strip.setCaption(7, "nothing");  // no such tab: nothing happens
  EXPECT_EQ(strip.caption(7), "");
}

TEST_F(EditorTabStripTest, OneSearchFindsTheTabOfAFileByPathOrByName) {
  strip.addTab("TAB1", "Main.vxa", 1, &script, TabDocument::Script);
  EXPECT_EQ(strip.phraseTab(), 0);
  strip.addTab("TAB3", "Inc.vxh", 1, &extra0, TabDocument::Extra, "/opt/tui/Inc.vxh");
  strip.addTab("TAB4", "Inc.vxh", 1, &extra1, TabDocument::Extra, "/opt/other/inc.VXH");
  strip.addTab("TAB2", "Main_ENU.ps", 3, &phrase, TabDocument::Phrase);
  EXPECT_EQ(strip.phraseTab(), 4);

  struct Case { const char* path; int byPath; const char* name; int byName; } cases[] = {
      {"/opt/tui/main.VXA", 1, "MAIN.vxa", 1},
      {"/opt/tui/Main_ENU.ps", 4, "main_enu.PS", 4},
      // A namesake in another folder: the path tells them apart, the name
      // finds the first in tab order.
      {"/opt/other/Inc.vxh", 3, "inc.vxh", 2},
      {"/opt/tui/Inc.vxh", 2, "Inc.vxh", 2},
      {"/opt/tui/None.vxa", 0, "None.vxa", 0},
      {"", 0, "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tabOfServerPath(strip, c.path), c.byPath) << c.path;
    EXPECT_EQ(tabOfFileName(strip, c.name), c.byName) << c.name;
  }

  // The open files, as the to-do list and the search across open tabs see
  // them: a closed tab's file is not among them.
  EXPECT_EQ(openServerPaths(strip), (QStringList{"/opt/tui/Main.vxa", "/opt/tui/Main_ENU.ps", "/opt/tui/Inc.vxh",
                                                 "/opt/other/inc.VXH"}));
  ASSERT_TRUE(strip.removeTab("TAB3"));
  EXPECT_EQ(openServerPaths(strip), (QStringList{"/opt/tui/Main.vxa", "/opt/tui/Main_ENU.ps", "/opt/other/inc.VXH"}));

  // A script not yet saved to the server is no file to find.
  programVariables().strCurrentScriptPath.clear();
  EXPECT_EQ(tabOfFileName(strip, ""), 0);
}
