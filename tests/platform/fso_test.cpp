/*
 * Exercises the fso helpers: reading and writing bytes including CR, LF, NUL and 0xff, copying
 * with and without overwrite, and creating and deleting files and folders. Failures are expected
 * as RuntimeError with the numbers the cases give. errorNumberOf turns each failure into its
 * number. The last test splits paths into file and parent names and makes paths absolute and
 * normal.
 */
#include "platform/errorstep.h"
#include "platform/fso.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// Returns the number of a RuntimeError thrown by the action, or 0 when the action completes; any
// other exception passes through.
int errorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

TEST(Fso, CopiesDeletesAndCreatesWithClassicErrors) {
  QTemporaryDir dir;
  const QString a = dir.path() + "/a.bin", b = dir.path() + "/b.bin";
  // The length is passed explicitly because the literal holds a NUL; without it the array would
  // stop at the 6 bytes before it.
  const QByteArray bytes("line\r\n\x00\xff end", 12);
  fso::writeAllBytes(a, bytes);
  EXPECT_EQ(fso::readAllBytes(a), bytes);
  EXPECT_EQ(fso::fileSize(a), 12);

  fso::writeAllBytes(b, "old");
  // Called without the flag, so an existing target is replaced.
  fso::copyFile(a, b);  // replaces by default
  EXPECT_EQ(fso::readAllBytes(b), bytes);

  struct Case { const char* what; std::function<void()> action; int number; } cases[] = {
      {"copy over without overwrite", [&] { fso::copyFile(a, b, false); }, 58},
      {"copy of a missing file", [&] { fso::copyFile(dir.path() + "/none", b); }, 53},
      {"copy into a missing folder", [&] { fso::copyFile(a, dir.path() + "/no/b.bin"); }, 76},
      {"read a missing file", [&] { fso::readAllBytes(dir.path() + "/none"); }, 53},
      {"write into a missing folder", [&] { fso::writeAllBytes(dir.path() + "/no/x", "x"); }, 76},
      {"create an existing folder", [&] { fso::createFolder(dir.path()); }, 58},
      {"create below a missing folder", [&] { fso::createFolder(dir.path() + "/no/sub"); }, 76},
      {"delete a missing folder", [&] { fso::deleteFolder(dir.path() + "/no"); }, 76},
      {"delete a missing file", [&] { fso::deleteFile(dir.path() + "/none"); }, 53},
  };
  // Each case must fail with the number it gives; 0 here would mean the action did not throw.
  for (const Case& c : cases) EXPECT_EQ(errorNumberOf(c.action), c.number) << c.what;

  fso::createFolder(dir.path() + "/tree");
  fso::createFolder(dir.path() + "/tree/sub");
  fso::copyFile(a, dir.path() + "/tree/sub/a.bin");
  // Deleting a folder that holds a subfolder and a file must remove the whole tree.
  fso::deleteFolder(dir.path() + "/tree");
  EXPECT_FALSE(fso::folderExists(dir.path() + "/tree"));
  fso::deleteFile(a);
  EXPECT_FALSE(fso::fileExists(a));
  EXPECT_TRUE(fso::fileExists(b));
}

TEST(Fso, PathPieces) {
  struct Case { QString path, fileName, parent; } cases[] = {
      {"/x/y/a.txt", "a.txt", "/x/y"}, {"/a.txt", "a.txt", "/"}, {"a.txt", "a.txt", ""}, {"/x/y/", "", "/x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fso::fileName(c.path), c.fileName) << c.path.toStdString();
    EXPECT_EQ(fso::parentFolderName(c.path), c.parent) << c.path.toStdString();
  }
  EXPECT_EQ(fso::fileSystemPath("/x/./y/../Z.txt"), "/x/Z.txt");
  // A relative path is made absolute against the current directory.
  EXPECT_EQ(fso::fileSystemPath("rel/a.txt"), QDir::currentPath() + "/rel/a.txt");
}

}  // namespace
