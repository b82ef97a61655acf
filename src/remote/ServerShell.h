#pragma once
// The IDE's one SSH session: an interactive shell on the server, logged in as
// the user of the connection dialog, into which every shell command of the
// program is typed. The window doubles as the debug console that shows what
// the shell says; it is visible only in debug mode.
#include "platform/sshclient.h"
#include "remote/RemoteCommand.h"

#include <QDateTime>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace vxa {

struct ProcedureName;

class ServerShell : public QMainWindow {
  Q_OBJECT
public:
  ServerShell();
  ~ServerShell() override;

  // Set once the connection has been asked for; nothing branches on it.
  bool Connected = false;
  // True while the receive loop runs: the guard against its re-entry.
  bool Receiving = false;
  // True once the shell has shown the root prompt since the last line was sent.
  bool bCommandComplete = false;

  // Sends the line in txtInput when the session is active.
  void SendBtn_Click();
  // Appends to the console in debug mode; does nothing otherwise.
  void myLog(const QString& strString);
  // Runs one shell command and waits for the prompt (see RemoteCommand.cpp).
  void CallRemoteFunction(const QString& strCommandString, int lMaxSeconds = 0);
  // The same, running `meanwhile` once the command is on its way, so that
  // work on the file session shares the wait for the shell's answer.
  void CallRemoteFunction(const QString& strCommandString, int lMaxSeconds, const std::function<void()>& meanwhile);
  // Types a command now and leaves the wait for it to the next
  // CallRemoteFunction of the same command, so that work in between (the
  // fetch of the file being compiled) shares the server's time. Any other
  // command lets it end first: the shell runs one line at a time. Nothing
  // is typed without an open session or for a line the shell would refuse;
  // the call that waits then does the work and says what is wrong.
  void sendAhead(const QString& strCommandString, int lMaxSeconds);
  // The compiles a caller is about to run, typed ahead (see CompileRun.cpp).
  void sendScriptCompileAhead(const QString& strPathToScript);
  void sendPhraseCompileAhead(const QString& strPathToPhrase);
  // Compile runs of the server's stub (see CompileRun.cpp): true when the
  // stub produced XML; the result files are fetched to the given local paths.
  bool bCompilePhrase(const QString& strPathToPhrase, const QString& strPathToErrFile,
                      const QString& strPathToXMLOutput);
  bool bCompileScript(const QString& strPathToScript, const QString& strPathToErrFile,
                      const QString& strPathToXMLOutput);

  // The window's load: the whole connection at start (see ConnectAtStart.cpp).
  // Ends the program when the dialog is cancelled or the login fails.
  // `startWork` runs once the dialog is answered: startWork(true) while the
  // logins run when they can run beside it, startWork(false) before the
  // exit when the dialog is cancelled.
  void Form_Load(const std::function<void(bool loggingIn)>& startWork = {});

  // Open, logged in, and the shell still running.
  bool bSessionActive() const;
  // bSessionActive, opening a shell that the server or the network ended
  // again first, as the user logged in at start. A shell that cannot be
  // opened is told as the connection being down (ConnectionDown.h).
  bool ensureSession();
  SshClient& Client() { return *client_; }

  QPlainTextEdit* txtOutput() const { return txtOutput_; }
  QLineEdit* txtInput() const { return txtInput_; }
  QPushButton* SendBtn() const { return SendBtn_; }
  QAction* mnuClearSSH() const { return mnuClearSSH_; }
  // The console's text as logged (with its CR LF line ends).
  const QString& consoleText() const { return consoleText_; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // Where an error in one of this window's procedures is reported; its
  // procedures are spread over several files, the name they report is one.
  static ProcedureName where(const char* procedure);
  void ConnectBtn_Click(bool bShellOnly, const std::function<void(bool)>& startWork = {});
  // Closes the shell; what was typed into it goes with it.
  void closeShell();
  // Closes the shell and opens it again, as the user logged in at start.
  // True when the session is active afterwards.
  bool reconnectShell();
  // The receive loop: takes every waiting piece of shell output.
  void ClientSocket1_DataArrival();
  // A fresh shell greets with its prompt; waiting for it keeps that prompt
  // from being taken for the end of the first command sent.
  void waitForGreeting();
  void mnuRemoteFileExplorer_Click();
  void mnuClearSSH_Click();
  void Form_Resize();
  bool fetchCompileResults(const char* procedure, int pollMilliseconds, const QString& timeoutText,
                           const QString& strPathToErrFile, const QString& strPathToXMLOutput);
  // A line typed into the shell: its limit in seconds, and when it went.
  struct TypedCommand {
    QString command;
    int lMaxSeconds = 0;
    QDateTime start;
  };
  void typeCommand(TypedCommand& sent);
  void sendCompileAhead(const std::function<QString()>& command);
  // Waits for the prompt after `sent`, typing it again into a new shell
  // when its limit passes (see RemoteCommand.cpp).
  void awaitCommand(TypedCommand sent);
  // Lets a command typed ahead that nobody waits for end.
  void settleTypedAhead(const TypedCommand& ahead);

  std::unique_ptr<SshClient> client_;
  // The login that worked: reconnects use it, not the dialog's boxes, which
  // the remote file explorer resets (to the user name "root").
  std::optional<SshEndpoint> loginEndpoint_;
  CommandCompletion completion_;
  // The command typed ahead that no call has waited for yet.
  std::optional<TypedCommand> typedAhead_;
  QString consoleText_;
  QPlainTextEdit* txtOutput_;
  QLineEdit* txtInput_;
  QPushButton* SendBtn_;
  QMenu* mnuView_;
  QAction* mnuRemoteFileExplorer_;
  QAction* mnuClearSSH_;
};

// The one session window, created on first use (without connecting).
ServerShell& serverShell();
bool serverShellLoaded();
// Discards the window with its session; for tests that start over.
void unloadServerShell();

// The main window's part of the debug view (the left pane's include tab),
// which the connection at start sets after the login; wired by the main window.
void setDebugViewHandler(std::function<void(bool bDebugMode)> handler);
void applyDebugView(bool bDebugMode);

}  // namespace vxa
