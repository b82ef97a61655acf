#include "logviewer/frmSSHConnProps.h"

#include "platform/errorstep.h"
#include "remote/ConnectionSettings.h"
#include "shell/RegistryAPI.h"
#include "shell/Command.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace vxa::tailwick {
namespace {

ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmSSHConnProps")};
}

QVariant stored(const char* name, int type, const QVariant& fallback) {
  return GetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, QString::fromLatin1(name), type, fallback);
}

void store(const char* name, int type, const QVariant& value) {
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, QString::fromLatin1(name), type, value);
}

}  // namespace

frmSSHConnProps::frmSSHConnProps(RequiredCallback<void()> cancelled)
    : vxa::frmSSHConnProps(WithoutLoad{}), cancelled_(std::move(cancelled)) {
  setPortEditable(true);
  connectCommand(*btnCancel(), where("btnCancel_Click"), [this] { cancel(); }, nullptr, this);
  Form_Load();
}

void frmSSHConnProps::Form_Load() {
  const ProcedureName here = where("Form_Load");
  runStep(here, [&] { LoadSSHSettings(); });
  runStep(here, [&] {
    if (txtPort()->text().isEmpty()) txtPort()->setText(QStringLiteral("22"));
  });
}

void frmSSHConnProps::LoadSSHSettings() {
  const ProcedureName here = where("LoadSSHSettings");
  bool keyExists = true;
  runStep(here, [&] {
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, kConnectionSettingsKey)) return;
    keyExists = false;
    CreateRegKey(HKEY_LOCAL_MACHINE, kConnectionSettingsKey);
  });
  if (!keyExists) return;
  runStep(here, [&] { txtHost()->setText(stored("Server Name", 1, QString()).toString()); });
  runStep(here, [&] { txtPort()->setText(QString::number(stored("Port", 4, 22).toInt())); });
  runStep(here, [&] { txtUsername()->setText(stored("Login", 1, QString()).toString()); });
  runStep(here, [&] {
    txtPassword()->clear();
    txtPassword()->setText(passwordFromPWHash(stored("PWHash", 1, QString()).toString()));
  });
}

void frmSSHConnProps::SaveSSHSettings() {
  const ProcedureName here = where("SaveSSHSettings");
  // An empty box, or a port box that names no port, leaves its stored value
  // as it was; the password is always written, an empty one too, and only in
  // the protected form.
  runStep(here, [&] {
    if (!txtHost()->text().isEmpty()) store("Server Name", 1, txtHost()->text());
  });
  runStep(here, [&] {
    // Only a port is stored: the key is shared with the IDE.
    if (const int port = portNumber(txtPort()->text())) store("Port", 4, port);
  });
  runStep(here, [&] {
    if (!txtUsername()->text().isEmpty()) store("Login", 1, txtUsername()->text());
  });
  runStep(here, [&] { store("PWHash", 1, pwHashFromPassword(txtPassword()->text())); });
}

void frmSSHConnProps::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
}

void frmSSHConnProps::Form_Activate() {
  Executed = false;
  for (QLineEdit* box : {txtHost(), txtPort(), txtUsername(), txtPassword()}) {
    if (box->text().isEmpty()) {
      box->setFocus();
      return;
    }
  }
  // Every box is filled: the dialog presses its own OK. It does so once the
  // modal loop runs, as a dialog hidden while it is being shown would leave
  // that loop waiting for nothing.
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) btnOK_Click();
  });
}

void frmSSHConnProps::closeEvent(QCloseEvent* event) {
  Executed = false;
  hide();
  event->accept();
}

void frmSSHConnProps::reject() {
  btnCancel_Click();
  cancel();
}

void frmSSHConnProps::cancel() {
  cancelled_();
}

}  // namespace vxa::tailwick
