#include "platform/errorstep.h"
#include "platform/fso.h"
#include "platform/process.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
