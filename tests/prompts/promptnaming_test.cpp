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

// A readable name is a key of the [Prompts] section and stands in quotes in
// an AddPrompt call: every name the section cannot hold as a key, or the
// call cannot hold, is refused with the reason.
TEST(PromptNaming, ReadableNamesTheSectionCannotHoldAsAKeyAreRefused) {
  for (const QString& good : {QString("Welcome"), QString("Order Status"), QString("Ask-Again_2"),
                              QString("Gr\u00fc\u00dfe"), QString("\u0645\u0631\u062d\u0628\u0627"),
                              QString("a[b]"), QString("Macros]"), QString("\U0001F600 grin"), QString("x")})
    EXPECT_EQ(strReadableNameProblem(good), "") << good.toStdString();
  const QString blank = "starts or ends with a blank.";
  const QString unseen = "holds a character that does not show: ";
  const struct {
    QString name;
    QString reason;
  } bad[] = {
      {"[Macros]", "starts with \"[\", which makes its line a section header."},
      {"[Macros", "starts with \"[\", which makes its line a section header."},
      {";Note", "starts with \";\", which makes its line a comment."},
      {"A=B", "holds \"=\", which ends a name."},
      {"=", "holds \"=\", which ends a name."},
      {" Welcome", blank},
      {"Welcome ", blank},
      {"\tWelcome", blank},
      {"Welcome\n", blank},
      {QString("\u00a0Welcome"), blank},
      {QString("Welcome\u3000"), blank},
      {"Tab\there", unseen + "U+0009."},
      {"A\nB", unseen + "U+000A."},
      {"A\rB", unseen + "U+000D."},
      {QString("Del") + QChar(0x7F) + "x", unseen + "U+007F."},
      {QString("Zero\u200bWidth\u200b"), unseen + "U+200B."},
      {QString("No\u00a0Break\u200dJoin"), unseen + "U+00A0, U+200D."},
      {QString("Mark\u200eed"), unseen + "U+200E."},
      {QString("Bom\ufeffx"), unseen + "U+FEFF."},
      {QString("Soft\u00adhyphen"), unseen + "U+00AD."},
      {QString("Line\u2028Sep"), unseen + "U+2028."},
      {QString("Half") + QChar(0xD800) + "x", unseen + "U+D800."},
      {QString("Private\ue000"), unseen + "U+E000."},
      {"Say\"Hi", "holds \"\"\", which the AddPrompt call or the phrase server's line cannot hold."},
      {"A\\B", "holds \"\\\", which the AddPrompt call or the phrase server's line cannot hold."},
      {"A;B", "holds \";\", which the AddPrompt call or the phrase server's line cannot hold."},
  };
  for (const auto& c : bad)
    EXPECT_EQ(strReadableNameProblem(c.name), kBadReadableNameText + c.reason) << c.name.toStdString();
}

// The prompt list is 8-bit (Windows-1252): a wording it cannot hold is
// refused naming each missing character once; what it reads back is
// limited, so longer wordings are refused too.
TEST(PromptNaming, WordingsTheListCannotHoldAreRefusedNamingTheCharacters) {
  for (const QString& good : {QString("Hello, and welcome."), QString("Gr\u00fc\u00dfe aus K\u00f6ln \u20ac5"),
                              QString("\u201cQuoted\u201d \u2013 \u2026 \u0153"), QString(11999, u'a'),
                              QString("tab\there")})
    EXPECT_EQ(strWordingProblem(good), "") << good.toStdString();
  const struct {
    QString wording;
    QString missing;
  } bad[] = {
      {"\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645",
       "\"\u0645\" (U+0645), \"\u0631\" (U+0631), \"\u062d\" (U+062D), \"\u0628\" (U+0628), \"\u0627\" (U+0627), "
       "\"\u0643\" (U+0643)"},
      {"Gr\u00fc\u00dfe aus K\u00f6ln \u2713 \u20ac5", "\"\u2713\" (U+2713)"},
      {"\U0001F600 grin \U0001F600", "\"\U0001F600\" (U+1F600)"},
      {QString("zero\u200bwidth"), "U+200B"},
      {QString("half") + QChar(0xDC00), "U+DC00"},
  };
  for (const auto& c : bad)
    EXPECT_EQ(strWordingProblem(c.wording), kWordingCodePageText + c.missing) << c.wording.toStdString();
  EXPECT_EQ(strWordingProblem(QString(12000, u'a')),
            "The full text has 12000 characters; the prompt list gives back at most 11999 characters of a wording.");

  // A prompt directory begins its waves' sections in the list.
  EXPECT_EQ(strDirectoryCodePageProblem("Gr\u00fc\u00dfe", "ENU"), "");
  EXPECT_EQ(strDirectoryCodePageProblem("\u0645\u0631", "ARA"),
            kDirectoryCodePageText + "\"\u0645\" (U+0645), \"\u0631\" (U+0631)");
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
