#pragma once
// The modal dialog that adds a to-do item or edits the current one of the
// record set, and sets what the item is linked to: nothing (global), the
// open conversation, a file and line, or a state. The caller sets the four
// inputs, shows it modally and reads strCurrentToDoIndex afterwards.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vxa {

class Recordset;

// A title's length, in characters a reader sees.
constexpr int kTitleCharacters = 50;
constexpr int kTitleLeastCharacters = 2;

// The Index, as text, of the item saved last; "" until the first save.
QString& strCurrentToDoIndex();

class frmToDoAdd : public QDialog {
  Q_OBJECT
public:
  frmToDoAdd(Recordset& rsToDo, QWidget* parent = nullptr);

  // Inputs.
  QString strFileName;
  int lLine = 0;
  bool bAddNew = true;
  QString strStateName;

  // Sets the captions, options and texts from the inputs; runs at the show.
  void Form_Load();
  void chkUpdateScope_Click();
  void cmdSave_Click();

  QLineEdit* txtTitle() const { return txtTitle_; }
  QPlainTextEdit* txtDescription() const { return txtDescription_; }
  QCheckBox* chkUpdateScope() const { return chkUpdateScope_; }
  QRadioButton* optAddToDoScopeGlobal() const { return optGlobal_; }
  QRadioButton* optAddtoDoScopeFile() const { return optFile_; }
  QRadioButton* optAddtoDoScopeState() const { return optState_; }
  QPushButton* cmdSave() const { return cmdSave_; }

private:
  void enableScopeOptions(bool enable);
  void saveRecord();

  Recordset& rs_;
  QLineEdit* txtTitle_;
  QPlainTextEdit* txtDescription_;
  QCheckBox* chkUpdateScope_;
  QRadioButton *optGlobal_, *optConversation_, *optFile_, *optState_;
  QPushButton *cmdCancel_, *cmdSave_;
};

}  // namespace vxa
