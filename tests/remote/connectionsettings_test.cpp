// The rules of the stored connection values.
#include "remote/ConnectionSettings.h"

#include <gtest/gtest.h>

using namespace vxa;

// Each case pairs a stored value with its items and with whether and to what it sets the text: ""
// gives "/" for both, while ",/a" keeps "/a" but sets no text, because its first piece is empty.
TEST(ConnectionSettings, BookmarksFromTheStoredValue) {
  struct Case { QString value; QStringList items; bool setsText; QString text; } cases[] = {
      {"", {"/"}, true, "/"},
      {"/opt/a,/var/b", {"/opt/a", "/var/b"}, true, "/opt/a"},
      {"/a,,/b,", {"/a", "/b"}, true, "/a"},
      {",/a", {"/a"}, false, ""},
      {",", {}, false, ""},
      {"/only", {"/only"}, true, "/only"},
  };
  for (const auto& c : cases) {
    const BookmarkList list = bookmarksFromSetting(c.value);
    EXPECT_EQ(list.items, c.items) << c.value.toStdString();
    EXPECT_EQ(list.setsText, c.setsText) << c.value.toStdString();
    // The text is compared only for cases that expect it to be set.
    if (c.setsText) EXPECT_EQ(list.text, c.text);
  }
}

TEST(ConnectionSettings, BookmarksJoinWithOneCommaBetween) {
  EXPECT_EQ(bookmarksSetting({"/a", "/b"}), "/a,/b");
  EXPECT_EQ(bookmarksSetting({}), "");
  EXPECT_EQ(bookmarksSetting({"/"}), "/");
}

// A folder with a comma (or a backslash next to one) comes back as it was;
// lists stored before, without escapes, read as they always did.
TEST(ConnectionSettings, BookmarkedFoldersComeBackAsTheyWere) {
  // The lists mix commas, runs of commas and backslashes next to commas, which the escaping must
  // keep apart. Each round trip has to return the same items, with the first item as the text.
  const QStringList lists[] = {
      {"/", "/opt/HD/x,y"},
      {"/", ",", ",,", "/a,", ",/a"},
      {"/a\\b", "/c\\", "/d\\,e", "/f\\\\g", "\\"},
      {"/", "/plain", "/with space", "/caf\u00e9"},
  };
  for (const QStringList& items : lists) {
    const BookmarkList list = bookmarksFromSetting(bookmarksSetting(items));
    EXPECT_EQ(list.items, items) << bookmarksSetting(items).toStdString();
    EXPECT_EQ(list.text, items.first());
  }
  // Only the comma inside an item gets a backslash before it.
  EXPECT_EQ(bookmarksSetting({"/", "/HD/x,y"}), "/,/HD/x\\,y");
  // A backslash that is not followed by a comma, as in a list stored without escapes, reads back
  // unchanged.
  EXPECT_EQ(bookmarksFromSetting("/,/win\\path,/a").items, QStringList({"/", "/win\\path", "/a"}));
}

TEST(ConnectionSettings, PortIsTheWholeNumberFrom1To65535) {
  struct Case { QString text; int port; } cases[] = {
      {"22", 22},    {"", 0},      {"abc", 0},  {"2222x", 0}, {" 22", 22}, {"1e3", 0}, {"22.9", 0},
      {"0", 0},      {"-5", 0},    {"99999999999", 0},        {"x22", 0},  {"65535", 65535}, {"65536", 0},
  };
  // A leading space is accepted, but trailing letters, exponents, decimals, zero, negatives,
  // overflow and 65536 all give 0, so 0 stands for a refused port.
  for (const auto& c : cases) EXPECT_EQ(portNumber(c.text), c.port) << c.text.toStdString();
}
