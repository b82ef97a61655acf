#include "platform/profile.h"
#include "settings_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vxa;

TEST(Profile, KeepsSettingsPerApplicationAndSection) {
  QTemporaryDir dir;
  test::ScopedStoreFolder folder(dir.path());
  EXPECT_EQ(GetSetting("VXAStudioQuindle", "PlayPhraseForm", "Left", "100"), "100");
  SaveSetting("VXAStudioQuindle", "PlayPhraseForm", "Left", "2400");
  SaveSetting("VXAStudioQuindle", "PlayPhraseForm", "Key with / and = signs", "a=b; c");
  SaveSetting("Tailwick", "Settings", "Left", "7");
  EXPECT_EQ(GetSetting("VXAStudioQuindle", "PlayPhraseForm", "Left", "100"), "2400");
  EXPECT_EQ(GetSetting("VXAStudioQuindle", "PlayPhraseForm", "Key with / and = signs"), "a=b; c");
  EXPECT_EQ(GetSetting("Tailwick", "Settings", "Left"), "7");
  EXPECT_EQ(GetSetting("Tailwick", "PlayPhraseForm", "Left", "none"), "none");
}

// A window's place read back from an INI file: a value that is no finite
// decimal number is the fallback's, for each of the four values on its own,
// and nothing is raised. Range (negative, past the screen) is the window's
// check, so a readable number comes back as it is.
TEST(Profile, AStoredPlaceValueThatCannotBeReadIsTheFallbacks) {
  QTemporaryDir dir;
  test::ScopedStoreFolder folder(dir.path());
  const TwipsRect fallback{111, 222, 3333, 4444};
  const double kFallback = -1;  // stands for the fallback's value in the table
  struct Case {
    const char* text;
    double read;
  } cases[] = {
      {"abc", kFallback},         {"", kFallback},          {"nan", kFallback},    {"NaN", kFallback},
      {"inf", kFallback},         {"-inf", kFallback},      {"1e309", kFallback},  {"-1e309", kFallback},
      {"0x10", kFallback},        {"12px", kFallback},      {"1,5", kFallback},    {" 12 ", 12},
      {"12.5", 12.5},             {"-300", -300},           {"2147483648", 2147483648.0},
      {"1e300", 1e300},           {"0", 0},
  };
  const char* const keys[] = {"Left", "Top", "Width", "Height"};
  for (const Case& c : cases) {
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << keys[k] << "=" << c.text);
      for (const char* key : keys) SaveSetting("VXAStudioQuindle", "SomeForm", key, "7");
      SaveSetting("VXAStudioQuindle", "SomeForm", keys[k], c.text);
      const TwipsRect read =
          GetPlaceSetting("VXAStudioQuindle", "SomeForm", {"Left", "Top", "Width", "Height"}, fallback);
      const double values[] = {read.left, read.top, read.width, read.height};
      const double fallbacks[] = {fallback.left, fallback.top, fallback.width, fallback.height};
      for (int other = 0; other < 4; ++other)
        EXPECT_EQ(values[other], other != k ? 7 : c.read == kFallback ? fallbacks[k] : c.read) << keys[other];
    }
  }
  // Nothing stored at all: the fallback whole, NaN included.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const TwipsRect none = GetPlaceSetting("VXAStudioQuindle", "Other", {"Left", "Top", "Width", "Height"},
                                         {nan, 1, 2, 3});
  EXPECT_TRUE(std::isnan(none.left));
  EXPECT_EQ(none.top + none.width + none.height, 6);
}

// The settings' one range rule for numbers and switches: a stored text that
// is no finite decimal number, or a number outside the range, gives the
// design value; a switch is True or False in any case, blanks around it
// allowed, anything else the design value. Nothing is raised.
TEST(Profile, ANumberOrSwitchThatCannotBeReadOrIsOutOfRangeIsTheDesignValue) {
  QTemporaryDir dir;
  test::ScopedStoreFolder folder(dir.path());
  struct NumberCase {
    const char* text;
    double read;  // with the range 10..20 and the design value 15
  } numbers[] = {
      {"12", 12},   {" 12 ", 12}, {"10", 10},    {"20", 20},   {"12.5", 12.5}, {"9.99", 15},  {"20.01", 15},
      {"-12", 15},  {"0", 15},    {"", 15},      {" ", 15},    {"abc", 15},    {"1e6", 15},   {"1e309", 15},
      {"nan", 15},  {"inf", 15},  {"-inf", 15},  {"0x10", 15}, {"12px", 15},   {"1,5", 15},   {"\xc2\xa0" "12", 12},
  };
  for (const NumberCase& c : numbers) {
    SCOPED_TRACE(c.text);
    SaveSetting("VXAStudioQuindle", "Form", "Value", QString::fromUtf8(c.text));
    EXPECT_EQ(GetNumberSetting("VXAStudioQuindle", "Form", "Value", 10, 20, 15), c.read);
  }
  EXPECT_EQ(GetNumberSetting("VXAStudioQuindle", "Form", "Missing", 10, 20, 15), 15);
  struct FlagCase {
    const char* text;
    int read;  // 1 true, 0 false, -1 the design value
  } flags[] = {{"True", 1},  {"true", 1}, {" TRUE ", 1}, {"False", 0}, {"false", 0}, {"FALSE", 0},
               {"", -1},     {"1", -1},   {"0", -1},     {"-1", -1},   {"yes", -1},  {"Truee", -1},
               {"T", -1},    {"abc", -1}};
  for (const FlagCase& c : flags) {
    for (const bool design : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.text << " / " << design);
      SaveSetting("VXAStudioQuindle", "Form", "Switch", c.text);
      EXPECT_EQ(GetFlagSetting("VXAStudioQuindle", "Form", "Switch", design), c.read < 0 ? design : c.read == 1);
    }
  }
  EXPECT_TRUE(HasSetting("VXAStudioQuindle", "Form", "Switch"));
  EXPECT_FALSE(HasSetting("VXAStudioQuindle", "Form", "Missing"));
  // The rule itself, for numbers read from any store.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(inRangeOr(nan, 0, 1, 0.5), 0.5);
  EXPECT_EQ(inRangeOr(-0.0, 0, 1, 0.5), 0);
  EXPECT_EQ(inRangeOr(2147483647, 0, 32767, 50), 50);
}
