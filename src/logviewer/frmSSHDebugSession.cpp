// The session of the main window: the connection at load and on request,
// the receive loop that feeds the pane, and the sends that start a log.
#include "logviewer/KeyboardAuthentication.h"
#include "logviewer/OutputBound.h"
#include "logviewer/OutputPane.h"
#include "logviewer/TailwickMain.h"
#include "logviewer/frmSSHConnProps.h"
#include "logviewer/frmSSHDebug.h"
#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/hostkeys.h"
#include "platform/interaction.h"
#include "platform/sshclient.h"
#include "remote/ConnectionSettings.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

namespace vxa::tailwick {
namespace {

const QString kLoginFailedText =
    QStringLiteral("Login failed - could be invalid credentials or a timing problem with the remote server");

// The authentication type a failed login names: password.
constexpr int kPasswordAuthentication = 2;

// The receive loop gathers what arrives and hands it to the pane in one
// piece at most this long, so each append costs the pane one repaint and
// its bound holds; and it gives the window its turn after this long, so a
// fast log never holds it.
constexpr qsizetype kBatchCharacters = kPaneCutLength;
constexpr int kReceiveSliceMilliseconds = 30;

// A fresh shell has greeted once its output has been quiet this long; it is
// not waited for longer than the cap.
constexpr int kGreetingQuietMilliseconds = 300;
constexpr int kGreetingCapMilliseconds = 5000;

}  // namespace

void frmSSHDebug::connectClient() {
  // These lines run on into whatever the pane holds: no line end is added.
  connect(client_.get(), &SshClient::outputReady, this, &frmSSHDebug::ClientSocket1_DataArrival);
  connect(client_.get(), &SshClient::authenticated, this, [this] { myLog(QStringLiteral("Authenticated")); });
  connect(client_.get(), &SshClient::authenticationFailed, this, [this] {
    myLog(QStringLiteral("Authentication failed - AuthenticationType = ") + QString::number(kPasswordAuthentication));
  });
  connect(client_.get(), &SshClient::errorOccurred, this,
          [this](const QString& message) { myLog(QStringLiteral("Client error=") + message); });
  connect(client_.get(), &SshClient::closed, this,
          [this](const QString& reason) { myLog(QStringLiteral("Connection closed. ") + reason); });
}

void frmSSHDebug::Form_Load() {
  const ProcedureName here = where("Form_Load");
  LoadSettings();
  Receiving = false;

  bool accepted = false;
  runStep(here, [&] {
    frmSSHConnProps& dialog = connectionDialog();
    interaction().showModal(&dialog);
    accepted = dialog.Executed;
  });
  if (!accepted) {
    myFinalExit(this, true);
    return;
  }

  ConnectToServer();
  // Stored before the login is tested, so the values of a failed login are
  // offered again at the next start.
  runStep(here, [&] { connectionDialog().SaveSSHSettings(); });
  doEvents();
  // The login has given its answer when ConnectToServer returns: an inactive
  // session will not become active by waiting.
  if (!client_->isActive()) msgBox(kLoginFailedText);

  runStep(here, [&] { txtOutput_->clearPane(); });
  Launch();
  runStep(here, [&] { show(); });
}

void frmSSHDebug::ConnectToServer() {
  // A failing step is passed over without a message; the outcome shows in
  // the session test of the caller.
  runSilently([&] {
    if (client_->isActive()) client_->close();
  });
  SshEndpoint endpoint;
  runSilently([&] {
    frmSSHConnProps& dialog = connectionDialog();
    endpoint.host = dialog.txtHost()->text();
    endpoint.port = portNumber(dialog.txtPort()->text());
    endpoint.user = dialog.txtUsername()->text();
    endpoint.password = dialog.txtPassword()->text();
    endpoint.keyboardInteractive = answerKeyboardQuestions;
  });
  runSilently([&] {
    outputSeen_ = false;
    if (client_->open(endpoint, hostkeys::askUserToTrust)) {
      ClientSocket1_DataArrival();
      // A shell takes what is typed only once it shows its first prompt.
      waitForShell(kGreetingQuietMilliseconds, kGreetingCapMilliseconds);
    } else {
      reportHostKeyRefusal();
    }
  });
  sleepMs(100);
  doEvents();
  sleepMs(100);
}

// A server whose key changed is refused; the user learns why, since the
// login failure that follows does not say.
void frmSSHDebug::reportHostKeyRefusal() {
  const HostKeyCheck& check = client_->lastHostKeyCheck();
  if (check.verdict == HostKeyVerdict::Changed) msgBox(check.message, QString(), Icon::Critical);
}

void frmSSHDebug::waitForShell(int quietMilliseconds, int capMilliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (client_->isActive() && clock.elapsed() < capMilliseconds) {
    if (outputSeen_ && lastOutput_.elapsed() >= quietMilliseconds) return;
    sleepMs(20);
    doEvents();
  }
}

void frmSSHDebug::ClientSocket1_DataArrival() {
  if (!client_->isActive() || Receiving) return;
  Receiving = true;
  bool more = false;
  // An error ends the loop without a message; the guard is always cleared so
  // later output is still read.
  runSilently([&] {
    QElapsedTimer clock;
    clock.start();
    QString batch;
    auto handOver = [&](qsizetype atLeast) {
      while (batch.size() >= atLeast && !batch.isEmpty()) {
        myLog(batch.left(kBatchCharacters));
        batch.remove(0, std::min(batch.size(), kBatchCharacters));
      }
    };
    for (;;) {
      const QString piece = client_->receive();
      if (piece.isEmpty()) break;
      outputSeen_ = true;
      lastOutput_.restart();
      batch += piece;
      handOver(kBatchCharacters);
      if (clock.elapsed() >= kReceiveSliceMilliseconds) {
        more = true;
        break;
      }
    }
    handOver(1);
  });
  Receiving = false;
  // Output may still wait in the session: the loop goes on once pending
  // window events have run.
  if (more) QTimer::singleShot(0, this, &frmSSHDebug::ClientSocket1_DataArrival);
}

void frmSSHDebug::endSession() {
  runSilently([&] {
    if (!client_->isActive()) return;
    client_->send(kInterrupt);
    client_->close();
  });
}

void frmSSHDebug::sendToSession(const QString& text) {
  if (!client_->send(text))
    throw RuntimeError(5, QStringLiteral("The SSH session to the server is not active"));
}

void frmSSHDebug::SendBtn_Click() {
  const ProcedureName here = where("SendBtn_Click");
  runStep(here, [&] { txtOutput_->clearPane(); });
  runStep(here, [&] { sendToSession(txtInput_->text() + QStringLiteral("\r\n")); });
}

void frmSSHDebug::Launch() {
  const ProcedureName here = where("Launch");
  runStep(here, [&] { txtOutput_->clearPane(); });
  if (!commandLineNamesLog(commandLine_)) {
    followLogItem(0);
    return;
  }
  runStep(here, [&] {
    // Refused, with nothing sent, when the path holds a control character.
    txtInput_->setText(followCommandForPath(commandLine_));
    setWindowTitle(captionForPath(connectionDialog().txtHost()->text(), commandLine_));
    SendBtn_Click();
  });
}

void frmSSHDebug::mnuConnectToNewServer_Click() {
  const ProcedureName here = where("mnuConnectToNewServer_Click");
  for (;;) {
    bool accepted = false;
    runStep(here, [&] {
      frmSSHConnProps& dialog = connectionDialog();
      dialog.Executed = false;
      // With the host emptied the dialog cannot confirm itself.
      dialog.txtHost()->clear();
      interaction().showModal(&dialog);
      accepted = dialog.Executed;
    });
    // The close box keeps the running session (Cancel has ended the program).
    if (!accepted) return;
    ConnectToServer();
    runStep(here, [&] { connectionDialog().SaveSSHSettings(); });
    doEvents();
    sleepMs(500);
    if (client_->isActive()) {
      runStep(here, [&] { txtOutput_->clearPane(); });
      Launch();
      return;
    }
    msgBox(kLoginFailedText);
  }
}

}  // namespace vxa::tailwick
