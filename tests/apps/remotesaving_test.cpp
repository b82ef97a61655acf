// Saving when the server or the user does the unexpected: a disk that is
// full, a server that stops in the middle of an upload or restarts between
// two saves, a second save started while the first waits for the server, a
// name with a blank at its end, and the debug console closed with edits.
#include "editor/Editing.h"
#include "apps/quindlefixture.h"
#include "editor/EditorTabStrip.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "remote/ConnectionDown.h"
#include "remote/ProgramSftpService.h"
#include "remote/ServerShell.h"
#include "shell/ProgramVariables.h"
#include "support/rawfiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vxa;
using vxa::test::onDisk;
using vxa::test::putOnDisk;

namespace {

const QString kScript = test::kTui + "RemoteSaving.vxa";

// Files in the folder other than the given ones: an upload leaves none.
QStringList othersIn(const QString& folder, const QStringList& expected) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : expected) names.removeAll(name);
  return names;
}

class RemoteSavingTest : public test::OwnScriptAppTest {
protected:
  RemoteSavingTest() : OwnScriptAppTest(kScript) {}

  void edit(const QString& line) { form1().findChild<CodeEditor*>("CodeMaxVXA")->insertAt(line + "\r\n", 0, 0); }
  QByteArray editorTextWithUnixLineEnds() { return form1().findChild<CodeEditor*>("CodeMaxVXA")->text().toUtf8().replace("\r\n", "\n"); }
  QStringList strayFiles() { return othersIn(test::kTui, QDir(test::kTui).entryList(QDir::Files)); }
  // A save whose upload failed says so, and that nothing of the edit is lost.
  void expectUploadFailure(const QString& path, testing::Matcher<const std::string&> reason) {
    seam->answerMessageThat(Answer::OK, reason);
    seam->answerMessage(Answer::OK, path + " could not be uploaded to the server.  The text is kept in the editor "
                                           "and in the local copy, and the file stays marked as changed.");
  }
};

}  // namespace

TEST_F(RemoteSavingTest, AServerStoppedMidSaveKeepsItsFileAndTheNextSaveAfterTheRestartWorks) {
  startAndOpen(kScript);
  Form1& form = form1();
  // Large enough to go to the server in several blocks.
  edit(QString("// " + QString(100, 'x') + "\r\n").repeated(6000));
  const QStringList before = strayFiles();
  // Runs at the first chance the save gives events, while it uploads.
  QTimer::singleShot(0, [] { test::controlTestServer("stop"); });
  // One message: the connection is down, and the text is kept.
  seam->answerMessage(Answer::OK, kConnectionDownText);
  EXPECT_FALSE(form.editing().saving().SaveFile());
  EXPECT_TRUE(seam->allAnswersUsed());
  EXPECT_EQ(seam->messages().size(), 1);
  EXPECT_EQ(onDisk(kScript), original);
  EXPECT_EQ(tabs().caption(1), "RemoteSaving.vxa *");

  // Back again: the same program saves without being started anew, and the
  // half-written new file of the broken upload is gone.
  ASSERT_TRUE(test::controlTestServer("start"));
  seam->clear();
  EXPECT_TRUE(form.editing().saving().SaveFile());
  EXPECT_EQ(seam->messages(), QStringList{});
  EXPECT_EQ(tabs().caption(1), "RemoteSaving.vxa");
  EXPECT_EQ(onDisk(kScript), editorTextWithUnixLineEnds());
  EXPECT_EQ(strayFiles(), before);
}

TEST_F(RemoteSavingTest, AFullDiskKeepsTheServerFileAndTheTabUnsaved) {
  startAndOpen(kScript);
  Form1& form = form1();
  const QString folder = test::kTui + "fulldisk";
  ASSERT_TRUE(test::mountSmallDisk(folder));
  auto unmount = qScopeGuard([&] { test::unmountDisk(folder); });
  const QString small = folder + "/Small.vxa";
  putOnDisk(small, "// one\n");
  ASSERT_TRUE(test::fillDisk(folder));

  form.editing().opening().LoadUpFile(small);
  ASSERT_EQ(programVariables().strCurrentScriptPath, small);
  edit("// two");
  seam->clear();
  expectUploadFailure(small, testing::Eq("Error 75 (Cannot upload to " + small.toStdString() +
                                         ": the server refused the request) in procedure myCopyFileLocalToRemote "
                                         "of Form frmSFTPDebug"));
  EXPECT_FALSE(form.editing().saving().SaveFile());
  EXPECT_EQ(onDisk(small), "// one\n");
  EXPECT_EQ(othersIn(folder, {"Small.vxa", "filler"}), QStringList{});
  EXPECT_EQ(tabs().caption(1), "Small.vxa *");
}

TEST_F(RemoteSavingTest, ASecondSaveDuringTheFirstIsRefusedAndOnlyTheFirstEditArrives) {
  startAndOpen(kScript);
  Form1& form = form1();
  edit("// first edit");
  std::optional<bool> secondSaved;
  // Started from the event loop while the first save waits for the server.
  QTimer::singleShot(0, [&] {
    edit("// second edit");
    secondSaved = form.editing().saving().SaveFile();
  });
  seam->answerMessage(Answer::OK, "The server is still busy with saving " + kScript + ", so saving " + kScript +
                                      " was not started. Please try again when it has finished.");
  EXPECT_TRUE(form.editing().saving().SaveFile());
  ASSERT_TRUE(secondSaved.has_value());
  EXPECT_FALSE(*secondSaved);
  EXPECT_EQ(onDisk(kScript), "// first edit\n" + original);
  EXPECT_EQ(tabs().caption(1), "RemoteSaving.vxa *");

  EXPECT_TRUE(form.editing().saving().SaveFile());
  EXPECT_EQ(onDisk(kScript), "// second edit\n// first edit\n" + original);
  EXPECT_EQ(tabs().caption(1), "RemoteSaving.vxa");
}

TEST_F(RemoteSavingTest, AfterTheServerRestartsTheNextSaveAndCompileWork) {
  startAndOpen(kScript);
  Form1& form = form1();
  ASSERT_TRUE(test::controlTestServer("restart"));
  ASSERT_TRUE(test::waitFor([] { return !sftpService().bSessionActive() && !serverShell().bSessionActive(); }));
  edit("// after the restart");
  EXPECT_TRUE(form.editing().saving().SaveFile());
  EXPECT_EQ(onDisk(kScript), editorTextWithUnixLineEnds());
  form.compile().CompileCurrentScript();
  EXPECT_TRUE(form.compile().lastCompile().bModelLoaded);
  EXPECT_EQ(seam->messages(), QStringList{});
}

TEST_F(RemoteSavingTest, ANameWithATrailingBlankIsItsOwnFile) {
  startAndOpen(kScript);
  Form1& form = form1();
  const QString plain = test::kTui + "Trail.dat", blank = plain + " ";
  auto remove = qScopeGuard([&] {
    QFile::remove(plain);
    QFile::remove(blank);
  });
  putOnDisk(plain, "plain\n");
  seam->answerMessage(Answer::OK, "could not find remote file: " + blank);
  form.editing().opening().LoadUpFile(blank);
  EXPECT_NE(form.findChild<CodeEditor*>("CodeMaxVXA")->text(), "plain\r\n");

  putOnDisk(blank, "blank\n");
  seam->clear();
  form.editing().opening().LoadUpFile(blank);
  EXPECT_EQ(programVariables().strCurrentScriptPath, blank);
  EXPECT_EQ(form.findChild<CodeEditor*>("CodeMaxVXA")->text(), "blank\r\n");
  edit("edited");
  EXPECT_TRUE(form.editing().saving().SaveFile());
  EXPECT_EQ(onDisk(blank), "edited\nblank\n");
  EXPECT_EQ(onDisk(plain), "plain\n");
  EXPECT_EQ(seam->messages(), QStringList{});
}

TEST_F(RemoteSavingTest, ClosingTheDebugConsoleAsksAboutUnsavedEdits) {
  startAndOpen(kScript);
  edit("// kept");
  programVariables().bDebugMode = true;
  serverShell().show();
  seam->answerMessage(Answer::Cancel, "Save pending changes?");
  EXPECT_FALSE(serverShell().close());
  EXPECT_TRUE(form1().isVisible());
  EXPECT_TRUE(form1().findChild<CodeEditor*>("CodeMaxVXA")->modified());

  seam->answerMessage(Answer::No, "Save pending changes?");
  EXPECT_THROW(serverShell().close(), ProcessEnded);
  EXPECT_EQ(onDisk(kScript), original);
}
