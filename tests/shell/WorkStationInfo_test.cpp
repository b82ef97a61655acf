#include "shell/WorkStationInfo.h"

#include <gtest/gtest.h>

using namespace vxa;

TEST(WorkStationInfo, FilledFromTheWorkstationAndNeverNT) {
  workstation::Facts facts{workstation::KernelVersion{5, 1}, QString("host1"), QString("ann")};
  WorkStationInfo info([&] { return facts; });
  EXPECT_EQ(info.VerMajor(), 5);
  EXPECT_EQ(info.VerMinor(), 1);
  EXPECT_EQ(info.ComputerName(), "host1");
  EXPECT_EQ(info.UserName(), "ann");
  EXPECT_NE(info.PlatformId(), kPlatformWin32NT);  // so start-up gives no layout allowance
  EXPECT_EQ(info.Domain(), "");
  EXPECT_EQ(info.LoggedOnUsers(), 0);

  // A fact that cannot be read again keeps its earlier value.
  facts = workstation::Facts{std::nullopt, QString("host2"), std::nullopt};
  info.Refresh();
  EXPECT_EQ(info.VerMajor(), 5);
  EXPECT_EQ(info.ComputerName(), "host2");
  EXPECT_EQ(info.UserName(), "ann");
}

TEST(WorkStationInfo, FailedQueryLeavesEmptyValues) {
  WorkStationInfo info([] { return workstation::Facts{}; });
  EXPECT_EQ(info.VerMajor(), 0);
  EXPECT_EQ(info.VerMinor(), 0);
  EXPECT_EQ(info.ComputerName(), "");
  EXPECT_EQ(info.UserName(), "");
}
