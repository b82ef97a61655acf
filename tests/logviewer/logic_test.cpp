// The log viewer's pure rules: follow commands and captions, the pane's
// bound and the reader's place after a cut, line ends, window layouts and
// the language table.
#include "logviewer/FollowPosition.h"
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

TEST(OutputBound, OneEditInsertsOnlyWhatTheBoundLetsThePaneKeep) {
  struct Case { int pane; qsizetype incoming; AppendPlan plan; };
  const Case cases[] = {
      // Small appends: the cut before the append, as line by line.
      {0, 10, {0, 0}},
      {900000, 1, {0, 0}},
      {900001, 1, {200000, 0}},
      // A backlog that fills the pane past its limit costs the pane its
      // front in whole cuts.
      {800000, 300000, {200000, 0}},
      // A backlog bigger than the pane: the pane goes, and so does the front
      // of the backlog; what stays is what the bound leaves, at most the limit
      // and one piece.
      {500000, 3000000, {500000, 1900000}},
      {0, 100000000, {0, 99000000}},
  };
  for (const Case& c : cases) {
    const AppendPlan plan = planAppend(c.pane, c.incoming);
    EXPECT_EQ(plan, c.plan) << c.pane << " + " << c.incoming;
    const qsizetype kept = c.pane - plan.paneCut + c.incoming - plan.skip;
    EXPECT_LE(kept, kPaneLimit + kPaneCutLength);
    EXPECT_EQ((plan.paneCut + plan.skip) % kPaneCutLength, 0);
  }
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

TEST(FollowPosition, ProbeAndResumeCommandsQuoteThePathOnce) {
  EXPECT_EQ(resumeCommand("/var/log/it's.log", 0), "tail -c +1 -F -- '/var/log/it'\\''s.log'");
  EXPECT_EQ(resumeCommand("-x", 41), "tail -c +42 -F -- '-x'");
  EXPECT_EQ(positionProbeCommand("/a b"),
            "if [ -f '/a b' ]; then echo \"@tailwick-offset:$(( $(wc -c < '/a b') - $(tail -n 10 '/a b' | wc -c) ))\"; "
            "else echo @tailwick-offset:none; fi");
  EXPECT_THROW(positionProbeCommand("/a\nb"), RuntimeError);
  EXPECT_THROW(resumeCommand("/a\x03", 1), RuntimeError);
  EXPECT_EQ(singleFileOf(logItems()[0]), "/var/opt/quarnel/sombreline/log/out_TlCsMgr.txt");
  EXPECT_EQ(singleFileOf(logItems()[2]), "");

  struct Reply { QString output; std::optional<qint64> offset; };
  const Reply replies[] = {
      // The echo of the probe is not its reply.
      {"if [ -f '/a' ]; then echo \"@tailwick-offset:$(( $(wc -c < '/a')", std::nullopt},
      {"...; else echo @tailwick-offset:none; fi\r\n", std::nullopt},
      {"echo ...\r\n@tailwick-offset:1234\r\n[root@h ~]# ", 1234},
      {"echo ...\r\n@tailwick-offset:none\r\n[root@h ~]# ", -1},
      {"@tailwick-offset:12", std::nullopt},
  };
  for (const Reply& r : replies) EXPECT_EQ(positionFromProbeReply(r.output), r.offset) << r.output.toStdString();
}

TEST(FollowPosition, CountsTheFilesBytesBehindTheTerminalsText) {
  struct Case { QString text; qint64 bytes; };
  const Case cases[] = {
      {"abc\r\n", 4},
      // A CR of the file itself stays one byte; the terminal adds one per LF.
      {"a\r\r\n", 3},
      {QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\r\n"), 6},
      {QString::fromUtf8("\xF0\x9F\x98\x80"), 4},
      // An undecodable byte came as one replacement character.
      {QString(QChar(0xFFFD)), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(fileBytesOf(c.text), c.bytes) << c.text.toStdString();
}

TEST(FollowPosition, FileBytesStartAfterTheEchoOfTheCommand) {
  const QString command = "tail -c +101 -F -- '/l'";
  // Shown: everything, as the shell sent it. Counted: the file only.
  FollowPosition shown;
  shown.start(command, 100, false);
  EXPECT_EQ(shown.take("[root@h ~]# tail -c +101 -F"), "[root@h ~]# tail -c +101 -F");
  EXPECT_EQ(shown.take(" -- '/l'\r"), " -- '/l'\r");
  EXPECT_EQ(shown.take("\nline 1\r\nli"), "\nline 1\r\nli");
  EXPECT_EQ(shown.nextOffset(), 109);
  // Resumed: nothing before the file's bytes is shown.
  FollowPosition hidden;
  hidden.start(command, 100, true);
  EXPECT_EQ(hidden.take("Last login: today\r\n[root@h ~]# "), "");
  EXPECT_EQ(hidden.take(command + "\r\nline 2\r\n"), "line 2\r\n");
  EXPECT_EQ(hidden.take("line 3\r\n"), "line 3\r\n");
  EXPECT_TRUE(hidden.resumable());
  EXPECT_EQ(hidden.nextOffset(), 114);
  // Without a known start the follow cannot be resumed.
  FollowPosition unknown;
  unknown.start(command, -1, false);
  EXPECT_FALSE(unknown.resumable());
  unknown.stop();
  EXPECT_EQ(unknown.take("x"), "x");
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
