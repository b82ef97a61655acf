// Line-end conversion of working copies, in both directions and on files.
#include "remote/LineEnds.h"

#include "platform/errorstep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// Every CR LF becomes LF, byte by byte.
QByteArray dosToUnixByteByByte(const QByteArray& text) {
  QByteArray out;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.append(text[i]);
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
    ASSERT_EQ(vxa::dosToUnix(text), dosToUnixByteByByte(text)) << text.toHex().constData();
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

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A file is converted piece by piece, never held whole: the bytes are
// those of the byte rule however the line ends fall on the pieces' edges,
// a CR LF split across an edge, a lone CR ending a piece, an LF opening
// one, on a file of several pieces and on the file's last byte.
TEST(LineEnds, FilesConvertInPiecesToTheSameBytes) {
  constexpr qsizetype piece = vxa::kLineEndPieceBytes;
  auto withAt = [](QByteArray text, std::initializer_list<std::pair<qsizetype, char>> bytes) {
    for (const auto& [at, c] : bytes) text[at] = c;
    return text;
  };
  const QByteArray plain(3 * piece + 17, 'a');
  // Mostly line-end bytes, so CR, LF and CR LF meet in every order.
  QByteArray random(3 * piece + 5, 'a');
  quint32 seed = 977;
  for (char& c : random) {
    seed = seed * 1103515245u + 12345u;
    c = "\r\n\na"[(seed >> 16) % 4];
  }
  struct Case {
    const char* name;
    QByteArray text;
  } cases[] = {
      {"crlf_split_across_each_edge", withAt(plain, {{piece - 1, '\r'}, {piece, '\n'}, {2 * piece - 1, '\r'},
                                                     {2 * piece, '\n'}, {3 * piece - 1, '\r'}, {3 * piece, '\n'}})},
      {"lone_cr_ends_a_piece", withAt(plain, {{piece - 1, '\r'}, {2 * piece - 1, '\r'}, {2 * piece, '\r'}})},
      {"lf_opens_a_piece", withAt(plain, {{piece, '\n'}, {2 * piece, '\n'}, {2 * piece + 1, '\n'}})},
      {"cr_last_byte", withAt(QByteArray(2 * piece, 'a'), {{piece - 1, '\r'}, {2 * piece - 1, '\r'}})},
      {"crlf_as_the_last_piece", withAt(QByteArray(piece + 1, 'a'), {{piece - 1, '\r'}, {piece, '\n'}})},
      {"random_line_ends", random},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath("large.grxml");
  for (const Case& c : cases) {
    writeFile(path, c.text);
    vxa::convertFileUnixToDos(path);
    EXPECT_TRUE(fileBytes(path) == unixToDosByteByByte(c.text)) << c.name << " to DOS";
    writeFile(path, c.text);
    vxa::convertFileDosToUnix(path);
    EXPECT_TRUE(fileBytes(path) == dosToUnixByteByByte(c.text)) << c.name << " to Unix";
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"large.grxml"}) << c.name;
  }
}

// Only a regular file is converted: a FIFO is refused at once, neither
// waited on nor replaced. A link is followed to the file it names, which
// is rewritten in place of it; the link stays a link.
TEST(LineEnds, OnlyARegularFileIsRewrittenAndALinkIsFollowed) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("fifo.vxa");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  try {
    vxa::convertFileUnixToDos(fifo);
    FAIL() << "no error raised";
  } catch (const vxa::RuntimeError& e) {
    EXPECT_EQ(e.number(), 75);
  }
  struct stat after {};
  ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &after), 0);
  EXPECT_TRUE(S_ISFIFO(after.st_mode));

  writeFile(dir.filePath("real.vxa"), "one\ntwo\n");
  ASSERT_TRUE(QFile::link(dir.filePath("real.vxa"), dir.filePath("link.vxa")));
  vxa::convertFileUnixToDos(dir.filePath("link.vxa"));
  EXPECT_EQ(fileBytes(dir.filePath("real.vxa")), QByteArray("one\r\ntwo\r\n"));
  EXPECT_TRUE(QFileInfo(dir.filePath("link.vxa")).isSymLink());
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
