// The remote file explorer's rules without a server: which entries are
// listed and how, their order in the grid, what Select and a double-click
// mean, where the explorer opens, its bookmarks and its layout.
#include "platform/grid.h"
#include "platform/sftpclient.h"
#include "remote/ExplorerBookmarks.h"
#include "remote/ExplorerChoice.h"
#include "remote/ExplorerFileOperations.h"
#include "remote/ExplorerLayout.h"
#include "remote/ExplorerStartFolder.h"
#include "remote/RemoteListing.h"
#include "remote/RemoteListingGrid.h"
#include "support/qtprinters.h"

#include "platform/remotenames.h"

#include <QMimeData>
#include <QSet>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// A fixed modified time gives a known time column; the mode defaults to 0644.
SftpEntry entry(const QString& name, bool folder, bool link = false, qint64 size = 0, quint32 mode = 0644) {
  SftpEntry e;
  e.name = name;
  e.isFolder = folder;
  e.isLink = link;
  e.size = size;
  e.permissions = mode;
  e.modified = QDateTime(QDate(2024, 3, 5), QTime(7, 9));
  return e;
}

QStringList namesOf(const QList<RemoteListingRow>& rows) {
  QStringList names;
  for (const RemoteListingRow& r : rows) names << r.name;
  return names;
}

// Starts below the fixed header rows and reads one column by its key.
QStringList gridColumn(const Grid& grid, const QString& key) {
  QStringList texts;
  for (int r = grid.fixedRows(); r < grid.rows(); ++r) texts << grid.text(r, key);
  return texts;
}

}  // namespace

// "." is dropped and ".." is kept. A size beyond 32 bits prints in full, while folders and links
// show no size.
TEST(ExplorerListing, EntriesBecomeRowsAndFolderModeKeepsOnlyRealFolders) {
  const QList<SftpEntry> entries = {
      entry(".", true, false, 0, 0755),
      entry("..", true, false, 0, 0755),
      entry("big.wav", false, false, 3'000'000'000LL),  // beyond a 32-bit size
      entry("Sub", true, false, 4096, 0750),
      entry("linked", false, true, 7, 0777),  // a link, whatever it points to
      entry("fifo", false),                   // neither folder nor link
  };
  // false asks for every entry, and the C locale gives the "/" and ":" separators.
  const QList<RemoteListingRow> files = remoteListingRows("/opt/x", entries, false, QLocale::c());
  EXPECT_EQ(namesOf(files), QStringList({"..", "big.wav", "Sub", "linked", "fifo"}));
  // The mode 0755 on a folder shows as "drwxr-xr-x". The ".." path is the plain join "/opt/x/..".
  EXPECT_EQ(files[0], (RemoteListingRow{"Directory", "..", "2024/03/05 07:09", "", "drwxr-xr-x", "/opt/x/.."}));
  EXPECT_EQ(files[1], (RemoteListingRow{"File", "big.wav", "2024/03/05 07:09", "3000000000", "rw-r--r--",
                                        "/opt/x/big.wav"}));
  EXPECT_EQ(files[2].attributes, "drwxr-x---");
  // The entry "linked" is not a folder, yet it is typed "Directory" with an empty size.
  EXPECT_EQ(files[3].type, "Directory");
  EXPECT_EQ(files[3].size, "");
  EXPECT_EQ(files[4].type, "File");

  // The folders-only listing drops the link as well as the files and the FIFO.
  EXPECT_EQ(namesOf(remoteListingRows("/opt/x", entries, true, QLocale::c())), QStringList({"..", "Sub"}));
  // The entries of the root keep the plain join, so their paths begin with "//".
  EXPECT_EQ(remoteListingRows("/", {entry("etc", true)}, false)[0].path, "//etc");
  // An empty folder lists only "..".
  EXPECT_EQ(namesOf(remoteListingRows("/opt/empty", {entry(".", true), entry("..", true)}, false)),
            QStringList({".."}));
}

// The order is always year, month, day; only the date and time separators follow the locale. The
// seconds are cut, not rounded, so 07:09:59 shows as 07:09.
TEST(ExplorerListing, ModifiedTimeUsesTheLocaleSeparators) {
  const QDateTime t(QDate(2024, 3, 5), QTime(7, 9, 59));
  struct Case {
    QLocale locale;
    QString text;
  };
  const Case cases[] = {
      {QLocale::c(), "2024/03/05 07:09"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "2024/03/05 07:09"},
      {QLocale(QLocale::German, QLocale::Germany), "2024.03.05 07:09"},
      {QLocale(QLocale::Swedish, QLocale::Sweden), "2024-03-05 07:09"},
      {QLocale(QLocale::Finnish, QLocale::Finland), "2024.03.05 07.09"},
  };
  for (const Case& c : cases) EXPECT_EQ(modifiedText(t, c.locale), c.text) << c.locale.name().toStdString();
  // An invalid time gives empty text.
  EXPECT_EQ(modifiedText(QDateTime(), QLocale::c()), "");
  EXPECT_EQ(modifiedText(QDateTime(QDate(2024, 12, 31), QTime(23, 59)), QLocale::c()), "2024/12/31 23:59");
}

// The grid has six columns, with Type and Path hidden. Rows sort with ".." first, then folders,
// then files. Names compare without case and with digit runs as numbers, so "9" comes before "10"
// and "A" before "b".
TEST(ExplorerListing, GridShowsFoldersFirstThenNamesWithNumbersAsNumbers) {
  Grid grid;
  setUpRemoteListingGrid(grid);
  ASSERT_EQ(grid.cols(), 6);
  EXPECT_TRUE(grid.colHidden(grid.colIndex("Type")));
  EXPECT_TRUE(grid.colHidden(grid.colIndex("Path")));
  EXPECT_EQ(grid.textMatrix(0, grid.colIndex("Name")), "Remote Name");

  const QList<SftpEntry> serverOrder = {
      entry("zeta.vxa", false), entry("b", true), entry("..", true),   entry("10", true),
      entry("Alpha.vxa", false), entry("A", true), entry("9", true),   entry("2.vxa", false),
  };
  showRemoteListing(grid, remoteListingRows("/srv", serverOrder, false), QIcon(), QIcon());
  EXPECT_EQ(gridColumn(grid, "Name"), QStringList({"..", "9", "10", "A", "b", "2.vxa", "Alpha.vxa", "zeta.vxa"}));
  // Path entry 2 is "/srv/10", matching "10" in the Name column, so sorting moved whole rows.
  EXPECT_EQ(gridColumn(grid, "Path")[2], "/srv/10") << "the cells travel with their row";
  // The current row is the first row below the header.
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(currentListingRow(grid)->name, "..");

  // The name match ignores case and returns the grid row. Header 0 plus seven rows ahead puts
  // "Alpha.vxa" at row 7; a name not listed gives -1.
  EXPECT_EQ(listedRowOfName(grid, "ALPHA.VXA"), 7);
  EXPECT_EQ(listedRowOfName(grid, "missing.vxa"), -1);
  // A row well inside the list shows the one after it too; the last two show themselves.
  EXPECT_EQ(rowToShowWith(3, 8), 4);
  EXPECT_EQ(rowToShowWith(7, 8), 7);
  EXPECT_EQ(rowToShowWith(8, 8), 8);

  // With only the header left there is no current listing row.
  grid.setRows(1);
  EXPECT_FALSE(currentListingRow(grid).has_value());
}

// The parent row is written "DIRECTORY" and " .. " to show that case and padding still make it the
// parent. Settings are saved only when a file is chosen.
TEST(ExplorerChoiceRules, SelectAndDoubleClickFollowTheModeAndTheRow) {
  using Kind = ExplorerOutcome::Kind;
  const ListingRowRef file{"File", "Main.vxa", "/t/Main.vxa"};
  const ListingRowRef folder{"Directory", "sub", "/t/sub"};
  const ListingRowRef parent{"DIRECTORY", " .. ", "/t/.."};
  struct Case {
    ExplorerAction action;
    bool foldersOnly;
    std::optional<ListingRowRef> row;
    Kind kind;
    QString path;
    QString message;
    bool save;
  };
  const auto S = ExplorerAction::Select;
  const auto D = ExplorerAction::DoubleClick;
  const Case cases[] = {
      {S, false, file, Kind::Choose, "/t/Main.vxa", "", true},
      {S, false, folder, Kind::Refuse, "", "You must select a file", false},
      {S, false, parent, Kind::Refuse, "", "You must select a file", false},
      {S, false, std::nullopt, Kind::Refuse, "", "You must select a file", false},
      {S, true, parent, Kind::Choose, "/t", "", false},  // the folder shown, not its parent
      {S, true, folder, Kind::Choose, "/t/sub", "", false},
      {S, true, std::nullopt, Kind::Refuse, "", "You must select a folder", false},
      {S, true, file, Kind::Refuse, "", "You must select a folder", false},
      {D, false, file, Kind::Choose, "/t/Main.vxa", "", true},
      {D, false, folder, Kind::Enter, "/t/sub", "", false},
      {D, true, parent, Kind::Enter, "/t/..", "", false},
      {D, true, std::nullopt, Kind::Nothing, "", "", false},
      {D, true, file, Kind::Nothing, "", "", false},
  };
  // i numbers the case, so a failure names it.
  int i = 0;
  for (const Case& c : cases) {
    // "/t" is the folder shown, which is what a folders-only Select of the parent returns.
    const ExplorerOutcome o = explorerOutcome(c.action, c.foldersOnly, c.row, "/t");
    EXPECT_EQ(o.kind, c.kind) << "case " << i;
    EXPECT_EQ(o.path, c.path) << "case " << i;
    EXPECT_EQ(o.message, c.message) << "case " << i;
    EXPECT_EQ(o.saveSettings, c.save) << "case " << i;
    ++i;
  }
}

// A given start wins. Next comes the folder of the recent file, if it exists; then the last
// bookmark, "/opt/b". A list holding only the root counts as none, so the fixed default is used.
TEST(ExplorerStart, FirstRuleThatAppliesNamesTheFolder) {
  const QStringList rootOnly{"/"};
  const QStringList marked{"/", "/opt/a", "/opt/b"};
  // Only "/opt/live" exists, so "/opt/gone" falls through to the bookmarks.
  const auto exists = [](const QString& p) { return p == "/opt/live"; };
  struct Case {
    QString start, recent;
    QStringList bookmarks;
    QString folder;
  };
  const Case cases[] = {
      {"/given", "/opt/live/x.vxa", marked, "/given"},
      {"", "/opt/live/x.vxa", marked, "/opt/live"},
      {"", "/opt/gone/x.vxa", marked, "/opt/b"},
      {"", "", marked, "/opt/b"},
      {"", "/opt/gone/x.vxa", rootOnly, "/opt/quarnel/sombreline/share/tui"},
      {"", "", {}, "/opt/quarnel/sombreline/share/tui"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(explorerStartFolder(c.start, c.recent, exists, c.bookmarks), c.folder) << c.recent.toStdString();

  // The comma expression counts the call and returns true, but with no recent file the predicate
  // must never be called.
  int asked = 0;
  explorerStartFolder("", "", [&](const QString&) { return ++asked, true; }, marked);
  EXPECT_EQ(asked, 0) << "nothing to ask about without a recent file";
}

// Clearing leaves the root alone, and marking the same folder twice keeps both.
TEST(ExplorerBookmarkList, MarksRepeatAndClearLeavesTheRoot) {
  QStringList list = clearedBookmarks();
  EXPECT_EQ(list, QStringList{"/"});
  list = withBookmark(withBookmark(list, "/opt/a"), "/opt/a");
  EXPECT_EQ(list, QStringList({"/", "/opt/a", "/opt/a"}));
}

// A bookmark is held in its shown form, plain text that the settings store
// keeps, and names its folder's every byte again.
TEST(ExplorerBookmarkList, AFolderThatIsNoTextIsMarkedByItsBytes) {
  // A literal backslash in a name is doubled in the shown form, so "ff\xFF" as text cannot read
  // like the byte 0xFF, which shows as "\xFF".
  const QByteArray folders[] = {"/opt/d\xff", "/opt/d?", "/opt/d\xef\xbf\xbd", "/opt/ff\\xFF", "/opt/x\xfe\xff,y",
                                "/opt/ctl\x01"};
  QStringList list = clearedBookmarks();
  for (const QByteArray& bytes : folders) list = withBookmark(list, remoteNameFromBytes(bytes));
  EXPECT_EQ(list.value(1), "/opt/d\\xFF");
  EXPECT_EQ(list.value(4), "/opt/ff\\\\xFF");
  // Every shown form is different from the others.
  EXPECT_EQ(QSet<QString>(list.cbegin(), list.cend()).size(), list.size()) << "no two read alike";
  // Entry 0 is the root; each entry after it must turn back into its exact original bytes.
  const QStringList back = bookmarkedFolders(list);
  ASSERT_EQ(back.size(), 1 + qsizetype(std::size(folders)));
  for (qsizetype i = 0; i < qsizetype(std::size(folders)); ++i)
    EXPECT_EQ(remoteNameBytes(back.at(i + 1)), folders[i]) << list.at(i + 1).toStdString();
}

// A bookmark is allowed only when the requested folder equals the folder listed, and the refusal
// names the one that was asked for.
TEST(ExplorerBookmarkList, OnlyTheFolderListedIsMarked) {
  const QString listed = remoteNameFromBytes("/opt/d\xff");
  EXPECT_EQ(refusalOfBookmark(listed, listed), std::nullopt);
  EXPECT_EQ(refusalOfBookmark("/opt/HC", "/opt/HC"), std::nullopt);
  EXPECT_EQ(refusalOfBookmark("/opt/HC", "/nonexistent/zz"),
            "Only the folder listed can be bookmarked: /nonexistent/zz is not listed. Press Enter to list it, then "
            "bookmark it.");
  // The twin that reads alike is another folder.
  EXPECT_TRUE(refusalOfBookmark(listed, remoteNameFromBytes("/opt/d\xef\xbf\xbd")));
  // When nothing is listed, a separate message refuses.
  EXPECT_EQ(refusalOfBookmark("", "/opt"), "No folder is listed, so none was bookmarked.");
}

// A drop names its local files by their bytes, whatever their encoding.
TEST(ExplorerDrop, DroppedUrlsKeepTheBytesOfTheirLocalNames) {
  // Escapes decode to raw bytes: "%20" becomes a space, "%25" a percent sign and "%5C" a
  // backslash. A URL that is not a file gives no path.
  const struct {
    const char* url;
    QByteArray bytes;  // "" when it is no local file
  } cases[] = {
      {"file:///tmp/lx%FF.vxa", "/tmp/lx\xff.vxa"},
      {"file:///tmp/lx%EF%BF%BD.vxa", "/tmp/lx\xef\xbf\xbd.vxa"},
      {"file:///tmp/lz%C0%AF.vxa", "/tmp/lz\xc0\xaf.vxa"},
      {"file:///tmp/caf%C3%A9%20x%25y.vxa", "/tmp/caf\xc3\xa9 x%y.vxa"},
      {"file:///tmp/back%5Cslash", "/tmp/back\\slash"},
      {"https://example.com/a.vxa", ""},
  };
  for (const auto& c : cases) {
    // The URLs are pure ASCII, so reading them as Latin-1 changes nothing.
    const QStringList files = droppedLocalFiles({QUrl(QString::fromLatin1(c.url))});
    if (c.bytes.isEmpty()) {
      EXPECT_TRUE(files.isEmpty()) << c.url;
      continue;
    }
    ASSERT_EQ(files.size(), 1) << c.url;
    // The paths are compared by bytes, not by their shown text.
    EXPECT_EQ(localNameBytes(files.first()), c.bytes) << c.url;
  }
  // As the desktop hands them over: one drop of several.
  QMimeData data;
  // The list is separated by CR LF, as a drag source supplies it, and urls() splits it into two.
  data.setData("text/uri-list", "file:///tmp/a%FF\r\nfile:///tmp/b\r\n");
  const QStringList both = droppedLocalFiles(data.urls());
  ASSERT_EQ(both.size(), 2);
  EXPECT_EQ(localNameBytes(both.at(0)), "/tmp/a\xff");
  // A plain ASCII name comes back as the same text.
  EXPECT_EQ(both.at(1), "/tmp/b");
}

// An entry is the one listed while its kind, size, time and mode are; any
// one of them changed makes it another.
TEST(ExplorerListedEntry, EveryListedAttributeTellsAnotherEntry) {
  // 0100644 includes the regular-file type bits, so a change of mode to 0100600 alters only the
  // permissions.
  const SftpEntry listed = entry("b.vxa", false, false, 12, 0100644);
  EXPECT_TRUE(sameListedEntry(listed, listed));
  SftpEntry renamedTo = listed;
  renamedTo.name = "other";
  // sameListedEntry ignores the name.
  EXPECT_TRUE(sameListedEntry(listed, renamedTo)) << "the name is the caller's";
  const std::function<void(SftpEntry&)> changes[] = {
      [](SftpEntry& e) { e.size = 13; },
      [](SftpEntry& e) { e.modified = e.modified.addSecs(1); },
      [](SftpEntry& e) { e.modified = QDateTime(); },
      [](SftpEntry& e) { e.permissions = 0100600; },
      [](SftpEntry& e) { e.isLink = true; },
      [](SftpEntry& e) { e.isFolder = true; },
  };
  // Each change is applied to a fresh copy, so only one attribute differs per check.
  for (const auto& change : changes) {
    SftpEntry now = listed;
    change(now);
    EXPECT_FALSE(sameListedEntry(listed, now));
  }
}

// Moving up appends "/.." instead of cutting the last part. The root, an empty path or a false
// flag give no path. isParentEntry trims spaces, and "..." is not the parent.
TEST(ExplorerNavigation, MoveUpAppendsTheParentStepExceptAtTheRoot) {
  EXPECT_EQ(moveUpPath("/opt/x", true), std::optional<QString>("/opt/x/.."));
  EXPECT_EQ(moveUpPath("/", true), std::nullopt);
  EXPECT_EQ(moveUpPath("/opt/x", false), std::nullopt);
  EXPECT_EQ(moveUpPath("", true), std::nullopt);
  EXPECT_TRUE(isParentEntry(" .. "));
  EXPECT_FALSE(isParentEntry("..."));
}

// For inputs 6465 and 5025 the outputs are 6465−1155, 5025−835, 6465−200 and 5025−1720. A sixth
// input of 125 lowers the second and fourth outputs by 125. Below the minimum the same sums start
// from 3110: 3110−1155 gives 1955.
TEST(ExplorerLayoutRules, ControlsFollowTheWindowAndItsMinimum) {
  struct Case {
    ExplorerLayoutInput in;
    ExplorerLayout out;
  };
  const Case cases[] = {
      {{6465, 5025, 1035, 435, 720, 0}, {5310, 4190, 6265, 3305}},
      {{6465, 5025, 1035, 435, 720, 125}, {5310, 4065, 6265, 3180}},
      {{1000, 1000, 1035, 435, 720, 0}, {1955, 2275, 2910, 1390}},  // held at 3110 x 3110
  };
  for (const Case& c : cases) EXPECT_EQ(explorerLayout(c.in), c.out);
}
