// The search across files: the command it types into the server's shell,
// how it reads grep's records back, the open-tabs scan and the recent lists.
#include "filehistory/RemoteSearch.h"
#include "filehistory/SearchSettings.h"
#include "filehistory/frmSearchFiles.h"
#include "platform/errorstep.h"
#include "platform/remotenames.h"
#include "remote/ShellQuote.h"
#include "support/qtprinters.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vxa;

namespace vxa {
void PrintTo(const SearchHit& hit, std::ostream* out) {
  *out << hit.path.toStdString() << " line " << hit.line << ": " << hit.text.toStdString();
}
}  // namespace vxa

TEST(SearchPatterns, SplitAtCommasTrimmedEmptyPartsKept) {
  EXPECT_EQ(searchPatterns("*.VXA,*.PS"), (QStringList{"*.VXA", "*.PS"}));
  EXPECT_EQ(searchPatterns("*.VXA,*.VXX,*.CS,*.PS,*.VXH, *.JS"),
            (QStringList{"*.VXA", "*.VXX", "*.CS", "*.PS", "*.VXH", "*.JS"}));
  EXPECT_EQ(searchPatterns("*.VXA,"), (QStringList{"*.VXA", ""}));
}

TEST(CaseInsensitivePattern, EveryLetterStandsForItsCasesAndEverythingElseForItself) {
  struct Case {
    QString text, pattern;
  };
  const QList<Case> cases = {
      {"ab", "[aA][bB]"},
      {QString::fromUtf8("ärger"), QString::fromUtf8("(ä|Ä)[rR][gG][eE][rR]")},
      {QString::fromUtf8("Ä"), QString::fromUtf8("(ä|Ä)")},
      // The Kelvin sign folds to k, the long s to s: a multi-byte letter is a
      // whole alternative.
      {"k", QString::fromUtf8("(k|K|\u212A)")},
      {QString::fromUtf8("\u212A"), QString::fromUtf8("(k|K|\u212A)")},
      {QString::fromUtf8("Σ"), QString::fromUtf8("(σ|Σ|ς)")},
      {"1.5*", "1[.]5[*]"},
      {"]^\\$|(){}?+[", "[]]\\^[\\][$][|][(][)][{][}][?][+][[]"},
      {"a\tb", "[aA]\t[bB]"},
      {QString::fromUtf8("😀 €"), QString::fromUtf8("😀 €")},
  };
  for (const Case& c : cases) EXPECT_EQ(caseInsensitivePattern(c.text), c.pattern) << c.text.toStdString();
}

TEST(RemoteSearchCommand, OneShellOfItsOwnWithEveryPieceQuoted) {
  const QString command =
      remoteSearchCommand({"/opt/a b;$(id)", {"-name", "*'"}, "-x '\"$(reboot)`id`;\trm", false},
                          "/tmp/VXAStudioSearchOut.r1.XXXXXX");
  EXPECT_TRUE(command.startsWith("/bin/sh -c '")) << command.toStdString();
  EXPECT_FALSE(containsControlCharacter(command)) << "a tab is the script's $tab, never typed";
  EXPECT_FALSE(command.contains("]#")) << "the echoed command must not look like a prompt";
  EXPECT_TRUE(command.contains("-maxdepth"));
  EXPECT_FALSE(remoteSearchCommand({"/opt", {"*"}, "x", true}, "/tmp/x.XXXXXX").contains("-maxdepth"));
}

TEST(RemoteSearchCommand, RefusesRelativeFoldersAndControlCharacters) {
  for (const RemoteSearchRequest& bad : {RemoteSearchRequest{"-delete", {"*"}, "x"},
                                         RemoteSearchRequest{"opt/tui", {"*"}, "x"},
                                         RemoteSearchRequest{"/opt", {"*"}, "a\nrm -rf /"},
                                         RemoteSearchRequest{"/opt", {"*"}, "a\x01"},
                                         RemoteSearchRequest{"/opt\t", {"*"}, "x"},
                                         RemoteSearchRequest{"/opt", {"*\x03"}, "x"}}) {
    EXPECT_THROW(remoteSearchCommand(bad, "/tmp/x.XXXXXX"), RuntimeError) << bad.folder.toStdString() << bad.text.toStdString();
  }
}

namespace {

// The search command run here by /bin/sh as the server's shell runs it, with
// this test in the IDE's part: once the command shows its own prompt, its
// output file is read and an empty line lets the command go.
struct LocalRun {
  bool prompted = false;
  QList<SearchHit> hits;
  QStringList filesLeft;  // output files in the template's folder afterwards
};

LocalRun runLocally(const QString& folder, const QString& text, const QString& outputFolder) {
  LocalRun run;
  const QString command = remoteSearchCommand({folder, {"*.VXA"}, text, true},
                                              outputFolder + "/VXAStudioSearchOut.t.XXXXXX");
  QProcess sh;
  sh.setWorkingDirectory(folder);
  sh.start("/bin/sh", {"-c", command});
  QByteArray said;
  // Bounded by what is checked; only a hang reaches the cap.
  QDeadlineTimer cap(60000);
  while (!said.contains("VXAStudioSearchDone]# ") && sh.state() != QProcess::NotRunning && !cap.hasExpired()) {
    sh.waitForReadyRead(100);
    said += sh.readAllStandardOutput();
  }
  run.prompted = said.endsWith("VXAStudioSearchDone]# ");
  const QStringList outputs = QDir(outputFolder).entryList({"VXAStudioSearchOut.t.*"}, QDir::Files);
  if (outputs.size() == 1) {
    QFile out(outputFolder + "/" + outputs.front());
    if (out.open(QIODevice::ReadOnly)) run.hits = parseSearchOutput(out.readAll());
  }
  sh.write("\n");
  sh.closeWriteChannel();
  sh.waitForFinished(60000);
  run.filesLeft = QDir(outputFolder).entryList({"VXAStudioSearchOut.*"}, QDir::Files);
  return run;
}

QStringList hitNames(const QList<SearchHit>& hits, const QString& folder) {
  QStringList names;
  for (const SearchHit& hit : hits) names << hit.path.mid(folder.size() + 1) + ":" + QString::number(hit.line);
  names.sort();
  return names;
}

}  // namespace

// The command as /bin/sh runs it (the test server's shell runs the same
// programs): every letter in any case whatever the locale, a tab, hostile
// text and regular-expression characters found literally; pipes, devices,
// binary files and folders named like scripts passed over without a wait;
// names with line breaks whole; and the output file gone once let go.
TEST(RemoteSearchCommand, FindsEveryCaseOfEveryLetterAndPassesOverWhatIsNoFile) {
  QTemporaryDir tree, outputs;
  const QString root = tree.path();
  auto write = [&](const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(root + "/" + name).path());
    QFile f(root + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  write("a.vxa",
        "plain\n"
        "\xc3\x84RGER im B\xc3\xbcro\n"                          // ÄRGER im Büro
        "menu\ttab\n"
        "temp 5\xe2\x84\xaa\n"                                   // 5 and the Kelvin sign
        "-x '\"$(touch RAN)`id`; found\r\n"
        "\xcf\x83\xce\xaf\xcf\x83\xcf\x85\xcf\x86\xce\xbf\xcf\x82 regex .* here\n"  // σίσυφος
        "dir C:\\tmp\\[x]^{2}$ (a|b)+?\n");
  write("new\nline.vxa", "\xc3\xa4rger\n");
  write("sub/Deep.VXA", "ARGER, \xc3\xa4RGER\n");
  write("bin.vxa", QByteArray("\xc3\xa4rger\0binary\n", 14));
  write("notes.txt", "\xc3\xa4rger\n");
  write("dir.vxa/inner.txt", "\xc3\xa4rger\n");
  ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe.vxa").constData(), 0644), 0);
  ASSERT_TRUE(QFile::link("/proc/self/fd/0", root + "/stdin.vxa"));
  ASSERT_TRUE(QFile::link(root + "/a.vxa", root + "/link.vxa"));

  struct Case {
    QString text;
    QStringList found;
  };
  const QList<Case> cases = {
      {QString::fromUtf8("ärger"), {"a.vxa:1", "link.vxa:1", "new\nline.vxa:0", "sub/Deep.VXA:0"}},
      {QString::fromUtf8("äRGER IM BÜRO"), {"a.vxa:1", "link.vxa:1"}},
      {"MENU\tTAB", {"a.vxa:2", "link.vxa:2"}},
      {"5k", {"a.vxa:3", "link.vxa:3"}},
      {"-x '\"$(touch RAN)`id`;", {"a.vxa:4", "link.vxa:4"}},
      {QString::fromUtf8("ΣΊΣΥΦΟΣ REGEX .*"), {"a.vxa:5", "link.vxa:5"}},
      {"c:\\TMP\\[X]^{2}$ (A|B)+?", {"a.vxa:6", "link.vxa:6"}},
      {"e.*", {}},
      {"nowhere", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const LocalRun run = runLocally(root, c.text, outputs.path());
    EXPECT_TRUE(run.prompted) << "the command waits to be let go once its output is complete";
    EXPECT_EQ(hitNames(run.hits, root), c.found);
    EXPECT_EQ(run.filesLeft, QStringList{}) << "the command removes its own output";
  }
  EXPECT_FALSE(QFile::exists(root + "/RAN"));
}

TEST(SearchOutput, RecordsBecomeZeroBasedHitsAndMisshapenOnesAreSkipped) {
  struct Case {
    QString line;
    std::optional<SearchHit> hit;
  };
  // grep --null ends the file name with a NUL.
  auto out = [](const QString& name, const QString& rest) { return name + QChar(0) + rest; };
  const QList<Case> cases = {
      {out("/opt/tui/a.vxa", "12:  x: y"), SearchHit{"/opt/tui/a.vxa", 11, "x: y"}},
      {out("/opt/tui/a.vxa", "1:\t;= (Start)"), SearchHit{"/opt/tui/a.vxa", 0, "Start)"}},
      // The name ends at the NUL, whatever colons and numbers it holds.
      {out("/opt/tui/a.vxa:9:x.vxa", "3:x"), SearchHit{"/opt/tui/a.vxa:9:x.vxa", 2, "x"}},
      {out("/opt/t:ui/a.vxa", "3:x"), SearchHit{"/opt/t:ui/a.vxa", 2, "x"}},
      {out("/opt/tui/new\nline.vxa", "3:x"), SearchHit{"/opt/tui/new\nline.vxa", 2, "x"}},
      {out("/opt/tui/a.vxa", "3:x\r"), SearchHit{"/opt/tui/a.vxa", 2, "x"}},
      // Only separators: they are the text.
      {out("/opt/tui/a.vxa", "4: ( = ) ;"), SearchHit{"/opt/tui/a.vxa", 3, "(=);"}},
      {out("/opt/tui/a.vxa", "5:"), SearchHit{"/opt/tui/a.vxa", 4, ""}},
      {"/opt/tui/a.vxa:12:x", std::nullopt},
      {out("/opt/tui/a.vxa", "x:y"), std::nullopt},
      {out("", "12:x"), std::nullopt},
      {"a:b", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseSearchOutputLine(c.line), c.hit) << c.line.toStdString();

  QByteArray output;
  output += QByteArray("/a/new\nline.vxa\0" "2:one\r\n", 23);
  output += QByteArray("/a/b.vxa\0" "x:misshapen\n", 21);
  output += QByteArray("/a/\xc3\x84.ps\0" "5:t\xc3\xa4xt\n\n", 18);
  output += "trailing without a NUL";
  EXPECT_EQ(parseSearchOutput(output),
            (QList<SearchHit>{{"/a/new\nline.vxa", 1, "one"},
                              {QString::fromUtf8("/a/Ä.ps"), 4, QString::fromUtf8("täxt")}}));
}

// A name keeps its exact bytes; a line is read as the editor reads its
// file (every line of a file with one that is not UTF-8 as Windows-1252);
// with a text, a line that holds it only in the other reading's bytes is
// no hit.
TEST(SearchOutput, NamesKeepTheirBytesAndLinesReadAsTheEditorReadsTheirFile) {
  QByteArray output;
  output += QByteArray("/a/t\xFF.vxa\0" "1:; TwinNeedle\n", 25);
  output += QByteArray("/a/lat.vxa\0" "1:Gr\xFC\xDF" "e\n", 19);
  output += QByteArray("/a/lat.vxa\0" "2:\xC3\xA9t\xC3\xA9 \x80\n", 21);
  output += QByteArray("/a/utf.vxa\0" "3:em \xE2\x80\x94 \xE2\x82\xAC\n", 24);
  const QString twin = remoteNameFromBytes("/a/t\xFF.vxa");
  ASSERT_NE(twin, QString::fromUtf8("/a/t\xEF\xBF\xBD.vxa"));
  EXPECT_EQ(parseSearchOutput(output),
            (QList<SearchHit>{{twin, 0, "TwinNeedle"},
                              {"/a/lat.vxa", 0, QString::fromUtf8("Grüße")},
                              {"/a/lat.vxa", 1, QString::fromUtf8("Ã©tÃ© €")},
                              {"/a/utf.vxa", 2, QString::fromUtf8("em — €")}}));
  struct Case {
    QString text;
    QStringList found;
  } cases[] = {
      {QString::fromUtf8("€"), {"/a/lat.vxa:1", "/a/utf.vxa:2"}},
      {QString::fromUtf8("GRÜSSE"), {}},
      {QString::fromUtf8("grÜße"), {"/a/lat.vxa:0"}},
      {QString::fromUtf8("é"), {}},
      {QString::fromUtf8("—"), {"/a/utf.vxa:2"}},
      {"twinneedle", {twin + ":0"}},
  };
  for (const Case& c : cases) {
    QStringList found;
    for (const SearchHit& hit : parseSearchOutput(output, c.text)) found << hit.path + ":" + QString::number(hit.line);
    EXPECT_EQ(found, c.found) << c.text.toStdString();
  }
}

TEST(OpenTabsScan, ListsMatchingLinesAsReadInAnyCase) {
  QTemporaryDir dir;
  const QString local = dir.filePath("MainMenu.vxa");
  QFile f(local);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("first\n  Say MENU now\nnothing\nmenu\n");
  f.close();
  EXPECT_EQ(searchLocalCopy("/opt/tui/MainMenu.vxa", local, "Menu"),
            (QList<SearchHit>{{"/opt/tui/MainMenu.vxa", 1, "  Say MENU now"}, {"/opt/tui/MainMenu.vxa", 3, "menu"}}));
  EXPECT_EQ(searchLocalCopy("/opt/tui/MainMenu.vxa", local, "").size(), 4) << "an empty text lists every line";
  EXPECT_TRUE(searchLocalCopy("/opt/tui/Gone.vxa", dir.filePath("Gone.vxa"), "x").isEmpty());

  // A copy the editor reads as Windows-1252 is searched as it shows it.
  const QString lat = dir.filePath("lat.vxa");
  QFile l(lat);
  ASSERT_TRUE(l.open(QIODevice::WriteOnly));
  l.write("Gr\xFC\xDF" "e aus K\xF6ln\r\nprice \x80 5");
  l.close();
  const SearchHit greeting{"/opt/tui/lat.vxa", 0, QString::fromUtf8("Grüße aus Köln")};
  for (const char* text : {"Grüße", "KÖLN", "aus k"})
    EXPECT_EQ(searchLocalCopy("/opt/tui/lat.vxa", lat, QString::fromUtf8(text)), QList<SearchHit>{greeting}) << text;
  EXPECT_EQ(searchLocalCopy("/opt/tui/lat.vxa", lat, QString::fromUtf8("€")),
            (QList<SearchHit>{{"/opt/tui/lat.vxa", 1, QString::fromUtf8("price € 5")}}));
  EXPECT_EQ(searchLocalCopy("/opt/tui/lat.vxa", lat, "").size(), 2);
}

TEST(RecentEntries, NewestFirstOneEntryPerTextAtMostTwenty) {
  EXPECT_EQ(recordRecentEntry({"a", "B", "c"}, "b"), (QStringList{"b", "a", "c"}));
  EXPECT_EQ(recordRecentEntry({"A"}, "a"), QStringList{"a"});
  EXPECT_EQ(recordRecentEntry({}, ""), QStringList{""});
  QStringList full;
  for (int i = 0; i < 20; ++i) full << QString::number(i);
  const QStringList after = recordRecentEntry(full, "new");
  EXPECT_EQ(after.size(), 20);
  EXPECT_EQ(after.front(), "new");
  EXPECT_EQ(after.back(), "18") << "the oldest drops out";
}

TEST(PreviewPlacement, HitLineTwoBelowTheTopAndPastTheEndTheLastLine) {
  struct Case {
    int hit, lines, top, selected;
  };
  for (const Case& c : {Case{10, 100, 8, 10}, Case{3, 100, 1, 3}, Case{0, 100, 1, 0}, Case{2, 100, 1, 2},
                        Case{100, 100, 98, 99}, Case{150, 1, 0, 0}, Case{0, 0, 0, 0}}) {
    const PreviewPlacement p = previewPlacement(c.hit, c.lines);
    EXPECT_EQ(p.firstVisibleLine, c.top) << c.hit << "/" << c.lines;
    EXPECT_EQ(p.selectedLine, c.selected) << c.hit << "/" << c.lines;
  }
}
