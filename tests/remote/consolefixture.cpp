/*
 * Gives the SSH console tests a freshly started program and their own path to server files.
 * startAsFreshProgram installs start-up services backed by one idle main window, unloads the
 * shell, the dialog and every session window, and resets the program variables. The server file
 * helpers share one static SftpClient that is opened apart from the code under test, and they turn
 * any exception into an empty, false or zero result. ConsoleTest::SetUp runs the base setup,
 * resets the program and then copies the compile stub in, and connectAsUser queues its answers
 * before Form_Load asks for them.
 */
#include "remote/consolefixture.h"

#include "platform/forms.h"
#include "platform/sftpclient.h"
#include "remote/CompileRun.h"
#include "remote/frmSFTPDebug.h"
#include "remote/ProgramSftpService.h"
#include "remote/frmSFTPFileExplore.h"
#include "remote/frmSSHConnProps.h"
#include "remote/ServerShell.h"
#include "shell/ProgramVariables.h"
#include "shell/StartupPorts.h"
#include "shell/frmSplash.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace vxa::test {
namespace {

// One object serves as both the main form and the documents port; every call does nothing, no
// editor reports a change and saveAll reports success, so the exit procedure finds nothing to ask
// about.
class IdleMainForm : public MainFormPort, public DocumentsPort {
public:
  QWidget* widget() override { return nullptr; }
  void setFileChangeHistoryEnabled(bool) override {}
  void setShowGraphEnabled(bool) override {}
  void LoadUpMainForm() override {}
  void prepareMainForm() override {}
  void showMainForm() override {}
  bool anyEditorModified() override { return false; }
  bool saveAll(bool) override { return true; }
  void SaveSettings() override {}
};

// Opened with host keys of its own, so it never records the server's key
// where the code under test looks for it.
SftpClient& files() {
  // The static pointer is never deleted, so the client lives for the whole test process and is
  // reopened only when it is no longer active.
  static SftpClient* client = new SftpClient;
  if (!client->isActive()) {
    QTemporaryDir keys;
    // The registry folder is moved to a temporary folder only while the client opens and then
    // restored, so a key trusted on first contact lands in a folder that is removed when keys goes
    // out of scope.
    const QByteArray saved = qgetenv("VXA_REGISTRY_DIR");
    qputenv("VXA_REGISTRY_DIR", QFile::encodeName(keys.path()));
    client->open(testServerEnv()->endpoint, trustFirstContact);
    qputenv("VXA_REGISTRY_DIR", saved);
  }
  return *client;
}

}  // namespace

void startAsFreshProgram() {
  // A static local lets the capture-less lambdas below return a reference to it.
  static IdleMainForm idle;
  StartupServices services;
  services.mainForm = []() -> MainFormPort& { return idle; };
  services.documents = []() -> DocumentsPort& { return idle; };
  services.existingMainWindow = []() -> QWidget* { return nullptr; };
  setStartupServices(services);
  unloadServerShell();
  unloadSshConnProps();
  unloadSftpService();
  unloadSftpDebug();
  unloadSftpFileExplore();
  unloadSplash();
  resetProgramVariables();
}

ScriptedInteraction::FormScript answerConnectionDialog(const DialogEntry& entry) {
  return [entry](QWidget* form) {
    // Only boxes whose optional value is present are written; an empty optional keeps what the
    // dialog loaded.
    auto set = [form](const char* name, const std::optional<QString>& value) {
      if (value) form->findChild<QLineEdit*>(name)->setText(*value);
    };
    set("txtHost", entry.host);
    set("txtUsername", entry.user);
    set("txtPassword", entry.password);
    form->findChild<QPushButton*>(entry.ok ? "btnOK" : "btnCancel")->click();
  };
}

QByteArray readServerFile(const QString& path) {
  QTemporaryFile local;
  // Both a failed temporary file and a failed download give an empty array, which looks the same
  // as an empty server file.
  if (!local.open()) return {};
  try {
    files().download(path, local.fileName());
  } catch (const std::exception&) {
    return {};
  }
  QFile copy(local.fileName());
  copy.open(QIODevice::ReadOnly);
  return copy.readAll();
}

bool writeServerFile(const QString& path, const QByteArray& bytes, quint32 mode) {
  QTemporaryFile local;
  if (!local.open()) return false;
  local.write(bytes);
  // The flush puts the bytes on disk before upload reads the file by its name.
  local.flush();
  try {
    files().upload(local.fileName(), path);
    // If chmod throws after the upload succeeded, the result is false even though the file is
    // already on the server.
    files().chmod(path, mode);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void removeServerFile(const QString& path) {
  try {
    // Errors are ignored, so removing a file that does not exist is not a failure.
    files().remove(path);
  } catch (const std::exception&) {
  }
}

bool serverFileExists(const QString& path) { return files().exists(path); }

quint32 serverFileMode(const QString& path) {
  try {
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits; 0 means the stat failed.
    return files().stat(path).permissions & 07777;
  } catch (const std::exception&) {
    return 0;
  }
}

QStringList lastStubArguments() {
  const QStringList lines =
      QString::fromUtf8(readServerFile(kServerLogFolder + "VXAStudioStub.log")).split('\n');
  // Only the last header counts: for a header ending in "argc=2", the next two lines are returned,
  // and mid returns fewer when the log ends early.
  const qsizetype header = lines.lastIndexOf(QRegularExpression("^--- .* argc=\\d+$"));
  if (header < 0) return {};
  const int argc = lines[header].section('=', -1).toInt();
  return lines.mid(header + 1, argc);
}

void ConsoleTest::SetUp() {
  RemoteTest::SetUp();
  if (IsSkipped()) return;
  startAsFreshProgram();
  QDir(programFolder()).mkpath(".");
  const QString stub = appPath(kCompileStubLocalName);
  // The old stub is removed first because QFile::copy does not overwrite an existing file.
  QFile::remove(stub);
  ASSERT_TRUE(QFile::copy(VXA_SOURCE_DIR "/resources/program/VXAStudioStub", stub));
}

void ConsoleTest::TearDown() {
  // A skipped test never ran SetUp, so there is nothing to reset.
  if (!IsSkipped()) startAsFreshProgram();
  RemoteTest::TearDown();
}

void ConsoleTest::connectAsUser(bool firstContact) {
  // Both answers are queued before Form_Load, which shows the connection dialog and then the
  // question on the server's key; Yes trusts that key.
  seam->answerForm(answerConnectionDialog({endpoint().host, endpoint().user, endpoint().password}));
  if (firstContact) seam->answerMessage(Answer::Yes);
  serverShell().Form_Load();
  ASSERT_TRUE(serverShell().bSessionActive());
  ASSERT_TRUE(sftpService().bSessionActive());
}

}  // namespace vxa::test
