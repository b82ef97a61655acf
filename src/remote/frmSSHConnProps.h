#pragma once
// The connection dialog: server, port, user name and password. It stays
// loaded, hidden, after it closes, and its boxes are where the rest of the
// program reads the connection values from.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vxa {

class frmSSHConnProps : public QDialog {
  Q_OBJECT
public:
  frmSSHConnProps();

  // True when the dialog was closed with OK.
  bool Executed = false;

  // Writes the connection settings key from the boxes and the explorer's
  // bookmarks; reads them back, creating the key when it is missing.
  void SaveSSHSettings();
  void LoadSSHSettings();

  QLineEdit* txtHost() const { return txtHost_; }
  QLineEdit* txtPort() const { return txtPort_; }
  QLineEdit* txtUsername() const { return txtUsername_; }
  QLineEdit* txtPassword() const { return txtPassword_; }
  QPushButton* btnOK() const { return btnOK_; }
  QPushButton* btnCancel() const { return btnCancel_; }

  // The port box is locked in the IDE and editable in the log viewer.
  void setPortEditable(bool editable);
  // The port box's check as it loses the focus: false (after a message, with
  // the box reset to "22") when it names no port (portRefusal says why).
  bool txtPort_Validate();

  void btnOK_Click();
  void btnCancel_Click();

protected:
  // For the log viewer's variant, which has its own load, save and
  // activation: the same dialog, built without reading the settings.
  struct WithoutLoad {};
  explicit frmSSHConnProps(WithoutLoad);

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Esc and the close box act as Cancel.
  void reject() override;

private:
  void Form_Load();
  void Form_Activate();

  QGroupBox* frmConnProps_;
  QLabel* lHost_;
  QLabel* Label1_;
  QLabel* lUsername_;
  QLabel* lPassword_;
  QLineEdit* txtHost_;
  QLineEdit* txtPort_;
  QLineEdit* txtUsername_;
  QLineEdit* txtPassword_;
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
};

// The one dialog, created (and loaded from the settings) on first use.
frmSSHConnProps& sshConnProps();
// Discards the dialog; the next use loads it from the settings again.
void unloadSshConnProps();

}  // namespace vxa
