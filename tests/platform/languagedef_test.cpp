#include "platform/errorstep.h"
#include "platform/languagedef.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

TEST(LanguageDefinition, ReadsEverySection) {
  const LanguageDefinition def = parseLanguageDefinition(QStringLiteral(
      "\uFEFF; a comment line\n"
      "[language]\r\n"
      "Name = VXA\n"
      "caseSensitive = yes\n"
      "WordCharacters = _ #\n"
      "LineComment = //\n"
      "BlockComment = /* */\n"
      "Strings = \" '\n"
      "Escape = \\\n"
      "Operators = { } =\n"
      "Numbers = off\n"
      "SectionHeaders = 1\n"
      "Markup = false\n"
      "\n"
      "[Styles]\n"
      "Comment = #008000 italic\n"
      "background = #FFFFF0\n"
      "[Words Keywords]\n"
      "Style = #0000ff bold\n"
      "JavaState  PlayPhrase\n"
      "\tgoto <end>\n"
      "[WORDS States]\n"));
  EXPECT_EQ(def.name, "VXA");
  EXPECT_TRUE(def.caseSensitive);
  EXPECT_EQ(def.wordCharacters, "_#");
  EXPECT_EQ(def.lineComment, "//");
  EXPECT_EQ(def.blockCommentStart, "/*");
  EXPECT_EQ(def.blockCommentEnd, "*/");
  EXPECT_EQ(def.stringDelimiters, "\"'");
  EXPECT_EQ(def.escape, QChar('\\'));
  EXPECT_EQ(def.operators, "{}=");
  EXPECT_FALSE(def.numbers);
  EXPECT_TRUE(def.sectionHeaders);
  EXPECT_FALSE(def.markup);
  EXPECT_EQ(def.style(BaseStyle::Comment), (TextStyle{QColor(0, 0x80, 0), false, true}));
  EXPECT_FALSE(def.style(BaseStyle::String).color.isValid());
  EXPECT_EQ(def.background, QColor(0xFF, 0xFF, 0xF0));
  ASSERT_EQ(def.wordSets.size(), 2);
  EXPECT_EQ(def.wordSets[0].name, "Keywords");
  EXPECT_EQ(def.wordSets[0].style, (TextStyle{QColor(0, 0, 0xFF), true, false}));
  EXPECT_EQ(def.wordSets[0].words, (QStringList{"JavaState", "PlayPhrase", "goto", "<end>"}));
  EXPECT_EQ(def.wordSetIndex("states"), 1);
  EXPECT_TRUE(def.wordSets[1].words.isEmpty());
}

TEST(LanguageDefinition, DefaultsWhenLeftOut) {
  const LanguageDefinition def = parseLanguageDefinition(QStringLiteral("[Language]\n"));
  EXPECT_FALSE(def.caseSensitive);
  EXPECT_EQ(def.wordCharacters, "_");
  EXPECT_TRUE(def.numbers);
  EXPECT_TRUE(def.escape.isNull());
  EXPECT_TRUE(def.lineComment.isEmpty());
  EXPECT_TRUE(def.wordSets.isEmpty());
}

TEST(LanguageDefinition, ReportsMistakesWithTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* fragment;
  } cases[] = {
      {"Name = x\n", 1, "before the first section"},
      {"[Language]\nColour = red\n", 2, "unknown key \"Colour\""},
      {"[Language]\nCaseSensitive = maybe\n", 2, "yes or no"},
      {"[Language]\nBlockComment = /*\n", 2, "start and an end"},
      {"[Language]\nEscape = \\\\\n", 2, "one character"},
      {"[Language]\nName\n", 2, "Key = Value"},
      {"[Styles]\nComment = green\n", 2, "unknown style word"},
      {"[Styles]\nComment = #12345\n", 2, "#RRGGBB"},
      {"[Styles]\nKeyword = #000000\n", 2, "unknown style \"Keyword\""},
      {"[Styles]\nBackground = #FFFFFF bold\n", 2, "colour only"},
      {"[Words]\n", 1, "needs a name"},
      {"[Words A]\n[Words a]\n", 2, "defined twice"},
      {"[Words A]\nStyle = #0000FF shiny\n", 2, "unknown style word"},
      {"[Colours]\n", 1, "unknown section"},
  };
  for (const Case& c : cases) {
    try {
      parseLanguageDefinition(QString::fromUtf8(c.text));
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const LanguageDefinitionError& error) {
      EXPECT_EQ(error.line(), c.line) << c.text;
      EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.fragment))) << error.message().toStdString();
    }
  }
}

TEST(LanguageDefinition, RefusesMoreWordSetsThanStyles) {
  QString text;
  for (int i = 0; i <= kMaxWordSets; ++i) text += QStringLiteral("[Words S%1]\n").arg(i);
  EXPECT_THROW(parseLanguageDefinition(text), LanguageDefinitionError);
}

TEST(LanguageDefinition, FileErrorsBecomeRuntimeErrors) {
  QTemporaryDir dir;
  try {
    readLanguageFile(dir.filePath("Missing.lng"));
    ADD_FAILURE();
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), 53);
  }
  QFile bad(dir.filePath("Bad.lng"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("[Language]\nName = Bad\n[Nonsense]\n");
  bad.close();
  try {
    readLanguageFile(bad.fileName());
    ADD_FAILURE();
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number(), 5);
    EXPECT_EQ(error.description(), "Bad.lng, line 3: unknown section [Nonsense]");
  }
  QFile unnamed(dir.filePath("Plain.lng"));
  ASSERT_TRUE(unnamed.open(QIODevice::WriteOnly));
  unnamed.write("[Language]\n");
  unnamed.close();
  EXPECT_EQ(readLanguageFile(unnamed.fileName()).name, "Plain");
}

// The files shipped beside the executable must load, and the two that the
// program refills define the lists it fills.
TEST(LanguageDefinition, ShippedFilesLoad) {
  const QString folder = QStringLiteral(VXA_SOURCE_DIR) + "/resources/program/";
  for (const char* name : {"VXA.lng", "Phrase.lng", "XML.lng", "GSL.lng"}) {
    SCOPED_TRACE(name);
    LanguageDefinition def;
    ASSERT_NO_THROW(def = readLanguageFile(folder + name));
    EXPECT_FALSE(def.wordSets.isEmpty());
  }
  for (const char* name : {"VXA.lng", "Phrase.lng"}) {
    const LanguageDefinition def = readLanguageFile(folder + name);
    EXPECT_GE(def.wordSetIndex("States"), 0) << name;
    EXPECT_GE(def.wordSetIndex("Macros"), 0) << name;
  }
}
