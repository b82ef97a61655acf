#include "platform/errorstep.h"
#include "platform/fso.h"
#include "platform/inifile.h"

#include <QFile>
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

// A file is read as the editor reads it: UTF-8 when its bytes are valid
// UTF-8, else the 8-bit code page, so a phrase server saved from the editor
// and an 8-bit prompt list both keep their characters.
TEST(IniFile, ReadsTheEncodingTheEditorWrites) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/Banking_ENU.ps";
  const struct {
    QByteArray bytes;
    QString path;
  } cases[] = {
      {"[Main]\r\nPath = Gr\xc3\xbc\xc3\x9f" "e\r\n", QString("Gr\u00fc\u00dfe")},
      {"[Main]\nPath = Gr\xfc\xdf" "e\n", QString("Gr\u00fc\u00dfe")},
      {"\xef\xbb\xbf[Main]\r\nPath=Common\r\n", "Common"},
      {"[Main]\r\nPath=\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7;Common\r\n", QString("\u0645\u0631\u062d\u0628\u0627;Common")},
      {"[Main]\r\nPath=\x80 \x93x\x94\r\n", QString("\u20ac \u201cx\u201d")},
      // One byte that is no UTF-8 makes the whole file 8-bit.
      {"; caf\xc3\xa9 \xe9\r\n[Main]\r\nPath=\xc3\xa9\r\n", QString("\u00c3\u00a9")},
  };
  for (const auto& c : cases) {
    fso::writeAllBytes(file, c.bytes);
    EXPECT_EQ(ini::readValue(file, "main", "path"), c.path) << c.bytes.toHex().constData();
  }
}

// Writing keeps the file's encoding: UTF-8 stays UTF-8; an 8-bit, an
// all-ASCII or a new file is written in the 8-bit code page, which refuses
// what it cannot hold, naming it, and writes nothing then.
TEST(IniFile, WritesInTheFilesEncodingOrRefusesNamingTheCharacters) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/prompt.ini";
  const struct {
    QByteArray before;
    QString value;
    QByteArray after;  // empty: refused
  } cases[] = {
      {"", QString("Gr\u00fc\u00dfe \u20ac5"), "[A]\r\nText=Gr\xfc\xdf" "e \x80" "5\r\n"},
      {"[A]\nText=x\n", QString("Gr\u00fc\u00dfe"), "[A]\nText=Gr\xfc\xdf" "e\n"},
      {"[A]\nText=\xe9\n", QString("\u00e9\u00e8"), "[A]\nText=\xe9\xe8\n"},
      {"[A]\nText=\xc3\xa9\n", QString("\u2713 \U0001F600"), "[A]\nText=\xe2\x9c\x93 \xf0\x9f\x98\x80\n"},
      {"\xef\xbb\xbf[A]\nText=x\n", QString("\u00e9"), "\xef\xbb\xbf[A]\nText=\xc3\xa9\n"},
      {"", QString("Gr\u00fc\u00dfe aus K\u00f6ln \u2713 \u20ac5"), ""},
      {"[A]\nText=x\n", QString("\u0645\u0631 \U0001F600 \u0645"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    QFile::remove(file);
    if (!c.before.isEmpty()) fso::writeAllBytes(file, c.before);
    if (c.after.isEmpty()) {
      try {
        ini::writeValue(file, "A", "Text", c.value);
        ADD_FAILURE() << "written";
      } catch (const RuntimeError& error) {
        EXPECT_TRUE(error.description().contains("Windows-1252")) << error.description().toStdString();
        for (const QString& named : {QString("U+2713"), QString("U+0645"), QString("U+1F600")})
          if (c.value.contains(QString(named == "U+2713" ? "\u2713" : named == "U+0645" ? "\u0645" : "\U0001F600")))
            EXPECT_EQ(error.description().count(named), 1) << error.description().toStdString();
      }
      EXPECT_EQ(fso::fileExists(file) ? fso::readAllBytes(file) : QByteArray(), c.before);
    } else {
      ini::writeValue(file, "A", "Text", c.value);
      EXPECT_EQ(fso::readAllBytes(file), c.after);
      EXPECT_EQ(ini::readValue(file, "A", "Text"), c.value);
    }
  }
}

// Values the reader would change (blanks at the ends, a pair of quotes
// around them) are written so that they read back as given.
TEST(IniFile, AValueReadsBackAsItWasWritten) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/prompt.ini";
  for (const QString& value : {QString("plain"), QString(" padded "), QString("\"quoted\""), QString("'single'"),
                               QString("\"half"), QString("\""), QString("\"\""), QString("\tTab"), QString(""),
                               QString("a \"b\" c")}) {
    ini::writeValue(file, "A", "Text", value);
    EXPECT_EQ(ini::readValue(file, "A", "Text"), value) << value.toStdString();
  }
}

// A key name the section cannot hold is refused by the one rule the prompt
// names also use.
TEST(IniFile, KeyNamesTheSectionCannotHoldAreRefused) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/prompt.ini";
  for (const QString& key : {QString("[Macros]"), QString(";x"), QString("a=b"), QString("a\tb"),
                             QString("a\u200bb"), QString("a\u00a0b")}) {
    EXPECT_FALSE(ini::keyNameProblem(key).isEmpty()) << key.toStdString();
    EXPECT_THROW(ini::writeValue(file, "A", key, "x"), RuntimeError) << key.toStdString();
  }
  EXPECT_FALSE(fso::fileExists(file));
  for (const QString& key : {QString("Text"), QString("a[b]"), QString("Gr\u00fc\u00dfe"), QString("Two words")})
    EXPECT_EQ(ini::keyNameProblem(key), "") << key.toStdString();
}

// One reading of a file gives every section's value of a key, with the
// answers readValue gives one at a time.
TEST(IniFile, ValuesOfAKeyAcrossSectionsMatchOneByOneReads) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/prompt.ini";
  fso::writeAllBytes(file,
                     "; header\r\n[First]\r\nText=one\r\nText=shadowed\r\n[ second ]\r\nOther=x\r\ntext = two \r\n"
                     "[FIRST]\r\nText=later section of the same name\r\n[Empty]\r\n[NoText]\r\nOther=y\r\n"
                     "[Caf\xe9]\r\nText=\"  quoted  \"\r\n");
  const QHash<QString, QString> all = ini::valuesOfKey(file, "TEXT");
  for (const QString& section : ini::sections(file) + QStringList{"Missing", "first", "SECOND", "caf\u00c9"}) {
    const std::optional<QString> one = ini::readValue(file, section, "Text");
    const QString key = ini::sectionLookupName(section);
    EXPECT_EQ(all.contains(key), one.has_value()) << section.toStdString();
    if (one) EXPECT_EQ(all.value(key), *one) << section.toStdString();
  }
  EXPECT_EQ(all.size(), 3);
}

}  // namespace
