/*
 * Sets up each end-to-end run of the IDE. SetUp rebuilds the program folder from the build output
 * and resets the program, and TearDown resets it again. The answer helpers only queue replies on
 * the seam. Those replies are used when Main or a menu action shows the connection dialog or the
 * picker, so the helpers must be called first. OwnScriptAppTest adds its own server copy of
 * MainMenu.vxa and removes it on teardown.
 */
#include "apps/quindlefixture.h"

#include "mainwindow/Form1.h"
#include "mainwindow/QuindleApp.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

namespace vxa::test {

void QuindleAppTest::SetUp() {
  RemoteTest::SetUp();
  if (IsSkipped()) return;
  QDir program(programFolder());
  // Removing the folder first means no file from an earlier run lingers; it is then made again,
  // empty.
  program.removeRecursively();
  program.mkpath(".");
  const QDir built(QStringLiteral(VXA_BUILD_PROGRAM_DIR));
  // Every built file except VXAStudioQuindle is copied, and a failed copy stops the test, naming
  // the file.
  for (const QString& name : built.entryList(QDir::Files))
    if (name != "VXAStudioQuindle") ASSERT_TRUE(QFile::copy(built.filePath(name), appPath(name))) << name.toStdString();
  freshProgram();
}

void QuindleAppTest::TearDown() {
  if (!IsSkipped()) {
    freshProgram();
    startAsFreshProgram();
  }
  RemoteTest::TearDown();
}

void QuindleAppTest::freshProgram() {
  // form1 is deleted only when it exists, so this also works before the first start.
  if (form1Exists()) delete &form1();
  startAsFreshProgram();
  wireQuindleServices();
  releaseSingleInstanceLock();
}

void QuindleAppTest::answerConnection(bool firstContact) {
  seam->answerForm(answerConnectionDialog({endpoint().host, endpoint().user, endpoint().password}));
  if (firstContact) seam->answerMessage(Answer::Yes);
}

void QuindleAppTest::answerPicker(const QString& choice, const QString& expectedStart) {
  seam->answerForm([choice, expectedStart](QWidget* shown) {
    auto* picker = qobject_cast<frmSFTPFileExplore*>(shown);
    ASSERT_NE(picker, nullptr) << shown->objectName().toStdString();
    EXPECT_FALSE(picker->bFoldersOnly);
    EXPECT_EQ(picker->strStartRemoteFolder, expectedStart);
    picker->show();
    Grid* grid = picker->gridLinuxFiles();
    QStringList names, types;
    // Row 0 is skipped, so names[i] sits in grid row i + 1.
    for (int r = 1; r < grid->rows(); ++r) {
      names << grid->text(r, "Name");
      types << grid->text(r, "Type");
    }
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), "..");
    EXPECT_TRUE(names.contains("MainMenu.vxa")) << names.join(",").toStdString();
    // Folders come before files.
    const int lastFolder = int(types.lastIndexOf(types.value(0)));
    for (int i = lastFolder + 1; i < types.size(); ++i) EXPECT_NE(types[i], types[0]) << names[i].toStdString();
    if (choice.isEmpty()) {
      picker->findChild<QPushButton*>("cmdExit")->click();
      EXPECT_EQ(picker->strRemoteFile, "");
      return;
    }
    // A choice that is not listed gives indexOf -1 and so row 0, which the next assertion rejects.
    const int row = int(names.indexOf(choice.section('/', -1))) + 1;
    ASSERT_GT(row, 0) << choice.toStdString() << " is not listed";
    grid->setRow(row);
    picker->findChild<QPushButton*>("cmdSelect")->click();
    EXPECT_EQ(picker->strRemoteFile, choice);
  });
}

void QuindleAppTest::startAndOpen(const QString& script, bool firstContact) {
  answerConnection(firstContact);
  answerPicker(script, kTui);
  Main(QString());
  ASSERT_TRUE(seam->allAnswersUsed());
  ASSERT_EQ(programVariables().strCurrentScriptPath, script);
  EXPECT_EQ(seam->formsShown(), QStringList({"frmSSHConnProps", "frmSFTPFileExplore"}));
  // On first contact, the first message is the host-key question and is dropped.
  startMessages = seam->messages().mid(firstContact ? 1 : 0);
  seam->clear();
}

EditorTabStrip& QuindleAppTest::tabs() { return *form1().findChild<EditorTabStrip*>("tabNewCodeView"); }

void OwnScriptAppTest::SetUp() {
  QuindleAppTest::SetUp();
  if (IsSkipped()) return;
  original = readServerFile(kTui + "MainMenu.vxa");
  ASSERT_FALSE(original.isEmpty());
  ASSERT_TRUE(writeServerFile(script_, original));
}

void OwnScriptAppTest::TearDown() {
  if (!IsSkipped()) {
    // The restart comes before the removal, which needs the server running.
    controlTestServer("start");  // for a test that stopped it
    removeServerFile(script_);
  }
  QuindleAppTest::TearDown();
}

}  // namespace vxa::test
