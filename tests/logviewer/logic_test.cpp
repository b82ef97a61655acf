// The log viewer's pure rules: follow commands and captions, the pane's
// bound and the reader's place after a cut, line ends, the output that waits
// for the pane and when it gets there, window layouts and the language table.
#include "logviewer/FollowPosition.h"
#include "logviewer/LineEnds.h"
#include "logviewer/LogFollowing.h"
#include "logviewer/OutputBound.h"
#include "logviewer/PendingOutput.h"
#include "logviewer/TailwickLanguageCodes.h"
#include "logviewer/TailwickLayout.h"
#include "logviewer/TailwickSettings.h"
#include "platform/errorstep.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
  // A CR of the log itself stays.
  EXPECT_EQ(joiner.take("a\r\r\nb\rc"), "a\r\nb\rc");
}

TEST(OutputBound, LineEndsAreCountedInEveryByte) {
  // Lengths around the eight bytes taken at a time, LF at every place, and
  // bytes that differ from LF in one bit only (0x8A, 0x0B, 0x0E).
  const char alphabet[] = {'\n', 'a', '\x8A', '\x0B', '\x0E', '\xFF', '\0', '\r'};
  quint32 seed = 1;
  for (int length = 0; length < 40; ++length) {
    for (int round = 0; round < 20; ++round) {
      QByteArray bytes;
      for (int i = 0; i < length; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes += alphabet[(seed >> 24) % sizeof alphabet];
      }
      EXPECT_EQ(lineEndsIn(bytes), std::count(bytes.cbegin(), bytes.cend(), '\n')) << bytes.toHex().toStdString();
    }
  }
}

TEST(OutputBound, UpdatesComeAFrameApartAndRestSixTimesTheLastOnesCostWhileOutputStreams) {
  struct Case { qint64 since; qint64 cost; bool streaming; int delay; };
  const Case cases[] = {
      {1000, 0, true, kFrameMilliseconds},  // a slow log: a frame
      {0, 2, true, kFrameMilliseconds},     // a cheap update: still a frame
      {0, 40, true, 240},                   // a flood: six times the last update
      {30, 40, true, 210},                  // ...counted from its end
      {300, 40, true, kFrameMilliseconds},  // ...and over by now
      {0, 40, false, 80},                   // gone quiet: twice the last update
      {30, 40, false, 50},
      {0, 5000, true, kLongestRestMilliseconds},
      {0, 5000, false, kLongestRestMilliseconds},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nextUpdateDelay(c.since, c.cost, c.streaming), c.delay) << c.since << " " << c.cost << " " << c.streaming;
}

TEST(PendingOutput, DecodesAcrossPiecesAndKeepsAHalfCharacterForLater) {
  PendingOutput pending;
  EXPECT_TRUE(pending.isEmpty());
  pending.append("caf\xC3");
  pending.append("\xA9 \xE2\x82");
  ReceivedText first = pending.take();
  EXPECT_EQ(first.text, QString::fromUtf8("caf\xC3\xA9 "));
  EXPECT_FALSE(first.passedOver.any);
  pending.append("\xAC\r\n");
  EXPECT_EQ(pending.take().text, QString::fromUtf8("\xE2\x82\xAC\r\n"));
  // Cleared, a character begun is forgotten too.
  pending.append("\xE2\x82");
  pending.clear();
  EXPECT_TRUE(pending.isEmpty());
  pending.append("x");
  EXPECT_EQ(pending.take().text, "x");
}

TEST(PendingOutput, AFloodKeepsBoundedMemoryAndItsNewestLinesInOrder) {
  // Three million numbered lines as a terminal sends them, in pieces of
  // every size up to 64 KiB; one line of many-byte characters now and then.
  constexpr int kLines = 3000000;
  PendingOutput pending;
  qsizetype most = 0;
  QByteArray piece;
  quint32 seed = 7;
  for (int line = 1; line <= kLines; ++line) {
    piece += "line " + QByteArray::number(line) + (line % 1000 ? "" : " \xE2\x82\xAC\xE2\x82\xAC") + "\r\n";
    seed = seed * 1664525u + 1013904223u;
    if (piece.size() > qsizetype(seed >> 16)) {
      pending.append(piece);
      most = std::max(most, pending.size());
      piece.clear();
    }
  }
  pending.append(piece);
  EXPECT_LE(most, 2 * kPendingKeep);

  const ReceivedText taken = pending.take();
  EXPECT_TRUE(pending.isEmpty());
  EXPECT_TRUE(taken.passedOver.any);
  EXPECT_EQ(taken.passedOver.lineEnds + taken.text.count('\n'), kLines);
  LineEndJoiner joiner;
  const QString text = joiner.take(taken.text);
  EXPECT_GE(text.size(), kPaneFill);
  EXPECT_LT(text.size(), kPaneFill + 100);
  // Whole lines after the first, numbered on without a gap to the last.
  QStringList lines = text.split('\n');
  ASSERT_TRUE(lines.takeLast().isEmpty());
  const int first = lines.at(1).section(' ', 1, 1).toInt();
  for (int i = 1; i < lines.size(); ++i) {
    const int number = first + i - 1;
    ASSERT_EQ(lines[i], "line " + QString::number(number) + (number % 1000 ? "" : QString::fromUtf8(" \u20AC\u20AC")));
  }
  EXPECT_EQ(first + lines.size() - 2, kLines);
}

TEST(FollowPosition, ProbeQuotesThePathOnceAndItsReplyIsNotItsEcho) {
  EXPECT_EQ(positionProbeCommand("/a b"),
            "if [ -f '/a b' ]; then echo \"@tailwick-offset:$(( $(wc -c < '/a b') - $(tail -n 10 '/a b' | wc -c) )) "
            "$(stat -L -c '%d %i' '/a b')\"; else echo @tailwick-offset:none; fi");
  EXPECT_THROW(positionProbeCommand("/a\nb"), RuntimeError);
  EXPECT_THROW(resumeCommand("/a\x03", {1, {}, false}), RuntimeError);
  EXPECT_EQ(singleFileOf(logItems()[0]), "/var/opt/quarnel/sombreline/log/out_TlCsMgr.txt");
  EXPECT_EQ(singleFileOf(logItems()[2]), "");

  struct Reply { QString output; std::optional<qint64> offset; std::optional<FileIdentity> identity; };
  const Reply replies[] = {
      // The echo of the probe is not its reply.
      {"if [ -f '/a' ]; then echo \"@tailwick-offset:$(( $(wc -c < '/a')", std::nullopt, std::nullopt},
      {"...; else echo @tailwick-offset:none; fi\r\n", std::nullopt, std::nullopt},
      {"echo ...\r\n@tailwick-offset:1234 2049 77\r\n[root@h ~]# ", 1234, FileIdentity{2049, 77}},
      {"echo ...\r\n@tailwick-offset:none\r\n[root@h ~]# ", -1, std::nullopt},
      {"@tailwick-offset:12 1 2", std::nullopt, std::nullopt},
  };
  for (const Reply& r : replies) {
    const std::optional<FollowStart> start = positionFromProbeReply(r.output);
    ASSERT_EQ(start.has_value(), r.offset.has_value()) << r.output.toStdString();
    if (!start) continue;
    EXPECT_EQ(start->offset, *r.offset);
    EXPECT_EQ(start->identity, r.identity);
  }
}

// The resume command run by a local shell on a real file: which file it
// follows and from where, and that it says so first.
TEST(FollowPosition, ResumeCommandChecksTheFileItFollows) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto write = [](const QString& path, const QByteArray& text, QIODevice::OpenMode mode) {
    QFile file(path);
    ASSERT_TRUE(file.open(mode));
    file.write(text);
  };
  auto identityOf = [](const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return FileIdentity{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
  };
  const QByteArray shown = "one\ntwo\n";  // the 8 bytes shown before the outage

  struct Case {
    const char* what;
    std::function<void(const QString& log)> change;
    QByteArray verdict;  // the first line, less the new file's identity
    QByteArray follows;
  };
  const Case cases[] = {
      {"appended", [&](const QString& log) { write(log, "three\n", QIODevice::Append); }, "@tailwick-resume:same",
       "three\n"},
      {"unchanged", [](const QString&) {}, "@tailwick-resume:same", ""},
      {"rotated",
       [&](const QString& log) {
         QFile::rename(log, log + ".1");
         write(log, "new one\nnew two\n", QIODevice::WriteOnly);
       },
       "@tailwick-resume:new", "new one\nnew two\n"},
      {"truncated", [&](const QString& log) { write(log, "x\n", QIODevice::WriteOnly | QIODevice::Truncate); },
       "@tailwick-resume:new", "x\n"},
      {"truncated and written again beyond the position",
       [&](const QString& log) { write(log, "abcdefghijk\n", QIODevice::WriteOnly | QIODevice::Truncate); },
       "@tailwick-resume:new", "abcdefghijk\n"},
      {"gone", [](const QString& log) { QFile::remove(log); }, "@tailwick-resume:new", ""},
  };
  // Each case on its own log, all run side by side for a moment (the tail
  // never ends by itself); what each printed is read after.
  constexpr int kCases = int(std::size(cases));
  QString logs[kCases];
  QProcess shells[kCases];
  for (int i = 0; i < kCases; ++i) {
    // A name the shell must take as one word.
    logs[i] = dir.filePath(QStringLiteral("it's log %1").arg(i));
    write(logs[i], shown, QIODevice::WriteOnly | QIODevice::Truncate);
    const FileIdentity before = identityOf(logs[i]);
    cases[i].change(logs[i]);
    shells[i].start("timeout", {"0.5", "bash", "-c", resumeCommand(logs[i], {shown.size(), before, true})});
  }
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    shells[i].waitForFinished(10000);
    const QByteArray output = shells[i].readAllStandardOutput();
    const qsizetype lineEnd = output.indexOf('\n');
    ASSERT_GE(lineEnd, 0) << output.toStdString();
    const std::optional<ResumeVerdict> verdict = resumeVerdictFromLine(output.first(lineEnd));
    ASSERT_TRUE(verdict) << output.toStdString();
    EXPECT_TRUE(output.startsWith(c.verdict)) << output.toStdString();
    if (!verdict->sameFile && QFile::exists(logs[i])) EXPECT_EQ(verdict->identity, identityOf(logs[i]));
    EXPECT_EQ(output.mid(lineEnd + 1), c.follows);
  }
}

TEST(FollowPosition, ResumeVerdictIsReadFromItsOwnLineOnly) {
  struct Case { QByteArray line; std::optional<bool> same; std::optional<FileIdentity> identity; };
  const Case cases[] = {
      {"@tailwick-resume:same\r", true, std::nullopt},
      {"@tailwick-resume:new 2049 77\r", false, FileIdentity{2049, 77}},
      {"@tailwick-resume:new \r", false, std::nullopt},
      {"@tailwick-resume:new", false, std::nullopt},
      // The echo of the command, or anything else, is no verdict.
      {"if [ -e 'x' ]; then { if stat ...; then echo \"@tailwick-resume:\"same; fi", std::nullopt, std::nullopt},
      {"bash: x: No such file or directory\r", std::nullopt, std::nullopt},
      {"@tailwick-resume:samex", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<ResumeVerdict> verdict = resumeVerdictFromLine(c.line);
    ASSERT_EQ(verdict.has_value(), c.same.has_value()) << c.line.toStdString();
    if (!verdict) continue;
    EXPECT_EQ(verdict->sameFile, *c.same);
    EXPECT_EQ(verdict->identity, c.identity);
  }
}

TEST(FollowPosition, CountsTheFilesBytesBehindTheTerminalsText) {
  struct Case { QByteArray bytes; qint64 fileBytes; };
  const Case cases[] = {
      {"abc\r\n", 4},
      // A CR of the file itself stays one byte; the terminal adds one per LF.
      {"a\r\r\n", 3},
      {"\xC3\xA9\xE2\x82\xAC\r\n", 6},
      {"\xF0\x9F\x98\x80", 4},
      // Half a character, a byte that is no UTF-8, a replacement character
      // the file itself holds: each byte once.
      {"\xE2\x82", 2},
      {"\xFF", 1},
      {"\xEF\xBF\xBD", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(fileBytesOf(c.bytes), c.fileBytes) << c.bytes.toHex().toStdString();
}

// The part of a piece that FollowPosition lets through to the pane.
static QByteArray shownOf(FollowPosition& position, const QByteArray& piece) { return position.take(piece).toByteArray(); }

TEST(FollowPosition, FileBytesStartAfterTheEchoOfTheCommand) {
  const QString command = "tail -c +101 -F -- '/l\u00e9'";
  const QByteArray echo = command.toUtf8();
  const FileIdentity file{1, 2};
  // Shown: everything, as the shell sent it. Counted: the file only.
  FollowPosition shown;
  shown.start(command, {100, file}, false);
  EXPECT_EQ(shownOf(shown, "[root@h ~]# tail -c +101 -F"), "[root@h ~]# tail -c +101 -F");
  EXPECT_EQ(shownOf(shown, " -- '/l\xC3\xA9'\r"), " -- '/l\xC3\xA9'\r");
  EXPECT_EQ(shownOf(shown, "\nline 1\r\nli"), "\nline 1\r\nli");
  EXPECT_EQ(shown.resumePoint().offset, 109);
  EXPECT_FALSE(shown.resumePoint().afterLineEnd) << "a line was shown in part";
  EXPECT_FALSE(shown.takeOutcome()) << "a follow that was not resumed has no verdict";
  // Resumed: nothing before the file's bytes is shown, also when the echo
  // is split between pieces.
  FollowPosition hidden;
  hidden.start(command, {100, file}, true);
  EXPECT_EQ(shownOf(hidden, "Last login: today\r\n[root@h ~]# "), "");
  EXPECT_EQ(shownOf(hidden, echo.left(10)), "");
  EXPECT_EQ(shownOf(hidden, echo.mid(10) + "\r\nline 2\r\n"), "line 2\r\n");
  EXPECT_EQ(shownOf(hidden, "line 3\r\n"), "line 3\r\n");
  EXPECT_TRUE(hidden.resumable());
  EXPECT_EQ(hidden.resumePoint().offset, 114);
  EXPECT_TRUE(hidden.resumePoint().afterLineEnd);
  EXPECT_EQ(hidden.resumePoint().identity, file);
  // Without a known start, or without the file's identity, the follow
  // cannot be resumed.
  FollowPosition unknown;
  unknown.start(command, {-1, file}, false);
  EXPECT_FALSE(unknown.resumable());
  unknown.start(command, {100, std::nullopt}, false);
  EXPECT_FALSE(unknown.resumable());
  unknown.stop();
  EXPECT_EQ(shownOf(unknown, "x"), "x");
}

TEST(FollowPosition, AResumeShowsNothingUntilItsVerdictAndCountsFromWhereItSays) {
  const QString command = "go on";
  const ResumePoint point{100, {1, 2}, true};
  struct Case {
    QByteArray verdictLine;
    std::optional<ResumeOutcome> outcome;
    QByteArray shown;  // of the piece after the verdict's start
    bool resumable;
    qint64 next;  // offset after "line 9\r\n"
    FileIdentity identity;
  };
  const Case cases[] = {
      {"@tailwick-resume:same\r\n", ResumeOutcome::SameFile, "line 9\r\n", true, 107, {1, 2}},
      {"@tailwick-resume:new 3 4\r\n", ResumeOutcome::NewFile, "line 9\r\n", true, 7, {3, 4}},
      // Waiting for a file to appear: nothing to check it by later.
      {"@tailwick-resume:new\r\n", ResumeOutcome::NewFile, "line 9\r\n", false, 0, {}},
      // Not understood: shown as it came, and no position claimed.
      {"bash: oops\r\n", ResumeOutcome::Unknown, "bash: oops\r\nline 9\r\n", false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verdictLine.toStdString());
    FollowPosition position;
    position.resume(command, point);
    EXPECT_TRUE(position.resumable()) << "an outage before the verdict resumes from the same point";
    EXPECT_EQ(position.resumePoint().offset, 100);
    EXPECT_EQ(shownOf(position, "[root@h ~]# go on\r\n" + c.verdictLine.left(5)), "");
    EXPECT_FALSE(position.takeOutcome());
    EXPECT_EQ(shownOf(position, c.verdictLine.mid(5) + "line 9\r\n"), c.shown);
    EXPECT_EQ(position.takeOutcome(), c.outcome);
    EXPECT_FALSE(position.takeOutcome()) << "told once";
    EXPECT_EQ(position.resumable(), c.resumable);
    if (!c.resumable) continue;
    EXPECT_EQ(position.resumePoint().offset, c.next);
    EXPECT_EQ(position.resumePoint().identity, c.identity);
  }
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
