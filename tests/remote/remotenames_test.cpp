// Server names are bytes: every name, valid UTF-8 or not, comes back to the
// server byte for byte, and a name that is no text is shown with escapes.
#include "platform/remotenames.h"

#include <gtest/gtest.h>

namespace {

using namespace vxa;

TEST(RemoteNames, EveryNameRoundTripsByteForByteAndShowsFaithfullyOrWithEscapes) {
  struct Case {
    QByteArray bytes;
    QString shown;
    bool plainText;  // the name is its UTF-8 text
  };
  const Case cases[] = {
      {"plain.vxa", "plain.vxa", true},
      {"bad\xff.vxa", "bad\\xFF.vxa", false},
      {"bad\xef\xbf\xbd.vxa", "bad\xef\xbf\xbd.vxa", true},    // U+FFFD spelled out: a different name
      {"\xe2\x82", "\\xE2\\x82", false},                            // a sequence cut short
      {"\xc0\xaf", "\\xC0\\xAF", false},                            // an overlong "/"
      {"\xed\xa0\x80", "\\xED\\xA0\\x80", false},                   // an encoded surrogate
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", false},          // beyond U+10FFFF
      {"\xf0\x90\x82\x80x", QString::fromUtf8("\xf0\x90\x82\x80x"), true},  // U+10080: its low half looks like an escape
      {"caf\xc3\xa9 \xe6\x97\xa5", QString::fromUtf8("caf\xc3\xa9 \xe6\x97\xa5"), true},
      {"line\nbreak", "line\\x0Abreak", true},
      {"tab\tdel\x7f", "tab\\x09del\\x7F", true},
      {"\xff\xfe", "\\xFF\\xFE", false},
      {"ff\\xFF.vxa", "ff\\\\xFF.vxa", true},                 // a real backslash, x, F, F
      {"a\\b\\", "a\\\\b\\\\", true},
      {"\\\xff", "\\\\\\xFF", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    const QString name = remoteNameFromBytes(c.bytes);
    EXPECT_EQ(remoteNameBytes(name), c.bytes) << c.bytes.toHex().toStdString();
    EXPECT_EQ(shownRemoteName(name), c.shown) << c.bytes.toHex().toStdString();
    EXPECT_EQ(remoteNameBytes(remoteNameFromShown(c.shown)), c.bytes) << c.bytes.toHex().toStdString();
    EXPECT_EQ(name == QString::fromUtf8(c.bytes), c.plainText) << c.bytes.toHex().toStdString();
  }
}

TEST(RemoteNames, TwinsThatReadAlikeAsTextStayApart) {
  const QString invalid = remoteNameFromBytes("bad\xff.vxa");
  const QString replacement = remoteNameFromBytes("bad\xef\xbf\xbd.vxa");
  EXPECT_EQ(QString::fromUtf8("bad\xff.vxa"), QString::fromUtf8("bad\xef\xbf\xbd.vxa"));
  EXPECT_NE(invalid, replacement);
  EXPECT_NE(shownRemoteName(invalid), shownRemoteName(replacement));
  EXPECT_FALSE(remoteNameShowsFaithfully(invalid));
  EXPECT_TRUE(remoteNameShowsFaithfully(replacement));
}

// What a user types means the bytes its shown form stands for; a backslash
// that starts no escape is taken as it stands.
TEST(RemoteNames, TypedTextMeansTheBytesItsEscapesName) {
  const struct {
    QString typed;
    QByteArray bytes;
  } cases[] = {
      {"lone\\xFF", "lone\xff"},
      {"lone\\xff", "lone\xff"},
      {"ff\\\\xFF.vxa", "ff\\xFF.vxa"},
      {"caf\\xC3\\xA9", "caf\xc3\xa9"},  // escapes that spell UTF-8 are its text
      {"a\\b", "a\\b"},
      {"end\\", "end\\"},
      {"cut\\xF", "cut\\xF"},
      {"no\\xZZ", "no\\xZZ"},
      {"\\x2F\\x0A", "/\n"},
      {"\\\\\\xFF", "\\\xff"},
      {"plain/path", "plain/path"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(remoteNameBytes(remoteNameFromShown(c.typed)), c.bytes) << c.typed.toStdString();
  const QString twin = remoteNameFromBytes("t\xef\xbf\xbd");
  EXPECT_EQ(remoteNameFromShown(shownRemoteName(twin)), twin);
}

TEST(RemoteNames, EverySingleByteAndEveryPairOfBytesRoundTrips) {
  for (int a = 1; a < 256; ++a) {
    const QByteArray one(1, char(a));
    ASSERT_EQ(remoteNameBytes(remoteNameFromBytes(one)), one) << a;
    for (int b = 1; b < 256; ++b) {
      const QByteArray two = one + char(b);
      ASSERT_EQ(remoteNameBytes(remoteNameFromBytes(two)), two) << a << " " << b;
      ASSERT_EQ(remoteNameBytes(remoteNameFromShown(shownRemoteName(remoteNameFromBytes(two)))), two)
          << a << " " << b;
    }
  }
}

}  // namespace
