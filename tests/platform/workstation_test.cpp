/*
 * Tests the kernel release parser on sample strings, then checks query() against uname for this
 * machine's kernel and host name.
 */
#include "platform/workstation.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

using namespace vxa;

TEST(Workstation, KernelReleaseGivesMajorAndMinor) {
  // A release needs a leading major.minor: "6", empty text and "v6.1" give no version, while
  // trailing text such as "-18-amd64" is ignored.
  struct Case { QString release; int major, minor; bool ok; } cases[] = {
      {"6.1.0-18-amd64", 6, 1, true}, {"5.15.153.1-microsoft-standard-WSL2", 5, 15, true},
      {"10.0", 10, 0, true}, {"6", 0, 0, false}, {"", 0, 0, false}, {"v6.1", 0, 0, false}};
  for (const Case& c : cases) {
    auto version = workstation::parseKernelRelease(c.release);
    ASSERT_EQ(version.has_value(), c.ok) << c.release.toStdString();
    if (version) {
      EXPECT_EQ(version->major, c.major);
      EXPECT_EQ(version->minor, c.minor);
    }
  }
}

TEST(Workstation, QueryReadsThisMachine) {
  workstation::Facts facts = workstation::query();
  struct utsname names {};
  ASSERT_EQ(::uname(&names), 0);
  ASSERT_TRUE(facts.version.has_value());
  // The expected major comes through the same parser from uname's own release string.
  EXPECT_EQ(facts.version->major, workstation::parseKernelRelease(names.release)->major);
  EXPECT_EQ(facts.hostName, QString::fromLocal8Bit(names.nodename));
  ASSERT_TRUE(facts.userName.has_value());
  EXPECT_FALSE(facts.userName->isEmpty());
}
