// Every button, menu item and check box of the program's windows reaches its
// handler through the one command path, so whatever the handler throws is
// reported under its procedure and never leaves the slot. Each window is
// walked whole: a control added later with a bare connection shows up here
// as one the command path does not know.
#include "filehistory/frmFileArchiveOptions.h"
#include "filehistory/frmFileChangeHistory.h"
#include "phrasetester/frmLoadResponseFile.h"
#include "platform/recordset.h"
#include "prompts/frmChoosePhraseDirectory.h"
#include "remote/frmSFTPFileExplore.h"
#include "remote/frmSSHConnProps.h"
#include "shell/Command.h"
#include "shell/ProgramVariables.h"
#include "support/localserverfiles.h"
#include "support/scriptedinteraction.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>

using namespace vxa;

namespace {

using Procedures = std::map<std::string, std::string>;  // control's name -> its procedure

// What the command path knows of each control a user can press or choose:
// every named button and every named menu item that is no menu of its own.
Procedures proceduresOf(const QWidget& window) {
  Procedures found;
  const auto note = [&](const QObject* control) {
    const QString name = control->objectName();
    if (name.isEmpty() || name.startsWith(QStringLiteral("qt_"))) return;
    found[name.toStdString()] = commandProcedureOf(*control).toStdString();
  };
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) note(button);
  for (const QAction* item : window.findChildren<QAction*>())
    if (!item->menu() && !item->isSeparator()) note(item);
  return found;
}

class CommandPathTest : public testing::Test {
protected:
  void SetUp() override {
    // The history window reads its store as it opens.
    const QString store = scratch_.filePath("FileHistory.db");
    Database(store, Database::OpenMode::CreateIfMissing)
        .execute("CREATE TABLE FileHistory (RemotePath TEXT, TimeChanged TEXT)");
    savedHistory_ = programVariables().strFileHistoryConnect;
    programVariables().strFileHistoryConnect = store;
  }
  void TearDown() override {
    programVariables().strFileHistoryConnect = savedHistory_;
    unloadSftpFileExplore();
    unloadSshConnProps();
  }

  QTemporaryDir scratch_;
  QString savedHistory_;
  test::ScopedScriptedInteraction seam_;
  test::LocalServerFiles files_{scratch_.filePath("server")};
};

TEST_F(CommandPathTest, EveryControlOfTheWindowsRunsThroughTheCommandPath) {
  struct Case {
    const char* window;
    std::function<std::unique_ptr<QWidget>()> make;  // nullptr owner: the program's one window
    QWidget* (*lazy)();
    Procedures expected;
  } cases[] = {
      {"remote file explorer", nullptr, [] { return static_cast<QWidget*>(&sftpFileExplore()); },
       {{"cmdSelect", "cmdSelect_Click"},
        {"cmdExit", "cmdExit_Click"},
        {"cmdMoveUpLevelRemote", "cmdMoveUpLevelRemote_Click"},
        {"cmdRefreshRemote", "cmdRefreshRemote_Click"},
        {"cmdBookmarkRemote", "cmdBookmarkRemote_Click"},
        {"cmdBookmarkClear", "cmdBookmarkClear_Click"},
        {"cmdCreateNewFile", "cmdCreateNewFile_Click"},
        {"cmdDeleteRemote", "cmdDeleteRemote_Click"},
        {"cmdRenameRemote", "cmdRenameRemote_Click"},
        {"cmdNewFolderRemote", "cmdNewFolderRemote_Click"},
        {"cmdLaunchWindowsApp", "cmdLaunchWindowsApp_Click"},
        {"mnuPopupEditLocally", "mnuPopupEditLocally_Click"},
        {"mnuPopupDelete", "mnuPopupDelete_Click"},
        {"mnuRename", "mnuRename_Click"},
        {"mnuPopupNewFolder", "mnuPopupNewFolder_Click"}}},
      {"file change history", [this] { return std::make_unique<frmFileChangeHistory>(&files_); }, nullptr,
       {{"cmdClearAll", "cmdClearAll_Click"},
        {"cmdSelectAll", "cmdSelectAll_Click"},
        {"cmdSelectToday", "cmdSelectToday_Click"},
        {"cmdCopy", "cmdCopy_Click"},
        {"cmdExit", "cmdExit_Click"},
        {"mnuRefresh", "mnuRefresh_Click"},
        {"mnuCopySelected", "mnuCopySelected_Click"},
        {"mnuClearAllHistory", "mnuClearAllHistory_Click"},
        {"mnuClearHistoryOlderThanToday", "mnuClearHistoryOlderThanToday_Click"},
        {"mnuViewTargetFolder", "mnuViewTargetFolder_Click"},
        {"mnuExit", "mnuExit_Click"}}},
      {"archive options", [] { return std::make_unique<frmFileArchiveOptions>(); }, nullptr,
       {{"cmdBrowseForArchiveDirectory", "cmdBrowseForArchiveDirectory_Click"},
        {"cmdBrowseForComparisonExe", "cmdBrowseForComparisonExe_Click"},
        {"cmdSave", "cmdSave_Click"},
        {"optFileCompareUseDefault", "optFileCompareUseDefault_Click"},
        {"optUseCustomFileDiff", "optUseCustomFileDiff_Click"}}},
      {"connection settings", nullptr, [] { return static_cast<QWidget*>(&sshConnProps()); },
       {{"btnOK", "btnOK_Click"}, {"btnCancel", "btnCancel_Click"}}},
      {"prompt directory", [] { return std::make_unique<frmChoosePhraseDirectory>(); }, nullptr,
       {{"cmdOk", "cmdOk_Click"}}},
      {"response file", [] { return std::make_unique<phrasetester::frmLoadResponseFile>(); }, nullptr,
       {{"cmdSelect", "cmdSelect_Click"}, {"cmdCancel", "cmdCancel_Click"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    std::unique_ptr<QWidget> owned = c.make ? c.make() : nullptr;
    QWidget* window = owned ? owned.get() : c.lazy();
    EXPECT_EQ(proceduresOf(*window), c.expected);
  }
}

// A control the command path marks runs its handler as a step: a failure is
// reported under the control's procedure, whether the control is a button
// or a check box whose mark the window itself may set.
TEST_F(CommandPathTest, AFailingButtonOrCheckBoxIsReportedUnderItsProcedure) {
  QWidget window;
  const ProcedureName where{QStringLiteral("cmdProbe_Click"), QStringLiteral("Form"), QStringLiteral("frmProbe")};
  auto* button = new QPushButton(&window);
  connectCommand(*button, where, [] { throw std::runtime_error("boom"); });
  auto* box = new QCheckBox(&window);
  connectCheckMark(*box, where, [](bool) { throw 42; });
  EXPECT_EQ(commandProcedureOf(*button), "cmdProbe_Click");
  EXPECT_EQ(commandProcedureOf(QPushButton()), "") << "a bare button is not marked";

  seam_->answerMessage(Answer::OK, "Error 5 (boom) in procedure cmdProbe_Click of Form frmProbe");
  EXPECT_NO_THROW(button->click());
  seam_->answerMessage(Answer::OK, "Error 5 (Unknown error) in procedure cmdProbe_Click of Form frmProbe");
  EXPECT_NO_THROW(box->setChecked(true));
  EXPECT_TRUE(seam_->allAnswersUsed());
}

}  // namespace
