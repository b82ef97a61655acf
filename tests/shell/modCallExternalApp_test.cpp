#include "platform/process.h"
#include "shell/modCallExternalApp.h"

#include <gtest/gtest.h>
#include <signal.h>

using namespace vxa;

TEST(modCallExternalApp, WaitEndsByTimeOrExitAndThenTheIdIsReleased) {
  qint64 pid = startProgram("sleep", {"30"});
  EXPECT_TRUE(bWaitForProcess(pid, 200));  // time ran out: still true
  EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "the program goes on running";
  ::kill(static_cast<pid_t>(pid), SIGTERM);
  EXPECT_TRUE(bWaitForProcess(pid, -1));
  EXPECT_FALSE(bWaitForProcess(pid, 3000));  // ended and released

  qint64 quick = startProgram("true", {});
  EXPECT_TRUE(bWaitForProcess(quick, -1));
  EXPECT_FALSE(bWaitForProcess(quick, -1));
  EXPECT_FALSE(bWaitForProcess(999999999, -1));  // no such program of ours
}
