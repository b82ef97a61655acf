#include "platform/errorstep.h"
#include "platform/fso.h"
#include "platform/process.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using namespace vxa;

namespace {

// Arguments reach the program one by one, never through a shell.
TEST(Process, ArgumentsArePassedAsTheyAre) {
  QTemporaryDir dir;
  const QString source = dir.path() + "/it's a \"file\"; $(touch pwned) `x`.txt";
  const QString target = dir.path() + "/copy of it & more.txt";
  fso::writeAllBytes(source, "content");
  qint64 pid = startProgram("cp", {source, target});
  EXPECT_GT(pid, 0);
  EXPECT_TRUE(waitForProcess(pid, -1));
  EXPECT_EQ(fso::readAllBytes(target), "content");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no "pwned"
}

TEST(Process, AProgramThatCannotStartIsFileNotFound) {
  try {
    startProgram("/no/such/program", {});
    ADD_FAILURE() << "started";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
  }
}

// The stepped wait asks between its steps; a "no" ends the program at once
// and releases it, an ended program is waited to its end.
TEST(Process, AStoppedWaitEndsTheProgram) {
  const qint64 sleeper = startProgram("sleep", {"30"});
  int asked = 0;
  EXPECT_FALSE(waitForProcessWhile(sleeper, -1, [&] { return ++asked < 3; }));
  EXPECT_EQ(asked, 3);
  errno = 0;
  EXPECT_EQ(::kill(pid_t(sleeper), 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_FALSE(waitForProcess(sleeper, 0));  // released

  // Running out of time ends it too: nothing goes on writing behind the caller.
  const qint64 slow = startProgram("sleep", {"30"});
  EXPECT_FALSE(waitForProcessWhile(slow, 150, [] { return true; }));
  errno = 0;
  EXPECT_EQ(::kill(pid_t(slow), 0), -1);
  EXPECT_EQ(errno, ESRCH);

  QTemporaryDir dir;
  const qint64 copy = startProgram("cp", {"/dev/null", dir.path() + "/empty"});
  EXPECT_TRUE(waitForProcessWhile(copy, -1, [] { return true; }));
  EXPECT_TRUE(QFileInfo::exists(dir.path() + "/empty"));
  EXPECT_FALSE(waitForProcess(copy, 0));
}

// Tests put their own starter in place and see what would be started.
TEST(Process, TheStarterIsReplaceable) {
  struct Recorder : ProcessStarter {
    QStringList started;
    qint64 start(const QString& p, const QStringList& a) override { started << p + " " + a.join('|'); return 42; }
    qint64 startDetached(const QString& p, const QStringList&) override { started << "detached " + p; return 43; }
    bool wait(qint64 pid, int) override { return pid == 42; }
    bool openDocument(const QString& path) override { started << "open " + path; return true; }
  };
  auto recorder = std::make_shared<Recorder>();
  auto previous = setProcessStarter(recorder);
  EXPECT_TRUE(waitForProcess(startProgram("unix2dos", {"/a b.txt"}), -1));
  startDetachedProgram("Tailwick", {});
  openDocument("/help/page.htm");
  setProcessStarter(previous);
  EXPECT_EQ(recorder->started, (QStringList{"unix2dos /a b.txt", "detached Tailwick", "open /help/page.htm"}));
}

}  // namespace
