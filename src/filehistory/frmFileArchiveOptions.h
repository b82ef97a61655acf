#pragma once
// The archive options ("VXA Studio Quindle - File Archive Options"): how many
// revisions are kept per file, where the archive lives, and which compare
// the archive viewer uses (its own, or the user's program with arguments).
// Nothing is stored until Save.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vxa {

class frmFileArchiveOptions : public QDialog {
public:
  explicit frmFileArchiveOptions(QWidget* parent = nullptr);

  void cmdBrowseForArchiveDirectory_Click();
  void cmdBrowseForComparisonExe_Click();
  void cmdSave_Click();

  QSpinBox* txtMaxArchives() const { return txtMaxArchives_; }
  QLineEdit* txtArchiveDirectory() const { return txtArchiveDirectory_; }
  QRadioButton* optFileCompareUseDefault() const { return optFileCompareUseDefault_; }
  QRadioButton* optUseCustomFileDiff() const { return optUseCustomFileDiff_; }
  QLineEdit* txtPathToFileCompareTool() const { return txtPathToFileCompareTool_; }
  QLineEdit* txtFileCompareCommandLine() const { return txtFileCompareCommandLine_; }
  QPushButton* cmdSave() const { return cmdSave_; }

private:
  void Form_Load();
  void enableOwnTool(bool on);

  QSpinBox* txtMaxArchives_;
  QLineEdit *txtArchiveDirectory_, *txtPathToFileCompareTool_, *txtFileCompareCommandLine_;
  QRadioButton *optFileCompareUseDefault_, *optUseCustomFileDiff_;
  QPushButton *cmdBrowseForArchiveDirectory_, *cmdBrowseForComparisonExe_, *cmdSave_;
  QGroupBox* Frame1_;
};

}  // namespace vxa
