/*
 * Builds the connection dialog's host, port, user name and password boxes in twips, and keeps one
 * copy that is created, and loaded from the connection settings key, on first use. Loading also
 * refills the SFTP explorer's remote path list from the stored bookmarks, and saving writes that
 * list back. Each show clears Executed and focuses the first box still needing input. OK sets
 * Executed only when host, port and user name pass their checks; Cancel, Esc and the close box
 * clear it, and both buttons hide the dialog rather than destroy it.
 */
#include "remote/frmSSHConnProps.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/lazywindow.h"
#include "platform/windowplace.h"
#include "remote/ConnectionSettings.h"
#include "remote/frmSFTPFileExplore.h"
#include "shell/RegistryAPI.h"
#include "shell/Command.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vxa {
namespace {

// The single dialog behind sshConnProps(); unloadSshConnProps() discards it, so the next get
// builds and loads a fresh one.
LazyWindow<frmSSHConnProps> instance;

// Names a procedure of this form for runStep and connectCommand.
ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmSSHConnProps")};
}

// The label becomes the box's buddy, so focus given to the label moves to the box.
QLineEdit* makeBox(QWidget* parent, const char* name, QLabel* label, const TwipsRect& rect) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  setGeometryTwips(box, rect);
  label->setBuddy(box);
  return box;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, const TwipsRect& rect) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  setGeometryTwips(label, rect);
  return label;
}

}  // namespace

// Builds the widgets through the WithoutLoad constructor, then reads the settings; the log
// viewer's variant calls only the WithoutLoad constructor.
frmSSHConnProps::frmSSHConnProps() : frmSSHConnProps(WithoutLoad{}) { Form_Load(); }

frmSSHConnProps::frmSSHConnProps(WithoutLoad) {
  setObjectName(QStringLiteral("frmSSHConnProps"));
  setWindowTitle(QStringLiteral("VXA Studio Quindle - New SSH connection"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSizeF(8.25);
  setFont(tahoma);
  setGeometryTwips(this, {0, 0, 4785, 3465});
  // Locks the size computed from 4785 by 3465 twips, so the dialog cannot be resized.
  setFixedSize(size());
  centreOnOwnerWhenShown(this);

  frmConnProps_ = new QGroupBox(QStringLiteral("Connection properties"), this);
  frmConnProps_->setObjectName(QStringLiteral("frmConnProps"));
  setGeometryTwips(frmConnProps_, {60, 60, 4695, 2805});

  // The boxes sit in the frame; their places are given relative to the dialog.
  auto inFrame = [](double left, double top, double width, double height) {
    // The frame sits at (60, 60) in the dialog, so for example the host label given at (240, 360)
    // lands at (180, 300) inside the frame.
    return TwipsRect{left - 60, top - 60, width, height};
  };
  lHost_ = makeLabel(frmConnProps_, "lHost", QStringLiteral("Host"), inFrame(240, 360, 735, 255));
  txtHost_ = makeBox(frmConnProps_, "txtHost", lHost_, inFrame(240, 600, 4215, 285));
  Label1_ = makeLabel(frmConnProps_, "Label1", QStringLiteral("Port"), inFrame(240, 960, 975, 255));
  txtPort_ = makeBox(frmConnProps_, "txtPort", Label1_, inFrame(240, 1200, 2175, 285));
  lUsername_ = makeLabel(frmConnProps_, "lUsername", QStringLiteral("Username"), inFrame(240, 1530, 975, 255));
  txtUsername_ = makeBox(frmConnProps_, "txtUsername", lUsername_, inFrame(240, 1770, 2175, 285));
  lPassword_ = makeLabel(frmConnProps_, "lPassword", QStringLiteral("Password"), inFrame(240, 2130, 1335, 255));
  txtPassword_ = makeBox(frmConnProps_, "txtPassword", lPassword_, inFrame(240, 2370, 2175, 285));
  txtPassword_->setEchoMode(QLineEdit::Password);

  btnOK_ = new QPushButton(QStringLiteral("OK"), this);
  btnOK_->setObjectName(QStringLiteral("btnOK"));
  setGeometryTwips(btnOK_, {2220, 3030, 1215, 375});
  btnOK_->setDefault(true);
  btnCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  setGeometryTwips(btnCancel_, {3540, 3030, 1215, 375});
  connectCommand(*btnOK_, where("btnOK_Click"), [this] { btnOK_Click(); }, nullptr, this);
  connectCommand(*btnCancel_, where("btnCancel_Click"), [this] { btnCancel_Click(); }, nullptr, this);

  // Lets eventFilter see the port box lose the focus and check it there.
  txtPort_->installEventFilter(this);
  // Starts locked; setPortEditable(true) unlocks it.
  setPortEditable(false);
}

void frmSSHConnProps::setPortEditable(bool editable) {
  txtPort_->setEnabled(editable);
  txtPort_->setReadOnly(!editable);
}

void frmSSHConnProps::Form_Load() {
  const ProcedureName here = where("Form_Load");
  // The port default runs as a separate step after the load, so it still applies when the load
  // returns early on a missing key or one of its steps fails.
  runStep(here, [&] { LoadSSHSettings(); });
  runStep(here, [&] {
    if (txtPort_->text().isEmpty()) txtPort_->setText(QStringLiteral("22"));
  });
}

void frmSSHConnProps::Form_Activate() {
  // Cleared on every show, so an OK from an earlier showing does not carry over.
  Executed = false;
  QLineEdit* focus = txtUsername_;
  // Focus order: an empty host wins, then an empty port; a filled user name sends focus on to the
  // password, and otherwise the user name box gets it.
  if (txtHost_->text().isEmpty())
    focus = txtHost_;
  else if (txtPort_->text().isEmpty())
    focus = txtPort_;
  else if (!txtUsername_->text().isEmpty())
    focus = txtPassword_;
  focus->setFocus();
}

void frmSSHConnProps::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
}

bool frmSSHConnProps::eventFilter(QObject* watched, QEvent* event) {
  // A locked port box is never checked; the event still goes on to the base filter, so it is not
  // consumed.
  if (watched == txtPort_ && event->type() == QEvent::FocusOut && !txtPort_->isReadOnly()) txtPort_Validate();
  return QDialog::eventFilter(watched, event);
}

bool frmSSHConnProps::txtPort_Validate() {
  // An empty text from portRefusal means the port is acceptable.
  const QString problem = portRefusal(txtPort_->text());
  if (problem.isEmpty()) return true;
  msgBox(problem);
  txtPort_->setText(QStringLiteral("22"));
  txtPort_->setFocus();
  return false;
}

void frmSSHConnProps::btnOK_Click() {
  // The port is checked here too, as Enter presses OK without the box
  // losing the focus; OK asks for a missing port in its own words.
  QString portProblem = portRefusal(txtPort_->text());
  // Only the missing-port refusal is reworded; any other refusal is shown as portRefusal gives it.
  if (portProblem == kNoPortText) portProblem = kPortZeroText;
  // Only the first failing check is reported, and the dialog then stays open with Executed
  // unchanged.
  if (txtHost_->text().isEmpty()) {
    msgBox(QStringLiteral("You must provide the server name or IP address of the remote Sombreline server"));
  } else if (!portProblem.isEmpty()) {
    msgBox(portProblem);
  } else if (txtUsername_->text().isEmpty()) {
    msgBox(QStringLiteral("You must provide a user name"));
  } else {
    Executed = true;
    hide();
  }
}

void frmSSHConnProps::btnCancel_Click() {
  Executed = false;
  hide();
}

// Routing Esc and the close box through Cancel means Executed is cleared and the dialog is hidden.
void frmSSHConnProps::reject() { btnCancel_Click(); }

void frmSSHConnProps::SaveSSHSettings() {
  const ProcedureName here = where("SaveSSHSettings");
  runStep(here, [&] {
    // An empty host leaves the stored server name as it was; the user name below is handled the
    // same way.
    if (!txtHost_->text().isEmpty())
      SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, QStringLiteral("Server Name"), 1, txtHost_->text());
  });
  runStep(here, [&] {
    // Only a port is stored: the key is shared with the log viewer.
    if (const int port = portNumber(txtPort_->text()))
      SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, QStringLiteral("Port"), 4, port);
  });
  runStep(here, [&] {
    if (!txtUsername_->text().isEmpty())
      SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, QStringLiteral("Login"), 1, txtUsername_->text());
  });
  runStep(here, [&] {
    // Written even for an empty password.
    SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, QStringLiteral("PWHash"), 1,
                pwHashFromPassword(txtPassword_->text()));
  });
  runStep(here, [&] {
    QComboBox* list = sftpFileExplore().txtRemotePath();
    QStringList items;
    // Every item of the explorer's remote path list is saved, in list order.
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, QStringLiteral("Bookmarks"), 1,
                bookmarksSetting(items));
  });
}

void frmSSHConnProps::LoadSSHSettings() {
  const ProcedureName here = where("LoadSSHSettings");
  bool keyExists = true;
  runStep(here, [&] {
    // A missing key is created, and nothing more is read: the boxes keep whatever text they
    // already hold.
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, kConnectionSettingsKey)) {
      keyExists = false;
      CreateRegKey(HKEY_LOCAL_MACHINE, kConnectionSettingsKey);
    }
  });
  if (!keyExists) return;
  runStep(here, [&] {
    txtHost_->setText(
        GetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, QStringLiteral("Server Name"), 1, QString())
            .toString());
  });
  runStep(here, [&] {
    // Port and user name are not read from the key; each load sets them to "22" and "root".
    txtPort_->setText(QStringLiteral("22"));
    txtUsername_->setText(QStringLiteral("root"));
  });
  runStep(here, [&] {
    const QString stored =
        GetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, QStringLiteral("PWHash"), 1, QString()).toString();
    // The box is cleared before the decoded password is set.
    txtPassword_->clear();
    txtPassword_->setText(passwordFromPWHash(stored));
  });
  QString bookmarks;
  // Clearing or filling the list would change the box's text as well; the
  // text changes only when the stored value names one.
  QString shownFolder;
  runStep(here, [&] {
    bookmarks =
        GetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, QStringLiteral("Bookmarks"), 1, QString()).toString();
    QComboBox* box = sftpFileExplore().txtRemotePath();
    // The typed folder is kept and put back after the clear, since clearing the list empties the
    // edit text.
    shownFolder = box->currentText();
    box->clear();
    box->setEditText(shownFolder);
  });
  runStep(here, [&] {
    const BookmarkList list = bookmarksFromSetting(bookmarks);
    QComboBox* box = sftpFileExplore().txtRemotePath();
    box->addItems(list.items);
    // For example, when the stored value names no folder, the folder that was showing before the
    // reload is restored.
    box->setEditText(list.setsText ? list.text : shownFolder);
  });
}

// The first call creates the dialog, and so also loads it from the settings.
frmSSHConnProps& sshConnProps() { return instance.get(); }

void unloadSshConnProps() { instance.unload(); }

}  // namespace vxa
