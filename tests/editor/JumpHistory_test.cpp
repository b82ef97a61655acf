// The Back history keeps positions newest last, within its bounds.
#include "editor/JumpHistory.h"

#include <gtest/gtest.h>

using namespace vxa;

TEST(JumpHistory, IgnoresWhatCannotBeGoneBackTo) {
  JumpHistory history;
  // The tab must lie between 1 and the tab count given last, and the line must not be negative.
  EXPECT_FALSE(history.AddJump(-1, 3, 4));
  EXPECT_FALSE(history.AddJump(5, 3, 4));
  EXPECT_FALSE(history.AddJump(1, -1, 4));
  EXPECT_TRUE(history.AddJump(4, 0, 4));
  // Only the newest entry is compared, so an older duplicate is still added.
  EXPECT_FALSE(history.AddJump(4, 0, 4));  // a repeat of the newest
  EXPECT_TRUE(history.AddJump(1, 7, 4));
  EXPECT_TRUE(history.AddJump(4, 0, 4));   // not the newest any more
  EXPECT_EQ(history.entries(), QStringList({"4,0", "1,7", "4,0"}));

  // Entries are taken from the newest end; an empty history gives nullopt.
  EXPECT_EQ(history.takeNewest(), (JumpPosition{4, 0}));
  EXPECT_EQ(history.takeNewest(), (JumpPosition{1, 7}));
  EXPECT_EQ(history.takeNewest(), (JumpPosition{4, 0}));
  EXPECT_EQ(history.takeNewest(), std::nullopt);
}

TEST(JumpHistory, DropsTheOldestTwentyOnceBeyondTheLimit) {
  JumpHistory history;
  // This fills kMaxEntries + 1 entries, one past the limit, without anything being dropped.
  for (int line = 0; line <= JumpHistory::kMaxEntries; ++line) history.AddJump(1, line, 1);
  ASSERT_EQ(history.entries().size(), JumpHistory::kMaxEntries + 1);
  history.AddJump(1, 500, 1);
  EXPECT_EQ(history.entries().size(), JumpHistory::kMaxEntries + 2 - JumpHistory::kDroppedAtOnce);
  EXPECT_EQ(history.entries().first(), "1,20");
  EXPECT_EQ(history.entries().last(), "1,500");
}
