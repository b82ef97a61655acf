// The archive options: what a first opening shows, the checks before the
// own compare tool is stored, and that only Save stores anything.
#include "filehistory/FileArchive.h"
#include "filehistory/frmFileArchiveOptions.h"
#include "platform/forms.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "support/scriptedinteraction.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

// Each test starts and ends with none of the four archive settings stored, so a dialog opens as on
// a first opening and no test's saved values reach the next one.
class ArchiveOptionsTest : public testing::Test {
protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    // The settings key is created before its values are deleted, so the deletes act on a key that
    // exists even on a first run.
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
    for (const QString& v : {kMaxArchivedFilesValue, kPathToArchivesValue, kPathToFileCompareToolValue,
                             kCompareToolCommandLineValue})
      DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, v);
  }
  // The empty QVariant default lets a test tell an absent value from a stored empty one: after
  // Save with the default compare the tool path is an empty string, while after a refused save it
  // is absent.
  static QVariant stored(const QString& value, int type) {
    return GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, value, type, QVariant());
  }
  // Scripts the answers to message boxes; each refusal case below queues the one message it
  // expects.
  test::ScopedScriptedInteraction seam_;
};

}  // namespace

TEST_F(ArchiveOptionsTest, FirstOpeningShowsTheDefaultsAndSaveStoresThem) {
  frmFileArchiveOptions dialog;
  EXPECT_EQ(dialog.txtMaxArchives()->value(), 50);
  EXPECT_EQ(dialog.txtArchiveDirectory()->text(), programFolder() + "/FileArchives");
  EXPECT_TRUE(dialog.optFileCompareUseDefault()->isChecked());
  EXPECT_FALSE(dialog.txtPathToFileCompareTool()->isEnabled());
  // Constructing the dialog writes nothing; only cmdSave_Click does.
  EXPECT_EQ(stored(kMaxArchivedFilesValue, 4), QVariant()) << "nothing stored before Save";
  dialog.cmdSave_Click();
  EXPECT_EQ(stored(kMaxArchivedFilesValue, 4).toInt(), 50);
  EXPECT_EQ(stored(kPathToFileCompareToolValue, 1).toString(), "");
  EXPECT_EQ(stored(kPathToArchivesValue, 1).toString(), programFolder() + "/FileArchives");
}

TEST_F(ArchiveOptionsTest, OwnToolNeedsAPathAndBothPlaceholdersInAnyCase) {
  frmFileArchiveOptions dialog;
  // Choosing the own tool fills the command line with both placeholders when it was empty.
  dialog.optUseCustomFileDiff()->click();
  EXPECT_EQ(dialog.txtFileCompareCommandLine()->text(), "%Master% %Archived%");
  struct Case {
    QString tool, args, refusal;
  };
  // The checks run in this order: tool path, then a non-empty command line, then %Master%, then
  // %Archived%. The last case's "%MASTER%" is accepted, since only %Archived% is reported missing,
  // which shows the placeholders are matched in any case.
  const QList<Case> cases = {
      {"", "%Master% %Archived%", "You need to select a file compare EXE to launch."},
      {"/usr/bin/meld", "", "You need to provide a command line entry for the custom file compare tool"},
      {"/usr/bin/meld", "%Archived%",
       "You are not passing %Master% into the command line parameters for your file compare tool - this is required."},
      {"/usr/bin/meld", "%MASTER%",
       "You are not passing %Archived% into the command line parameters for your file compare tool - this is required."},
  };
  for (const Case& c : cases) {
    // Clearing the script lets each case's refusal be matched on its own.
    seam_->clear();
    dialog.txtPathToFileCompareTool()->setText(c.tool);
    dialog.txtFileCompareCommandLine()->setText(c.args);
    seam_->answerMessage(Answer::OK, c.refusal);
    dialog.cmdSave_Click();
    EXPECT_EQ(stored(kPathToFileCompareToolValue, 1), QVariant()) << "a refused save stores nothing";
  }
  dialog.txtPathToFileCompareTool()->setText("/usr/bin/meld");
  // Placeholders in other letter cases pass, and the command line is stored exactly as typed.
  dialog.txtFileCompareCommandLine()->setText("%MASTER% %archived%");
  dialog.cmdSave_Click();
  EXPECT_EQ(stored(kPathToFileCompareToolValue, 1).toString(), "/usr/bin/meld");
  EXPECT_EQ(stored(kCompareToolCommandLineValue, 1).toString(), "%MASTER% %archived%");

  // A new dialog reads the stored values back and selects the own-tool option from them.
  frmFileArchiveOptions again;
  EXPECT_TRUE(again.optUseCustomFileDiff()->isChecked());
  EXPECT_EQ(again.txtFileCompareCommandLine()->text(), "%MASTER% %archived%");
}
