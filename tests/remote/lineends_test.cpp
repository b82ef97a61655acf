// Line-end conversion of working copies, in both directions and on files.
#include "remote/LineEnds.h"

#include "platform/errorstep.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct LineEndCase {
  const char* lf;
  const char* crlf;
};

// Each row converts both ways: LF -> CR LF and back.
const LineEndCase kRoundTrips[] = {
    {"", ""},
    {"no line end", "no line end"},
    {"a\n", "a\r\n"},
    {"a\nb\nc", "a\r\nb\r\nc"},
    {"\n\n", "\r\n\r\n"},
    {"lone \r stays\n", "lone \r stays\r\n"},
    {"trailing cr\r", "trailing cr\r"},
};

TEST(LineEnds, ConvertBothWays) {
  for (const auto& c : kRoundTrips) {
    EXPECT_EQ(vxa::unixToDos(c.lf), QByteArray(c.crlf)) << c.lf;
    EXPECT_EQ(vxa::dosToUnix(c.crlf), QByteArray(c.lf)) << c.crlf;
  }
}

TEST(LineEnds, MixedInputAndRepeatedConversionDoNotDoubleOrDropBytes) {
  struct OneWay {
    QByteArray in, toDos, toUnix;
  };
  const OneWay cases[] = {
      {"a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n", "a\nb\nc\n"},
      {"\r\r\n", "\r\r\n", "\r\n"},
      {QByteArray("nul\0\nbyte", 9), QByteArray("nul\0\r\nbyte", 10), QByteArray("nul\0\nbyte", 9)},
      // Line ends at the edges of the text, and runs of them.
      {"\nfirst", "\r\nfirst", "\nfirst"},
      {"\r\n\n\r\n", "\r\n\r\n\r\n", "\n\n\n"},
      {"\n\r\n\n", "\r\n\r\n\r\n", "\n\n\n"},
      {"lone\rcr\nthen lf", "lone\rcr\r\nthen lf", "lone\rcr\nthen lf"},
      {"\r", "\r", "\r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vxa::unixToDos(c.in), c.toDos);
    EXPECT_EQ(vxa::dosToUnix(c.in), c.toUnix);
    EXPECT_EQ(vxa::unixToDos(vxa::unixToDos(c.in)), c.toDos);
  }
}

// Every LF not preceded by CR gets one, byte by byte: the rule the run-wise
// conversion must match on any bytes, line ends at block edges included.
QByteArray unixToDosByteByByte(const QByteArray& text) {
  QByteArray out;
  char previous = '\0';
  for (char c : text) {
    if (c == '\n' && previous != '\r') out.append('\r');
    out.append(c);
    previous = c;
  }
  return out;
}

TEST(LineEnds, RunWiseConversionMatchesTheByteRuleOnAnyBytes) {
  // Mostly line-end bytes, so CR, LF and CR LF meet in every order.
  const char alphabet[] = {'\r', '\n', '\n', 'a', '\0'};
  quint32 seed = 12345;
  for (int round = 0; round < 200; ++round) {
    QByteArray text;
    const int length = round % 50;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      text.append(alphabet[(seed >> 16) % sizeof alphabet]);
    }
    ASSERT_EQ(vxa::unixToDos(text), unixToDosByteByByte(text)) << text.toHex().constData();
  }
}

TEST(LineEnds, FilesAreConvertedInPlace) {
  QTemporaryDir dir;
  const QString path = dir.filePath("with blank.vxa");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("one\ntwo\n");
  f.close();

  vxa::convertFileUnixToDos(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("one\r\ntwo\r\n"));
  f.close();

  vxa::convertFileDosToUnix(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("one\ntwo\n"));
}

TEST(LineEnds, MissingFileRaisesFileNotFound) {
  QTemporaryDir dir;
  try {
    vxa::convertFileDosToUnix(dir.filePath("missing.vxa"));
    FAIL() << "no error raised";
  } catch (const vxa::RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
  }
}

}  // namespace
