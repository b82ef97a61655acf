/*
 * Tests the recent-files history, which is kept as values under fileHistoryKey() named by
 * recording time, using a fixed clock. The fixture swaps in a FixedClock, empties the history and,
 * at the end, requires that no error message was shown; record() sets the clock and records a
 * path. The cases cover newest-first listing, reopened and case-only duplicates moved to the top,
 * several files in one second, a clock set back, paths whose bytes are not text, the limit of
 * twenty and the change handler.
 */
#include "platform/clock.h"
#include "platform/remotenames.h"
#include "shell/RecentFiles.h"
#include "shell/RegistryAPI.h"
#include "support/qtprinters.h"
#include "support/scriptedinteraction.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

const QDateTime kBase(QDate(2024, 3, 9), QTime(14, 5, 7));

class RecentFilesTest : public testing::Test {
protected:
  void SetUp() override {
    // setClock hands back the clock it replaces, which TearDown restores.
    previous_ = setClock(clock_);
    // The store outlives a test, so each test starts with an empty history.
    clearFileHistory();
  }
  void TearDown() override {
    EXPECT_EQ(seam_->messages(), QStringList());
    // Cleared before the test's locals go, since the change-handler test's lambda captures them by
    // reference.
    setFileHistoryChangedHandler({});
    setClock(previous_);
  }
  // Records a path with the clock at kBase plus the given seconds.
  void record(int seconds, const QString& path) {
    clock_->set(kBase.addSecs(seconds));
    UpdateFileHistory(path);
  }
  static QStringList valueNames() {
    QStringList names;
    for (const auto& entry : EnumRegValues(HKEY_LOCAL_MACHINE, fileHistoryKey())) names << entry.first;
    return names;
  }

  std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>(kBase);
  std::shared_ptr<Clock> previous_;
  test::ScopedScriptedInteraction seam_;  // records any error message
};

TEST_F(RecentFilesTest, MenuListsNewestFirstWithDuplicatesMovedToTheTop) {
  struct Recording { int second; QString path; };
  struct Case {
    const char* name;
    QList<Recording> recordings;
    QStringList newestFirst;
  } cases[] = {
      {"nothing recorded", {}, {}},
      {"one file", {{0, "/opt/a.vxa"}}, {"/opt/a.vxa"}},
      {"in recording order", {{0, "/a"}, {5, "/b"}, {9, "/c"}}, {"/c", "/b", "/a"}},
      {"reopened file comes back on top", {{0, "/a"}, {1, "/b"}, {2, "/a"}}, {"/a", "/b"}},
      {"reopening the only entry", {{0, "/a"}, {3, "/a"}}, {"/a"}},
      {"case-only difference replaces and keeps the new case",
       {{0, "/opt/Main.vxa"}, {1, "/b"}, {2, "/OPT/main.VXA"}}, {"/OPT/main.VXA", "/b"}},
      {"two files in one second both stay", {{0, "/a"}, {0, "/b"}}, {"/b", "/a"}},
      {"three in one second, then the next second", {{0, "/a"}, {0, "/b"}, {0, "/c"}, {1, "/d"}},
       {"/d", "/c", "/b", "/a"}},
      {"same file twice in one second", {{0, "/a"}, {0, "/a"}}, {"/a"}},
      {"clock set back", {{60, "/a"}, {0, "/b"}}, {"/b", "/a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case runs in the same fixture, so the history is emptied for each case.
    clearFileHistory();
    for (const Recording& r : c.recordings) record(r.second, r.path);
    EXPECT_EQ(recentFilePaths(), c.newestFirst);

    QList<RecentFileItem> expectedItems;
    for (const QString& path : c.newestFirst) expectedItems.append(RecentFileItem{path, path});
    // An empty history still gives the menu one item, captioned "(none)" with an empty tag.
    if (expectedItems.isEmpty()) expectedItems.append(RecentFileItem{"(none)", ""});
    EXPECT_TRUE(recentFileMenuItems() == expectedItems);

    // Names are distinct recording times whose sort order is the listing order.
    QStringList names = valueNames();
    // EnumRegValues gives a key with no values one entry with an empty name, as the registry test
    // shows.
    if (names == QStringList{QString()}) names.clear();  // a key without values
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (const QString& name : names) EXPECT_EQ(name.size(), 14) << name.toStdString();
  }
}

TEST_F(RecentFilesTest, ValueNameIsTheRecordingTimeAndDataThePathAsGiven) {
  record(0, "/opt/quarnel/sombreline/share/tui/Main Menu.vxa");
  const auto listing = EnumRegValues(HKEY_LOCAL_MACHINE, fileHistoryKey());
  ASSERT_EQ(listing.size(), 1);
  // The fourteen digits of kBase, from year to second, recorded at an offset of 0.
  EXPECT_EQ(listing[0].first, QStringLiteral("20240309140507"));
  EXPECT_EQ(listing[0].second.toString(), QStringLiteral("/opt/quarnel/sombreline/share/tui/Main Menu.vxa"));
}

// A path whose bytes are no text comes back with its own bytes, beside its
// twin that reads alike; the menu shows it escaped.
TEST_F(RecentFilesTest, PathsKeepTheirBytesAndShowEscaped) {
  const QString bad = remoteNameFromBytes("/opt/sel\xFF.vxa");
  const QString twin = remoteNameFromBytes("/opt/sel\xEF\xBF\xBD.vxa");
  const QString several = remoteNameFromBytes("/opt/d\xFE/two\xC3(\x01.vxa");
  record(0, bad);
  record(1, twin);
  record(2, several);
  const QStringList paths = recentFilePaths();
  ASSERT_EQ(paths.size(), 3);
  // Compared as bytes, because what must survive is each path's own bytes.
  EXPECT_EQ(remoteNameBytes(paths[0]), remoteNameBytes(several));
  EXPECT_EQ(remoteNameBytes(paths[1]), remoteNameBytes(twin));
  EXPECT_EQ(remoteNameBytes(paths[2]), remoteNameBytes(bad));
  const QList<RecentFileItem> items = recentFileMenuItems();
  ASSERT_EQ(items.size(), 3);
  // Each byte that is not text, including the control byte 01 and the lead byte C3 before "(",
  // shows as \x and two hex digits, while "(" itself stays.
  EXPECT_EQ(items[0].caption, "/opt/d\\xFE/two\\xC3(\\x01.vxa");
  EXPECT_EQ(items[2].caption, "/opt/sel\\xFF.vxa");
  // The tag keeps the raw bytes while the caption is escaped.
  EXPECT_EQ(remoteNameBytes(items[2].tag), remoteNameBytes(bad));
  // Opening it again moves its own entry to the top, and no other.
  record(3, bad);
  EXPECT_EQ(remoteNameBytes(recentFilePaths().value(0)), remoteNameBytes(bad));
  EXPECT_EQ(recentFilePaths().size(), 3);
}

TEST_F(RecentFilesTest, KeepsTheTwentyNewest) {
  for (int i = 1; i <= 22; ++i) record(i, QStringLiteral("/f%1").arg(i));
  const QStringList paths = recentFilePaths();
  ASSERT_EQ(paths.size(), 20);
  EXPECT_EQ(paths.first(), QStringLiteral("/f22"));
  // Twenty-two recordings at seconds 1 to 22 drop the two oldest, so /f3 is last.
  EXPECT_EQ(paths.last(), QStringLiteral("/f3"));
  EXPECT_EQ(recentFileMenuItems().size(), 20);
}

TEST_F(RecentFilesTest, ChangeHandlerRunsAfterEachChangeWithTheNewList) {
  QList<QStringList> seen;
  setFileHistoryChangedHandler([&] { seen.append(recentFilePaths()); });
  record(0, "/a");
  record(1, "/b");
  clearFileHistory();
  // Two recordings and one clear give three calls, each of which already sees the changed list.
  ASSERT_EQ(seen.size(), 3);
  EXPECT_EQ(seen[0], QStringList{"/a"});
  EXPECT_EQ(seen[1], (QStringList{"/b", "/a"}));
  EXPECT_TRUE(seen[2].isEmpty());
}

}  // namespace
