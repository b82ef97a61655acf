/*
 * Tests that bFilesDifferent reports two files as the same only when both can be read and their
 * bytes match. Each case names two paths and the expected answer. All files are written into one
 * temporary folder. Missing, folder and unreadable paths must always count as different, even when
 * both paths are the same, while one file compared with itself counts as the same.
 */
#include "filehistory/FileCompare.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

TEST(FileCompare, DifferentUnlessBothFilesReadToTheSameBytes) {
  QTemporaryDir dir;
  // Writes the bytes under the given name and returns the full path; a failed open fails the test
  // but still returns the path.
  auto file = [&](const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  };
  const QByteArray big(200 * 1024, 'x');  // more than one read chunk
  QByteArray bigChangedAtEnd = big;
  // Only the final byte differs, so the compare must read to the end of a later chunk.
  bigChangedAtEnd.back() = 'y';
  const QString a = file("a", "state A\r\n");
  const QString aCopy = file("a copy", "state A\r\n");
  const QString aUnix = file("a unix", "state A\n");
  const QString b = file("b", "state B\r\n");  // same size, other bytes
  const QString empty = file("empty", "");
  const QString emptyToo = file("empty too", "");
  const QString bigOne = file("big", big);
  const QString bigSame = file("big same", big);
  const QString bigOther = file("big other", bigChangedAtEnd);
  // Never written, so both of its cases test a path that does not exist.
  const QString missing = dir.filePath("missing");
  // Opens as a file of size 0 but every read fails with an I/O error: a file
  // that cannot be read even when the tests run as root.
  const QString unreadable = QStringLiteral("/proc/self/mem");

  struct Case {
    const char* name;
    QString first, second;
    bool different;
  } cases[] = {
      {"same bytes", a, aCopy, false},
      {"a file with itself", a, a, false},
      {"both empty", empty, emptyToo, false},
      {"same bytes over several chunks", bigOne, bigSame, false},
      {"same size, other bytes", a, b, true},
      {"line ends differ", a, aUnix, true},
      {"last byte of a long file differs", bigOne, bigOther, true},
      {"empty and not empty", empty, a, true},
      {"first missing", missing, a, true},
      {"second missing", a, missing, true},
      {"both missing", missing, missing, true},
      {"a folder is no file", dir.path(), a, true},
      {"unreadable first", unreadable, empty, true},
      {"unreadable second", empty, unreadable, true},
  };
  // The case name is printed with a failure, so the table row can be found.
  for (const Case& c : cases) EXPECT_EQ(bFilesDifferent(c.first, c.second), c.different) << c.name;
}

}  // namespace
