/*
 * A dialog for the file archive settings. The constructor builds and places its controls in twips,
 * wires each button and option to its handler, then calls Form_Load, which fills the controls from
 * the product settings key under HKEY_LOCAL_MACHINE. The two option buttons turn the custom
 * compare tool's path, browse button and arguments on or off through enableOwnTool. cmdSave_Click
 * checks a custom tool's entries, writes the tool, archive folder and archive count back to the
 * same key in separate steps, then closes with accept.
 */
#include "filehistory/frmFileArchiveOptions.h"

#include "filehistory/FileArchive.h"
#include "filehistory/NamedButton.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/captionfit.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "shell/Command.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace vxa {
namespace {

// Type codes passed to GetRegValue and SetRegValue: 1 for the text values, 4 for the archive
// count.
constexpr int kStringType = 1;
constexpr int kDWordType = 4;
// Upper bound of the count spin box; QSpinBox clamps setValue to its range, so a larger stored
// count shows as 200.
constexpr int kMostArchives = 200;
// Put into the arguments box whenever the custom tool option's handler runs; it holds both
// placeholders that cmdSave_Click requires.
const QString kDefaultArguments = QStringLiteral("%Master% %Archived%");

// Names the failing handler in error reports from runStep, together with this form's name and the
// "(error):" text.
ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmFileArchiveOptions"),
          QStringLiteral("(error):")};
}

// Reads one text value of the product settings key. A missing value gives the empty default, which
// Form_Load treats as not set.
QString storedText(const QString& value) {
  return GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, value, kStringType, QString()).toString();
}

// The caption is a separate label, so the caption text is given to the box as its accessible name.
QLineEdit* box(QWidget* parent, const char* name, const QString& label, bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(label);
  edit->setReadOnly(readOnly);
  return edit;
}

// setBuddy ties the label to its control, so an access key in the caption moves focus to the box.
QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

frmFileArchiveOptions::frmFileArchiveOptions(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFileArchiveOptions"));
  setWindowTitle(QStringLiteral("VXA Studio Quindle - File Archive Options"));
  setAccessibleName(windowTitle());

  const QString maxLabel = QStringLiteral("Maximum number of archives to save for each file:");
  txtMaxArchives_ = new QSpinBox(this);
  txtMaxArchives_->setObjectName(QStringLiteral("txtMaxArchives"));
  txtMaxArchives_->setAccessibleName(maxLabel);
  txtMaxArchives_->setRange(0, kMostArchives);
  // The arrows are the only way to change the number.
  txtMaxArchives_->setKeyboardTracking(false);
  txtMaxArchives_->findChild<QLineEdit*>()->setReadOnly(true);
  auto* maxCaption = labelFor(this, maxLabel, txtMaxArchives_);
  const QString dirLabel = QStringLiteral("Save archived files to this directory:");
  txtArchiveDirectory_ = box(this, "txtArchiveDirectory", dirLabel, true);
  auto* dirCaption = labelFor(this, dirLabel, txtArchiveDirectory_);
  cmdBrowseForArchiveDirectory_ = namedButton(this, "cmdBrowseForArchiveDirectory", QStringLiteral("browse..."));

  Frame1_ = new QGroupBox(QStringLiteral("File comparison application"), this);
  Frame1_->setObjectName(QStringLiteral("Frame1"));
  optFileCompareUseDefault_ =
      new QRadioButton(QStringLiteral("Use the default file comparison tool that ships with VXA Studio"), Frame1_);
  optFileCompareUseDefault_->setObjectName(QStringLiteral("optFileCompareUseDefault"));
  optFileCompareUseDefault_->setAccessibleName(optFileCompareUseDefault_->text());
  optUseCustomFileDiff_ = new QRadioButton(QStringLiteral("Select my own file comparison tool"), Frame1_);
  optUseCustomFileDiff_->setObjectName(QStringLiteral("optUseCustomFileDiff"));
  optUseCustomFileDiff_->setAccessibleName(optUseCustomFileDiff_->text());
  txtPathToFileCompareTool_ = box(Frame1_, "txtPathToFileCompareTool", QStringLiteral("Path to executable:"), true);
  auto* toolCaption = labelFor(Frame1_, QStringLiteral("Path to executable:"), txtPathToFileCompareTool_);
  cmdBrowseForComparisonExe_ = namedButton(Frame1_, "cmdBrowseForComparisonExe", QStringLiteral("browse..."));
  txtFileCompareCommandLine_ =
      box(Frame1_, "txtFileCompareCommandLine", QStringLiteral("Command line arguments:"), false);
  auto* argsCaption = labelFor(Frame1_, QStringLiteral("Command line arguments:"), txtFileCompareCommandLine_);
  auto* note = new QLabel(
      QStringLiteral("%Master% = current file path.  %Archived% = archived file path to compare against"), Frame1_);
  cmdSave_ = namedButton(this, "cmdSave", QStringLiteral("Save"));

  // Positions are in twips, converted by setGeometryTwips. Controls created with Frame1_ as parent
  // are placed relative to the frame, not the dialog.
  setGeometryTwips(maxCaption, {120, 150, 4200, 255});
  setGeometryTwips(txtMaxArchives_, {4380, 120, 900, 315});
  setGeometryTwips(dirCaption, {120, 570, 3000, 255});
  setGeometryTwips(txtArchiveDirectory_, {120, 840, 8000, 315});
  setGeometryTwips(cmdBrowseForArchiveDirectory_, {8220, 840, 1095, 315});
  setGeometryTwips(Frame1_, {120, 1260, 9195, 2100});
  setGeometryTwips(optFileCompareUseDefault_, {120, 270, 8000, 255});
  setGeometryTwips(optUseCustomFileDiff_, {120, 555, 8000, 255});
  setGeometryTwips(toolCaption, {120, 900, 1800, 255});
  setGeometryTwips(cmdBrowseForComparisonExe_, {7980, 870, 1095, 315});
  setGeometryTwips(argsCaption, {120, 1290, 1800, 255});
  // The two captions take the width the wider of them needs in the
  // interface font; their boxes start that much later and keep their right
  // edges.
  const double captions = std::max(captionWidthTwips(toolCaption), captionWidthTwips(argsCaption));
  // Example: if the wider caption needs 2100 twips, later is 300, so the path box starts at 2280
  // and is 5600 wide, keeping its right edge at 7880, left of the browse button at 7980. Captions
  // narrower than 1800 make later negative, and the boxes start earlier.
  const double later = captions - 1800;
  setGeometryTwips(toolCaption, {120, 900, captions, 255});
  setGeometryTwips(argsCaption, {120, 1290, captions, 255});
  setGeometryTwips(txtPathToFileCompareTool_, {1980 + later, 870, 5900 - later, 315});
  setGeometryTwips(txtFileCompareCommandLine_, {1980 + later, 1260, 7095 - later, 315});
  // The note does not move with later; it keeps its designed start of 1980.
  setGeometryTwips(note, {1980, 1620, 7095, 255});
  setGeometryTwips(cmdSave_, {8220, 3480, 1095, 375});
  // The dialog cannot be resized, so these twips positions are the only layout it gets.
  setFixedSize(twipsToPixels(9540), twipsToPixels(4065));
  fitCaptions(this);

  connectCommand(*cmdBrowseForArchiveDirectory_, where("cmdBrowseForArchiveDirectory_Click"),
                 [this] { cmdBrowseForArchiveDirectory_Click(); }, nullptr, this);
  connectCommand(*cmdBrowseForComparisonExe_, where("cmdBrowseForComparisonExe_Click"),
                 [this] { cmdBrowseForComparisonExe_Click(); }, nullptr, this);
  connectCommand(*cmdSave_, where("cmdSave_Click"), [this] { cmdSave_Click(); }, nullptr, this);
  // Choosing the default tool only disables the custom fields; their text stays but is not saved,
  // as cmdSave_Click then stores an empty tool path.
  connectCommand(*optFileCompareUseDefault_, where("optFileCompareUseDefault_Click"), [this] { enableOwnTool(false); },
                 nullptr, this);
  // Each run of this handler resets the arguments box to kDefaultArguments, replacing whatever
  // arguments were there before.
  connectCommand(*optUseCustomFileDiff_, where("optUseCustomFileDiff_Click"), [this] {
    enableOwnTool(true);
    txtFileCompareCommandLine_->setText(kDefaultArguments);
  });
  // Runs last, so every control it fills already exists.
  Form_Load();
}

// The three widgets used only by a custom tool; they are enabled just while the custom option is
// chosen.
void frmFileArchiveOptions::enableOwnTool(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{txtPathToFileCompareTool_, cmdBrowseForComparisonExe_,
                                                    txtFileCompareCommandLine_})
    w->setEnabled(on);
}

// All reads run inside one runStep lambda, so a read that throws ends the lambda and leaves later
// controls unfilled.
void frmFileArchiveOptions::Form_Load() {
  runStep(where("Form_Load"), [&] {
    txtMaxArchives_->setValue(
        GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kMaxArchivedFilesValue, kDWordType, kDefaultMaxArchivedFiles)
            .toInt());
    const QString root = storedText(kPathToArchivesValue);
    // An empty stored folder shows the default folder under programFolder(). Saving writes the box
    // text back, so that default then becomes the stored path.
    txtArchiveDirectory_->setText(root.isEmpty() ? programFolder() + u'/' + kDefaultArchiveFolderName : root);
    const QString tool = storedText(kPathToFileCompareToolValue);
    // An empty stored tool path means the default tool; the stored arguments are then not loaded
    // at all.
    if (tool.isEmpty()) {
      txtPathToFileCompareTool_->clear();
      txtFileCompareCommandLine_->clear();
      optFileCompareUseDefault_->setChecked(true);
      enableOwnTool(false);
    } else {
      txtPathToFileCompareTool_->setText(tool);
      optUseCustomFileDiff_->setChecked(true);
      enableOwnTool(true);
      // Unlike a click on the custom option, loading takes the arguments from the store rather
      // than kDefaultArguments.
      txtFileCompareCommandLine_->setText(storedText(kCompareToolCommandLineValue));
    }
  });
}

void frmFileArchiveOptions::cmdBrowseForArchiveDirectory_Click() {
  // An empty result, as from a cancelled choice, leaves the box as it is.
  const QString folder = interaction().folder(QString(), txtArchiveDirectory_->text());
  if (!folder.isEmpty()) txtArchiveDirectory_->setText(folder);
}

void frmFileArchiveOptions::cmdBrowseForComparisonExe_Click() {
  // The file chooser opens at "/" and offers every file.
  const QString chosen = interaction().openFileName(QStringLiteral("Path to file compare tool"), QStringLiteral("/"),
                                                    QStringLiteral("Executable files (*)"));
  if (!chosen.isEmpty()) txtPathToFileCompareTool_->setText(chosen);
}

void frmFileArchiveOptions::cmdSave_Click() {
  // Checks run only for a custom tool, in order, and only the first failure is shown, with nothing
  // saved. For example, "%master%" without %Archived% fails the fourth check, since the match
  // ignores case.
  const bool ownTool = optUseCustomFileDiff_->isChecked();
  if (ownTool) {
    const QString args = txtFileCompareCommandLine_->text();
    QString refusal;
    if (txtPathToFileCompareTool_->text().isEmpty())
      refusal = QStringLiteral("You need to select a file compare EXE to launch.");
    else if (args.isEmpty())
      refusal = QStringLiteral("You need to provide a command line entry for the custom file compare tool");
    else if (!args.contains(QStringLiteral("%Master%"), Qt::CaseInsensitive))
      refusal = QStringLiteral("You are not passing %Master% into the command line parameters for your file compare "
                               "tool - this is required.");
    else if (!args.contains(QStringLiteral("%Archived%"), Qt::CaseInsensitive))
      refusal = QStringLiteral("You are not passing %Archived% into the command line parameters for your file compare "
                               "tool - this is required.");
    if (!refusal.isEmpty()) {
      msgBox(refusal);
      return;
    }
  }
  // The three writes run as separate steps under the same procedure name, so a failing one leaves
  // the others to run. accept() follows without looking at their results.
  const ProcedureName here = where("cmdSave_Click");
  runStep(here, [&] {
    if (ownTool) {
      SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToFileCompareToolValue, kStringType,
                  txtPathToFileCompareTool_->text());
      SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kCompareToolCommandLineValue, kStringType,
                  txtFileCompareCommandLine_->text());
    } else {
      // The default tool is stored as an empty path, which Form_Load reads as the default option;
      // the stored arguments are left as they were.
      SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToFileCompareToolValue, kStringType, QString());
    }
  });
  runStep(here, [&] {
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToArchivesValue, kStringType, txtArchiveDirectory_->text());
  });
  runStep(here, [&] {
    // The spin box value, within 0 to 200, is written with the number type code.
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kMaxArchivedFilesValue, kDWordType, txtMaxArchives_->value());
  });
  accept();
}

}  // namespace vxa
