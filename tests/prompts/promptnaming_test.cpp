// The naming rules of the prompt tree and of new prompts, and the header of
// a new prompt list.
#include "prompts/InsertPromptLayout.h"
#include "prompts/PromptList.h"
#include "prompts/PromptNaming.h"

#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::prompts;

TEST(PromptNaming, PromptFoldersDirectoriesAndLanguages) {
  EXPECT_EQ(strPromptFolder("/opt/quarnel/sombreline/share/prompts/", "ENU", "PCM", "Greetings"),
            "/opt/quarnel/sombreline/share/prompts/ENU/PCM/Greetings");
  // Pieces are used as they stand: blanks and empty pieces stay.
  EXPECT_EQ(promptDirectories("Greetings;Common"), QStringList({"Greetings", "Common"}));
  EXPECT_EQ(promptDirectories("Greetings; Common"), QStringList({"Greetings", " Common"}));
  EXPECT_EQ(promptDirectories("Greetings;"), QStringList({"Greetings", ""}));
  EXPECT_EQ(promptDirectories("Greetings"), QStringList({"Greetings"}));

  EXPECT_EQ(strPhraseFileLanguage("Main_enu.ps"), "ENU");
  EXPECT_EQ(strPhraseFileLanguage("Main_DEU.ps.bak"), "DEU");
  EXPECT_EQ(strPhraseFileLanguage("Main_ENU"), "");
  EXPECT_EQ(strPhraseFileLanguage("EN.ps"), "");
}

TEST(PromptNaming, DirectoryNamesThatWouldLeaveTheirLevelAreRefused) {
  const struct {
    QString name;
    bool usable;
  } cases[] = {{"Greetings", true}, {" Common", true}, {"Menus 2", true},   {"", false},
               {".", false},        {"..", false},     {"a/b", false},      {"..\\x", false},
               {"a\nb", false},     {"tab\there", false}, {QString("del") + QChar(0x7F), false}};
  for (const auto& c : cases) EXPECT_EQ(bUsableDirectoryName(c.name), c.usable) << c.name.toStdString();
}

TEST(PromptNaming, TheNextWaveNumberFollowsTheLargestAndNeverNamesAWaveThatIsThere) {
  auto file = [](const QString& name) { return SftpEntry{name, 10, {}, false, false, 0644}; };
  auto folder = [](const QString& name) { return SftpEntry{name, 0, {}, true, false, 0755}; };
  const struct {
    QList<SftpEntry> entries;
    QString expected;
  } cases[] = {
      {{folder("."), folder(".."), file("prompt.ini")}, "001"},
      {{file("GreetingsENU001.wav"), file("GreetingsENU002.wav"), file("GreetingsENU009.wav")}, "010"},
      // The prefix may stand anywhere in a name, in any case.
      {{file("GreetingsENU009.wav"), file("OldGreetingsENU020.wav")}, "021"},
      {{file("greetingsenu041.wav")}, "042"},
      // Folders never count, whatever their names.
      {{file("GreetingsENU003.wav"), folder("GreetingsENU090.wav")}, "004"},
      // The prefix without digits is number 0.
      {{file("GreetingsENU.wav")}, "001"},
      // Numbering goes on past 999 and keeps counting from there.
      {{file("GreetingsENU999.wav")}, "1000"},
      {{file("GreetingsENU999.wav"), file("GreetingsENU1000.wav")}, "1001"},
      // Any extension counts by the digits before it; names match in any case.
      {{file("GreetingsENU002.txt"), file("GREETINGSENU003.WAV")}, "004"},
  };
  for (const auto& c : cases) {
    QStringList names;
    for (const SftpEntry& e : c.entries) names << e.name;
    EXPECT_EQ(strNextWaveNumber(c.entries, "GreetingsENU"), c.expected) << names.join(",").toStdString();
  }
  // A directory with blanks around it is matched without them.
  EXPECT_EQ(strNextWaveNumber({file("CommonENU004.wav")}, " CommonENU"), "005");
}

TEST(PromptNaming, ReadableNamesThatWouldBreakTheirLineOrCallAreRefused) {
  for (const QString& good : {"Welcome", "Order Status", "Ask-Again_2"})
    EXPECT_EQ(strReadableNameProblem(good), "") << good.toStdString();
  for (const QString& bad : {"Say\"Hi", "A=B", "A;B", "A\\B", "A\nB", "A\rB", " Welcome", "Welcome ", "Welcome\t"})
    EXPECT_EQ(strReadableNameProblem(bad), kBadReadableNameText) << bad.toStdString();
}

TEST(PromptNaming, AWordingIsStoredOnOneLine) {
  EXPECT_EQ(strOneLineWording("Hello"), "Hello");
  EXPECT_EQ(strOneLineWording("Hello\r\nthere\n\nfriend\r[Evil]"), "Hello there friend [Evil]");
}

TEST(PromptList, ANewListStartsWithTheTwoMarkersAroundTheNotice) {
  const QStringList lines = strPromptListHeader().split("\r\n");
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines.first(), "; $COPYRIGHTSTART " + QString(56, '*'));
  EXPECT_EQ(lines.first().size(), 74);
  const int end = int(lines.indexOf("; $COPYRIGHTEND " + QString(58, '*')));
  ASSERT_GT(end, 1);
  for (int i = 1; i < end; ++i) EXPECT_TRUE(lines[i].startsWith(';')) << lines[i].toStdString();
  // One empty line follows; no section yet.
  EXPECT_EQ(lines.mid(end + 1), QStringList({"", ""}));
  EXPECT_FALSE(strPromptListHeader().contains('['));
}

TEST(InsertPromptLayout, ControlsFollowTheWindowAndTheWindowKeepsItsSmallestSize) {
  const struct {
    QSizeF window;
    InsertPromptLayout expected;
  } cases[] = {
      {{9495, 4560}, {{9495, 4560}, {9300, 3420}, 3705, 8445}},
      {{400, 300}, {{500, 500}, {305, 0}, -355, -550}},
      {{500, 2000}, {{500, 2000}, {305, 860}, 1145, -550}},
  };
  for (const auto& c : cases) EXPECT_EQ(insertPromptLayout(c.window), c.expected) << c.window.width();
}
