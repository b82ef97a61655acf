// The server's three-letter language codes, the locale ids that stand for
// them in the phrase-language menu's Tags, and their display names.
#include "shell/LanguageCodes.h"

#include <gtest/gtest.h>

using namespace vxa;

TEST(LanguageCodes, ACodeAndItsLocaleIdTurnIntoEachOther) {
  // Each code must map to a non-zero locale id, map back to the same upper-case code, and be found
  // again when written in lower case.
  for (const char* code : {"ENU", "DEU", "ENX", "ESN", "FIN"}) {
    const int lcid = lLCIDFromLanguageCode(code);
    EXPECT_NE(lcid, 0) << code;
    EXPECT_EQ(strLanguageCode(lcid), code);
    EXPECT_EQ(lLCIDFromLanguageCode(QString::fromLatin1(code).toLower()), lcid) << "codes ignore case";
  }
  // Only a whole code counts; nothing is trimmed.
  for (const char* unknown : {"ZHT", " ENU", "ENU ", "EN", ""}) EXPECT_EQ(lLCIDFromLanguageCode(unknown), 0) << unknown;
  // An id that is not in the table gives "ERR" instead of a code.
  EXPECT_EQ(strLanguageCode(4711), "ERR");
}

TEST(LanguageCodes, TheIdesTableDiffersFromTheLogViewersWhereItMust) {
  // ZHT is unknown while ZHH maps to 3076, and the server's own ENX maps to 33801, a value outside
  // the locale ranges.
  struct Case { const char* code; int lcid; } cases[] = {
      {"RUS", 1049}, {"rus", 1049}, {"CAT", 1027}, {"FIN", 1035}, {"ZHT", 0},
      {"ZHH", 3076}, {"ENX", 33801}, {"enu", 1033}, {"SVE", 1053}, {"XYZ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(lLCIDFromLanguageCode(c.code), c.lcid) << c.code;
}

TEST(LanguageCodes, NamesComeFromTheLocaleExceptForTheServersOwnEnglish) {
  EXPECT_EQ(strLanguageName(lLCIDFromLanguageCode("DEU")), "German (Germany)");
  EXPECT_EQ(strLanguageName(lLCIDFromLanguageCode("ENG")), "English (United Kingdom)");
  EXPECT_EQ(strLanguageName(lLCIDFromLanguageCode("ENX")), "English (TDD/TTY)");
  EXPECT_EQ(strLanguageName(4711), "(error)");
}

TEST(LanguageCodes, AMenuItemsTagIsItsRoundedValueAsLocaleId) {
  const QString deu = QString::number(lLCIDFromLanguageCode("DEU"));
  // A tag is read as a number and rounded, so "1031.4" gives 1031 again and a leading space is
  // accepted; empty, 0, an unknown id, text, and a value too large for an id all give "".
  struct Case { QString tag; QString code; } cases[] = {
      {deu, "DEU"}, {deu + ".4", "DEU"}, {" " + deu, "DEU"},
      {"", ""},     {"0", ""},           {"4711", ""},       {"DEU", ""}, {"1e300", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(strLanguageCodeOfTag(c.tag), c.code) << c.tag.toStdString();
}
