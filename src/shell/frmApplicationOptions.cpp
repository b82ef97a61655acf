#include "shell/frmApplicationOptions.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "shell/ApplicationOptions.h"
#include "shell/DocumentTypes.h"
#include "shell/Module1.h"
#include "shell/MenuGroups.h"
#include "shell/OptionDialog.h"
#include "shell/RegistryAPI.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vxa {
namespace {

constexpr int kStringType = 1;

ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmApplicationOptions")};
}

}  // namespace

frmApplicationOptions::frmApplicationOptions(QWidget* parent) : QDialog(parent) {
  shapeOptionDialog(this, "frmApplicationOptions", QStringLiteral("Application Options"));

  chkLoadLastFileOpendAutomatically_ = optionCheckBox(this, "chkLoadLastFileOpendAutomatically",
                                                      QStringLiteral("Load the last file opened automatically on startup"));
  chkLoadLastFileOpendAutomatically_->setChecked(true);
  chkAutoCompileABNFFiles_ = optionCheckBox(
      this, "chkAutoCompileABNFFiles",
      QStringLiteral("Automatically compile all open \"dirty\" ABNF files into GRXML on conversation compilation"));
  chkDebugMode_ = optionCheckBox(
      this, "chkDebugMode",
      QStringLiteral("Run application in debug mode (takes affect at next application startup)"));
  const QString typesLabel = QStringLiteral(
      "File types to convert using DOS2Unix.  Add additional type names seperated by commas (no spaces):");
  txtFileTypesToConvert_ = new QPlainTextEdit(this);
  txtFileTypesToConvert_->setObjectName(QStringLiteral("txtFileTypesToConvert"));
  txtFileTypesToConvert_->setAccessibleName(typesLabel);
  txtFileTypesToConvert_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Label1_ = new QLabel(typesLabel, this);
  Label1_->setObjectName(QStringLiteral("Label1"));
  Label1_->setBuddy(txtFileTypesToConvert_);
  cmdExit_ = optionExitButton(this);

  placeOptionControls(this,
                      {{chkLoadLastFileOpendAutomatically_, {120, 120, 9195, 195}},
                       {chkAutoCompileABNFFiles_, {120, 420, 9195, 195}},
                       {chkDebugMode_, {120, 720, 9195, 195}},
                       {Label1_, {180, 1080, 9075, 195}},
                       {txtFileTypesToConvert_, {60, 1320, 9255, 1155}},
                       {cmdExit_, {8400, 2640, 915, 495}}},
                      9345, 3180);

  Form_Load();
}

void frmApplicationOptions::Form_Load() {
  const ProcedureName here = where("Form_Load");
  runStep(here, [&] { loadOptionBox(chkAutoCompileABNFFiles_, kAutoCompileABNFToGRXMLValue); });
  runStep(here, [&] { loadOptionBox(chkLoadLastFileOpendAutomatically_, kOpenLastFileAtStartupValue); });
  runStep(here, [&] { loadOptionBox(chkDebugMode_, kDebugModeValue); });
  runStep(here, [&] {
    txtFileTypesToConvert_->setPlainText(
        GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kTypeForDOS2UnixValue, kStringType, QString()).toString());
  });
  runStep(here, [&] {
    if (txtFileTypesToConvert_->toPlainText().isEmpty()) txtFileTypesToConvert_->setPlainText(strGetDefaultDocTypes());
  });
}

void frmApplicationOptions::Form_Unload() {
  const ProcedureName here = where("Form_Unload");
  runStep(here, [&] { createProductSettingsKeyIfMissing(); });
  runStep(here, [&] { storeOptionBox(chkAutoCompileABNFFiles_, kAutoCompileABNFToGRXMLValue); });
  runStep(here, [&] { storeOptionBox(chkLoadLastFileOpendAutomatically_, kOpenLastFileAtStartupValue); });
  runStep(here, [&] { storeOptionBox(chkDebugMode_, kDebugModeValue); });
  runStep(here, [&] {
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kTypeForDOS2UnixValue, kStringType,
                strJoinTypedLines(txtFileTypesToConvert_->toPlainText()));
  });
}

void frmApplicationOptions::done(int result) {
  Form_Unload();
  QDialog::done(result);
}

void addApplicationOptionsItem(MenuGroups& menus, QWidget& window) {
  addOptionDialogItem(menus, MenuGroup::OptionsApplication, window, "mnuApplicationOptions", QStringLiteral("Application options"),
                      [](QWidget* parent) { return new frmApplicationOptions(parent); });
}

}  // namespace vxa
