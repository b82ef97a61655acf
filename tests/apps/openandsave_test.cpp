// The whole program against the test server: start-up with the connection
// dialog, the remote file picker at start, opening a conversation into tab
// 1, editing, saving with Unix line ends, the history stamp and archived
// revisions, the recent-files menu, reopening the last file at the next
// start, and leaving the program with and without saving.
#include "editor/Editing.h"
#include "editor/CaretStatus.h"
#include "editor/ToolbarCommands.h"
#include "apps/quindlefixture.h"
#include "editor/EditorTabStrip.h"
#include "filehistory/FileArchive.h"
#include "mainwindow/Form1.h"
#include "platform/codeeditor.h"
#include "platform/forms.h"
#include "platform/recordset.h"
#include "remote/ProgramSftpService.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"

#include <QToolBar>
#include <QStatusBar>
#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// A conversation of the tests' own, so the samples stay as they are.
const QString kScript = test::kTui + "OpenAndSave.vxa";
const QString kOtherScript = test::kTui + "Orders.vxa";

void setProductNumber(const QString& name, int value) {
  if (!bRegKeyExists(HKEY_LOCAL_MACHINE, kProductSettingsKey)) CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 4, value);
}

QString productText(const QString& name) {
  return GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 1, QString()).toString();
}

class OpenAndSaveTest : public test::OwnScriptAppTest {
protected:
  OpenAndSaveTest() : OwnScriptAppTest(kScript) {}

  // Starts, picks the test's script at start and checks it is in tab 1.
  void startAndOpenTheScript(bool firstContact = true) {
    startAndOpen(kScript, firstContact);
  }

  void edit(const QString& line) { form1().findChild<CodeEditor*>("CodeMaxVXA")->insertAt(line + "\r\n", 0, 0); }
  QByteArray editorTextWithUnixLineEnds() { return form1().findChild<CodeEditor*>("CodeMaxVXA")->text().toUtf8().replace("\r\n", "\n"); }

  // Runs the shutdown timer's tick as the event loop would.
  void tick() { QMetaObject::invokeMethod(form1().findChild<QTimer*>("timeShutdown"), "timeout", Qt::DirectConnection); }

};

bool historyHasRow(const QString& serverPath) {
  Recordset rs;
  rs.open(programVariables().strFileHistoryConnect, "SELECT * FROM FileHistory");
  return rs.find("RemotePath", serverPath);
}

}  // namespace

TEST_F(OpenAndSaveTest, PickOpenEditSaveAndReopenFromTheRecentMenu) {
  setProductNumber(kMaxArchivedFilesValue, 3);
  startAndOpenTheScript();
  Form1& form = form1();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "VXA Studio Quindle- [" + kScript + "]");
  EXPECT_EQ(tabs().caption(1), "OpenAndSave.vxa");
  EXPECT_EQ(form.findChild<CodeEditor*>("CodeMaxVXA")->text().toUtf8(), QByteArray(original).replace("\n", "\r\n"));
  EXPECT_TRUE(form.findChild<QAction*>("mnuShowNavigationTree")->isEnabled());

  edit("// first edit");
  EXPECT_EQ(tabs().caption(1), "OpenAndSave.vxa *");
  EXPECT_TRUE(form.commands().save.button().isEnabled());

  form.editing().files().mnuSave->trigger();
  EXPECT_EQ(tabs().caption(1), "OpenAndSave.vxa");
  const QByteArray uploaded = test::readServerFile(kScript);
  EXPECT_FALSE(uploaded.contains('\r'));
  EXPECT_EQ(uploaded, editorTextWithUnixLineEnds());
  EXPECT_TRUE(historyHasRow(kScript));

  // Three more saves of changed text: the archive keeps the newest three.
  const QString workingCopy = serverMirror().strGetLocalPathFromRemotePath(kScript);
  const QString revisions = strArchiveFolderFor(workingCopy, strArchiveRoot());
  for (int i = 2; i <= 4; ++i) {
    edit(QString("// edit %1").arg(i));
    form.editing().files().mnuSave->trigger();
  }
  EXPECT_EQ(test::readServerFile(kScript), editorTextWithUnixLineEnds());
  QList<int> kept = archivedRevisionNumbers(revisions);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, QList<int>({1, 2, 3}));
  QFile newest(revisions + "/3");
  ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
  EXPECT_EQ(newest.readAll(), form.findChild<CodeEditor*>("CodeMaxVXA")->text().toUtf8());
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join("\n").toStdString();

  // Another conversation through Open File; the menu lists newest first.
  answerPicker(kOtherScript, "");
  form.editing().files().mnuOpenFile->trigger();
  EXPECT_EQ(tabs().caption(1), "Orders.vxa");
  ASSERT_GE(form.editing().files().mnuRecentFileList.size(), 2);
  EXPECT_EQ(form.editing().files().mnuRecentFileList[0]->property("Tag").toString(), kOtherScript);
  EXPECT_EQ(form.editing().files().mnuRecentFileList[1]->property("Tag").toString(), kScript);

  form.editing().files().mnuRecentFileList[1]->trigger();
  EXPECT_EQ(programVariables().strCurrentScriptPath, kScript);
  EXPECT_EQ(form.findChild<CodeEditor*>("CodeMaxVXA")->text().toUtf8().replace("\r\n", "\n"), test::readServerFile(kScript));
  EXPECT_EQ(form.editing().files().mnuRecentFileList[0]->property("Tag").toString(), kScript);

  // Nothing modified: Exit ends at once and keeps the last file.
  EXPECT_THROW(form.findChild<QAction*>("mnuExit")->trigger(), ProcessEnded);
  EXPECT_EQ(productText("LastOpenfile"), kScript);
  EXPECT_TRUE(seam->allAnswersUsed());
}

TEST_F(OpenAndSaveTest, TheNextStartReopensTheLastFileWhenAskedTo) {
  startAndOpenTheScript();
  EXPECT_THROW(form1().findChild<QAction*>("mnuExit")->trigger(), ProcessEnded);

  // Not asked to: the picker comes up, starting in the conversation folder.
  freshProgram();
  seam->clear();
  setProductNumber("OpenLastFileAtStartup", 0);
  answerConnection(false);
  answerPicker("", test::kTui);
  Main(QString());
  EXPECT_EQ(programVariables().strCurrentScriptPath, "");
  EXPECT_TRUE(seam->allAnswersUsed());
  EXPECT_THROW(form1().findChild<QAction*>("mnuExit")->trigger(), ProcessEnded);

  freshProgram();
  seam->clear();
  setProductNumber("OpenLastFileAtStartup", 1);
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "LastOpenfile", 1, kScript);
  answerConnection(false);
  Main(QString());
  EXPECT_EQ(seam->formsShown(), QStringList{"frmSSHConnProps"}) << "no picker: the last file was reopened";
  EXPECT_EQ(programVariables().strCurrentScriptPath, kScript);
  EXPECT_EQ(tabs().caption(1), "OpenAndSave.vxa");
  EXPECT_EQ(form1().findChild<CodeEditor*>("CodeMaxVXA")->text().toUtf8().replace("\r\n", "\n"), original);
  EXPECT_TRUE(form1().isVisible());
}

TEST_F(OpenAndSaveTest, ClosingWithAnEditAsksCancelKeepsRunningNoEndsWithoutSaving) {
  startAndOpenTheScript();
  Form1& form = form1();
  edit("// not to be saved");
  const QString edited = form.findChild<CodeEditor*>("CodeMaxVXA")->text();

  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.findChild<QTimer*>("timeShutdown")->isActive());
  seam->answerMessage(Answer::Cancel, "Save pending changes?");
  tick();
  EXPECT_EQ(seam->titles().last(), "Save changes");
  EXPECT_FALSE(form.findChild<QTimer*>("timeShutdown")->isActive());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.findChild<CodeEditor*>("CodeMaxVXA")->text(), edited);
  EXPECT_EQ(tabs().caption(1), "OpenAndSave.vxa *");

  // A setting changed in this run is written at the end, the edit is not.
  form.findChild<QAction*>("mnuShowLineNumbers")->trigger();
  EXPECT_FALSE(form.close());
  seam->answerMessage(Answer::No, "Save pending changes?");
  EXPECT_THROW(tick(), ProcessEnded);
  EXPECT_EQ(test::readServerFile(kScript), original);
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, "LineNumbers", 4, 0).toInt(), -1);
  EXPECT_EQ(productText("LastOpenfile"), kScript);
}

TEST_F(OpenAndSaveTest, ExitAsksTheSameWithoutTheTimerAndYesSavesBeforeEnding) {
  startAndOpenTheScript();
  Form1& form = form1();
  edit("// saved on the way out");

  seam->answerMessage(Answer::Cancel, "Save pending changes?");
  form.findChild<QAction*>("mnuExit")->trigger();
  EXPECT_FALSE(form.findChild<QTimer*>("timeShutdown")->isActive());
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.findChild<CodeEditor*>("CodeMaxVXA")->modified());

  seam->answerMessage(Answer::Yes, "Save pending changes?");
  EXPECT_THROW(form.findChild<QAction*>("mnuExit")->trigger(), ProcessEnded);
  EXPECT_FALSE(form.findChild<QTimer*>("timeShutdown")->isActive());
  const QByteArray uploaded = test::readServerFile(kScript);
  EXPECT_TRUE(uploaded.startsWith("// saved on the way out\n"));
  EXPECT_FALSE(uploaded.contains('\r'));
  EXPECT_TRUE(historyHasRow(kScript));
}
