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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vxa::unixToDos(c.in), c.toDos);
    EXPECT_EQ(vxa::dosToUnix(c.in), c.toUnix);
    EXPECT_EQ(vxa::unixToDos(vxa::unixToDos(c.in)), c.toDos);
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
