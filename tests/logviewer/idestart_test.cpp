// The IDE's File menu starts the log viewer from its own program folder,
// with no arguments and no wait; a missing viewer is reported and the IDE
// goes on.
#include "mainwindow/Form1.h"
#include "platform/forms.h"
#include "platform/process.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

struct Recorder : ProcessStarter {
  QStringList started;
  qint64 start(const QString& p, const QStringList&) override { started << p; return 1; }
  qint64 startDetached(const QString& p, const QStringList& a) override {
    started << "detached " + p + (a.isEmpty() ? "" : " " + a.join('|'));
    return 2;
  }
  bool wait(qint64, int) override { return true; }
  bool openDocument(const QString&) override { return true; }
};

TEST(IdeStartsTailwick, FromTheProgramFolderWithoutArguments) {
  test::ScopedScriptedInteraction seam;
  Form1 form;
  QAction* item = form.findChild<QAction*>("mnuTailwick");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "Watch TlCsMgr diag output file");
  seam->clear();

  auto recorder = std::make_shared<Recorder>();
  auto previous = setProcessStarter(recorder);
  item->trigger();
  setProcessStarter(previous);
  EXPECT_EQ(recorder->started, QStringList{"detached " + appPath("Tailwick")});

  // The test's program folder holds no viewer.
  seam->answerMessage(Answer::OK, "Error 53 (File not found) in procedure mnuTailwick_Click of Form Form1");
  item->trigger();
}

}  // namespace
