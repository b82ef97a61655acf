#include "platform/errorstep.h"
#include "platform/fso.h"
#include "platform/inifile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

const QByteArray kPromptList =
    "; prompt list\r\n"
    "[Welcome]\r\n"
    "Text = Welcome to the system \r\n"
    "Quoted=\"  padded  \"\r\n"
    "\r\n"
    "[caf\xe9]\r\n"
    "Text=Ol\xe9\r\n"
    "; trailing comment\r\n";

TEST(IniFile, ReadsLikeTheProfileReader) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/prompt.ini";
  fso::writeAllBytes(file, kPromptList);
  struct Case { QString section, key; std::optional<QString> value; } cases[] = {
      {"Welcome", "Text", "Welcome to the system"},
      {"WELCOME", "text", "Welcome to the system"},
      {"Welcome", "Quoted", "  padded  "},
      {QString::fromLatin1("CAF\xc9"), "Text", QString::fromLatin1("Ol\xe9")},
      {" Welcome ", " Text ", "Welcome to the system"},
      {"Welcome", "Missing", std::nullopt},
      {"Missing", "Text", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ini::readValue(file, c.section, c.key), c.value) << c.key.toStdString();
  EXPECT_EQ(ini::readValue(dir.path() + "/none.ini", "Welcome", "Text"), std::nullopt);
  EXPECT_EQ(ini::sections(file), (QStringList{"Welcome", QString::fromLatin1("caf\xe9")}));
  EXPECT_EQ(ini::keys(file, "welcome"), (QStringList{"Text", "Quoted"}));
}

TEST(IniFile, WritesOneLineAndKeepsTheRest) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/prompt.ini";
  fso::writeAllBytes(file, kPromptList);
  ini::writeValue(file, "welcome", "TEXT", "Hello");
  ini::writeValue(file, "Welcome", "New", "added");
  ini::writeValue(file, "Goodbye", "Text", QString::fromLatin1("Au revoir \xe0 bient\xf4t"));
  EXPECT_EQ(fso::readAllBytes(file),
            "; prompt list\r\n"
            "[Welcome]\r\n"
            "TEXT=Hello\r\n"
            "Quoted=\"  padded  \"\r\n"
            "New=added\r\n"
            "\r\n"
            "[caf\xe9]\r\n"
            "Text=Ol\xe9\r\n"
            "; trailing comment\r\n"
            "[Goodbye]\r\n"
            "Text=Au revoir \xe0 bient\xf4t\r\n");

  // Blanks around the names asked for count as little as blanks in the file:
  // the value is found and replaced, not added under a second section.
  ini::writeValue(file, " Goodbye ", " Text ", "Bye");
  EXPECT_EQ(ini::readValue(file, " Goodbye ", " Text "), "Bye");
  EXPECT_EQ(ini::sections(file).count("Goodbye"), 1);

  const QString fresh = dir.path() + "/unix.ini";
  fso::writeAllBytes(fresh, "[A]\nx=1\n");
  ini::writeValue(fresh, "A", "y", "2");
  EXPECT_EQ(fso::readAllBytes(fresh), "[A]\nx=1\ny=2\n");
}

// A line break in a value would let it write keys and sections of its own.
TEST(IniFile, RefusesWhatALineCannotHold) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/prompt.ini";
  struct Case { QString section, key, value; } cases[] = {
      {"A", "Text", "x\r\n[Other]\r\nText=y"}, {"A]", "Text", "x"}, {"A", "Te=xt", "x"}, {"", "Text", "x"}};
  for (const Case& c : cases) EXPECT_THROW(ini::writeValue(file, c.section, c.key, c.value), RuntimeError);
  EXPECT_FALSE(fso::fileExists(file));
}

}  // namespace
