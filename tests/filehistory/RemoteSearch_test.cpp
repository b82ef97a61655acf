// The search across files: the command it types into the server's shell,
// how it reads fgrep's lines back, the open-tabs scan and the recent lists.
#include "filehistory/RemoteSearch.h"
#include "filehistory/SearchSettings.h"
#include "filehistory/frmSearchFiles.h"
#include "platform/errorstep.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

struct CommandCase {
  const char* name;
  RemoteSearchRequest request;
  QString expected;
};

TEST(RemoteSearchCommand, EveryPieceQuotedAndTheOutputFileMadeByMktemp) {
  const QString tmpl = "/tmp/VXAStudioSearchOut.r1.XXXXXX";
  const QString head = "out=$(mktemp '/tmp/VXAStudioSearchOut.r1.XXXXXX') && find ";
  const QString tail = " -exec fgrep -niH --null -e ";
  const QList<CommandCase> cases = {
      {"folder only", {"/opt/tui", {"*.VXA", "*.PS"}, "Menu", false},
       head + "'/opt/tui' -maxdepth 1 \\( -iname '*.VXA' -o -iname '*.PS' \\)" + tail + "'Menu' \"{}\" \"+\" > \"$out\""},
      {"with sub-folders", {"/opt/tui", {"*.*"}, "x", true},
       head + "'/opt/tui' \\( -iname '*.*' \\)" + tail + "'x' \"{}\" \"+\" > \"$out\""},
      {"hostile text and folder",
       {"/opt/a b;$(id)", {"-name", "*'"}, "-x '\"$(reboot)`id`; rm", false},
       head + "'/opt/a b;$(id)' -maxdepth 1 \\( -iname '-name' -o -iname '*'\\''' \\)" + tail +
           "'-x '\\''\"$(reboot)`id`; rm' \"{}\" \"+\" > \"$out\""},
  };
  for (const CommandCase& c : cases) EXPECT_EQ(remoteSearchCommand(c.request, tmpl), c.expected) << c.name;
}

TEST(RemoteSearchCommand, RefusesRelativeFoldersAndControlCharacters) {
  for (const RemoteSearchRequest& bad : {RemoteSearchRequest{"-delete", {"*"}, "x"},
                                         RemoteSearchRequest{"opt/tui", {"*"}, "x"},
                                         RemoteSearchRequest{"/opt", {"*"}, "a\nrm -rf /"},
                                         RemoteSearchRequest{"/opt", {"*\x03"}, "x"}}) {
    EXPECT_THROW(remoteSearchCommand(bad, "/tmp/x.XXXXXX"), RuntimeError) << bad.folder.toStdString() << bad.text.toStdString();
  }
}

TEST(SearchOutput, LinesBecomeZeroBasedHitsAndMisshapenLinesAreSkipped) {
  struct Case {
    QString line;
    std::optional<SearchHit> hit;
  };
  // fgrep --null ends the file name with a NUL.
  auto out = [](const QString& name, const QString& rest) { return name + QChar(0) + rest; };
  const QList<Case> cases = {
      {out("/opt/tui/a.vxa", "12:  x: y"), SearchHit{"/opt/tui/a.vxa", 11, "x: y"}},
      {out("/opt/tui/a.vxa", "1:\t;= (Start)"), SearchHit{"/opt/tui/a.vxa", 0, "Start)"}},
      // The name ends at the NUL, whatever colons and numbers it holds.
      {out("/opt/tui/a.vxa:9:x.vxa", "3:x"), SearchHit{"/opt/tui/a.vxa:9:x.vxa", 2, "x"}},
      {out("/opt/t:ui/a.vxa", "3:x"), SearchHit{"/opt/t:ui/a.vxa", 2, "x"}},
      // Only separators: they are the text.
      {out("/opt/tui/a.vxa", "4: ( = ) ;"), SearchHit{"/opt/tui/a.vxa", 3, "(=);"}},
      {out("/opt/tui/a.vxa", "5:"), SearchHit{"/opt/tui/a.vxa", 4, ""}},
      {"/opt/tui/a.vxa:12:x", std::nullopt},
      {out("/opt/tui/a.vxa", "x:y"), std::nullopt},
      {out("", "12:x"), std::nullopt},
      {"a:b", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseSearchOutputLine(c.line), c.hit) << c.line.toStdString();
  EXPECT_EQ(parseSearchOutput(out("/a/b.vxa", "2:one\r\n") + out("/a/c.ps", "5:two\r\n\r\n")).size(), 2);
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
