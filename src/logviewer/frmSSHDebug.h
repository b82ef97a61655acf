#pragma once
// Tailwick's main window: an SSH shell session to the server in which a
// "tail -f" command runs, and one large pane that shows whatever the session
// sends. The View menu switches between the server's logs; the pane can be
// paused, cleared, copied and highlighted.
#include "logviewer/FollowPosition.h"
#include "logviewer/LogFollowing.h"
#include "logviewer/PendingOutput.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace vxa {
class SshClient;
struct ProcedureName;
}

namespace vxa::tailwick {

class OutputPane;
class frmSSHConnProps;
class frmOptions;
class frmHelp;

class frmSSHDebug : public QMainWindow {
  Q_OBJECT
public:
  // commandLine: everything after the program's name, as one text, in the
  // bytes the program was given (a path need not be UTF-8).
  explicit frmSSHDebug(const QByteArray& commandLine = QByteArray());
  ~frmSSHDebug() override;

  // True while the receive loop runs: the only guard against its re-entry.
  bool Receiving = false;
  // The pane's colours as colour references (see TailwickSettings.h).
  int lForeColor = 0;
  int lBackColor = 16777215;
  int lHighlightColor = 255;

  // The window's load: settings, the connection dialog, the connection, the
  // session test and the first log. Ends the program when the dialog is not
  // accepted. The window is shown at its end.
  void Form_Load();

  // Follows the log named on the command line, or the default log.
  void Launch();
  // Empties the pane and sends the follow command in txtInput.
  void SendBtn_Click();
  // Appends a piece of text to the pane, after the received output that
  // waits for the pane's next update.
  void myLog(const QString& strString);
  void SaveSettings();
  void LoadSettings();
  // On the way out: stops the running command and ends the session, so
  // nothing of this viewer keeps running on the server.
  void endSession();
  // How long a lost connection is tried again, in all, and how far apart
  // the tries are. Tests shorten it.
  void setReconnectSchedule(int totalMilliseconds, int delayMilliseconds);

  // Menu commands.
  void mnuConnectToNewServer_Click();
  void mnuExit_Click();
  void mnuAlwaysOnTop_Click();
  void mnuOptions_Click();
  void mnuSelectAll_Click();
  void mnuCopy_Click();
  void mnuPauseAll_Click();
  void mnuSetColor_Click();
  void mnuClearSSH_Click();
  void mnuReload_Click();
  void mnuHelp_Click();
  void mnuAbout_Click();
  // A live View item, by its index in logItems().
  void followLogItem(int index);
  // The popup menu as a right-button press in the pane opens it.
  void txtOutput_MouseDown(const QPoint& globalPosition);

  vxa::SshClient& Client() { return *client_; }
  frmSSHConnProps& connectionDialog();
  OutputPane* txtOutput() const { return txtOutput_; }
  QLineEdit* txtInput() const { return txtInput_; }
  QAction* viewItem(int index) const { return viewItems_.at(index); }
  QMenu* mnuPopup() const { return mnuPopup_; }
  // Whether "Pause auto scrolling" is checked: the pause mode.
  bool paused() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // Where an error in one of this window's procedures is reported; its
  // procedures are spread over several files, the name they report is one.
  static ProcedureName where(const QString& procedure);
  void createMenus();
  void connectClient();
  void ConnectToServer();
  // Output is waiting: read now, or in a moment during a flood.
  void ClientSocket1_DataArrival();
  // Reads what the session has, for a slice of time at most.
  void receivePass();
  // Received output reaches the pane in one update per frame at most: the
  // receive loop queues it, a timer shows it, sooner once the output has
  // gone quiet (see nextUpdateDelay). Says whether the update is due at
  // once.
  bool schedulePaneUpdate(bool streaming);
  void outputWentQuiet();
  // The timer's update: what waits in the session first, then the pane.
  void updatePane();
  // Puts what waits for the pane into it (a slice of it during a flood).
  void showUpdate();
  void showPendingOutput();
  // Empties the pane, with the output that waited for it.
  void clearOutput();
  // Waits, processing events, until the shell has said something since
  // outputSeen_ was cleared and then kept quiet for quietMilliseconds;
  // capMilliseconds at most.
  void waitForShell(int quietMilliseconds, int capMilliseconds);
  void ClearViewChecks();
  void Form_Resize();
  // Sends a text to the session; a send that fails raises the error that
  // the calling step reports.
  void sendToSession(const QString& text);
  void sendToSession(const QByteArray& bytes);
  void reportHostKeyRefusal();

  // Following by position. A follow of one file is typed as a command that
  // opens the file once and says where in it the follow begins; the output
  // then tells how far the pane has got. A follow of a pattern (`pattern`)
  // says when it begins or waits for a file to match.
  void startFollowing(const QByteArray& path, bool pattern = false);
  // The command that starts the follow afresh.
  QByteArray followCommandToType() const;
  // Stops the command that runs in the shell, for another follow. Should
  // the shell end with it, a fresh session is opened: a switch is no
  // outage.
  void stopFollowing();
  // After Ctrl-C: whether the shell reads its lines again, asked by a line
  // that only the shell answers, and waited for until its next prompt.
  bool shellAnswers();
  // Whether the connection is down and being renewed by itself.
  bool awaitingReconnect() const;
  // Looks for that answer in what the session sent.
  void noteShellAnswer(QByteArrayView received);
  // A follow's command has not said how it began in good time: what came is
  // shown, and the pane says so.
  void startVerdictWait();
  void verdictOverdue();
  // The pane and the status bar say that the log is not being followed.
  void showNotFollowed();
  // The pane and the status bar say that the follow did not start, or
  // stopped, and why.
  void showStopped(const QString& text);
  // The pane and the status bar say that the follow waits, and for what.
  void showWaiting(const QString& text);
  // What a follow said of its path, in the pane (and the status bar when
  // nothing is followed).
  void showFollowNotice(FollowNotice notice);
  // The command line as a path, for the reader.
  QString commandLinePath() const;
  // The server and login the dialog's fields name, to tell whether a new
  // connection goes back to the server of the running follow.
  QString serverName();
  // Connection lost without being asked: try again every so often, as the
  // "Connect to new server" loop would, without the dialog.
  void connectionLost();
  void reconnectByItself();
  // Before connecting again to the server of the broken follow: the new
  // shell's greeting is not shown; then the marker line and the follow from
  // the first byte not shown.
  void prepareResume();
  void resumeFollowing();
  void showResumeMarker(ResumeOutcome outcome);
  // A line of its own in the pane, after everything received so far.
  void showMarker(const QString& marker);
  // Text that starts on a line of its own, after everything received so far.
  void logOnOwnLine(const QString& text);
  // The status bar's message ("" clears it); the bar appears with the first.
  void showStatus(const QString& text);
  // What Launch would follow now.
  QString launchCommand() const;

  QByteArray commandLine_;
  // The follow that runs: its one file ("" for a pattern), its path or
  // pattern as the reader knows it, and its position.
  QByteArray followedFile_;
  QByteArray followedPath_;
  QString followCommand_;
  // What is typed for it: the command that follows by position, for one file.
  QByteArray typedCommand_;
  FollowPosition position_;
  // The server of the running follow, and the command that goes on with it
  // once the next connection is up.
  QString followServer_;
  // The host of the session that follows, as it was connected to.
  QString sessionHost_;
  QByteArray resumeWith_;
  // Whether the running follow's command reached the server: only such a
  // follow is renewed after an outage, and said to be.
  bool followSent_ = false;
  // How many follows were started, to tell one chosen during a reconnection.
  int followsStarted_ = 0;
  QTimer* verdictTimer_ = nullptr;
  // Whether the pane has said that the log comes the slower way since it
  // was last emptied: it is said once.
  bool fallbackSaid_ = false;
  // Whether the resume goes on by position, its marker waiting for the
  // server's verdict on the file.
  bool resumeByPosition_ = false;
  // Automatic reconnection: its timer, since when and for how long in all it
  // tries, and whether a try is under way (its connection messages are not
  // shown; the marker says it).
  QTimer* reconnectTimer_ = nullptr;
  QElapsedTimer sinceConnectionLost_;
  int reconnectTotalMilliseconds_ = 0;
  // The status bar's text, which wraps rather than being cut.
  QLabel* lblConnectionStatus_ = nullptr;
  bool reconnecting_ = false;
  // Whether a follow is being stopped for another: the shell ending then is
  // no outage.
  bool switching_ = false;
  // The shell's answer awaited ("" when none is), what may hold the start of
  // it, and whether it came.
  QByteArray answerAwaited_;
  QByteArray answerTail_;
  bool answered_ = false;
  // Output received and not yet shown, the buffer each read goes into, the
  // timer of the next pane update, when the last one ended and what it cost.
  PendingOutput pending_;
  QByteArray received_;
  QTimer* paneTimer_ = nullptr;
  // Runs out when the session has sent nothing for kQuietMilliseconds.
  QTimer* quietTimer_ = nullptr;
  // The read that waits for more of a flood, and what the last pass took.
  QTimer* floodReadTimer_ = nullptr;
  qsizetype lastPassBytes_ = 0;
  QElapsedTimer sinceUpdate_;
  qint64 updateCost_ = 0;
  // When the session last sent something, and whether it has since it opened.
  QElapsedTimer lastOutput_;
  bool outputSeen_ = false;
  std::unique_ptr<vxa::SshClient> client_;
  frmSSHConnProps* connProps_ = nullptr;
  frmOptions* options_ = nullptr;
  frmHelp* help_ = nullptr;
  OutputPane* txtOutput_;
  QLineEdit* txtInput_;
  QPushButton* SendBtn_;
  QList<QAction*> viewItems_;
  QAction *mnuConnectToNewServer_, *mnuAlwaysOnTop_, *mnuExit_;
  QAction *mnuOptions_, *mnuSelectAll_, *mnuCopy_, *mnuPauseAll_, *mnuSetColor_, *mnuClearSSH_, *mnuReload_;
  QAction *mnuHelp_, *mnuAbout_;
  QMenu* mnuPopup_;
  QAction *mnuPopupCopySelectedText_, *mnuPopupCopyAll_, *mnuPopupPauseAutoScrolling_,
      *mnuPopupSelectColorOfSelectedText_, *mnuPopupClearOutput_;
};

}  // namespace vxa::tailwick
