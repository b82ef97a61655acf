#pragma once
// The log viewer's connection dialog: the IDE's dialog with the port box
// editable, its own reading and writing of the shared connection settings
// (port and user name as stored, the bookmarks left alone), and a dialog
// that confirms itself when every box is filled, so a viewer started after
// the IDE connects without asking.
#include "platform/requiredcallback.h"
#include "remote/frmSSHConnProps.h"

namespace vxa::tailwick {

class frmSSHConnProps : public vxa::frmSSHConnProps {
  Q_OBJECT
public:
  // Cancel and Esc end the program, wherever the dialog was opened; the
  // main window says what ending means. The close box only closes.
  explicit frmSSHConnProps(RequiredCallback<void()> cancelled);

  void LoadSSHSettings();
  void SaveSSHSettings();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  void Form_Load();
  void Form_Activate();
  void cancel();

  RequiredCallback<void()> cancelled_;
};

}  // namespace vxa::tailwick
