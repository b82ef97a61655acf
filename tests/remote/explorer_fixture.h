#pragma once
// Tests of the remote file explorer window: each starts and ends without the
// explorer and the connection settings window, so none sees another's state.
#include "sftpservice_fixture.h"

#include "platform/grid.h"
#include "remote/frmSFTPFileExplore.h"
#include "remote/frmSSHConnProps.h"
#include "shell/frmTextView.h"

#include <QPushButton>
#include <functional>

namespace vxa::test {

class ExplorerWindowTest : public SftpServiceTest {
protected:
  void SetUp() override {
    SftpServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    unloadSftpFileExplore();
    unloadSshConnProps();
  }
  void TearDown() override {
    unloadSftpFileExplore();
    unloadSshConnProps();
    SftpServiceTest::TearDown();
  }
};

// The explorer shown in a folder, driven from its buttons and answered
// through the seam.
class ExplorerCommandTest : public ExplorerWindowTest {
protected:
  void TearDown() override {
    if (textViewLoaded()) unloadTextView();
    ExplorerWindowTest::TearDown();
  }

  // Shows the explorer in the folder and runs the script in it; returns its
  // result. The seam is the fixture's unless the test installed its own.
  QString inExplorer(const QString& folder, const std::function<void(frmSFTPFileExplore&)>& script,
                     ScriptedInteraction* seam = nullptr) {
    if (!seam) seam = &*seam_;
    frmSFTPFileExplore& explorer = sftpFileExplore();
    explorer.bFoldersOnly = false;
    explorer.strStartRemoteFolder = folder;
    seam->answerForm([&](QWidget* form) {
      form->show();
      script(*static_cast<frmSFTPFileExplore*>(form));
      if (form->isVisible()) static_cast<frmSFTPFileExplore*>(form)->cmdExit_Click();
    });
    interaction().showModal(&explorer);
    EXPECT_TRUE(seam->allAnswersUsed());
    return explorer.strRemoteFile;
  }
  static QStringList names(frmSFTPFileExplore& form) {
    QStringList texts;
    for (int r = 1; r < form.gridLinuxFiles()->rows(); ++r) texts << form.gridLinuxFiles()->text(r, "Name");
    return texts;
  }
  static void selectRow(frmSFTPFileExplore& form, const QString& name) {
    const int index = int(names(form).indexOf(name));
    ASSERT_GE(index, 0) << name.toStdString() << " is not listed";
    form.gridLinuxFiles()->setRow(index + 1);
  }
  static void click(frmSFTPFileExplore& form, const char* button) {
    form.findChild<QPushButton*>(button)->click();
  }
};

}  // namespace vxa::test
