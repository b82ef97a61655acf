#include "remote/ServerShell.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/hostkeys.h"
#include "platform/interaction.h"
#include "platform/lazywindow.h"
#include "platform/menuitems.h"
#include "platform/ownthread.h"
#include "platform/sftpclient.h"
#include "platform/sshclient.h"
#include "remote/ConnectionDown.h"
#include "remote/ConnectionSettings.h"
#include "remote/ShellQuote.h"
#include "remote/SshConsoleText.h"
#include "remote/ProgramSftpService.h"
#include "remote/SftpService.h"
#include "remote/frmSFTPFileExplore.h"
#include "remote/frmSSHConnProps.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/Command.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace vxa {
namespace {

LazyWindow<ServerShell> instance;

const QString kCrLf = QStringLiteral("\r\n");

// A terminal's Enter key sends CR alone, and the terminal driver turns it
// into the newline that ends the line. Sending CR LF would be two Enters: the
// second runs an empty command whose extra prompt arrives after the first
// one, in time to be taken for the end of the next command sent.
const QString kEnter = QStringLiteral("\r");

// The authentication type the log names when a login fails: password.
constexpr int kPasswordAuthentication = 2;

// The error number of a connection or login that failed.
constexpr int kConnectFailed = 68;

// How long a fresh shell may take to show its first prompt.
constexpr int kGreetingWaitMilliseconds = 5000;
// The longest a wait for the shell's output goes without letting pending
// events run; output ends the step at once.
constexpr int kWaitStepMilliseconds = 20;

// The classic runtime's Str(): a number that is not negative gets one blank
// in front.
QString numberText(int number) { return (number >= 0 ? QStringLiteral(" ") : QString()) + QString::number(number); }

// The text to show when a session was refused because of the server's host
// key (a changed key, or the key record unreadable); empty otherwise. A key
// that the user chose not to trust needs no further message.
QString hostKeyRefusal(const HostKeyCheck& check) {
  if (check.verdict == HostKeyVerdict::Changed) return check.message;
  if (check.verdict == HostKeyVerdict::Error && !check.fingerprint.isEmpty()) return check.message;
  return QString();
}

// A connection or login that failed, with the advice the user can act on.
QString connectFailureText(const QString& reason, const ProcedureName& where) {
  return errorMessageText(kConnectFailed, reason, where) +
         QStringLiteral(".  Make sure the login, PW and server name are correct and that Sombreline 2.x is running "
                        "on that server");
}

// The shell's login on a thread of its own, beside the file session's: the
// client belongs to that thread during the login and comes back after it.
// The thread cannot ask about the server's key; a key it finds unrecorded
// leaves the login to be made again where it can.
class ShellLoginAlongside {
public:
  ShellLoginAlongside(SshClient& client, const SshEndpoint& endpoint)
      : thread_(startOnOwnThread(client, [&client, endpoint, this] {
          opened_ = client.open(endpoint, [this](const HostKeyCheck&) {
            keyNotRecorded_ = true;
            return false;
          });
        })) {}
  ~ShellLoginAlongside() { thread_->wait(); }
  // Waits for the login, with events running as a login here waits:
  // whether it opened the shell, or nothing when the key was not recorded.
  std::optional<bool> finish() {
    while (!thread_->wait(QDeadlineTimer(kWaitStepMilliseconds))) doEvents();
    if (!opened_ && keyNotRecorded_) return std::nullopt;
    return opened_;
  }

private:
  // Set before the thread that writes them starts.
  bool opened_ = false;
  bool keyNotRecorded_ = false;
  std::unique_ptr<QThread> thread_;
};

std::function<void(bool)>& debugViewHandler() {
  static std::function<void(bool)> handler;
  return handler;
}

}  // namespace

ProcedureName ServerShell::where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmSSHDebug")};
}

ServerShell::ServerShell() : client_(std::make_unique<SshClient>()) {
  setObjectName(QStringLiteral("frmSSHDebug"));
  setWindowTitle(QStringLiteral("VXA Studio Quindle - SSH Shell Debug"));
  resize(twipsToPixels(9960), twipsToPixels(3450));

  auto* central = new QWidget(this);
  setCentralWidget(central);
  txtOutput_ = new QPlainTextEdit(central);
  txtOutput_->setObjectName(QStringLiteral("txtOutput"));
  txtOutput_->setReadOnly(true);
  setGeometryTwips(txtOutput_, {0, 60, 7965, 1695});
  SendBtn_ = new QPushButton(QStringLiteral("Send"), central);
  SendBtn_->setObjectName(QStringLiteral("SendBtn"));
  SendBtn_->setDefault(true);
  setGeometryTwips(SendBtn_, {7020, 2160, 720, 390});
  txtInput_ = new QLineEdit(central);
  txtInput_->setObjectName(QStringLiteral("txtInput"));
  setGeometryTwips(txtInput_, {45, 2865, 7305, 300});

  mnuView_ = menuBar()->addMenu(QStringLiteral("View"));
  mnuView_->setObjectName(QStringLiteral("mnuView"));
  mnuRemoteFileExplorer_ = addNamedItem(mnuView_, "mnuRemoteFileExplorer", QStringLiteral("Remote File Explorer"));
  mnuClearSSH_ = addNamedItem(mnuView_, "mnuClearSSH", QStringLiteral("Clear SSH Output"));

  connectCommand(*SendBtn_, where("SendBtn_Click"), [this] { SendBtn_Click(); }, nullptr, this);
  connect(txtInput_, &QLineEdit::returnPressed, this, &ServerShell::SendBtn_Click);
  connectCommand(*mnuRemoteFileExplorer_, where("mnuRemoteFileExplorer_Click"),
                 [this] { mnuRemoteFileExplorer_Click(); }, nullptr, this);
  connectCommand(*mnuClearSSH_, where("mnuClearSSH_Click"), [this] { mnuClearSSH_Click(); }, nullptr, this);

  connect(client_.get(), &SshClient::outputReady, this, &ServerShell::ClientSocket1_DataArrival);
  connect(client_.get(), &SshClient::authenticated, this, [this] { myLog(QStringLiteral("Authenticated") + kCrLf); });
  connect(client_.get(), &SshClient::authenticationFailed, this, [this] {
    myLog(QStringLiteral("Authentication failed - AuthenticationType = ") + numberText(kPasswordAuthentication) + kCrLf);
  });
  connect(client_.get(), &SshClient::errorOccurred, this,
          [this](const QString& message) { myLog(QStringLiteral("Client error= ") + message + kCrLf); });
  connect(client_.get(), &SshClient::closed, this,
          [this](const QString& reason) { myLog(QStringLiteral("Connection closed. ") + reason + kCrLf); });
}

ServerShell::~ServerShell() = default;

bool ServerShell::bSessionActive() const { return client_->isActive(); }

bool ServerShell::ensureSession() { return bSessionActive() || (loginEndpoint_ && reconnectShell()); }

void ServerShell::ConnectBtn_Click(bool bShellOnly, const std::function<void(bool)>& startWork) {
  const ProcedureName here = where("ConnectBtn_Click");
  SshEndpoint endpoint;
  if (bShellOnly && loginEndpoint_) {
    endpoint = *loginEndpoint_;
  } else {
    runStep(here, [&] {
      frmSSHConnProps& props = sshConnProps();
      endpoint.host = props.txtHost()->text();
      endpoint.port = portNumber(props.txtPort()->text());
      endpoint.user = props.txtUsername()->text();
      endpoint.password = props.txtPassword()->text();
    });
  }

  // When the server's key is recorded, both sessions log in on threads of
  // their own while this thread does the caller's work. A first contact goes
  // on as it always did: its one question comes from the shell's login here,
  // and the file session follows once the key is settled.
  const bool fileSessionAlongside = !bShellOnly && hostkeys::isRecorded(endpoint.host.trimmed(), endpoint.port) &&
                                    sftpService().beginOpen(endpoint, hostkeys::askUserToTrust);
  std::optional<ShellLoginAlongside> shellAlongside;
  if (fileSessionAlongside) shellAlongside.emplace(*client_, endpoint);
  if (startWork) startWork(true);
  // The file picker is made while the logins run too: storing the settings
  // reads its bookmarks, and the start shows it next when it reopens no file.
  if (!bShellOnly) runStep(here, [] { sftpFileExplore(); });

  // A server whose key the user would not trust, or whose key changed, is
  // not asked about again by the file session, nor logged in to.
  bool keyRefused = false;
  runStep(here, [&] {
    bool declined = false;
    auto decide = [&declined](const HostKeyCheck& check) {
      declined = !hostkeys::askUserToTrust(check);
      return !declined;
    };
    completion_.begin();
    std::optional<bool> opened;
    if (shellAlongside) {
      opened = shellAlongside->finish();
      shellAlongside.reset();
      // What the client reported on the way is logged before what follows.
      QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    // A key the thread found unrecorded after all is asked about here.
    if (!opened) opened = client_->open(endpoint, decide);
    if (*opened) {
      loginEndpoint_ = endpoint;
      myLog(QStringLiteral("Client socket open") + kCrLf);
      ClientSocket1_DataArrival();
      waitForGreeting();
      return;
    }
    const QString refusal = hostKeyRefusal(client_->lastHostKeyCheck());
    keyRefused = declined || !refusal.isEmpty();
    if (!refusal.isEmpty()) msgBox(refusal, QString(), Icon::Critical);
    const SshFailure failure = client_->lastFailure();
    // A shell opened again for a command, on a server that cannot be
    // reached, is the connection being down: the command says that once.
    if (bShellOnly && failure == SshFailure::Network) {
      myLog(connectFailureText(client_->lastError(), where("ClientSocket1_Connect")) + kCrLf);
      tellConnectionDown();
    } else if (failure == SshFailure::Network || failure == SshFailure::Authentication) {
      msgBox(connectFailureText(client_->lastError(), where("ClientSocket1_Connect")));
    }
  });
  Connected = true;
  // open() returned with the shell greeting us (or failed): nothing is
  // left to wait for, only the events the login raised.
  runStep(here, [] { doEvents(); });
  if (bShellOnly) return;
  if (fileSessionAlongside) {
    // A refused key ends the start before the file session is tried: its
    // attempt alongside leaves no trace.
    if (keyRefused)
      sftpService().dropOpen();
    else if (sftpService().finishOpen() != SftpService::BackgroundOpen::KeyNotRecorded)
      return;
  }
  if (keyRefused) return;

  runStep(here, [&] {
    vxa::SftpClient& sftp = sftpService().SftpClient();
    if (sftp.open(endpoint, hostkeys::askUserToTrust)) return;
    const QString refusal = hostKeyRefusal(sftp.lastHostKeyCheck());
    if (!refusal.isEmpty()) msgBox(refusal, QString(), Icon::Critical);
  });
}

void ServerShell::closeShell() {
  // What was typed into the shell goes with it.
  typedAhead_.reset();
  runStep(where("CallRemoteFunction"), [&] {
    Client().close();
    Connected = false;
  });
}

bool ServerShell::reconnectShell() {
  closeShell();
  ConnectBtn_Click(true);
  return bSessionActive();
}

void ServerShell::waitForGreeting() {
  QElapsedTimer clock;
  clock.start();
  while (!completion_.complete() && client_->isActive() && clock.elapsed() < kGreetingWaitMilliseconds) {
    client_->waitForOutput(kWaitStepMilliseconds);
    doEvents();
  }
}

void ServerShell::ClientSocket1_DataArrival() {
  if (!client_->isActive() || Receiving) return;
  Receiving = true;
  // An error here ends the loop without a message; the guard is always
  // cleared so later output is still read.
  runSilently([&] {
    for (;;) {
      const QString piece = client_->receive();
      myLog(trimBlanks(piece));
      if (completion_.add(piece)) bCommandComplete = true;
      if (piece.isEmpty()) break;
    }
  });
  Receiving = false;
}

void ServerShell::SendBtn_Click() {
  const ProcedureName here = where("SendBtn_Click");
  runStep(here, [&] {
    if (!client_->isActive()) return;
    const QString line = txtInput_->text();
    // Control bytes would edit the terminal's line instead of reaching the
    // shell as text.
    if (containsControlCharacter(line)) {
      msgBox(controlCharacterRefusalText(line));
      return;
    }
    bCommandComplete = false;
    completion_.begin();
    client_->send(line + kEnter);
    myLog(line + kCrLf);
  });
}

void ServerShell::myLog(const QString& strString) {
  runStep(where("myLog"), [&] {
    if (!programVariables().bDebugMode || strString.isEmpty()) return;
    const qsizetype uncut = consoleText_.size() + strString.size();
    consoleText_ = consoleTextAfterLog(consoleText_, strString);
    // The box shows the text without its CRs; it is rebuilt only when the
    // text was cut.
    if (consoleText_.size() == uncut) {
      txtOutput_->moveCursor(QTextCursor::End);
      txtOutput_->insertPlainText(QString(strString).remove(QLatin1Char('\r')));
    } else {
      txtOutput_->setPlainText(QString(consoleText_).remove(QLatin1Char('\r')));
    }
    txtOutput_->moveCursor(QTextCursor::End);
    txtOutput_->ensureCursorVisible();
  });
}

void ServerShell::mnuRemoteFileExplorer_Click() {
  frmSFTPFileExplore& explorer = sftpFileExplore();
  explorer.bFoldersOnly = false;
  explorer.strStartRemoteFolder.clear();
  explorer.show();
}

void ServerShell::mnuClearSSH_Click() {
  consoleText_.clear();
  txtOutput_->clear();
}

void ServerShell::closeEvent(QCloseEvent* event) {
  event->ignore();
  // In debug mode the console is the program's visible life line: closing
  // it leaves the program the regular way, so unsaved edits are asked
  // about first; the answer may keep the program, and the console, running.
  if (programVariables().bDebugMode) {
    myFinalExit(true);
    return;
  }
  hide();
}

void ServerShell::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

void ServerShell::Form_Resize() {
  if (isMinimized()) return;
  const ProcedureName here = where("Form_Resize");
  const TwipsRect outer = geometryTwips(this);
  const double windowWidth = std::max(outer.width, 10.0);
  const double windowHeight = std::max(outer.height, 10.0);
  runStep(here, [&] {
    const TwipsRect now = geometryTwips(txtOutput_);
    setGeometryTwips(txtOutput_, {now.left, now.top, windowWidth - 85, windowHeight - 1275});
  });
  runStep(here, [&] {
    const TwipsRect now = geometryTwips(txtInput_);
    setGeometryTwips(txtInput_, {now.left, windowHeight - 1110, windowWidth - 975, now.height});
  });
  runStep(here, [&] {
    const TwipsRect now = geometryTwips(SendBtn_);
    setGeometryTwips(SendBtn_, {windowWidth - 870, windowHeight - 1155, now.width, now.height});
  });
}

ServerShell& serverShell() { return instance.get(); }

bool serverShellLoaded() { return instance.loaded(); }

void unloadServerShell() { instance.unload(); }

void setDebugViewHandler(std::function<void(bool)> handler) { debugViewHandler() = std::move(handler); }

void applyDebugView(bool bDebugMode) {
  if (debugViewHandler()) debugViewHandler()(bDebugMode);
}

}  // namespace vxa
