#include "compile/frmCompilerOptions.h"

#include "compile/CompilerOptions.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "shell/Module1.h"
#include "shell/MenuGroups.h"
#include "shell/OptionDialog.h"
#include "shell/RegistryAPI.h"

#include <QCheckBox>
#include <QPushButton>

namespace vxa {
namespace {

constexpr int kStringType = 1;

// The owner's name is spelled as the messages of this dialog always spelled it.
ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmComiplerOptions"),
          QStringLiteral("(error):")};
}

bool ticked(const QCheckBox* box) { return checkBoxValue(box) == 1; }

}  // namespace

frmCompilerOptions::frmCompilerOptions(QWidget* parent) : QDialog(parent) {
  shapeOptionDialog(this, "frmCompilerOptions", QStringLiteral("VXA Stuido Quindle - Compiler Options"));

  chkCompilerCodeBlocks_ = optionCheckBox(
      this, "chkCompilerCodeBlocks",
      QStringLiteral("Output all Java Script code blocks to the debug window as they're compiled.  This is useful for "
                     "seeing how the code is being expanded by the compiler."));
  chkCompilerDeadStates_ = optionCheckBox(
      this, "chkCompilerDeadStates",
      QStringLiteral("Report unreferenced states as errors.  Any state that is not referenced by another state in the "
                     "conversation being compiled will be reported as an error.  WARNING - there may be references to "
                     "those states from back end DLLs, you cannot assume in all cases they are \"orphaned\" states "
                     "without further investigation."));
  chkCompilerSRGSSupport_ = optionCheckBox(
      this, "chkCompilerSRGSSupport",
      QStringLiteral("Enforce SRGS compliance for all grammars during compile.  With this option turned off only basic "
                     "XML compliance is checked.  The SpeechWorks engine we're using currently is not SRGS "
                     "compliant."));
  chkCompilerSkipGrammarChecks_ =
      optionCheckBox(this, "chkCompilerSkipGrammarChecks", QStringLiteral("Skip all grammar compile checks."));
  // Nothing in the compile uses these three yet; they only show what is stored.
  chkCompilerCodeBlocks_->setEnabled(false);
  chkCompilerSRGSSupport_->setEnabled(false);
  chkCompilerSkipGrammarChecks_->setEnabled(false);

  cmdExit_ = optionExitButton(this);

  placeOptionControls(this,
                      {{chkCompilerCodeBlocks_, {60, 180, 7875, 495}},
                       {chkCompilerDeadStates_, {60, 780, 7875, 615}},
                       {chkCompilerSRGSSupport_, {60, 1500, 7875, 585}},
                       {chkCompilerSkipGrammarChecks_, {30, 2190, 7875, 585}},
                       {cmdExit_, {7110, 2940, 915, 495}}},
                      8025, 3435);

  Form_Load();
}

void frmCompilerOptions::Form_Load() {
  const ProcedureName here = where("Form_Load");
  runStep(here, [&] { loadOptionBox(chkCompilerSkipGrammarChecks_, kCompilerSkipGrammarChecksValue); });
  runStep(here, [&] {
    const CompilerKeywords stored = compilerKeywordsIn(
        GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kCompilerOptionsValue, kStringType, QString()).toString());
    // A stored keyword only ever ticks its box.
    if (stored.codeBlocks) chkCompilerCodeBlocks_->setChecked(true);
    if (stored.deadStates) chkCompilerDeadStates_->setChecked(true);
    if (stored.srgsSupport) chkCompilerSRGSSupport_->setChecked(true);
  });
}

void frmCompilerOptions::Form_Unload() {
  const ProcedureName here = where("Form_Unload");
  runStep(here, [&] { createProductSettingsKeyIfMissing(); });
  runStep(here, [&] {
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kCompilerOptionsValue, kStringType,
                strCompilerOptions({ticked(chkCompilerCodeBlocks_), ticked(chkCompilerDeadStates_),
                                    ticked(chkCompilerSRGSSupport_)}));
  });
  runStep(here, [&] { storeOptionBox(chkCompilerSkipGrammarChecks_, kCompilerSkipGrammarChecksValue); });
}

void frmCompilerOptions::done(int result) {
  Form_Unload();
  QDialog::done(result);
}

void addCompilerOptionsItem(MenuGroups& menus, QWidget& window) {
  addOptionDialogItem(menus, MenuGroup::OptionsCompiler, window, "mnuCompilerOptions", QStringLiteral("Compiler options"),
                      [](QWidget* parent) { return new frmCompilerOptions(parent); });
}

}  // namespace vxa
