// The session of the main window: the connection at load and on request,
// the receive loop that feeds the pane, and the sends that start a log.
#include "logviewer/FollowCommands.h"
#include "logviewer/KeyboardAuthentication.h"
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
#include <QFile>
#include <QRandomGenerator>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace vxa::tailwick {
namespace {

// The authentication type a failed login names: password.
constexpr int kPasswordAuthentication = 2;

// The receive loop gives the window its turn after this long, so a fast log
// never holds it.
constexpr int kReceiveSliceMilliseconds = 30;
// What one read of the session may bring before the loop looks at its
// clock: a flood's whole backlog in one read would hold the window while it
// is split into frames.
constexpr qsizetype kReceiveReadBytes = 512 * 1024;

// While a flood streams in, output announced right after a receive pass
// is read a moment later: the session would otherwise be woken for every
// packet, and each wake-up costs more than the packet. A pass that took
// this much marks a flood; a log of a few lines is read at once.
constexpr qsizetype kFloodPassBytes = 32 * 1024;
constexpr int kFloodReadDelayMilliseconds = 2;

// How far the server may send ahead of what the viewer has read: enough for
// a flood to go on arriving while the pane is busy with an update, instead
// of the server stopping (and the log's writer's output piling up behind
// tail) once libssh's smaller window is used up.
constexpr quint32 kReceiveWindowBytes = 8 * 1024 * 1024;

// A fresh shell has greeted once its output has been quiet this long; it is
// not waited for longer than the cap.
constexpr int kGreetingQuietMilliseconds = 300;
constexpr int kGreetingCapMilliseconds = 5000;

// A lost connection is tried again this often, for this long in all (a
// server restart takes seconds; a longer outage is left to "Connect to new
// server"). A try against a server that takes the connection and never
// answers lasts the connect timeout, so the total, not the number of tries,
// bounds the wait.
constexpr int kReconnectDelayMilliseconds = 1000;
constexpr int kReconnectTotalMilliseconds = 120 * 1000;

// A follow's command says how it began at once; what it held back is shown
// as it came when it has not said so by then (and what it says later is
// still taken).
constexpr int kVerdictWaitMilliseconds = 10000;

// After Ctrl-C the shell shows its prompt again; a command typed before it
// has settled can lose its first characters (the line editor drops what it
// read when the interrupt reached it).
constexpr int kInterruptQuietMilliseconds = 150;
constexpr int kInterruptCapMilliseconds = 2000;

// The shell's answer after Ctrl-C, which only a shell back at its prompt
// gives: kShellAnswerStart, a number of the switch's own, kShellAnswerEnd.
// It comes at once from a shell that reads its line; one that has not
// answered by the cap is taken to be still behind the follow, whose end is
// then made sure by ending the session. A busy server that answers late
// costs a fresh login, nothing else.
constexpr char kShellAnswerStart[] = "\x1b_tailwick-ready ";
constexpr char kShellAnswerEnd[] = "\x1b\\";
constexpr int kShellAnswerCapMilliseconds = 5000;

}  // namespace

void frmSSHDebug::connectClient() {
  // These lines run on into whatever the pane holds: no line end is added.
  // While the viewer reconnects by itself they are not shown: the marker
  // line says what happened.
  client_->setReceiveWindow(kReceiveWindowBytes);
  connect(client_.get(), &SshClient::outputReady, this, &frmSSHDebug::ClientSocket1_DataArrival);
  connect(client_.get(), &SshClient::authenticated, this, [this] {
    if (!reconnecting_) myLog(QStringLiteral("Authenticated"));
  });
  connect(client_.get(), &SshClient::authenticationFailed, this, [this] {
    if (!reconnecting_)
      myLog(QStringLiteral("Authentication failed - AuthenticationType = ") + QString::number(kPasswordAuthentication));
  });
  connect(client_.get(), &SshClient::errorOccurred, this, [this](const QString& message) {
    if (!reconnecting_) myLog(QStringLiteral("Client error=") + message);
  });
  connect(client_.get(), &SshClient::closed, this, [this](const QString& reason) {
    // On a line of its own, also after the news of a drop just before, and
    // ended, so what the next session shows does not run on behind it. A
    // shell that ends as a follow is stopped for another is no news: the
    // next follow gets a session of its own.
    if (switching_) return;
    logOnOwnLine(QStringLiteral("Connection closed. ") + reason + QLatin1Char('\n'));
    connectionLost();
  });
  paneTimer_ = new QTimer(this);
  paneTimer_->setSingleShot(true);
  paneTimer_->setTimerType(Qt::PreciseTimer);
  connect(paneTimer_, &QTimer::timeout, this, &frmSSHDebug::updatePane);
  quietTimer_ = new QTimer(this);
  quietTimer_->setSingleShot(true);
  quietTimer_->setInterval(kQuietMilliseconds);
  connect(quietTimer_, &QTimer::timeout, this, &frmSSHDebug::outputWentQuiet);
  floodReadTimer_ = new QTimer(this);
  floodReadTimer_->setSingleShot(true);
  floodReadTimer_->setTimerType(Qt::PreciseTimer);
  floodReadTimer_->setInterval(kFloodReadDelayMilliseconds);
  connect(floodReadTimer_, &QTimer::timeout, this, &frmSSHDebug::receivePass);
  verdictTimer_ = new QTimer(this);
  verdictTimer_->setSingleShot(true);
  verdictTimer_->setInterval(kVerdictWaitMilliseconds);
  connect(verdictTimer_, &QTimer::timeout, this, &frmSSHDebug::verdictOverdue);
  reconnectTimer_ = new QTimer(this);
  setReconnectSchedule(kReconnectTotalMilliseconds, kReconnectDelayMilliseconds);
  reconnectTimer_->setSingleShot(true);
  connect(reconnectTimer_, &QTimer::timeout, this, &frmSSHDebug::reconnectByItself);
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

  // The terminal's text from its first byte waits for the follow: a
  // login's lines and broadcasts come before the command in the pane.
  position_.hold();
  ConnectToServer();
  // Stored before the login is tested, so the values of a failed login are
  // offered again at the next start.
  runStep(here, [&] { connectionDialog().SaveSSHSettings(); });
  doEvents();
  // The login has given its answer when ConnectToServer returns: an inactive
  // session will not become active by waiting.
  if (!client_->isActive()) msgBox(kLoginFailedText);

  runStep(here, [&] { clearOutput(); });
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
  // The session from here on is this host's, whatever the dialog's fields
  // say later: the title names it.
  sessionHost_ = endpoint.host;
  position_.newTerminal();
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
  if (floodReadTimer_->isActive()) return;  // the pass that reads it is due
  if (lastPassBytes_ >= kFloodPassBytes) {
    floodReadTimer_->start();
    return;
  }
  receivePass();
}

void frmSSHDebug::receivePass() {
  if (!client_->isActive() || Receiving) return;
  Receiving = true;
  bool more = false;
  lastPassBytes_ = 0;
  // What arrives waits, undecoded, for the pane's next update; the pane
  // shows it in one edit, never line by line.
  // An error ends the loop without a message; the guard is always cleared so
  // later output is still read.
  runSilently([&] {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      received_.resize(0);
      if (client_->receiveBytes(received_, kReceiveReadBytes) == 0) break;
      lastPassBytes_ += received_.size();
      noteShellAnswer(received_);
      outputSeen_ = true;
      lastOutput_.restart();
      const QByteArrayView shown = position_.take(received_);
      // A resumed follow says what it found before its first line.
      if (const std::optional<ResumeOutcome> outcome = position_.takeOutcome()) showResumeMarker(*outcome);
      // That the log comes the slower way is said below the prompt and the
      // command, before the log.
      const std::optional<qsizetype> slowerWayAt = position_.takeFallback();
      if (slowerWayAt && !std::exchange(fallbackSaid_, true)) {
        pending_.append(shown.first(*slowerWayAt));
        showMarker(kSlowerWayMarker);
        pending_.append(shown.sliced(*slowerWayAt));
      } else {
        pending_.append(shown);
      }
      // What it says of the path comes below the command.
      if (const std::optional<FollowNotice> notice = position_.takeNotice()) showFollowNotice(*notice);
      if (clock.elapsed() >= kReceiveSliceMilliseconds) {
        more = true;
        break;
      }
    }
  });
  if (lastPassBytes_ > 0) quietTimer_->start();
  const bool due = schedulePaneUpdate(true);
  Receiving = false;
  // Output may still wait in the session: the loop goes on once pending
  // window events have run.
  if (more) {
    QTimer::singleShot(0, this, &frmSSHDebug::receivePass);
  } else if (due && lastPassBytes_ > 0 && lastPassBytes_ < kFloodPassBytes && !txtOutput_->appending()) {
    // A few lines after a rest are shown in this turn: the timer would only
    // put another turn of the event loop before them. A flood's output
    // waits for the timer, so the window's events come between.
    showUpdate();
  }
}

QString frmSSHDebug::serverName() {
  frmSSHConnProps& dialog = connectionDialog();
  return dialog.txtUsername()->text() + QLatin1Char('@') + dialog.txtHost()->text() + QLatin1Char(':') +
         QString::number(portNumber(dialog.txtPort()->text()));
}

QByteArray frmSSHDebug::followCommandToType() const {
  return followedFile_.isEmpty() ? followPatternCommand(followedPath_) : followStartCommand(followedFile_);
}

void frmSSHDebug::startFollowing(const QByteArray& path, bool pattern) {
  followedFile_ = pattern ? QByteArray() : path;
  followedPath_ = path;
  followCommand_ = txtInput_->text();
  followServer_ = serverName();
  followSent_ = false;
  ++followsStarted_;
  // What the status bar said of an earlier follow is past; that the
  // connection is down is not.
  if (client_->isActive()) showStatus(QString());
  // The reader sees the follow command where the shell would echo it.
  const QByteArray shownInstead = (followCommand_ + QStringLiteral("\r\n")).toUtf8();
  typedCommand_ = followCommandToType();
  position_.startTracked(typedCommand_, shownInstead);
}

void frmSSHDebug::stopFollowing() {
  // What the terminal shows from here on, but the stopped follow's log,
  // comes before the next follow's command.
  position_.hold();
  // What came before is the old pane's, shown before the switch empties it.
  showPendingOutput();
  outputSeen_ = false;
  // With the connection down and being renewed, nothing runs to be stopped.
  if (awaitingReconnect()) return;
  // The terminal shows the key as "^C".
  position_.typedAside("^C");
  sendToSession(kInterrupt);
  struct Switching {
    bool& flag;
    ~Switching() { flag = false; }
  } switching{switching_ = true};
  waitForShell(kInterruptQuietMilliseconds, kInterruptCapMilliseconds);
  // A login in which Ctrl-C interrupts nothing (its signal ignored, or
  // another key for it) leaves the follow running, and the next command
  // would wait unread behind it while the old log went on reaching the
  // terminal. The shell is asked to answer: the follow has ended only when
  // it does. Otherwise the session is ended, which hangs up the follow's
  // terminal and so ends the follow; nothing of it can reach the next
  // session's terminal.
  if (client_->isActive() && !shellAnswers()) runSilently([&] { client_->close(); });
  if (client_->isActive()) return;
  // A login shell that ends on Ctrl-C took the session with it: the next
  // follow gets a fresh one, as quietly as the switch would have been.
  doEvents();
  reconnectTimer_->stop();
  reconnecting_ = true;
  ConnectToServer();
  reconnecting_ = false;
}

bool frmSSHDebug::shellAnswers() {
  // The answer's bytes are made by the shell's printf: the echo of the
  // typed line shows "\033", never the escape character itself. It ends its
  // line, so the shell's next prompt stands on a line of its own, as the
  // next command's prompt.
  const QByteArray nonce = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
  answerAwaited_ = kShellAnswerStart + nonce + kShellAnswerEnd;
  answerTail_.clear();
  answered_ = false;
  outputSeen_ = false;
  const QByteArray probe = kOutOfHistory + QByteArray("printf '\\033_tailwick-ready %s\\033\\\\\\n' ") + nonce;
  position_.typedAside(probe);
  position_.typedAside(answerAwaited_);
  sendToSession(probe + kEnter);
  QElapsedTimer clock;
  clock.start();
  while (client_->isActive() && !answered_ && clock.elapsed() < kShellAnswerCapMilliseconds) {
    sleepMs(20);
    doEvents();
  }
  const bool answered = std::exchange(answered_, false);
  answerAwaited_.clear();
  // The prompt comes after the answer: the next command is typed at it.
  if (answered) {
    outputSeen_ = true;
    lastOutput_.restart();
    waitForShell(kInterruptQuietMilliseconds, kInterruptCapMilliseconds);
  }
  return answered;
}

void frmSSHDebug::noteShellAnswer(QByteArrayView received) {
  if (answerAwaited_.isEmpty() || answered_) return;
  // The answer may come split between two reads.
  answerTail_.append(received);
  if (answerTail_.contains(answerAwaited_)) {
    answered_ = true;
    answerTail_.clear();
    return;
  }
  answerTail_ = answerTail_.right(answerAwaited_.size() - 1);
}

bool frmSSHDebug::awaitingReconnect() const {
  return !client_->isActive() && (reconnectTimer_->isActive() || reconnecting_);
}

void frmSSHDebug::startVerdictWait() {
  if (position_.awaitingVerdict())
    verdictTimer_->start();
  else
    verdictTimer_->stop();
}

void frmSSHDebug::verdictOverdue() {
  if (!position_.awaitingVerdict() || !client_->isActive()) return;
  const bool follow = position_.awaitingFollowVerdict();
  pending_.append(position_.giveUp());
  if (!follow) {
    showMarker(kNoVerdictMarker);
    return;
  }
  // Nothing of the follow has begun: its command says so first thing.
  showNotFollowed();
}

void frmSSHDebug::showNotFollowed() {
  const QString text = notFollowedText(QFile::decodeName(followedPath_));
  showMarker(QStringLiteral("--- ") + text + QStringLiteral(" ---"));
  showStatus(text);
}

QString frmSSHDebug::commandLinePath() const { return QFile::decodeName(commandLine_); }

void frmSSHDebug::showFollowNotice(FollowNotice notice) {
  const QString path = QFile::decodeName(followedPath_);
  switch (notice) {
    case FollowNotice::WaitingForFile: showWaiting(waitingForFileText(path)); return;
    case FollowNotice::Unreadable: showWaiting(unreadableFileText(path)); return;
    case FollowNotice::NoMatch: showWaiting(noMatchText(path)); return;
    // What was said of the follow not being followed is past.
    case FollowNotice::Matched:
    case FollowNotice::BegunLate: showStatus(QString()); return;
    case FollowNotice::PathAltered: showNotFollowed(); return;
    case FollowNotice::Failed:
      showStopped(followFailedText(path, QString::fromUtf8(position_.failureReason())));
      return;
    case FollowNotice::Stopped: showStopped(followStoppedText(path)); return;
    // The pane holds tail's own words on it, as a shell would show them.
    case FollowNotice::Missing:
    case FollowNotice::CannotOpen: showStatus(notOpenedText(path, notice == FollowNotice::Missing)); return;
    case FollowNotice::Folder:
    case FollowNotice::Fifo:
    case FollowNotice::OtherKind: break;
  }
  const QString text = notAFileText(path, notice == FollowNotice::Folder, notice == FollowNotice::Fifo);
  showMarker(text);
  showStatus(text);
}

void frmSSHDebug::showWaiting(const QString& text) {
  showMarker(QStringLiteral("--- ") + text + QStringLiteral(" ---"));
  showStatus(text);
}

void frmSSHDebug::showStopped(const QString& text) {
  showMarker(QStringLiteral("--- ") + text + QStringLiteral(" ---"));
  showStatus(text);
}

void frmSSHDebug::connectionLost() {
  // A verdict cannot come on a closed session; the next one is awaited
  // afresh, and the position held until then stays good.
  verdictTimer_->stop();
  if (followCommand_.isEmpty() || reconnecting_ || switching_) return;
  sinceConnectionLost_.start();
  reconnectTimer_->start();
  showStatus(kServerDownText);
}

void frmSSHDebug::reconnectByItself() {
  if (client_->isActive() || reconnecting_) return;
  // The user is choosing a server: that connection comes first.
  if (connProps_ && connProps_->isVisible()) {
    reconnectTimer_->start();
    return;
  }
  reconnecting_ = true;
  // The "Connect to new server" loop without its dialog: the same fields.
  prepareResume();
  const int followed = followsStarted_;
  ConnectToServer();
  doEvents();
  reconnecting_ = false;
  if (client_->isActive()) {
    // Another log chosen while the connection was made is the one typed.
    if (followsStarted_ != followed) prepareResume();
    resumeFollowing();
  } else if (sinceConnectionLost_.elapsed() + reconnectTimer_->interval() < reconnectTotalMilliseconds_) {
    reconnectTimer_->start();
  } else {
    // Nothing will happen by itself any more: the reader is told, in the
    // pane where the log stops and below it, and how to go on.
    const QString gaveUp = reconnectGaveUpText(std::max<qint64>(1, (sinceConnectionLost_.elapsed() + 500) / 1000));
    showMarker(QStringLiteral("--- ") + gaveUp + QStringLiteral(" ---"));
    showStatus(gaveUp);
  }
}

void frmSSHDebug::setReconnectSchedule(int totalMilliseconds, int delayMilliseconds) {
  reconnectTotalMilliseconds_ = totalMilliseconds;
  reconnectTimer_->setInterval(delayMilliseconds);
}

void frmSSHDebug::prepareResume() {
  verdictTimer_->stop();
  resumeByPosition_ = position_.resumable() && !followedFile_.isEmpty();
  if (resumeByPosition_) {
    const ResumePoint point = position_.resumePoint();
    resumeWith_ = resumeCommand(followedFile_, point);
    position_.resume(resumeWith_, point);
    return;
  }
  // Only a follow that reached the server is renewed. One that never did (a
  // log chosen while the server was down) starts as any new log does: the
  // command after the prompt, no marker.
  const QByteArray shownInstead = followSent_ ? QByteArray() : (followCommand_ + QStringLiteral("\r\n")).toUtf8();
  // From the last lines again, with the position known from then on.
  resumeWith_ = followCommandToType();
  position_.startTracked(resumeWith_, shownInstead, followSent_);
}

void frmSSHDebug::resumeFollowing() {
  followServer_ = serverName();
  showStatus(QString());
  runStep(where("resumeFollowing"), [&] {
    // The server says first whether the file is still the one that was
    // followed, or that the follow began at all; the marker waits for that
    // answer.
    position_.typedNow();
    sendToSession(resumeWith_ + kEnter);
    followSent_ = true;
    startVerdictWait();
  });
}

void frmSSHDebug::showResumeMarker(ResumeOutcome outcome) {
  // The follow runs again: what the status said of waiting is past.
  showStatus(QString());
  switch (outcome) {
    case ResumeOutcome::SameFile: showMarker(kResumedMarker); break;
    case ResumeOutcome::NewFile: showMarker(kReplacedMarker); break;
    case ResumeOutcome::Unverified:
    case ResumeOutcome::Unknown:
    case ResumeOutcome::Restarted: showMarker(kRestartedMarker); break;
  }
}

void frmSSHDebug::showMarker(const QString& marker) {
  // The marker stands on a line of its own where the gap was.
  logOnOwnLine(marker + QLatin1Char('\n'));
}

void frmSSHDebug::logOnOwnLine(const QString& text) {
  showPendingOutput();
  const bool atLineStart = txtOutput_->document()->lastBlock().text().isEmpty();
  myLog((atLineStart ? QString() : QStringLiteral("\n")) + text);
}

void frmSSHDebug::showStatus(const QString& text) {
  if (text.isEmpty() && !lblConnectionStatus_) return;
  if (!lblConnectionStatus_) {
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    // A label rather than the bar's own message, which is cut at the bar's
    // width: the text wraps, and a screen reader reads the text itself.
    lblConnectionStatus_ = new QLabel(statusBar());
    lblConnectionStatus_->setObjectName(QStringLiteral("lblConnectionStatus"));
    lblConnectionStatus_->setWordWrap(true);
    lblConnectionStatus_->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(lblConnectionStatus_, 1);
  }
  lblConnectionStatus_->setText(text);
  lblConnectionStatus_->setAccessibleName(text);
  lblConnectionStatus_->setToolTip(text);
  statusBar()->setVisible(!text.isEmpty());
}

void frmSSHDebug::endSession() {
  runSilently([&] {
    if (!client_->isActive()) return;
    client_->send(kInterrupt);
    client_->close();
  });
}

void frmSSHDebug::sendToSession(const QString& text) { sendToSession(text.toUtf8()); }

void frmSSHDebug::sendToSession(const QByteArray& bytes) {
  if (!client_->sendBytes(bytes))
    throw RuntimeError(errnum::kInvalidCall, QStringLiteral("The SSH session to the server is not active"));
}

void frmSSHDebug::SendBtn_Click() {
  const ProcedureName here = where("SendBtn_Click");
  runStep(here, [&] { clearOutput(); });
  runStep(here, [&] {
    // A log chosen while the connection is down and being renewed is typed
    // once it is back, as a new log; the pane says so below its command.
    if (awaitingReconnect()) {
      showWaiting(kServerDownText);
      return;
    }
    // The follow of one file is typed in the form that follows it by position.
    const QByteArray command = txtInput_->text() == followCommand_ ? typedCommand_ : txtInput_->text().toUtf8();
    position_.typedNow();
    sendToSession(command + kEnter);
    followSent_ = !followCommand_.isEmpty();
    startVerdictWait();
  });
}

void frmSSHDebug::Launch() {
  const ProcedureName here = where("Launch");
  runStep(here, [&] { clearOutput(); });
  const QString path = commandLinePath();
  if (!commandLineNamesLog(path)) {
    followLogItem(0);
    return;
  }
  const bool started = runStep(here, [&] {
    // Refused, with nothing sent, when the path holds a control character.
    txtInput_->setText(followCommandForPath(path));
    setWindowTitle(captionForPath(sessionHost_, path));
    startFollowing(commandLine_);
    SendBtn_Click();
  });
  // Nothing is followed: what the terminal showed is shown as it came.
  if (!started) pending_.append(position_.release());
}

QString frmSSHDebug::launchCommand() const {
  const QString path = commandLinePath();
  if (!commandLineNamesLog(path)) return followCommandForItem(logItems().first());
  try {
    return followCommandForPath(path);
  } catch (const std::exception&) {
    return QString();
  }
}

void frmSSHDebug::mnuConnectToNewServer_Click() {
  const ProcedureName here = where("mnuConnectToNewServer_Click");
  for (;;) {
    bool accepted = false;
    QString host;
    runStep(here, [&] {
      frmSSHConnProps& dialog = connectionDialog();
      dialog.Executed = false;
      host = dialog.txtHost()->text();
      // With the host emptied the dialog cannot confirm itself.
      dialog.txtHost()->clear();
      interaction().showModal(&dialog);
      accepted = dialog.Executed;
    });
    // The close box keeps the running session (Cancel has ended the
    // program), and the fields it is renewed by after an outage.
    if (!accepted) {
      runStep(here, [&] { connectionDialog().txtHost()->setText(host); });
      return;
    }
    reconnectTimer_->stop();
    // Back to the log that runs, on the same server: nothing that was
    // written meanwhile is thrown away.
    const bool sameLog = !followCommand_.isEmpty() && followCommand_ == launchCommand() &&
                         serverName() == followServer_;
    if (sameLog)
      prepareResume();
    else
      position_.hold();
    ConnectToServer();
    runStep(here, [&] { connectionDialog().SaveSSHSettings(); });
    doEvents();
    sleepMs(500);
    if (client_->isActive()) {
      showStatus(QString());
      if (sameLog) {
        resumeFollowing();
        return;
      }
      runStep(here, [&] { clearOutput(); });
      Launch();
      return;
    }
    msgBox(kLoginFailedText);
  }
}

}  // namespace vxa::tailwick
