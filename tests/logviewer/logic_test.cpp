// The log viewer's pure rules: follow commands and captions, the pane's
// bound and the reader's place after a cut, line ends, window layouts and
// the language table.
#include "logviewer/LogFollowing.h"
#include "logviewer/OutputBound.h"
#include "logviewer/TailwickLanguageCodes.h"
#include "logviewer/TailwickLayout.h"
#include "logviewer/TailwickSettings.h"
#include "platform/errorstep.h"

#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::tailwick;

TEST(LogFollowing, CommandLinePathIsOneQuotedArgumentAfterDoubleDash) {
  struct Case { QString path; QString command; };
  const Case cases[] = {
      {"/var/log/app.log", "tail -f -- '/var/log/app.log'"},
      {"-n 1 /etc/shadow", "tail -f -- '-n 1 /etc/shadow'"},
      {"/tmp/a b;rm -rf x", "tail -f -- '/tmp/a b;rm -rf x'"},
      {"/tmp/it's $(id).log", "tail -f -- '/tmp/it'\\''s $(id).log'"},
      {"/Debug", "tail -f -- '/Debug'"},
  };
  for (const Case& c : cases) EXPECT_EQ(followCommandForPath(c.path), c.command) << c.path.toStdString();
}

TEST(LogFollowing, PathWithControlCharacterIsRefused) {
  for (const QString path : {QString("/var/log/a\nrm -rf /"), QString("/var/log/a\x03"), QString("/x\x7f")})
    EXPECT_THROW(followCommandForPath(path), RuntimeError);
}

TEST(LogFollowing, OnlyACommandLineLongerThanFiveCharactersNamesALog) {
  EXPECT_FALSE(commandLineNamesLog(""));
  EXPECT_FALSE(commandLineNamesLog("/a/b5"));
  EXPECT_TRUE(commandLineNamesLog("/Debug"));
}

TEST(LogFollowing, ViewMenuItemsFollowTheServersLogsWithFixedCommands) {
  const QList<LogItem>& items = logItems();
  ASSERT_EQ(items.size(), 12);
  QStringList live;
  for (const LogItem& item : items)
    if (item.file) live << followCommandForItem(item);
  EXPECT_EQ(live, (QStringList{"tail -f /var/opt/quarnel/sombreline/log/out_TlCsMgr.txt",
                               "tail -f /var/opt/quarnel/sombreline/log/out_OSSserver.txt",
                               "tail -f /var/opt/quarnel/sombreline/log/diag_TlCsMgr_*.uc",
                               "tail -f /var/opt/quarnel/sombreline/log/diag_Tomcat_*.uc"}));
  EXPECT_EQ(QString(items[1].caption), "out_OSSserver.txt ");
  EXPECT_EQ(QString(items.last().name), "mnu_diag_Tomcat");
  EXPECT_EQ(captionForItem("srv", items[1]), "Tailwick [srv]:/var/opt/quarnel/sombreline/log/out_OSSserver.txt");
  EXPECT_EQ(captionForPath("srv", "/tmp/x.log"), "Tailwick [srv]: /tmp/x.log");
}

TEST(OutputBound, CutsOnlyAboveTheLimit) {
  EXPECT_EQ(cutBeforeAppend(0), 0);
  EXPECT_EQ(cutBeforeAppend(900000), 0);
  EXPECT_EQ(cutBeforeAppend(900001), 200000);
}

TEST(OutputBound, ReaderKeepsTheSameTextAfterACut) {
  struct Case { PaneView noted; int cut; PaneView kept; };
  const Case cases[] = {
      {{500000, 500100, 20}, 0, {500000, 500100, 20}},
      {{500000, 500100, 20}, 200000, {300000, 300100, 20}},
      // The selection straddles the cut: its remaining part stays selected.
      {{150000, 199990, 20}, 200000, {0, 0, 10}},
      // Wholly cut away.
      {{10, 10, 5}, 200000, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(viewAfterCut(c.noted, c.cut), c.kept) << c.noted.firstVisible;
}

TEST(OutputBound, TerminalLineEndsBecomeLineFeedsAcrossPieces) {
  LineEndJoiner joiner;
  EXPECT_EQ(joiner.take("a\r\nb\r"), "a\nb");
  EXPECT_EQ(joiner.take("\nc"), "\nc");
  EXPECT_EQ(joiner.take("\r"), "");
  EXPECT_EQ(joiner.take("x"), "\rx");
}

TEST(TailwickLayout, WindowsSpringBackAndTheirControlFollows) {
  struct Case { TwipsSize given; SingleControlLayout main; SingleControlLayout help; };
  const Case cases[] = {
      {{10000, 8500}, {{10000, 8500}, {0, 60, 9915, 7810}}, {{10000, 8500}, {100, 1, 9800, 8100}}},
      {{3000, 1000}, {{6900, 2500}, {0, 60, 6815, 1810}}, {{3000, 2400}, {100, 1, 2800, 2000}}},
      {{1000, 9000}, {{6900, 9000}, {0, 60, 6815, 8310}}, {{2500, 9000}, {100, 1, 2300, 8600}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mainWindowLayout(c.given), c.main) << c.given.width << "x" << c.given.height;
    EXPECT_EQ(helpWindowLayout(c.given), c.help) << c.given.width << "x" << c.given.height;
  }
}

TEST(TailwickLanguageCodes, OwnTableBesideTheIdesTable) {
  // The IDE's table knows RUS, CAT and FIN but not ZHT (tests/shell).
  struct Case { const char* code; int tailwick; };
  const Case cases[] = {
      {"RUS", 0}, {"rus", 0}, {"CAT", 0}, {"FIN", 0}, {"ZHT", 3076},
      {"ZHH", 3076}, {"ENX", 33801}, {"enu", 1033}, {"SVE", 1053}, {"XYZ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(tailwick::lLCIDFromLanguageCode(c.code), c.tailwick) << c.code;
}

TEST(TailwickSettings, ColourReferencesKeepRedInTheLowestByte) {
  EXPECT_EQ(colorFromRef(255), QColor(255, 0, 0));
  EXPECT_EQ(colorFromRef(16777215), QColor(255, 255, 255));
  EXPECT_EQ(colorFromRef(0x00804020), QColor(0x20, 0x40, 0x80));
  EXPECT_EQ(colorRefFromColor(QColor(0x20, 0x40, 0x80)), 0x00804020);
}
