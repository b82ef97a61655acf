// The application options, offscreen: what a first opening shows and
// stores, that every value goes to the settings and comes back, how typed
// lines join, and that a stored number no check box can show is refused.
#include "shell/ApplicationOptions.h"
#include "shell/DocumentTypes.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "shell/frmApplicationOptions.h"
#include "support/scriptedinteraction.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

class ApplicationOptionsTest : public testing::Test {
protected:
  void SetUp() override {
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE")) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
  }
  static void store(const QString& value, int type, const QVariant& data) {
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, value, type, data);
  }
  static QVariant stored(const QString& value, int type) {
    return GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, value, type, QVariant());
  }
  // The three boxes in the order auto-compile, reopen last file, debug mode.
  static QList<Qt::CheckState> states(const frmApplicationOptions& d) {
    return {d.chkAutoCompileABNFFiles()->checkState(), d.chkLoadLastFileOpendAutomatically()->checkState(),
            d.chkDebugMode()->checkState()};
  }
  static QList<int> storedNumbers() {
    return {stored(kAutoCompileABNFToGRXMLValue, 4).toInt(), stored(kOpenLastFileAtStartupValue, 4).toInt(),
            stored(kDebugModeValue, 4).toInt()};
  }

  test::ScopedScriptedInteraction seam_;
};

}  // namespace

TEST_F(ApplicationOptionsTest, FirstUseShowsTheDesignAndExitStoresIt) {
  EXPECT_EQ(strGetDefaultDocTypes().split(',').size(), 16);
  {
    frmApplicationOptions dialog;
    EXPECT_EQ(states(dialog), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
    EXPECT_EQ(dialog.txtFileTypesToConvert()->toPlainText(), strGetDefaultDocTypes());
    EXPECT_EQ(stored(kOpenLastFileAtStartupValue, 4), QVariant()) << "opening stores nothing";
    for (QWidget* control : dialog.findChildren<QWidget*>())
      if (control->focusPolicy() != Qt::NoFocus)
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    dialog.cmdExit()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(storedNumbers(), (QList<int>{0, 1, 0}));
  EXPECT_EQ(stored(kTypeForDOS2UnixValue, 1).toString(), strGetDefaultDocTypes());
  EXPECT_EQ(seam_->messages(), QStringList{});
}

TEST_F(ApplicationOptionsTest, EveryValueRoundTripsThroughTheSettings) {
  store(kAutoCompileABNFToGRXMLValue, 4, 1);
  store(kOpenLastFileAtStartupValue, 4, 0);
  store(kDebugModeValue, 4, 2);
  store(kTypeForDOS2UnixValue, 1, "Text Document,Shell Script");
  {
    frmApplicationOptions dialog;
    EXPECT_EQ(states(dialog), (QList<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked}));
    EXPECT_EQ(dialog.txtFileTypesToConvert()->toPlainText(), "Text Document,Shell Script");
    // The user can only clear or tick; a click on the grey box leaves it two-state.
    dialog.chkAutoCompileABNFFiles()->click();
    dialog.chkLoadLastFileOpendAutomatically()->click();
    dialog.chkDebugMode()->click();
    EXPECT_EQ(states(dialog), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Checked}));
    dialog.chkDebugMode()->click();
    dialog.chkDebugMode()->click();
    EXPECT_EQ(dialog.chkDebugMode()->checkState(), Qt::Checked);
    dialog.txtFileTypesToConvert()->setPlainText("A,\nB");
    // The close box stores as Exit does.
    dialog.show();
    dialog.close();
  }
  EXPECT_EQ(storedNumbers(), (QList<int>{0, 1, 1}));
  EXPECT_EQ(stored(kTypeForDOS2UnixValue, 1).toString(), "A,B");

  // A grey box nobody touched is stored grey again; typed lines join without a comma.
  store(kDebugModeValue, 4, 2);
  {
    frmApplicationOptions dialog;
    dialog.txtFileTypesToConvert()->setPlainText("A,B\r\nC");
    dialog.txtFileTypesToConvert()->appendPlainText("D");
    dialog.cmdExit()->click();
  }
  EXPECT_EQ(stored(kDebugModeValue, 4).toInt(), 2);
  EXPECT_EQ(stored(kTypeForDOS2UnixValue, 1).toString(), "A,BCD");

  // An emptied list shows the built-in one at the next opening.
  store(kTypeForDOS2UnixValue, 1, "");
  frmApplicationOptions again;
  EXPECT_EQ(again.txtFileTypesToConvert()->toPlainText(), strGetDefaultDocTypes());
}

// A stored number no box can show gives the box its design state without a
// message, and the design state is what is stored again.
TEST_F(ApplicationOptionsTest, AStoredNumberNoBoxCanShowGivesTheDesignStateSilently) {
  for (const int number : {3, -1, 40000, -40000, 2147483647, int(0x80000000)}) {
    SCOPED_TRACE(number);
    seam_->clear();
    store(kAutoCompileABNFToGRXMLValue, 4, number);
    store(kOpenLastFileAtStartupValue, 4, number);
    store(kDebugModeValue, 4, 1);
    store(kTypeForDOS2UnixValue, 1, "Text Document");
    {
      frmApplicationOptions dialog;
      EXPECT_TRUE(seam_->messages().isEmpty()) << seam_->messages().join("\n").toStdString();
      // Each refused box keeps its design state; the steps after them still ran.
      EXPECT_EQ(states(dialog), (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Checked}));
      EXPECT_EQ(dialog.txtFileTypesToConvert()->toPlainText(), "Text Document");
      dialog.cmdExit()->click();
    }
    EXPECT_EQ(storedNumbers(), (QList<int>{0, 1, 1}));
  }
}

TEST_F(ApplicationOptionsTest, ClosingBeforeAnythingMadeTheSettingsKeyStillStores) {
  ASSERT_FALSE(bRegKeyExists(HKEY_LOCAL_MACHINE, kProductSettingsKey));
  {
    frmApplicationOptions dialog;
    dialog.chkDebugMode()->click();
    dialog.cmdExit()->click();
  }
  EXPECT_EQ(stored(kDebugModeValue, 4).toInt(), 1);
  EXPECT_EQ(seam_->messages(), QStringList{});
}
