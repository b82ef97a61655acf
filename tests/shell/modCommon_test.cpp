#include "platform/fso.h"
#include "shell/modCommon.h"
#include "support/scriptedinteraction.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

TEST(modCommon, StripWhitespace) {
  struct Case { QString text; bool leadingOnly, stripSeparators; QString expected; } cases[] = {
      {"  a b;c ", false, false, "ab;c"},
      {"  a b;c ", false, true, "abc"},
      {"  a b;c ", true, false, "a b;c "},
      {"  =x", true, false, "x"},
      {"  ;", true, false, ";"},
      {" :( = ", true, false, ":(="},  // only separators: the kept ones
      {"\t\r\n x\ty", false, false, "xy"},
      {"(a) = b;", false, true, "ab"},
      {"", true, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(strStripWhitespace(c.text, c.leadingOnly, c.stripSeparators), c.expected)
        << '"' << c.text.toStdString() << "\" " << c.leadingOnly << c.stripSeparators;
}

TEST(modCommon, CreateFullDirectoryPathMakesTheFoldersOnTheWay) {
  test::ScopedScriptedInteraction seam;
  QTemporaryDir dir;
  const QString root = dir.path();
  CreateFullDirectoryPath(root + "/R/ENU/conv/p/default.txt");
  EXPECT_TRUE(fso::folderExists(root + "/R/ENU/conv/p"));
  EXPECT_FALSE(QFileInfo::exists(root + "/R/ENU/conv/p/default.txt"));
  CreateFullDirectoryPath(root + "/R/ENU/other/");  // a trailing "/" makes every folder
  EXPECT_TRUE(fso::folderExists(root + "/R/ENU/other"));
  CreateFullDirectoryPath("x");
  EXPECT_TRUE(seam->messages().isEmpty());

  // A folder that cannot be made is reported, and the rest are still tried.
  fso::writeAllBytes(root + "/file", "x");
  seam->answerMessage(Answer::OK, "Error 58 (File already exists) in procedure CreateFullDirectoryPath of Module Module1");
  seam->answerMessage(Answer::OK, "Error 76 (Path not found) in procedure CreateFullDirectoryPath of Module Module1");
  CreateFullDirectoryPath(root + "/file/sub/a.txt");
}

TEST(modCommon, ReadIniValue) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/prompt.ini";
  fso::writeAllBytes(file, "[Welcome]\r\nText=Hello there\r\nEmpty=\r\nLong=" + QByteArray(13000, 'w') + "\r\n");
  struct Case { QString section, key, file, expected; } cases[] = {
      {"welcome", "TEXT", file, "Hello there"},
      {"Welcome", "Missing", file, ""},
      {"Welcome", "Empty", file, ""},
      {"Welcome", "Text", dir.path() + "/none.ini", ""},
      {"Welcome", "Long", file, QString(11999, 'w')},
  };
  for (const Case& c : cases) EXPECT_EQ(strReadIniValue(c.section, c.key, c.file), c.expected) << c.key.toStdString();
}

}  // namespace
