#pragma once
// "Compiler Options": the keywords handed to the server's conversation
// compile. Only the report of unreferenced states can be changed; the other
// boxes show what is stored. Read when the dialog opens, written whenever it
// closes; there is no Cancel.
#include <QDialog>

class QCheckBox;
class QMenu;
class QPushButton;

namespace vxa {

class MenuGroups;

class frmCompilerOptions : public QDialog {
public:
  explicit frmCompilerOptions(QWidget* parent = nullptr);

  QCheckBox* chkCompilerCodeBlocks() const { return chkCompilerCodeBlocks_; }
  QCheckBox* chkCompilerDeadStates() const { return chkCompilerDeadStates_; }
  QCheckBox* chkCompilerSRGSSupport() const { return chkCompilerSRGSSupport_; }
  QCheckBox* chkCompilerSkipGrammarChecks() const { return chkCompilerSkipGrammarChecks_; }
  QPushButton* cmdExit() const { return cmdExit_; }

  // Exit, the close box and Escape all end here.
  void done(int result) override;

private:
  void Form_Load();
  void Form_Unload();

  QCheckBox *chkCompilerCodeBlocks_, *chkCompilerDeadStates_, *chkCompilerSRGSSupport_,
      *chkCompilerSkipGrammarChecks_;
  QPushButton* cmdExit_;
};

// The Options menu's "Compiler options".
void addCompilerOptionsItem(MenuGroups& menus, QWidget& window);

}  // namespace vxa
