// The connection dialog and the connection settings key.
#include "platform/dataprotect.h"
#include "remote/ConnectionSettings.h"
#include "remote/consolefixture.h"
#include "remote/frmSFTPFileExplore.h"
#include "remote/frmSSHConnProps.h"
#include "shell/PasswordScrambler.h"
#include "shell/RegistryAPI.h"
#include "support/numberinputs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

class ConnPropsTest : public testing::Test {
protected:
  // The Software tree is removed so that the dialog's own first load has to create the settings
  // key.
  void SetUp() override {
    test::startAsFreshProgram();
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, "Software")) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "Software");
  }
  void TearDown() override { test::startAsFreshProgram(); }

  // Reads a string-type value and returns an empty string when it is absent.
  static QString stored(const QString& name) {
    return GetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, name, 1, QString()).toString();
  }
  // The key is created first so there is always a key to write into. Port values are stored with
  // type 4, the type the later numeric reads ask for.
  static void store(const QString& name, const QVariant& value, int type = 1) {
    CreateRegKey(HKEY_LOCAL_MACHINE, kConnectionSettingsKey);
    SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, name, type, value);
  }
  // The dialog loads the bookmarks into the explorer's path box, so the box's entries are the
  // loaded list.
  static QStringList bookmarkItems() {
    QStringList items;
    QComboBox* box = sftpFileExplore().txtRemotePath();
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }

  test::ScopedScriptedInteraction seam;
};

}  // namespace

TEST_F(ConnPropsTest, FirstLoadCreatesTheKeyAndShowsEmptyBoxesWithPort22) {
  frmSSHConnProps& dialog = sshConnProps();
  EXPECT_TRUE(bRegKeyExists(HKEY_LOCAL_MACHINE, kConnectionSettingsKey));
  EXPECT_EQ(dialog.windowTitle(), "VXA Studio Quindle - New SSH connection");
  EXPECT_EQ(dialog.txtHost()->text(), "");
  EXPECT_EQ(dialog.txtPort()->text(), "22");
  EXPECT_EQ(dialog.txtUsername()->text(), "");
  EXPECT_EQ(dialog.txtPassword()->text(), "");
  EXPECT_EQ(dialog.txtPassword()->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(dialog.btnOK()->isDefault());
}

// Each row meets one more check than the row before, so only the first unmet check reports. Port
// "0" is refused as missing, just like an empty port.
TEST_F(ConnPropsTest, OkChecksHostPortAndUserInThatOrder) {
  struct Case { QString host, port, user, message; } cases[] = {
      {"", "0", "", "You must provide the server name or IP address of the remote Sombreline server"},
      {"srv", "0", "", "You must provide a port number on the remote Sombreline server to use."},
      {"srv", "", "root", "You must provide a port number on the remote Sombreline server to use."},
      {"srv", "abc", "root", "Only numbers are allowed for the port"},
      {"srv", "22", "", "You must provide a user name"},
      {"srv", "22", "root", ""},
  };
  frmSSHConnProps& dialog = sshConnProps();
  for (const auto& c : cases) {
    seam->clear();
    // Executed is reset before each click, so one row's success cannot carry over into the next
    // row.
    dialog.Executed = false;
    dialog.txtHost()->setText(c.host);
    dialog.txtPort()->setText(c.port);
    dialog.txtUsername()->setText(c.user);
    dialog.txtPassword()->clear();
    if (!c.message.isEmpty()) seam->answerMessage(Answer::OK, c.message);
    dialog.btnOK()->click();
    EXPECT_EQ(dialog.Executed, c.message.isEmpty());
  }
  // Cancel leaves Executed false even though the last row had set it to true.
  dialog.btnCancel()->click();
  EXPECT_FALSE(dialog.Executed);
}

TEST_F(ConnPropsTest, EditablePortIsCheckedAndResetTo22) {
  frmSSHConnProps& dialog = sshConnProps();
  dialog.setPortEditable(true);
  struct Case { QString text, message; } cases[] = {
      {"", "You must supply a port"}, {"2x", "Only numbers are allowed for the port"}, {"2222", ""}};
  for (const auto& c : cases) {
    seam->clear();
    dialog.txtPort()->setText(c.text);
    if (!c.message.isEmpty()) seam->answerMessage(Answer::OK, c.message);
    EXPECT_EQ(dialog.txtPort_Validate(), c.message.isEmpty());
    // A refused text is replaced with "22"; an accepted one stays as it was typed.
    EXPECT_EQ(dialog.txtPort()->text(), c.message.isEmpty() ? c.text : "22");
  }
}

// The port box over the table of typed texts: the check on leaving the box,
// OK and the stored value agree. Only a port from 1 to 65535 passes and is
// stored; anything else is refused with the reason, and the stored port
// stays what it was.
TEST_F(ConnPropsTest, ThePortIsTheWholeNumberTypedOrRefused) {
  frmSSHConnProps& dialog = sshConnProps();
  dialog.setPortEditable(true);
  dialog.txtHost()->setText("srv");
  dialog.txtUsername()->setText("root");
  for (const test::NumberInput& input : test::numberInputs()) {
    SCOPED_TRACE(input.text.toStdString());
    // The port is stored as 2200 again before each input, so a refused input must leave 2200 in
    // place.
    store("Port", 2200, 4);
    const bool taken = input.takenIn(1, 65535);
    // The reason follows the kind of input: blank, not a number, exactly zero, and anything else
    // such as a negative or too large a number gives the range text.
    const QString reason = input.kind == test::NumberInput::Blank        ? kNoPortText
                           : input.kind == test::NumberInput::NotANumber ? kPortNotNumberText
                           : input.kind == test::NumberInput::Number && input.number == 0 ? kPortZeroText
                                                                                          : kPortRangeText;
    EXPECT_EQ(portRefusal(input.text), taken ? QString() : reason);
    EXPECT_EQ(portNumber(input.text), taken ? input.number : 0);
    // Leaving the box.
    seam->clear();
    dialog.txtPort()->setText(input.text);
    if (!taken) seam->answerMessage(Answer::OK, reason);
    EXPECT_EQ(dialog.txtPort_Validate(), taken);
    EXPECT_EQ(dialog.txtPort()->text(), taken ? input.text : "22");
    // OK, pressed with Enter while the box still holds the text.
    dialog.txtPort()->setText(input.text);
    dialog.Executed = false;
    // OK with a blank box reports the zero text rather than the no-port text, so the expected
    // answer is swapped for that one case.
    if (!taken) seam->answerMessage(Answer::OK, reason == kNoPortText ? kPortZeroText : reason);
    dialog.btnOK()->click();
    EXPECT_EQ(dialog.Executed, taken);
    // Every answer being used means each refusal showed exactly its one message.
    EXPECT_TRUE(seam->allAnswersUsed());
    // Saving after a refused OK must not write the refused port, so 2200 is still stored.
    dialog.SaveSSHSettings();
    EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Port", 4, 0).toInt(),
              taken ? input.number : 2200);
  }
}

TEST_F(ConnPropsTest, PasswordIsStoredProtectedAndReadBack) {
  // A password with a comma and quotes, and an empty one, each go through saving and a fresh
  // program's reload.
  for (const QString& password : {QString("s3cret, with 'quotes'"), QString()}) {
    test::startAsFreshProgram();
    frmSSHConnProps& dialog = sshConnProps();
    dialog.txtHost()->setText("server");
    dialog.txtUsername()->setText("admin");
    dialog.txtPassword()->setText(password);
    dialog.SaveSSHSettings();
    const QString pwHash = stored("PWHash");
    // Even an empty password is stored in protected form, and a non-empty one must not appear
    // inside it as plain text.
    EXPECT_TRUE(isProtected(pwHash));
    if (!password.isEmpty()) EXPECT_FALSE(pwHash.contains(password));

    // A fresh program makes the dialog load again from the stored key instead of keeping its
    // boxes.
    test::startAsFreshProgram();
    EXPECT_EQ(sshConnProps().txtPassword()->text(), password);
    EXPECT_EQ(sshConnProps().txtHost()->text(), "server");
  }
}

TEST_F(ConnPropsTest, OlderScrambledPasswordIsReadAndRewrittenProtected) {
  // The older form is the scrambler's output under its configured key number; loading decodes it,
  // and the next save replaces it with the protected form.
  store("PWHash", strScramble("old-pass", scramblerSettings().keyNumber, false));
  EXPECT_EQ(sshConnProps().txtPassword()->text(), "old-pass");
  sshConnProps().SaveSSHSettings();
  EXPECT_TRUE(isProtected(stored("PWHash")));
  test::startAsFreshProgram();
  EXPECT_EQ(sshConnProps().txtPassword()->text(), "old-pass");
}

// The stored Port and Login are ignored on load, so the boxes show 22 and root.
TEST_F(ConnPropsTest, StoredPortAndLoginNeverShow) {
  store("Port", 2222, 4);
  store("Login", "admin");
  EXPECT_EQ(sshConnProps().txtPort()->text(), "22");
  EXPECT_EQ(sshConnProps().txtUsername()->text(), "root");
}

TEST_F(ConnPropsTest, BookmarksRoundTripThroughTheExplorersList) {
  // Empty entries are dropped from the items, and because the first entry is empty the path text
  // stays at "/".
  store("Bookmarks", ",/opt/a,,/var/b,");
  sshConnProps();
  EXPECT_EQ(bookmarkItems(), (QStringList{"/opt/a", "/var/b"}));
  EXPECT_EQ(sftpFileExplore().txtRemotePath()->currentText(), "/") << "an empty first entry leaves the text";

  store("Bookmarks", "/opt/a,/var/b");
  sshConnProps().LoadSSHSettings();
  EXPECT_EQ(sftpFileExplore().txtRemotePath()->currentText(), "/opt/a");
  sshConnProps().SaveSSHSettings();
  EXPECT_EQ(stored("Bookmarks"), "/opt/a,/var/b");

  // Clearing the box saves an empty value, and loading that empty value brings back the single "/"
  // entry.
  sftpFileExplore().txtRemotePath()->clear();
  sshConnProps().SaveSSHSettings();
  EXPECT_EQ(stored("Bookmarks"), "");
  sshConnProps().LoadSSHSettings();
  EXPECT_EQ(bookmarkItems(), QStringList{"/"});
  EXPECT_EQ(sftpFileExplore().txtRemotePath()->currentText(), "/");
}
