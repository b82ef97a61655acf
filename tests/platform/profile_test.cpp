#include "platform/profile.h"
#include "settings_folder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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
