// The rules of the stored connection values.
#include "remote/ConnectionSettings.h"

#include <gtest/gtest.h>

using namespace vxa;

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
    if (c.setsText) EXPECT_EQ(list.text, c.text);
  }
}

TEST(ConnectionSettings, BookmarksJoinWithOneCommaBetween) {
  EXPECT_EQ(bookmarksSetting({"/a", "/b"}), "/a,/b");
  EXPECT_EQ(bookmarksSetting({}), "");
  EXPECT_EQ(bookmarksSetting({"/"}), "/");
}

TEST(ConnectionSettings, PortIsTheLeadingNumber) {
  struct Case { QString text; int port; } cases[] = {
      {"22", 22},    {"", 0},      {"abc", 0},  {"2222x", 2222}, {" 22", 22},
      {"0", 0},      {"-5", -5},   {"99999999999", 0},            {"x22", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(portNumber(c.text), c.port) << c.text.toStdString();
}
