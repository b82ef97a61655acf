#pragma once
// "Application Options": reopening the last file at start, debug mode,
// compiling open grammars with every conversation compile, and the file
// types converted on transfer. The stored values are read when the dialog
// opens and written whenever it closes; there is no Cancel.
#include <QDialog>

class QCheckBox;
class QMenu;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vxa {

class MenuGroups;

class frmApplicationOptions : public QDialog {
public:
  explicit frmApplicationOptions(QWidget* parent = nullptr);

  QCheckBox* chkLoadLastFileOpendAutomatically() const { return chkLoadLastFileOpendAutomatically_; }
  QCheckBox* chkAutoCompileABNFFiles() const { return chkAutoCompileABNFFiles_; }
  QCheckBox* chkDebugMode() const { return chkDebugMode_; }
  QPlainTextEdit* txtFileTypesToConvert() const { return txtFileTypesToConvert_; }
  QPushButton* cmdExit() const { return cmdExit_; }

  // Exit, the close box and Escape all end here.
  void done(int result) override;

private:
  void Form_Load();
  void Form_Unload();

  QCheckBox *chkLoadLastFileOpendAutomatically_, *chkAutoCompileABNFFiles_, *chkDebugMode_;
  QLabel* Label1_;
  QPlainTextEdit* txtFileTypesToConvert_;
  QPushButton* cmdExit_;
};

// The Options menu's "Application options".
void addApplicationOptionsItem(MenuGroups& menus, QWidget& window);

}  // namespace vxa
