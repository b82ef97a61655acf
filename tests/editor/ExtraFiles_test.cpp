// Languages, tab images and Windows-menu captions of extra files.
#include "editor/ExtraFiles.h"
#include "platform/remotenames.h"

#include <gtest/gtest.h>

using namespace vxa;

// Each case takes the upper-cased extension once and passes it to all three lookups, so one path
// checks its language and both image numbers together. The included-file and quick-view images
// need not agree: "/t/VUICommon.abnf.txt" expects 6 and 8, and ".gsl" expects 6 and 2. The dot in
// the folder "/t.d" must not count as an extension, so "noext" gets the fallback image 8.
TEST(ExtraFiles, LanguageAndImageByExtension) {
  struct Case { const char* path; LanguageKind language; int included; int quickView; } cases[] = {
      {"/t/a.js", LanguageKind::Script, 0, 0},       {"/t/a.VXA", LanguageKind::Script, 1, 1},
      {"/t/a.vxh", LanguageKind::Script, 1, 1},      {"/t/a.grxml", LanguageKind::Xml, 2, 2},
      {"/t/a.gsl", LanguageKind::Gsl, 6, 2},         {"/t/a.grammar", LanguageKind::Gsl, 6, 2},
      {"/t/a.abnf", LanguageKind::Gsl, 6, 6},        {"/t/VUICommon.abnf.txt", LanguageKind::Gsl, 6, 8},
      {"/t/a_ENU.ps", LanguageKind::Phrase, 3, 3},   {"/t/a.psx", LanguageKind::Phrase, 3, 3},
      {"/t/a.vxx", LanguageKind::Script, 8, 8},      {"/t.d/noext", LanguageKind::Script, 8, 8},
  };
  for (const Case& c : cases) {
    QString ext = upperExtension(c.path);
    EXPECT_EQ(languageForExtension(ext), c.language) << c.path;
    EXPECT_EQ(imageForIncludedFile(ext), c.included) << c.path;
    EXPECT_EQ(imageForQuickViewFile(ext), c.quickView) << c.path;
  }
}

TEST(ExtraFiles, WindowListCaptions) {
  // The caption is "&", then the tab number, a blank and the file name only; the folder part of
  // the path is dropped.
  EXPECT_EQ(windowListCaption(1, "/opt/tui/Main.vxa"), "&1 Main.vxa");
  EXPECT_EQ(windowListCaption(12, "/opt/tui/x.vxh"), "&12 x.vxh");
  EXPECT_EQ(windowListCaption(2, ""), "&2 ");
  // A byte that cannot be shown as text appears as an escape such as "\xFF" in the caption.
  EXPECT_EQ(windowListCaption(3, remoteNameFromBytes("/t/sel\xFF.vxa")), "&3 sel\\xFF.vxa");
  EXPECT_EQ(windowListCaption(3, "/opt/tui/"), "&3 ");
  // The file's name shows as its tab shows it: no mnemonic, no cut at a tab,
  // which shows as its escape (a blank would read as another name).
  EXPECT_EQ(windowListCaption(4, "/opt/tui/Save & Load\tX.vxh"), "&4 Save && Load\\x09X.vxh");
  // The caption is built from a name that itself starts with "&9 ", and it still reads back as tab
  // 14, because only the number right after the leading "&" is read.
  EXPECT_EQ(tabFromWindowListCaption(windowListCaption(14, "/opt/tui/&9 x.vxh")), 14);

  // The number runs from the leading "&" to the first non-digit, so "&3x y" gives 3. A caption
  // with no digits after "&", or with the number 0, gives 0, which means no tab.
  struct Case { const char* caption; int tab; } cases[] = {
      {"&1 Main.vxa", 1}, {"&12 x.vxh", 12}, {"&2 ", 2}, {"&", 0},  {"", 0},
      {"&Window", 0},     {"&0 x", 0},       {"&3x y", 3}, {"&1 Window1", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(tabFromWindowListCaption(c.caption), c.tab) << c.caption;
}
