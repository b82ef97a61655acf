// The log viewer's pure rules: follow commands and captions, the pane's
// bound and the reader's place after a cut, line ends, the output that waits
// for the pane and when it gets there, window layouts and the language table.
#include "logviewer/hangbound.h"
#include "logviewer/FollowCommands.h"
#include "logviewer/FollowPosition.h"
#include "logviewer/LastShownBytes.h"
#include "logviewer/LineEnds.h"
#include "logviewer/LogFollowing.h"
#include "logviewer/LogFrames.h"
#include "logviewer/OutputBound.h"
#include "logviewer/PendingOutput.h"
#include "logviewer/TailwickLanguageCodes.h"
#include "logviewer/TailwickLayout.h"
#include "logviewer/TailwickSettings.h"
#include "../platform/settings_folder.h"
#include "platform/profile.h"
#include "support/scriptedinteraction.h"
#include "platform/errorstep.h"
#include "remote/testserver_env.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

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
      {1000, 0, true, 0},                   // a slow log: at once, a frame after the last update
      {10, 0, true, kFrameMilliseconds - 10},
      {0, 2, true, kFrameMilliseconds},     // a cheap update: still a frame
      {0, 40, true, 240},                   // a flood: six times the last update
      {30, 40, true, 210},                  // ...counted from its end
      {300, 40, true, 0},                   // ...and over by now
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

// The lines a command types, each ended by Enter.
static QByteArrayList typedLines(const QByteArray& command) { return command.split(kEnter); }

TEST(FollowCommands, TypeThePathOnceAsOneQuotedWordInItsOwnBytesAndRefuseControlCharacters) {
  const ResumePoint point{8, {1, 2}, "one\ntwo\n", FilePlace{3, "ab\n"}};
  struct Case { const char* what; QByteArray path; QByteArray quoted; };
  const Case cases[] = {
      {"a dash and a quote", "-n 1 it's", "'-n 1 it'\\''s'"},
      {"bytes that are not UTF-8", "/var/log/caf\xE9\xFF.log", "'/var/log/caf\xE9\xFF.log'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QByteArray& command : {followStartCommand(c.path), resumeCommand(c.path, point)}) {
      // The path once, as the argument of a script that is the same text for
      // every path: the typed line grows with the path once.
      EXPECT_EQ(typedLines(command).size(), 1);
      EXPECT_EQ(command.count(c.quoted), 1);
      // What is typed stays out of the shell's history file.
      EXPECT_TRUE(command.startsWith(kOutOfHistory + QByteArray("sh -c '")));
      EXPECT_TRUE(command.contains("' tailwick " + c.quoted));
    }
    EXPECT_EQ(followStartCommand(c.path).size() - followStartCommand("/x").size(), c.quoted.size() - 4);
  }
  // A path whose command would be longer than a terminal's line editing
  // takes is typed in pieces, no line longer than the limit, each byte of it
  // once (quoting writes a quote as three and a backslash).
  struct Long { const char* what; QByteArray path; char byte; qsizetype typedBytes; };
  const Long longOnes[] = {
      {"2,000 characters", "/" + QByteArray(2000, 'x'), 'x', 2000},
      {"4,000 characters", "/" + QByteArray(4000, 'x'), 'x', 4000},
      {"800 quotes", "/" + QByteArray(800, '\''), '\'', 3 * 800},
  };
  for (const Long& c : longOnes) {
    SCOPED_TRACE(c.what);
    for (const QByteArray& command : {followStartCommand(c.path), resumeCommand(c.path, point)}) {
      const QByteArrayList lines = typedLines(command);
      EXPECT_GT(lines.size(), 1);
      for (const QByteArray& line : lines) EXPECT_LT(line.size() + 1, kTypedLineLimit);
      EXPECT_TRUE(lines.first().startsWith(kOutOfHistory + QByteArray("tailwick_path=")));
      for (const QByteArray& piece : lines.sliced(1, lines.size() - 2)) EXPECT_TRUE(piece.startsWith("tailwick_path="));
      EXPECT_TRUE(lines.last().startsWith("sh -c '"));
      EXPECT_TRUE(lines.last().contains("' tailwick \"$tailwick_path\""));
      EXPECT_GE(command.count(c.byte), c.typedBytes);
      EXPECT_LT(command.count(c.byte), c.typedBytes + 3 * lines.size() + 40);
    }
  }
  EXPECT_THROW(followStartCommand("/a\nb"), RuntimeError);
  EXPECT_THROW(resumeCommand("/a\x03", point), RuntimeError);
  EXPECT_THROW(followStartCommand("/" + QByteArray(3000, 'x') + "\t"), RuntimeError);
  EXPECT_EQ(singleFileOf(logItems()[0]), "/var/opt/quarnel/sombreline/log/out_TlCsMgr.txt");
  EXPECT_EQ(singleFileOf(logItems()[2]), "");
}

// The commands run by a local shell on real files: which file each follows
// and from where, and that it says so first.
TEST(FollowCommands, RunOnRealFilesTheyFollowFromWhereTheySay) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Paths in their bytes: a name need not be UTF-8.
  auto write = [](const QByteArray& path, const QByteArray& text, QIODevice::OpenMode mode) {
    std::FILE* file = std::fopen(path.constData(), mode & QIODevice::Append ? "ab" : "wb");
    ASSERT_NE(file, nullptr) << path.toStdString();
    std::fwrite(text.constData(), 1, size_t(text.size()), file);
    std::fclose(file);
  };
  auto identityOf = [](const QByteArray& path) {
    struct stat st {};
    ::stat(path.constData(), &st);
    return FileIdentity{static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
  };
  QByteArray fifteen;
  for (int i = 1; i <= 15; ++i) fifteen += "line " + QByteArray::number(i) + "\n";
  const QByteArray shown = "one\ntwo\n";  // the 8 bytes shown before an outage
  constexpr auto kNew = QIODevice::WriteOnly | QIODevice::Truncate;
  auto mkfifo = [](const QByteArray& path) { ::unlink(path.constData()); ::mkfifo(path.constData(), 0600); };
  auto mkdir = [](const QByteArray& path) { ::unlink(path.constData()); ::mkdir(path.constData(), 0700); };

  struct Case {
    const char* what;
    QByteArray name;         // relative to the shell's folder, in its bytes
    QByteArray before;       // the log as it was (followed, for a resume, up to its end)
    bool resume;             // a resume after `before` was shown, or a start
    std::function<void(const QByteArray& log)> change;
    QByteArray verdict;      // the first line, less the identity
    bool identityOfLog;      // the verdict names the log's device and inode
    QByteArray follows;      // the output after it (its start, for a line tail or the follow says)
    std::function<void(const QByteArray& log)> later = {};  // once the first line has come
    std::optional<FilePlace> ifTruncated = {};  // offered as well, for a resume
    bool firstLineEaten = false;  // a login script read the first line typed
  };
  // A name whose one-line command would be too long to type, in a folder.
  const QByteArray quotes = QByteArray(200, '\'') + "/" + QByteArray(200, '\'') + "q";
  ::mkdir((QFile::encodeName(dir.path()) + "/" + QByteArray(200, '\'')).constData(), 0700);
  const Case cases[] = {
      {"a start shows the last ten lines", "start", fifteen, false, {}, "@tailwick-follow:from " + QByteArray::number(fifteen.indexOf("line 6\n")), true,
       fifteen.mid(fifteen.indexOf("line 6\n"))},
      {"a start of a short log without a last line end", "short", "a\nb", false, {}, "@tailwick-follow:from 0", true,
       "a\nb"},
      {"a start of a name that starts with a dash", "-n 1", "x\n", false, {}, "@tailwick-follow:from 0", true, "x\n"},
      {"a start of a name that is not UTF-8", "caf\xE9\xFF", "x\n", false, {}, "@tailwick-follow:from 0", true, "x\n"},
      {"a start of a name with quotes", "it's \"q\"", "x\n", false, {}, "@tailwick-follow:from 0", true, "x\n"},
      {"a start of a name typed in pieces", quotes, "x\n", false, {}, "@tailwick-follow:from 0", true, "x\n"},
      {"a start of a name whose first piece was read by another", quotes + "e", "x\n", false, {},
       "@tailwick-follow:altered", false, "", {}, {}, true},
      {"a start of nothing", "missing", {}, false, [](const QByteArray& log) { ::unlink(log.constData()); },
       "@tailwick-follow:none", false, "tail: cannot open"},
      {"a start of a folder", "folder", {}, false, mkdir, "@tailwick-follow:notfile folder", false, ""},
      {"a start of a FIFO", "fifo", {}, false, mkfifo, "@tailwick-follow:notfile fifo", false, ""},
      {"appended", "appended", shown, true, [&](const QByteArray& log) { write(log, "three\n", QIODevice::Append); },
       "@tailwick-follow:same", false, "three\n"},
      {"appended, a name that starts with a dash", "-f", shown, true,
       [&](const QByteArray& log) { write(log, "three\n", QIODevice::Append); }, "@tailwick-follow:same", false,
       "three\n"},
      {"appended, a name typed in pieces", quotes + "r", shown, true,
       [&](const QByteArray& log) { write(log, "three\n", QIODevice::Append); }, "@tailwick-follow:same 8 ", false,
       "three\n"},
      {"unchanged", "unchanged", shown, true, {}, "@tailwick-follow:same 8 ", false, ""},
      // Nothing shown to compare: only the file's start is taken as it is.
      {"empty, then appended", "empty", "", true, [&](const QByteArray& log) { write(log, "three\n", QIODevice::Append); },
       "@tailwick-follow:same 0 ", false, "three\n"},
      // What tail seemed to say was cut short was: the second place is the
      // file's (the first is not, though the file is as long).
      {"cut short as tail said", "cut as said", shown, true,
       [&](const QByteArray& log) { write(log, "new\nmore\n", kNew); }, "@tailwick-follow:same 4 ", false, "more\n",
       {}, FilePlace{4, "new\n"}},
      {"cut short otherwise than tail said", "cut otherwise", shown, true,
       [&](const QByteArray& log) { write(log, "old\nmore\n", kNew); }, "@tailwick-follow:new", true,
       "old\nmore\n", {}, FilePlace{4, "new\n"}},
      {"rotated", "rotated", shown, true,
       [&](const QByteArray& log) {
         std::rename(log.constData(), (log + ".1").constData());
         write(log, "new one\nnew two\n", QIODevice::WriteOnly);
       },
       "@tailwick-follow:new", true, "new one\nnew two\n"},
      {"truncated", "truncated", shown, true, [&](const QByteArray& log) { write(log, "x\n", kNew); },
       "@tailwick-follow:new", true, "x\n"},
      {"written again beyond the position", "longer", shown, true,
       [&](const QByteArray& log) { write(log, "abcdefghijk\n", kNew); }, "@tailwick-follow:new", true, "abcdefghijk\n"},
      {"written again with a line end just before the position", "aligned", shown, true,
       [&](const QByteArray& log) { write(log, "abc\nxyz\nmore\n", kNew); }, "@tailwick-follow:new", true,
       "abc\nxyz\nmore\n"},
      {"the same bytes in another file", "copied", shown, true,
       [&](const QByteArray& log) {
         // Written beside it and renamed over it: another inode for sure.
         write(log + ".new", shown + "three\n", QIODevice::WriteOnly);
         std::rename((log + ".new").constData(), log.constData());
       },
       "@tailwick-follow:new", true, shown + "three\n"},
      {"a folder now", "now a folder", shown, true, mkdir, "@tailwick-follow:notfile folder", false, ""},
      // Nothing under the name: the follow waits for a file, says so, and
      // follows the one that appears by its identity.
      {"gone, then made anew", "gone", shown, true, [](const QByteArray& log) { ::unlink(log.constData()); },
       "@tailwick-follow:waiting", false, "@tailwick-follow:new ",
       [&](const QByteArray& log) { write(log, "back\n", QIODevice::WriteOnly); }},
  };
  // Each case on its own log, all run side by side until each has printed
  // what it should (the tail never ends by itself; the time limit is a net
  // for a command that hangs).
  constexpr int kCases = int(std::size(cases));
  QProcess shells[kCases];
  auto logOf = [&](const Case& c) { return QFile::encodeName(dir.path()) + "/" + c.name; };
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    const QByteArray log = logOf(c);
    write(log, c.before, kNew);
    const ResumePoint point{c.before.size(), identityOf(log), c.before.right(LastShownBytes::kKept), c.ifTruncated};
    if (c.change) c.change(log);
    shells[i].setWorkingDirectory(dir.path());
    shells[i].setProcessChannelMode(QProcess::MergedChannels);
    // The command's bytes reach bash exactly, as typed, from a script file.
    const QByteArray script = QFile::encodeName(dir.path()) + "/command" + QByteArray::number(i);
    // Each Enter as the line end of a script.
    QByteArray typed = c.resume ? resumeCommand(c.name, point) : followStartCommand(c.name);
    if (c.firstLineEaten) typed.remove(0, typed.indexOf(kEnter) + 1);
    write(script, QByteArray(typed).replace(kEnter, '\n'), QIODevice::WriteOnly);
    shells[i].start("timeout", {"20", "bash", QFile::decodeName(script)});
  }
  QByteArray outputs[kCases];
  bool laterDone[kCases] = {};
  auto printedAll = [&](int i) {
    outputs[i] += shells[i].readAll();
    // The end of the verdict's line, after the line that says the script runs.
    const qsizetype began = outputs[i].indexOf("began\n");
    const qsizetype lineEnd = began < 0 ? -1 : outputs[i].indexOf('\n', began + 6);
    if (lineEnd >= 0 && cases[i].later && !laterDone[i]) {
      laterDone[i] = true;
      cases[i].later(logOf(cases[i]));
    }
    return lineEnd >= 0 && outputs[i].size() - lineEnd - 1 >= cases[i].follows.size() &&
           (cases[i].follows.isEmpty() || !cases[i].later || outputs[i].endsWith("back\n"));
  };
  test::waitFor(
      [&] {
        bool all = true;
        // Every shell is read on each pass, not only up to the first that is not done.
        for (int i = 0; i < kCases; ++i) all = printedAll(i) && all;
        return all;
      },
      20000);
  for (QProcess& shell : shells) {
    shell.terminate();
    shell.waitForFinished(10000);
  }
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // The verdict starts a line of its own. (What came once the shells were
    // ended tells only that they were.)
    QByteArray output = outputs[i];
    ASSERT_TRUE(output.startsWith('\n')) << output.toStdString();
    output.remove(0, 1);
    // Then that the script runs.
    const QByteArray began = kFollowTag.toLatin1() + "began\n";
    ASSERT_TRUE(output.startsWith(began)) << output.toStdString();
    output.remove(0, began.size());
    const qsizetype lineEnd = output.indexOf('\n');
    ASSERT_GE(lineEnd, 0) << output.toStdString();
    const std::optional<FollowVerdict> verdict = followVerdictFromLine(output.first(lineEnd));
    ASSERT_TRUE(verdict) << output.toStdString();
    EXPECT_TRUE(output.startsWith(c.verdict)) << output.toStdString();
    EXPECT_EQ(verdict->identity.has_value(), c.identityOfLog);
    if (c.identityOfLog) EXPECT_EQ(verdict->identity, identityOf(logOf(c)));
    const QByteArray after = output.mid(lineEnd + 1);
    // The file's bytes come in frames of the follow the verdict names, and
    // nothing else comes (no terminal here: line ends as LF alone).
    auto logBytes = [](const FollowVerdict& verdict, const QByteArray& framedOutput) {
      LogFrames frames;
      frames.start(verdict.followPid, TerminalLineEnd::Lf);
      QByteArray log;
      for (const LogFrames::Run& run : frames.take(framedOutput)) {
        EXPECT_TRUE(run.fromLog) << run.bytes.toByteArray().toStdString();
        log += run.bytes;
      }
      return log;
    };
    if (c.follows.startsWith("tail: ")) {
      EXPECT_TRUE(after.startsWith(c.follows)) << output.toStdString();
    } else if (c.later) {
      // The file made anew: its identity, then its bytes.
      const qsizetype secondEnd = after.indexOf('\n');
      ASSERT_GE(secondEnd, 0) << output.toStdString();
      const std::optional<FollowVerdict> second = followVerdictFromLine(after.first(secondEnd));
      ASSERT_TRUE(second) << output.toStdString();
      EXPECT_EQ(second->kind, FollowVerdict::Kind::New);
      EXPECT_EQ(second->identity, identityOf(logOf(c)));
      EXPECT_EQ(logBytes(*second, after.mid(secondEnd + 1)), "back\n");
    } else {
      EXPECT_EQ(logBytes(*verdict, after), c.follows);
    }
    // The tail that follows is named, for its own messages.
    const bool follows = verdict->kind == FollowVerdict::Kind::From || verdict->kind == FollowVerdict::Kind::Same ||
                         verdict->kind == FollowVerdict::Kind::New;
    EXPECT_EQ(verdict->followPid != 0, follows);
  }
}

// Perl's settings in the environment (a login profile that sets them for
// the user's own scripts) change nothing of the follow: its framer reads
// and writes bytes, loads nothing and starts no debugger. Each case runs
// the command by a local shell on a log of bytes that are not all UTF-8.
TEST(FollowCommands, PerlsSettingsInTheEnvironmentChangeNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir().mkpath(dir.path() + "/lib");
  QFile banner(dir.path() + "/lib/TailwickBanner.pm");
  ASSERT_TRUE(banner.open(QIODevice::WriteOnly));
  banner.write("package TailwickBanner; print \"BANNER\\n\"; print STDERR \"BANNER\\n\"; 1;\n");
  banner.close();
  const QByteArray log = "caf\xC3\xA9 one\ntwo \xFF\xFE\r\nthree\n";
  QFile file(dir.path() + "/the.log");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(log);
  file.close();
  const QString lib = "PERL5LIB=" + dir.path() + "/lib";
  struct Case { const char* what; QStringList environment; };
  const Case cases[] = {
      {"PERL_UNICODE=SDA", {"PERL_UNICODE=SDA"}},
      {"PERL5OPT=-CSDA", {"PERL5OPT=-CSDA"}},
      {"PERLIO=:utf8", {"PERLIO=:utf8"}},
      {"PERLIO=:crlf", {"PERLIO=:crlf"}},
      {"PERL5OPT=-Mstrict", {"PERL5OPT=-Mstrict"}},
      {"PERL5OPT=-Mwarnings=FATAL,all", {"PERL5OPT=-Mwarnings=FATAL,all"}},
      {"PERL5LIB with a module that prints, loaded by PERL5OPT", {lib, "PERL5OPT=-MTailwickBanner"}},
      {"PERLLIB with a module that prints, loaded by PERL5OPT", {"PERLLIB=" + dir.path() + "/lib", "PERL5OPT=-MTailwickBanner"}},
      {"the debugger, by PERL5OPT and PERL5DB", {"PERL5OPT=-d", "PERL5DB=BEGIN { print STDERR \"DEBUGGER\\n\" }"}},
      {"the hash seed told", {"PERL_HASH_SEED_DEBUG=1"}},
  };
  constexpr int kCases = int(std::size(cases));
  QProcess shells[kCases];
  const QByteArray typed = QByteArray(followStartCommand("the.log")).replace(kEnter, '\n');
  for (int i = 0; i < kCases; ++i) {
    QStringList environment = QProcess::systemEnvironment();
    environment += cases[i].environment;
    shells[i].setEnvironment(environment);
    shells[i].setWorkingDirectory(dir.path());
    shells[i].setProcessChannelMode(QProcess::MergedChannels);
    shells[i].start("timeout", {"20", "bash", "-c", QString::fromLatin1(typed)});
  }
  for (int i = 0; i < kCases; ++i) {
    SCOPED_TRACE(cases[i].what);
    QByteArray output;
    std::optional<FollowVerdict> verdict;
    QByteArray logShown;
    test::waitFor([&] {
      output += shells[i].readAll();
      const qsizetype at = output.indexOf(kFollowTag.toLatin1() + "from ");
      const qsizetype lineEnd = at < 0 ? -1 : output.indexOf('\n', at);
      if (lineEnd < 0) return false;
      verdict = followVerdictFromLine(QByteArrayView(output).sliced(at, lineEnd - at));
      if (!verdict) return false;
      LogFrames frames;
      frames.start(verdict->followPid, TerminalLineEnd::Lf);
      logShown.clear();
      // The runs are views into what they were taken from: it must outlive them.
      const QByteArray afterVerdict = output.mid(lineEnd + 1);
      for (const LogFrames::Run& run : frames.take(afterVerdict)) {
        EXPECT_TRUE(run.fromLog) << run.bytes.toByteArray().toStdString();
        logShown += run.bytes;
      }
      return logShown.size() >= log.size();
    }, test::kHangMs);
    shells[i].terminate();
    shells[i].waitForFinished(10000);
    ASSERT_TRUE(verdict) << output.toStdString();
    EXPECT_EQ(logShown, log) << output.toStdString();
    EXPECT_FALSE(output.contains("fallback")) << "perl frames it";
    for (const char* foreign : {"BANNER", "DEBUGGER", "HASH_", "sysread", "strict", "line 1."})
      EXPECT_FALSE(output.contains(foreign)) << output.toStdString();
  }
}

TEST(FollowCommands, TheVerdictIsReadFromItsOwnLineOnly) {
  using Kind = FollowVerdict::Kind;
  struct Case {
    QByteArray line;
    std::optional<Kind> kind;
    qint64 offset;
    std::optional<FileIdentity> identity;
    quint64 followPid;
  };
  const Case cases[] = {
      {"@tailwick-follow:from 1234 2049 77 501\r", Kind::From, 1234, FileIdentity{2049, 77}, 501},
      {"@tailwick-follow:none\r", Kind::None, 0, std::nullopt, 0},
      {"@tailwick-follow:same 12 501\r", Kind::Same, 12, std::nullopt, 501},
      {"@tailwick-follow:new 2049 77 501\r", Kind::New, 0, FileIdentity{2049, 77}, 501},
      {"@tailwick-follow:waiting", Kind::Waiting, 0, std::nullopt, 0},
      {"@tailwick-follow:unreadable", Kind::Unreadable, 0, std::nullopt, 0},
      {"@tailwick-follow:same 501", std::nullopt, 0, std::nullopt, 0},
      {"@tailwick-follow:notfile folder\r", Kind::NotFile, 0, std::nullopt, 0},
      {"@tailwick-follow:altered\r", Kind::Altered, 0, std::nullopt, 0},
      {"@tailwick-follow:failed sh: 1: md5sum: not found\r", Kind::Failed, 0, std::nullopt, 0},
      {"@tailwick-follow:began", Kind::Began, 0, std::nullopt, 0},
      {"@tailwick-follow:fallback\r", Kind::Fallback, 0, std::nullopt, 0},
      {"@tailwick-follow:match 501\r", Kind::Match, 0, std::nullopt, 501},
      {"@tailwick-follow:nomatch", Kind::NoMatch, 0, std::nullopt, 0},
      {"@tailwick-follow:match", std::nullopt, 0, std::nullopt, 0},
      {"@tailwick-follow:failed", std::nullopt, 0, std::nullopt, 0},
      // The echo of the command, or anything else, is no verdict.
      {"sh -c 'LC_ALL=C; export LC_ALL; f=$1; t=@tailwick-follow:; echo \"$t\"\"from $o", std::nullopt, 0,
       std::nullopt, 0},
      {"@tailwick-follow:; if [ -e \"$f\" ]", std::nullopt, 0, std::nullopt, 0},
      {"bash: x: No such file or directory\r", std::nullopt, 0, std::nullopt, 0},
      {"@tailwick-follow:samex", std::nullopt, 0, std::nullopt, 0},
      {"@tailwick-follow:new 2049 77", std::nullopt, 0, std::nullopt, 0},
      {"@tailwick-follow:from 12 1", std::nullopt, 0, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const std::optional<FollowVerdict> verdict = followVerdictFromLine(c.line);
    ASSERT_EQ(verdict.has_value(), c.kind.has_value()) << c.line.toStdString();
    if (!verdict) continue;
    EXPECT_EQ(verdict->kind, *c.kind);
    EXPECT_EQ(verdict->offset, c.offset);
    EXPECT_EQ(verdict->identity, c.identity);
    EXPECT_EQ(verdict->followPid, c.followPid);
  }
  EXPECT_EQ(followVerdictFromLine("@tailwick-follow:notfile fifo")->notFile, NotFileKind::Fifo);
  // Why nothing was opened, where the follow said.
  using Unopened = FollowVerdict::Unopened;
  for (const auto& [line, why] : {std::pair{"@tailwick-follow:none missing\r", Unopened::Missing},
                                  std::pair{"@tailwick-follow:none unreadable", Unopened::Unreadable},
                                  std::pair{"@tailwick-follow:none\r", Unopened::Unsaid}}) {
    const std::optional<FollowVerdict> verdict = followVerdictFromLine(line);
    ASSERT_TRUE(verdict) << line;
    EXPECT_EQ(verdict->kind, Kind::None) << line;
    EXPECT_EQ(verdict->unopened, why) << line;
  }
  EXPECT_FALSE(followVerdictFromLine("@tailwick-follow:none gone"));
  EXPECT_EQ(followVerdictFromLine("@tailwick-follow:failed dd: invalid output flag: 'seek_bytes'\r")->reason,
            "dd: invalid output flag: 'seek_bytes'");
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

TEST(FollowPosition, TheLastBytesShownAreTheFilesBytesAcrossPieces) {
  QByteArray flood;
  for (int i = 0; i < 10000; ++i) flood += "ab\r\n";
  struct Case { const char* what; QList<QByteArray> pieces; QByteArray bytes; };
  const Case cases[] = {
      {"a line end split between pieces", {"a\r", "\nb"}, "a\nb"},
      {"the file's own CRs", {"a\r", "\rb", "x\r\r\n"}, "a\r\rbx\r\n"},
      {"a CR last", {"a\r"}, "a\r"},
      {"a flood keeps its end", {"zz", flood}, QByteArray("ab\n").repeated(10000).right(LastShownBytes::kKept)},
  };
  for (const Case& c : cases) {
    LastShownBytes shown;
    for (const QByteArray& piece : c.pieces) shown.append(piece);
    EXPECT_EQ(shown.bytes(), c.bytes) << c.what;
  }
}

// The part of a piece that FollowPosition lets through to the pane.
static QByteArray shownOf(FollowPosition& position, const QByteArray& piece) { return position.take(piece).toByteArray(); }

// Bytes of the log as the follow `pid` sends them: one frame, its lines
// ended as the terminal ends them.
static QByteArray framed(quint64 pid, const QByteArray& terminalBytes, TerminalLineEnd form = TerminalLineEnd::CrLf) {
  return frameHeader(pid, fileBytesOf(terminalBytes, form)) + terminalBytes;
}

TEST(FollowPosition, AStartShowsThePromptAndTheFollowCommandAndCountsFromItsVerdict) {
  const QByteArray echo = "sh -c 'start' tailwick '/l\xC3\xA9'";
  const QByteArray instead = "tail -f -- '/l\xC3\xA9'\r\n";
  const QByteArray prompt = "[root@h ~]# ";
  struct Case {
    const char* what;
    QByteArray echo;  // as the terminal shows the typed line
    QByteArray verdictAndMore;
    QByteArray shown;  // after the echo
    bool resumable;
    qint64 next;
    std::optional<FollowNotice> notice;
  };
  // A line longer than the terminal is wrapped or scrolled: the echo is
  // not looked for, only the verdict on a line of its own.
  const QByteArray wrapped = echo.left(9) + "\r\n" + echo.mid(9) + "\r";
  const QByteArray scrolled = "<" + echo.right(12) + "\r" + echo.right(5);
  const Case cases[] = {
      {"from an offset", echo, "@tailwick-follow:from 100 1 2 7\r\n" + framed(7, "line 1\r\nli"),
       prompt + instead + "line 1\r\nli", true, 109, std::nullopt},
      {"from an offset, the echo wrapped", wrapped, "@tailwick-follow:from 100 1 2 7\r\n" + framed(7, "line 1\r\nli"),
       prompt + instead + "line 1\r\nli", true, 109, std::nullopt},
      {"from an offset, the echo scrolled", scrolled, "@tailwick-follow:from 100 1 2 7\r\n" + framed(7, "line 1\r\nli"),
       prompt + instead + "line 1\r\nli", true, 109, std::nullopt},
      // Nothing to open: tail's own complaint is shown, no position claimed.
      {"nothing to open", echo, "@tailwick-follow:none\r\ntail: cannot open\r\n",
       prompt + instead + "tail: cannot open\r\n", false, 0, std::nullopt},
      {"a folder", echo, "@tailwick-follow:notfile folder\r\n" + prompt, prompt + instead + prompt, false, 0,
       FollowNotice::Folder},
      {"a FIFO", echo, "@tailwick-follow:notfile fifo\r\n", prompt + instead, false, 0, FollowNotice::Fifo},
      {"a path that did not arrive whole", echo, "@tailwick-follow:altered\r\n" + prompt, prompt + instead + prompt,
       false, 0, FollowNotice::PathAltered},
      {"a step that failed on the server", echo,
       "@tailwick-follow:began\r\n@tailwick-follow:failed sh: 1: md5sum: not found\r\n" + prompt,
       prompt + instead + prompt, false, 0, FollowNotice::Failed},
      // Someone else's text between the typed command and the verdict is
      // shown, before the log, as it is during the follow.
      {"a broadcast after the script began", echo,
       "\r\n@tailwick-follow:began\r\nBroadcast message: going down\r\n@tailwick-follow:fallback\r\n"
       "@tailwick-follow:from 100 1 2 7\n" + framed(7, "line 1\nli", TerminalLineEnd::Lf),
       prompt + instead + "Broadcast message: going down\r\nline 1\nli", true, 109, std::nullopt},
      {"a broadcast before the script began", echo,
       "Broadcast message: going down\r\n\r\n@tailwick-follow:began\r\n"
       "@tailwick-follow:from 100 1 2 7\n" + framed(7, "line 1\nli", TerminalLineEnd::Lf),
       prompt + instead + "Broadcast message: going down\r\nline 1\nli", true, 109, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FollowPosition position;
    // The shell's prompt, shown before the command was typed.
    EXPECT_EQ(shownOf(position, "Last login: today\r\n" + prompt), "Last login: today\r\n" + prompt);
    position.startTracked(echo, instead);
    // The echo, also split between pieces, is not shown.
    EXPECT_EQ(shownOf(position, c.echo.left(10)), "");
    EXPECT_EQ(shownOf(position, c.echo.mid(10) + "\r\n" + c.verdictAndMore.left(7)), "");
    EXPECT_TRUE(position.awaitingVerdict());
    EXPECT_EQ(shownOf(position, c.verdictAndMore.mid(7)), c.shown);
    EXPECT_FALSE(position.awaitingVerdict());
    EXPECT_FALSE(position.takeOutcome()) << "a start has no marker";
    EXPECT_EQ(position.takeNotice(), c.notice);
    if (c.notice == FollowNotice::Failed) EXPECT_EQ(position.failureReason(), "sh: 1: md5sum: not found");
    ASSERT_EQ(position.resumable(), c.resumable);
    if (!c.resumable) continue;
    EXPECT_EQ(position.resumePoint().offset, c.next);
    EXPECT_EQ(position.resumePoint().identity, (FileIdentity{1, 2}));
    EXPECT_EQ(position.resumePoint().lastBytes, "line 1\nli");
  }
  // A follow of a pattern shows the prompt, everything after it, and claims
  // no position.
  FollowPosition untracked;
  shownOf(untracked, "\r\n" + prompt);
  untracked.startUntracked("tail -f /x*", false);
  EXPECT_EQ(shownOf(untracked, "tail -f /x*\r\nline\r\n"), prompt + "tail -f /x*\r\nline\r\n");
  EXPECT_FALSE(untracked.resumable());
  untracked.stop();
  EXPECT_EQ(shownOf(untracked, "x"), "x");
}

// The terminal carries anyone's text: all that came between the typed
// command and the log, but the echoes of what was typed and the shell's
// prompts before them, is shown, once, after the command. An echo comes
// from the terminal as it is typed, again from bash once its login script
// has run, or not at all; from a shell without a line editor, the prompts
// of lines typed ahead come together.
TEST(FollowPosition, EveryTextOnTheTerminalButTheEchoOfWhatWasTypedIsShown) {
  const QByteArray prompt = "[root@h ~]# ";
  const QByteArray typed = kOutOfHistory + QByteArray("sh -c 'go' tailwick '/l' 0123456789abcdef0123456789abcdef");
  const QByteArray pieces = kOutOfHistory + QByteArray("tailwick_path='/aaaaaaaaaaaa'\r") +
                            "tailwick_path=$tailwick_path'bbbbbbbbbbbb'\r" +
                            "sh -c 'go' tailwick \"$tailwick_path\" 0123456789abcdef0123456789abcdef";
  const QByteArray instead = "tail -f -- '/l'\r\n";
  const QByteArray broadcast = "\r\nBroadcast message from root: going down\r\n\r\n";
  const QByteArray welcome = "Welcome, the login script says\r\n";
  // As the terminal echoes typed lines, and as a line editor shows them.
  auto echo = [](const QByteArray& command) { return QByteArray(command).replace('\r', "\r\n") + "\r\n"; };
  auto edited = [&](const QByteArray& command) {
    QByteArray shown;
    for (const QByteArray& line : command.split('\r')) shown += prompt + line + "\r\n";
    return shown;
  };
  struct Case {
    const char* what;
    QByteArray command;
    QByteArray output;  // before the script's first line
    QByteArray others;  // what is shown of it
  };
  const Case cases[] = {
      {"echoed once, a broadcast before the echo", typed, broadcast + echo(typed), broadcast},
      {"echoed once, a broadcast after the echo", typed, echo(typed) + broadcast, broadcast},
      {"echoed by the terminal, then by bash after its login script", typed,
       echo(typed) + broadcast + welcome + edited(typed), broadcast + welcome},
      {"never echoed", typed, broadcast, broadcast},
      {"nothing else", typed, edited(typed), ""},
      {"typed in pieces, echoed twice", pieces, echo(pieces) + broadcast + edited(pieces) + broadcast,
       broadcast + broadcast},
      {"typed in pieces ahead of a shell without a line editor", pieces,
       prompt + echo(pieces) + broadcast + prompt + prompt, broadcast},
      {"a broadcast without a line end", typed, edited(typed) + "going down", "going down\r\n"},
  };
  const QByteArray from = "@tailwick-follow:from 100 1 2 7\r\n" + framed(7, "line 1\r\n");
  for (const Case& c : cases) {
    for (const qsizetype pieceSize : {qsizetype(1), qsizetype(7), qsizetype(1 << 16)}) {
      SCOPED_TRACE(std::string(c.what) + ", in pieces of " + std::to_string(pieceSize));
      const QByteArray output = c.output + "\r\n@tailwick-follow:began\r\n" + from;
      for (const bool slowerWay : {false, true}) {
        FollowPosition position;
        shownOf(position, "Last login: today\r\n" + prompt);
        position.startTracked(c.command, instead);
        position.typedNow();
        QByteArray shown;
        std::optional<qsizetype> slowerWayAt;
        const QByteArray said = slowerWay ? QByteArray("@tailwick-follow:fallback\r\n") : QByteArray();
        const QByteArray all = QByteArray(output).insert(output.indexOf(from), said);
        for (qsizetype at = 0; at < all.size(); at += pieceSize) {
          const QByteArray piece = shownOf(position, all.mid(at, pieceSize));
          if (const std::optional<qsizetype> fallback = position.takeFallback()) slowerWayAt = shown.size() + *fallback;
          shown += piece;
        }
        EXPECT_EQ(shown, prompt + instead + c.others + "line 1\r\n") << shown.toStdString();
        // Said below the prompt and the command.
        EXPECT_EQ(slowerWayAt, slowerWay ? std::optional((prompt + instead).size()) : std::nullopt);
      }
    }
  }
  // A follow typed into a session opened for it: its greeting is someone
  // else's text too, shown before what came after the command; the prompt
  // is not.
  FollowPosition resumed;
  shownOf(resumed, prompt);
  resumed.startTracked(typed, {}, true);
  EXPECT_EQ(shownOf(resumed, "Last login: today\r\n" + welcome + prompt), "");
  resumed.typedNow();
  EXPECT_EQ(shownOf(resumed, edited(typed) + broadcast + "\r\n@tailwick-follow:began\r\n" + from),
            "Last login: today\r\n" + welcome + broadcast + "line 1\r\n");
  // A follow of a pattern: the command as the user knows it, then what
  // came meanwhile.
  FollowPosition pattern;
  shownOf(pattern, prompt);
  const QByteArray tail = "tail -f /x*";
  pattern.startUntracked(kOutOfHistory + tail, true, false, tail + "\r\n");
  pattern.typedNow();
  EXPECT_EQ(shownOf(pattern, broadcast + edited(kOutOfHistory + tail) + "line\r\n"),
            prompt + tail + "\r\n" + broadcast + "line\r\n");
}

// From the session's first byte, through a login, a switch's Ctrl-C and the
// shell's answer, until the next follow begins, what the terminal shows is
// held and then shown before the command, but for what the viewer typed,
// the shell's prompts and the stopped follow's log.
TEST(FollowPosition, WhatTheTerminalShowedBeforeTheFollowIsShownFirst) {
  const QByteArray prompt = "$ ";
  const QByteArray typed = kOutOfHistory + QByteArray("sh -c 'go' tailwick '/l' 0123456789abcdef0123456789abcdef");
  const QByteArray instead = "tail -f -- '/l'\r\n";
  const QByteArray probe = kOutOfHistory + QByteArray("printf 'ready %s\\n' 5eed");
  const QByteArray answer = "\x1b_tailwick-ready 5eed\x1b\\";
  const QByteArray wall = "\a\r\nBroadcast message from root@vm (pts/1):\r\n\r\nwallmsg 001 maintenance\r\n\r\n";
  const QByteArray banner = "Welcome to the server\r\nMaintenance at 07:00\r\n";
  const QByteArray began = "\r\n@tailwick-follow:began\r\n@tailwick-follow:from 0 1 2 9\r\n" + framed(9, "line 1\r\n");
  struct Case {
    const char* what;
    bool switched;         // a follow ran and was stopped first
    QByteArray beforeTyped;  // what the terminal showed until the command was typed
    QByteArray afterTyped;   // and after, until the follow's first line
    QByteArray shown;
  };
  const Case cases[] = {
      {"a slow login's lines and broadcasts, typed while it runs", false, wall + "slow login\r\n" + wall,
       typed + "\r\n" + wall + prompt + typed + "\r\n",
       wall + "slow login\r\n" + wall + instead + wall},
      {"a banner, then the prompt", false, banner + wall + prompt, typed + "\r\n",
       banner + wall + prompt + instead},
      {"a broadcast in the middle of the command's echo", false, banner + prompt,
       typed.first(24) + wall + typed.sliced(24) + "\r\n", banner + prompt + instead + wall},
      {"a switch: the old log's last frame, ^C, the shell's answer", true,
       framed(7, "old 9\r\n") + wall + "^C\n" + prompt + probe + "\r\n" + answer + "\r\n" + wall + prompt,
       typed + "\r\n", wall + wall + prompt + instead},
  };
  for (const Case& c : cases) {
    for (const qsizetype pieceSize : {qsizetype(1), qsizetype(5), qsizetype(1 << 16)}) {
      SCOPED_TRACE(std::string(c.what) + ", in pieces of " + std::to_string(pieceSize));
      FollowPosition position;
      auto feed = [&](const QByteArray& bytes) {
        QByteArray shown;
        for (qsizetype at = 0; at < bytes.size(); at += pieceSize) shown += shownOf(position, bytes.mid(at, pieceSize));
        return shown;
      };
      if (c.switched) {
        position.startTracked("old", "tail -f x\r\n");
        position.typedNow();
        feed("old\r\n@tailwick-follow:from 0 1 2 7\r\n" + framed(7, "old 1\r\n"));
      }
      position.hold();
      if (c.switched) {
        position.typedAside("^C");
        position.typedAside(probe);
        position.typedAside(answer);
      }
      EXPECT_EQ(feed(c.beforeTyped), "") << "held until the follow begins";
      position.startTracked(typed, instead);
      position.typedNow();
      EXPECT_EQ(feed(c.afterTyped + began), c.shown + "line 1\r\n");
      EXPECT_EQ(position.resumePoint().offset, 7) << "only the log counts";
    }
  }
  // Nothing typed after all: what was held comes out as it came, the
  // prompt last.
  FollowPosition released;
  released.hold();
  shownOf(released, banner + wall + prompt);
  EXPECT_EQ(released.release(), banner + wall + prompt);
  EXPECT_EQ(shownOf(released, "more"), "more");
}

// A follow started afresh after an outage is told as such only once it has
// begun: never before a follow that does not start.
TEST(FollowPosition, AFollowStartedAgainAfterAnOutageIsToldOnlyOnceItBegins) {
  struct Case {
    const char* what;
    bool pattern;
    QByteArray output;
    std::optional<ResumeOutcome> outcome;
  };
  const Case cases[] = {
      {"a file's follow that begins", false, "go\r\n@tailwick-follow:from 0 1 2 7\r\n", ResumeOutcome::Restarted},
      {"a file's follow with nothing to open", false, "go\r\n@tailwick-follow:none\r\n", std::nullopt},
      {"a file's follow whose step failed", false, "go\r\n@tailwick-follow:failed sh: 1: md5sum: not found\r\n",
       std::nullopt},
      {"a file's follow of a folder", false, "go\r\n@tailwick-follow:notfile folder\r\n", std::nullopt},
      {"a pattern's follow, its command run", true, "go\r\nline\r\n", ResumeOutcome::Restarted},
      {"a pattern's follow not yet run", true, "g", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool afterOutage : {false, true}) {
      FollowPosition position;
      if (c.pattern)
        position.startUntracked("go", true, afterOutage);
      else
        position.startTracked("go", {}, afterOutage);
      shownOf(position, c.output);
      EXPECT_EQ(position.takeOutcome(), afterOutage ? c.outcome : std::nullopt);
    }
  }
}

// Never hidden for good: a verdict that does not come is given up on, and
// everything held back is shown as it came.
TEST(FollowPosition, WhatCameIsShownWhenTheVerdictIsGivenUpOn) {
  for (const bool resume : {false, true}) {
    SCOPED_TRACE(resume ? "a resume" : "a start");
    FollowPosition position;
    if (resume) {
      position.startTracked("start", {});
      shownOf(position, "@tailwick-follow:from 0 1 2 7\r\n" + framed(7, "line 1\r\n"));
      position.resume("go on", position.resumePoint());
    } else {
      position.startTracked("go", "tail -f x\r\n");
    }
    EXPECT_EQ(shownOf(position, "go\r\nsh: stat: not found\r\nline"), "");
    ASSERT_TRUE(position.awaitingVerdict());
    EXPECT_EQ(position.giveUp(), "go\r\nsh: stat: not found\r\nline");
    EXPECT_FALSE(position.awaitingVerdict());
    EXPECT_EQ(shownOf(position, " 2\r\n"), " 2\r\n");
    EXPECT_FALSE(position.resumable()) << "no position is claimed";
    EXPECT_EQ(position.giveUp(), "");
  }
}

// Only the follow's own tail names the file as its notice does, but anyone
// can read that name and write it into the log: the notice is counted as the
// log's line, and where the follow is if it was tail's is offered beside.
TEST(FollowPosition, TheFollowsOwnTailsNoticeOfATruncatedFileOffersTheFilesStartBesideTheCount) {
  const QByteArray notices[] = {"tail: /proc/4242/fd/0: file truncated\r\n",
                                "tail: '/proc/4242/fd/0': file truncated\r\n"};
  for (const QByteArray& notice : notices) {
    for (const qsizetype split : {qsizetype(0), qsizetype(9), notice.size() - 1}) {
      SCOPED_TRACE(notice.toStdString() + " split at " + std::to_string(split));
      FollowPosition position;
      position.startTracked("go", "go\r\n");
      shownOf(position, "go\r\n@tailwick-follow:from 100 1 2 4242\r\n" + framed(4242, "line 1\r\npart"));
      // Mid-line, as tail says it when the last line shown had no end, split
      // between pieces.
      const QByteArray output = framed(4242, notice + "new 1\r\n");
      const qsizetype cut = output.size() - notice.size() - 7 + split;
      const QByteArray first = shownOf(position, output.left(cut));
      // A CR last waits for the LF that may follow it.
      EXPECT_EQ(first, notice.left(split).endsWith('\r') ? notice.left(split - 1) : notice.left(split));
      EXPECT_EQ(first + shownOf(position, output.mid(cut)), notice + "new 1\r\n");
      EXPECT_TRUE(position.resumable());
      const ResumePoint point = position.resumePoint();
      const QByteArray noticeLine = QByteArray(notice).replace("\r\n", "\n");
      EXPECT_EQ(point.offset, 100 + 11 + noticeLine.size() + 6);
      EXPECT_EQ(point.lastBytes, "line 1\npart" + noticeLine + "new 1\n");
      ASSERT_TRUE(point.ifTruncated);
      EXPECT_EQ(point.ifTruncated->offset, 6);
      EXPECT_EQ(point.ifTruncated->lastBytes, "new 1\n");
    }
  }
  // A log line that reads like another tail's notice is the log's: counted,
  // and nothing else is offered.
  const QByteArray lookalikes[] = {"tail: 'standard input': file truncated\r\n",
                                   "tail: /proc/4243/fd/0: file truncated\r\n"};
  for (const QByteArray& lookalike : lookalikes) {
    SCOPED_TRACE(lookalike.toStdString());
    FollowPosition position;
    position.startTracked("go", "go\r\n");
    shownOf(position, "go\r\n@tailwick-follow:from 100 1 2 4242\r\n" + framed(4242, "line 1\r\n"));
    EXPECT_EQ(shownOf(position, framed(4242, lookalike + "line 2\r\n")), lookalike + "line 2\r\n");
    EXPECT_EQ(position.resumePoint().offset, 100 + 7 + lookalike.size() - 1 + 7);
    EXPECT_FALSE(position.resumePoint().ifTruncated);
  }
}

// The resume's verdict names the place it follows from: the one the pane
// counted, the one after tail's notice, or the file's start when nothing was
// shown there, which proves nothing and never passes for following on.
TEST(FollowPosition, AResumeGoesOnFromThePlaceTheServerFoundAndClaimsOnlyWhatItCompared) {
  const QByteArray notice = "tail: /proc/7/fd/0: file truncated\r\n";
  struct Case {
    const char* what;
    QByteArray beforeOutage;  // after "line 1\r\n"
    QByteArray verdict;       // %1: the counted place's offset
    ResumeOutcome outcome;
    qint64 next;  // after "more\r\n"
    QByteArray lastBytes;
  };
  const qint64 counted = 7 + notice.size() - 1;
  const Case cases[] = {
      {"the notice was a line of the log", notice, "same %1 9", ResumeOutcome::SameFile, counted + 5,
       "line 1\n" + QByteArray(notice).replace("\r\n", "\n") + "more\n"},
      {"the notice was tail's, and a line came after it", notice + "x\r\n", "same 2 9", ResumeOutcome::SameFile, 7,
       "x\nmore\n"},
      {"the notice was tail's, and nothing came after it", notice, "same 0 9", ResumeOutcome::Unverified, 5,
       "more\n"},
      {"another place than was offered", notice, "same 3 9", ResumeOutcome::Unknown, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FollowPosition position;
    position.startTracked("start", {});
    shownOf(position, "start\r\n@tailwick-follow:from 0 1 2 7\r\n" + framed(7, "line 1\r\n" + c.beforeOutage));
    const ResumePoint point = position.resumePoint();
    position.resume("go on", point);
    EXPECT_EQ(position.resumePoint().offset, point.offset) << "an outage now offers the same places";
    EXPECT_EQ(position.resumePoint().ifTruncated.has_value(), true);
    const QByteArray verdict = "@tailwick-follow:" + QByteArray(c.verdict).replace("%1", QByteArray::number(point.offset));
    EXPECT_EQ(shownOf(position, "go on\r\n" + verdict + "\r\n" + framed(9, "more\r\n")), "more\r\n");
    EXPECT_EQ(position.takeOutcome(), c.outcome);
    if (c.next < 0) {
      EXPECT_FALSE(position.resumable());
      continue;
    }
    EXPECT_EQ(position.resumePoint().offset, c.next);
    EXPECT_EQ(position.resumePoint().lastBytes, c.lastBytes);
    EXPECT_FALSE(position.resumePoint().ifTruncated);
  }
  // A log followed from its start with nothing shown yet.
  FollowPosition empty;
  empty.startTracked("start", {});
  shownOf(empty, "start\r\n@tailwick-follow:from 0 1 2 7\r\n");
  empty.resume("go on", empty.resumePoint());
  shownOf(empty, "@tailwick-follow:same 0 8\r\n" + framed(8, "line 1\r\n"));
  EXPECT_EQ(empty.takeOutcome(), ResumeOutcome::Unverified);
}

// However the server's terminal ends lines, the verdict is read and the
// file's bytes are counted as the file holds them.
TEST(FollowPosition, TheVerdictAndTheFilesBytesAreReadWhateverTheLineEnds) {
  struct Case {
    const char* what;
    QList<QByteArray> pieces;  // after "go" and its echo
    QByteArray shown;
    qint64 next;
    QByteArray lastBytes;
    QByteArray notice;  // tail's, as this terminal ends it, and a byte after it
  };
  using enum TerminalLineEnd;
  const Case cases[] = {
      {"CR LF", {"@tailwick-follow:from 10 1 2 7\r\n" + framed(7, "a\r\r\nb\r\n")}, "a\r\r\nb\r\n", 15, "a\r\nb\n",
       framed(7, "tail: /proc/7/fd/0: file truncated\r\nz")},
      {"LF alone", {"@tailwick-follow:from 10 1 2 7\n" + framed(7, "a\r\nb\n", Lf)}, "a\r\nb\n", 15, "a\r\nb\n",
       framed(7, "tail: /proc/7/fd/0: file truncated\nz", Lf)},
      {"CR alone", {"@tailwick-follow:from 10 1 2 7\r" + framed(7, "a\rb\r", Cr)}, "a\rb\r", 14, "a\nb\n",
       framed(7, "tail: /proc/7/fd/0: file truncated\rz", Cr)},
      {"CR LF, split between pieces", {"@tailwick-follow:from 10 1 2 7\r", "\n" + framed(7, "a\r\r\nb\r\n")},
       "a\r\r\nb\r\n", 15, "a\r\nb\n", framed(7, "tail: /proc/7/fd/0: file truncated\r\nz")},
      {"CR alone, the CR last in its piece", {"@tailwick-follow:from 10 1 2 7\r", framed(7, "a\rb\r", Cr)}, "a\rb\r",
       14, "a\nb\n", framed(7, "tail: /proc/7/fd/0: file truncated\rz", Cr)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FollowPosition position;
    position.startTracked("go", {});
    QByteArray shown = shownOf(position, "go\r\n");
    for (const QByteArray& piece : c.pieces) shown += shownOf(position, piece);
    EXPECT_FALSE(position.awaitingVerdict());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(position.resumePoint().offset, c.next);
    EXPECT_EQ(position.resumePoint().lastBytes, c.lastBytes);
    // The follow's tail's notice, ended the same way, is told.
    shownOf(position, c.notice);
    ASSERT_TRUE(position.resumePoint().ifTruncated);
    EXPECT_EQ(position.resumePoint().ifTruncated->offset, 1);
  }
}

// A terminal carries anyone's text: a broadcast, a message written to the
// user, the login shell's job notice, also in the middle of a log line. What
// comes between the follow's frames is shown as it came and counts for
// nothing, however the output is cut into pieces; only the frames' bytes are
// the log's.
TEST(FollowPosition, TextOnTheTerminalBetweenTheLogsFramesIsShownAndCountsForNothing) {
  const QByteArray broadcast =
      "\r\nBroadcast message from root@server (pts/1) (Mon Jan  1 00:00:00 2024):\r\n\r\n"
      "The system is going down for reboot NOW!\r\n";
  // The output after the verdict, in order: bytes of the log (sent in a
  // frame of their own) or other text on the terminal.
  struct Part {
    QByteArray bytes;
    bool fromLog;
  };
  struct Case {
    const char* what;
    QList<Part> parts;
  };
  const Case cases[] = {
      {"a broadcast between lines", {{"line 1\r\n", true}, {broadcast, false}, {"line 2\r\n", true}}},
      {"a broadcast in the middle of a line", {{"line 1 beg", true}, {broadcast, false}, {"un\r\n", true}}},
      {"the login shell's job notice first", {{"[1]+  Done                    sleep 1\r\n", false}, {"line 1\r\n", true}}},
      {"a header's words without its escape", {{"_tailwick-log 7 5\\hello\r\n", false}, {"line 1\r\n", true}}},
      {"another program's escapes", {{"\x1b[1mbold\x1b[0m\x1b", false}, {"line 1\r\n", true}}},
      {"another follow's header", {{frameHeader(8, 5) + "hello", false}, {"line 1\r\n", true}}},
      {"a header of more than a frame holds", {{frameHeader(7, kFrameBytesMax + 1) + "x", false}, {"a\r\n", true}}},
      {"a log line that holds a header", {{"line " + frameHeader(7, 3) + "abc\r\n", true}, {"x\r\n", false}}},
      {"the file's own CR, then a LF in the next frame", {{"a\r", true}, {"x", false}, {"\r\nb", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray output, shown, log;
    for (const Part& part : c.parts) {
      output += part.fromLog ? framed(7, part.bytes) : part.bytes;
      shown += part.bytes;
      if (part.fromLog) log += part.bytes;
    }
    const QByteArray fileBytes = QByteArray(log).replace("\r\n", "\n");
    // Cut in two at every byte, and one byte at a time.
    QList<QByteArrayList> cuts;
    for (qsizetype at = 0; at <= output.size(); ++at) cuts.append({output.left(at), output.mid(at)});
    QByteArrayList bytes;
    for (const char byte : output) bytes.append(QByteArray(1, byte));
    cuts.append(bytes);
    for (const QByteArrayList& pieces : cuts) {
      SCOPED_TRACE(pieces.size() == 2 ? "cut at " + std::to_string(pieces.first().size()) : "a byte at a time");
      FollowPosition position;
      position.startTracked("go", {});
      shownOf(position, "go\r\n@tailwick-follow:from 100 1 2 7\r\n");
      QByteArray seen;
      for (const QByteArray& piece : pieces) seen += shownOf(position, piece);
      EXPECT_EQ(seen, shown);
      ASSERT_TRUE(position.resumable());
      EXPECT_EQ(position.resumePoint().offset, 100 + fileBytes.size());
      EXPECT_EQ(position.resumePoint().lastBytes, fileBytes);
    }
  }
}

// The follow that ends by itself says so after its last frame, in a form no
// other writer to the terminal can make: only its own end is told, wherever
// the pieces are cut, and what comes after it is shown as terminal text.
TEST(FollowPosition, OnlyTheFollowsOwnEndIsToldAsItsStop) {
  const QByteArray ownEnd = kFollowEndStart + QByteArray("7") + kFrameEnd;
  const QByteArray why = "tailwick: cannot write the log: No space left on device\n";
  struct Case {
    const char* what;
    QByteArray output;
    QByteArray shown;
    bool stopped;
  };
  const Case cases[] = {
      {"its own end after a frame", framed(7, "line 1\n", TerminalLineEnd::Lf) + why + ownEnd + "]# ",
       "line 1\n" + why + "]# ", true},
      {"another follow's end", framed(7, "a\n", TerminalLineEnd::Lf) + kFollowEndStart + "8" + kFrameEnd,
       QByteArray("a\n") + kFollowEndStart + "8" + kFrameEnd, false},
      {"its end's words without the escape", QByteArray(kFollowEndStart + 1) + "7\n", QByteArray(kFollowEndStart + 1) + "7\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (qsizetype at = 0; at <= c.output.size(); ++at) {
      SCOPED_TRACE("cut at " + std::to_string(at));
      FollowPosition position;
      position.startTracked("go", {});
      shownOf(position, "go\n@tailwick-follow:from 0 1 2 7\n");
      QByteArray seen = shownOf(position, c.output.left(at));
      std::optional<FollowNotice> notice = position.takeNotice();
      seen += shownOf(position, c.output.mid(at));
      if (!notice) notice = position.takeNotice();
      EXPECT_EQ(seen, c.shown);
      EXPECT_EQ(notice == FollowNotice::Stopped, c.stopped);
    }
  }
}

// A verdict that comes after it was given up on is taken: its line is not
// shown, the file's bytes are counted from it, and the follow of a start
// shows its command, as a timely one does.
TEST(FollowPosition, AVerdictThatComesLateIsTaken) {
  FollowPosition start;
  shownOf(start, "[root@h ~]# ");
  start.startTracked("go", "tail -f x\r\n");
  EXPECT_EQ(shownOf(start, "go\r\n"), "");
  EXPECT_EQ(start.giveUp(), "go\r\n");
  EXPECT_EQ(shownOf(start, "slow\r\n@tailwick-fo"), "slow\r\n") << "the start of what may be a verdict waits";
  EXPECT_FALSE(start.resumable());
  EXPECT_EQ(shownOf(start, "llow:from 10 1 2 7\r\n" + framed(7, "line 1\r\n")), "[root@h ~]# tail -f x\r\nline 1\r\n");
  EXPECT_EQ(start.takeNotice(), FollowNotice::BegunLate);
  ASSERT_TRUE(start.resumable());
  EXPECT_EQ(start.resumePoint().offset, 17);
  EXPECT_EQ(shownOf(start, framed(7, "@tailwick-follow:from 0 1 2 7\r\n")), "@tailwick-follow:from 0 1 2 7\r\n")
      << "a line of the log once the follow began";
  EXPECT_EQ(start.resumePoint().offset, 17 + 30);

  FollowPosition resumed;
  resumed.startTracked("start", {});
  shownOf(resumed, "start\r\n@tailwick-follow:from 93 1 2 7\r\n" + framed(7, "line 8\r\n"));
  resumed.resume("go on", resumed.resumePoint());
  shownOf(resumed, "go on\r\n");
  resumed.giveUp();
  EXPECT_EQ(shownOf(resumed, "@tailwick-follow:same 100 8\r\n" + framed(8, "line 9\r\n")), "line 9\r\n");
  EXPECT_EQ(resumed.takeOutcome(), ResumeOutcome::SameFile);
  EXPECT_EQ(resumed.resumePoint().offset, 107);
}

TEST(FollowPosition, AResumeShowsNothingUntilItsVerdictAndCountsFromWhereItSays) {
  const QByteArray command = "go on";
  const ResumePoint point{100, {1, 2}, "line 8\n"};
  struct Case {
    QByteArray verdictLines;
    std::optional<ResumeOutcome> outcome;
    bool waited;       // the follow said it waits for a file under the name
    QByteArray shown;  // of the piece after the verdict's start
    bool resumable;
    qint64 next;  // offset after "line 9\r\n"
    FileIdentity identity;
    QByteArray lastBytes;
  };
  const Case cases[] = {
      {"@tailwick-follow:same 100 7\r\n", ResumeOutcome::SameFile, false, "line 9\r\n", true, 107, {1, 2},
       "line 8\nline 9\n"},
      {"@tailwick-follow:new 3 4 7\r\n", ResumeOutcome::NewFile, false, "line 9\r\n", true, 7, {3, 4}, "line 9\n"},
      // Deleted, then made anew: followed by its identity like any other.
      {"@tailwick-follow:waiting\r\n@tailwick-follow:new 3 4 7\r\n", ResumeOutcome::NewFile, true, "line 9\r\n",
       true, 7, {3, 4}, "line 9\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verdictLines.toStdString());
    FollowPosition position;
    position.startTracked("start", {});
    shownOf(position, "start\r\n@tailwick-follow:from 93 1 2 7\r\n" + framed(7, "line 8\r\n"));
    ASSERT_EQ(position.resumePoint().offset, point.offset);
    position.resume(command, position.resumePoint());
    EXPECT_TRUE(position.resumable()) << "an outage before the verdict resumes from the same point";
    EXPECT_EQ(position.resumePoint().offset, 100);
    EXPECT_EQ(position.resumePoint().lastBytes, point.lastBytes);
    EXPECT_EQ(shownOf(position, "[root@h ~]# go on\r\n" + c.verdictLines.left(5)), "");
    EXPECT_FALSE(position.takeOutcome());
    const qsizetype firstEnd = c.verdictLines.indexOf('\n') + 1;
    EXPECT_EQ(shownOf(position, c.verdictLines.mid(5, firstEnd - 5)), c.waited ? "" : c.shown.left(0));
    EXPECT_EQ(position.takeNotice(), c.waited ? std::optional(FollowNotice::WaitingForFile) : std::nullopt);
    if (c.waited) EXPECT_FALSE(position.awaitingVerdict()) << "a wait for the file is no overdue verdict";
    EXPECT_EQ(shownOf(position, c.verdictLines.mid(firstEnd) + framed(7, "line 9\r\n")), c.shown);
    EXPECT_EQ(position.takeOutcome(), c.outcome);
    EXPECT_FALSE(position.takeOutcome()) << "told once";
    EXPECT_EQ(position.resumable(), c.resumable);
    if (!c.resumable) continue;
    EXPECT_EQ(position.resumePoint().offset, c.next);
    EXPECT_EQ(position.resumePoint().identity, c.identity);
    EXPECT_EQ(position.resumePoint().lastBytes, c.lastBytes);
  }
}

// A renewed session's terminal starts on a line of its own: however the old
// one ended (mid-line, in the middle of a frame), the new shell's prompt is
// known for one and not shown but before the command, and nothing of the new
// session is taken for the old follow's log, whether the prompt comes before
// the command is typed or after.
TEST(FollowPosition, ARenewedSessionsPromptIsNeverShownWhateverTheOldTerminalEndedWith) {
  const QByteArray prompt = "[root@vm ~]# ";
  const QByteArray typed = kOutOfHistory + QByteArray("sh -c 'go' tailwick '/l' 0123456789abcdef0123456789abcdef");
  const QByteArray instead = "tail -f -- '/l'\r\n";
  enum class Next {
    Resumed,        // the follow goes on after an outage
    ChosenWhileDown,  // a log chosen during the outage starts once it is over
    Switched,       // a switch whose Ctrl-C ended the login shell
  };
  struct Case {
    const char* what;
    QByteArray oldEnd;  // the old session's last bytes, after "line 40"
    Next next;
  };
  const QByteArray midLine = framed(7, "event 001001 call ans");
  const QByteArray midFrame = frameHeader(7, 30) + "event 00";
  const Case cases[] = {
      {"resumed, the old log at a line end", framed(7, "line 41\r\n"), Next::Resumed},
      {"resumed, the old log mid-line", midLine, Next::Resumed},
      {"resumed, the old log mid-frame", midFrame, Next::Resumed},
      {"chosen while down, the old log mid-line", midLine, Next::ChosenWhileDown},
      {"switched, the old log mid-line", midLine, Next::Switched},
      {"switched, the old log mid-frame", midFrame, Next::Switched},
  };
  const QByteArray verdict = "@tailwick-follow:began\r\n@tailwick-follow:" +
                             QByteArray("new 3 4 9\r\n") + framed(9, "line 8001\r\nline 8002\r\n");
  const QByteArray from = "@tailwick-follow:began\r\n@tailwick-follow:from 0 3 4 9\r\n" +
                          framed(9, "line 8001\r\nline 8002\r\n");
  for (const Case& c : cases) {
    for (const bool promptFirst : {true, false}) {
      for (const qsizetype pieceSize : {qsizetype(1), qsizetype(5), qsizetype(1 << 16)}) {
        SCOPED_TRACE(std::string(c.what) + (promptFirst ? ", the prompt before the command" : ", after") +
                     ", in pieces of " + std::to_string(pieceSize));
        FollowPosition position;
        auto feed = [&](const QByteArray& bytes) {
          QByteArray shown;
          for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
            shown += shownOf(position, bytes.mid(at, pieceSize));
          return shown;
        };
        position.startTracked("start", instead);
        position.typedNow();
        feed("start\r\n@tailwick-follow:from 0 1 2 7\r\n" + framed(7, "line 40\r\n") + c.oldEnd);
        const bool resumed = c.next == Next::Resumed;
        if (resumed)
          position.resume("go on", position.resumePoint());
        else if (c.next == Next::ChosenWhileDown)
          position.startTracked(typed, instead, true);
        else
          position.hold();
        position.newTerminal();
        // The command typed ahead of the shell is echoed by the terminal, then
        // again after the prompt by the line editor.
        const QByteArray command = resumed ? QByteArray("go on") : typed;
        const QByteArray after = command + "\r\n\r\n" + (resumed ? verdict : from);
        QByteArray shown;
        if (promptFirst) shown += feed(prompt);
        if (c.next == Next::Switched) position.startTracked(typed, instead);
        position.typedNow();
        shown += feed(promptFirst ? after : command + "\r\n" + prompt + after);
        // The command is shown after the prompt, once that has come.
        const QByteArray commandShown = resumed ? QByteArray() : (promptFirst ? prompt : QByteArray()) + instead;
        EXPECT_EQ(shown, commandShown + "line 8001\r\nline 8002\r\n");
        if (resumed) EXPECT_EQ(position.takeOutcome(), ResumeOutcome::NewFile);
      }
    }
  }
}

TEST(LogFollowing, TheGiveUpNoticeSaysHowLongItTriedAndHowToGoOn) {
  struct Case { qint64 seconds; const char* duration; };
  const Case cases[] = {{1, "1 second"}, {45, "45 seconds"}, {89, "89 seconds"}, {90, "2 minutes"}, {119, "2 minutes"}, {149, "2 minutes"}, {150, "3 minutes"}};
  for (const Case& c : cases)
    EXPECT_EQ(reconnectGaveUpText(c.seconds),
              QString("Not connected: reconnecting gave up after trying for %1. To connect again, choose File > "
                      "Connect to new server.")
                  .arg(c.duration));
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

// Colours and the topmost switch read back by the settings' rule: what is
// no colour reference (text, empty, negative, past 24 bits) is the design
// colour, anything but True or False the design switch, without a message.
TEST(TailwickSettings, AColourOrSwitchThatCannotBeReadIsTheDesignValueSilently) {
  QTemporaryDir dir;
  vxa::test::ScopedStoreFolder folder(dir.path());
  vxa::test::ScopedScriptedInteraction seam;
  const TailwickSettings design;
  for (const char* text : {"abc", "", " ", "-1", "16777216", "1e309", "nan", "0x00FF00", "2147483648"}) {
    SCOPED_TRACE(text);
    for (const char* key : {"ForeColor", "BackColor", "HighlightColor", "TopMost"})
      SaveSetting("Tailwick", "Settings", key, text);
    const TailwickSettings read = readTailwickSettings();
    EXPECT_EQ(read.foreColor, design.foreColor);
    EXPECT_EQ(read.backColor, design.backColor);
    EXPECT_EQ(read.highlightColor, design.highlightColor);
    EXPECT_EQ(read.topMost, design.topMost);
  }
  SaveSetting("Tailwick", "Settings", "ForeColor", " 16777215 ");
  SaveSetting("Tailwick", "Settings", "BackColor", "0");
  SaveSetting("Tailwick", "Settings", "TopMost", "true");
  const TailwickSettings read = readTailwickSettings();
  EXPECT_EQ(read.foreColor, 16777215);
  EXPECT_EQ(read.backColor, 0);
  EXPECT_TRUE(read.topMost);
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();
}
