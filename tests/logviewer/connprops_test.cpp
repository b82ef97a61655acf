// The log viewer's connection dialog offscreen: reading the shared
// settings as stored, confirming itself when every box is filled, writing
// only what was entered, and Cancel against the close box.
#include "logviewer/hangbound.h"
#include "logviewer/frmSSHConnProps.h"
#include "logviewer/frmSSHDebug.h"
#include "platform/dataprotect.h"
#include "platform/forms.h"
#include "platform/profile.h"
#include "remote/ConnectionSettings.h"
#include "remote/testserver_env.h"
#include "shell/RegistryAPI.h"
#include "support/numberinputs.h"
#include "support/scriptedinteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

namespace {

QVariant stored(const QString& name) {
  return GetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, name, name == "Port" ? 4 : 1, QVariant());
}

void store(const QString& name, const QVariant& value) {
  CreateRegKey(HKEY_LOCAL_MACHINE, kConnectionSettingsKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, name, name == "Port" ? 4 : 1, value);
}

class TailwickConnPropsTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(registry.isValid());
    saved = qgetenv("VXA_REGISTRY_DIR");
    qputenv("VXA_REGISTRY_DIR", QFile::encodeName(registry.path()));
  }
  void TearDown() override { qputenv("VXA_REGISTRY_DIR", saved); }

  void storeComplete(int port = 2222) {
    store("Server Name", "logs.example");
    store("Port", port);
    store("Login", "operator");
    store("PWHash", pwHashFromPassword("secret"));
  }

  QTemporaryDir registry;
  QByteArray saved;
  test::ScopedScriptedInteraction seam;
};

TEST_F(TailwickConnPropsTest, WithoutAKeyItIsCreatedAndTheHostIsAskedFor) {
  tailwick::frmSSHConnProps dialog{[] {}};
  EXPECT_TRUE(bRegKeyExists(HKEY_LOCAL_MACHINE, kConnectionSettingsKey));
  EXPECT_EQ(dialog.txtHost()->text(), "");
  EXPECT_EQ(dialog.txtPort()->text(), "22");
  EXPECT_FALSE(dialog.txtPort()->isReadOnly());
  dialog.show();
  // A dialog that confirms itself does so by a call it posts when shown.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(dialog.focusWidget(), dialog.txtHost());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.Executed);
}

TEST_F(TailwickConnPropsTest, CompleteSettingsAreReadAsStoredAndConfirmThemselves) {
  storeComplete();
  tailwick::frmSSHConnProps dialog{[] {}};
  EXPECT_EQ(dialog.txtHost()->text(), "logs.example");
  EXPECT_EQ(dialog.txtPort()->text(), "2222");
  EXPECT_EQ(dialog.txtUsername()->text(), "operator");
  EXPECT_EQ(dialog.txtPassword()->text(), "secret");
  dialog.show();
  EXPECT_TRUE(test::waitFor([&] { return !dialog.isVisible(); }, test::kHangMs));
  EXPECT_TRUE(dialog.Executed);
  EXPECT_EQ(seam->messages(), QStringList{});
}

TEST_F(TailwickConnPropsTest, StoredPortZeroIsRefusedByTheDialogsOwnOk) {
  storeComplete(0);
  tailwick::frmSSHConnProps dialog{[] {}};
  seam->answerMessage(Answer::OK, "You must provide a port number on the remote Sombreline server to use.");
  dialog.show();
  ASSERT_TRUE(test::waitFor([&] { return seam->allAnswersUsed(); }, test::kHangMs)) << "its own OK refuses the port";
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.Executed);
}

// The port typed over the table of texts: OK takes only a port from 1 to
// 65535, and only such a port reaches the key the IDE shares; "1e3" is not
// port 1, "65536" and "-1" are never stored.
TEST_F(TailwickConnPropsTest, ThePortIsTheWholeNumberTypedOrRefused) {
  storeComplete();
  tailwick::frmSSHConnProps dialog{[] {}};
  for (const test::NumberInput& input : test::numberInputs()) {
    SCOPED_TRACE(input.text.toStdString());
    store("Port", 2222);
    seam->clear();
    const bool taken = input.takenIn(1, 65535);
    dialog.txtPort()->setText(input.text);
    dialog.Executed = false;
    if (!taken) seam->answerMessage(Answer::OK, portRefusal(input.text) == kNoPortText ? kPortZeroText : portRefusal(input.text));
    dialog.btnOK()->click();
    EXPECT_EQ(dialog.Executed, taken);
    EXPECT_TRUE(seam->allAnswersUsed());
    dialog.SaveSSHSettings();
    EXPECT_EQ(stored("Port").toInt(), taken ? input.number : 2222);
  }
}

TEST_F(TailwickConnPropsTest, SavingWritesOnlyFilledBoxesAndAlwaysTheProtectedPassword) {
  storeComplete();
  store("Bookmarks", "/opt,/var");
  tailwick::frmSSHConnProps dialog{[] {}};
  dialog.txtUsername()->clear();
  dialog.txtPort()->setText("2200");
  dialog.txtPassword()->clear();
  dialog.SaveSSHSettings();
  EXPECT_EQ(stored("Login").toString(), "operator");
  EXPECT_EQ(stored("Port").toInt(), 2200);
  EXPECT_EQ(stored("Bookmarks").toString(), "/opt,/var");
  EXPECT_TRUE(isProtected(stored("PWHash").toString()));
  EXPECT_EQ(passwordFromPWHash(stored("PWHash").toString()), "");
}

TEST_F(TailwickConnPropsTest, CancelEndsTheProgramAndTheCloseBoxOnlyCloses) {
  int ended = 0;
  tailwick::frmSSHConnProps dialog{[&] { ++ended; }};
  dialog.show();
  dialog.close();
  EXPECT_FALSE(dialog.Executed);
  EXPECT_EQ(ended, 0);
  dialog.show();
  dialog.btnCancel()->click();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TailwickConnPropsTest, CancelAtStartSavesTheWindowSettingsAndEnds) {
  tailwick::frmSSHDebug window;
  seam->answerForm([](QWidget* form) { form->findChild<QPushButton*>("btnCancel")->click(); });
  EXPECT_THROW(window.Form_Load(), ProcessEnded);
  EXPECT_TRUE(QFile::exists(registry.path() + "/Tailwick.ini"));
  EXPECT_FALSE(window.isVisible());
}

// Shown at start, before its owner, the dialog lies centred on the place
// its owner takes, and again on the owner wherever it has gone since; a
// fixed dialog frame with a title and a close box, no minimise or maximise
// box.
TEST_F(TailwickConnPropsTest, CentredOnItsOwnerWithoutMinimiseOrMaximiseBox) {
  const std::pair<const char*, const char*> place[] = {{"Left", "1500"}, {"Top", "900"}, {"Width", "9000"}, {"Height", "6000"}};
  for (const auto& [name, twips] : place) SaveSetting("Tailwick", "Settings", name, twips);
  tailwick::frmSSHDebug owner;
  owner.LoadSettings();
  tailwick::frmSSHConnProps& dialog = owner.connectionDialog();
  dialog.show();
  QCoreApplication::processEvents();
  // Centred to the half pixel that odd sizes leave.
  auto offCentre = [&](const QRect& on) {
    const QPointF off = QRectF(dialog.frameGeometry()).center() - QRectF(on).center();
    return std::max(std::abs(off.x()), std::abs(off.y()));
  };
  EXPECT_LE(offCentre(QRect(100, 60, 600, 400)), 0.5) << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
  dialog.hide();
  owner.show();
  owner.move(20, 30);
  QCoreApplication::processEvents();
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_LE(offCentre(owner.frameGeometry()), 0.5) << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();

  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

}  // namespace
