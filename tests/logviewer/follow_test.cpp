// Tailwick against the test server: a start with the shared settings, a
// log that a writer appends to, highlighting and pausing on live output,
// switching logs, reconnecting after a wrong password, the host-key rule
// and the way out.
#include "logviewer/LogFollowing.h"
#include "logviewer/OutputBound.h"
#include "logviewer/OutputPane.h"
#include "logviewer/frmSSHDebug.h"
#include "logviewer/tailwicknotices.h"
#include "platform/forms.h"
#include "platform/sshclient.h"
#include "remote/ConnectionSettings.h"
#include "remote/testserver_env.h"
#include "shell/RegistryAPI.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <functional>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::tailwick;

namespace {

using test::kLoginFailedNotice;

void appendToLog(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write(text);
}

// Whether a tail following exactly this command runs on the server (the
// tests share the server's process namespace).
bool tailRuns(const QString& command) {
  QProcess pgrep;
  pgrep.start("pgrep", {"-f", "-x", QRegularExpression::escape(command)});
  pgrep.waitForFinished(10000);
  return pgrep.exitCode() == 0;
}

class TailwickFollowTest : public test::RemoteTest {
protected:
  void SetUp() override {
    RemoteTest::SetUp();
    if (IsSkipped()) return;
    // What the IDE leaves in the shared settings at its start.
    CreateRegKey(HKEY_LOCAL_MACHINE, kConnectionSettingsKey);
    SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Server Name", 1, endpoint().host);
    SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Port", 4, endpoint().port);
    SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Login", 1, endpoint().user);
    SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "PWHash", 1, pwHashFromPassword(endpoint().password));
  }
  void TearDown() override {
    window.reset();
    RemoteTest::TearDown();
  }

  // Starts as a user would: the dialog, shown, confirms itself; the server's
  // key is trusted on first contact.
  void start(const QString& commandLine = QString(), bool firstContact = true) {
    window = std::make_unique<frmSSHDebug>(commandLine);
    seam->answerForm([](QWidget* form) {
      form->show();
      EXPECT_TRUE(test::waitFor([form] { return !form->isVisible(); }, 5000)) << "the dialog must confirm itself";
    });
    if (firstContact) seam->answerMessage(Answer::Yes);
    window->Form_Load();
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(window->Client().isActive());
  }

  // The tests that restart the server try again every 200 ms rather than
  // every second: what a reconnect shows does not depend on the pause, and
  // the suite runs its server tests one after another.
  void reconnectQuickly() { window->setReconnectSchedule(600, 200); }

  OutputPane& pane() { return *window->txtOutput(); }
  bool paneShows(const QString& text, int cap = 20000) {
    return test::waitFor([&] { return pane().toPlainText().contains(text); }, cap);
  }
  QString freshLog(const QString& name) {
    const QString path = kServerLogFolder + name;
    QFile::remove(path);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
  }

  // "line N" lines, first to last, appended to the log in one write.
  static QByteArray numbered(int first, int last) {
    QByteArray text;
    for (int i = first; i <= last; ++i) text += "line " + QByteArray::number(i) + "\n";
    return text;
  }
  // The numbers of the pane's "line N" lines, in the order shown.
  QList<int> numbersShown() {
    QList<int> seen;
    const QRegularExpression line("^line (\\d+)$", QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(pane().toPlainText()); match.hasNext();) seen << match.next().captured(1).toInt();
    return seen;
  }
  static QList<int> range(int first, int last) {
    QList<int> numbers;
    for (int i = first; i <= last; ++i) numbers << i;
    return numbers;
  }

  test::ScopedScriptedInteraction seam;
  std::unique_ptr<frmSSHDebug> window;
};

TEST_F(TailwickFollowTest, FollowsEveryLineInOrderAndHighlightsAndPauses) {
  const QString log = freshLog("tailwick_follow.log");
  start(log);
  EXPECT_EQ(window->windowTitle(), "Tailwick [" + endpoint().host + "]: " + log);
  EXPECT_EQ(seam->messages().size(), 1) << "only the first-contact question";

  appendToLog(log, "ready\n");
  ASSERT_TRUE(paneShows("ready\n"));
  QProcess writer;
  writer.start("sh", {"-c", "i=1; while [ $i -le 3000 ]; do echo \"line $i\"; i=$((i+1)); done >> \"$0\"", log});
  ASSERT_TRUE(writer.waitForFinished(60000));
  ASSERT_TRUE(paneShows("line 3000\n"));

  QList<int> seen;
  const QRegularExpression numbered("^line (\\d+)$", QRegularExpression::MultilineOption);
  for (auto match = numbered.globalMatch(pane().toPlainText()); match.hasNext();) seen << match.next().captured(1).toInt();
  QList<int> expected;
  for (int i = 1; i <= 3000; ++i) expected << i;
  EXPECT_EQ(seen, expected) << "every line once, in order";

  // A word highlighted in the pane.
  window->lHighlightColor = 0x0000FF00;
  const int at = pane().toPlainText().indexOf("line 42\n");
  QTextCursor word(pane().document());
  word.setPosition(at);
  word.setPosition(at + 7, QTextCursor::KeepAnchor);
  pane().setTextCursor(word);
  window->findChild<QAction*>("mnuSetColor")->trigger();
  QTextCursor probe(pane().document());
  probe.setPosition(at + 1);
  EXPECT_EQ(probe.charFormat().foreground().color(), QColor(Qt::green));

  // Paused, new lines arrive while the view stays put.
  window->findChild<QAction*>("mnuPauseAll")->trigger();
  ASSERT_TRUE(window->paused());
  pane().verticalScrollBar()->setValue(100);
  const int top = pane().firstVisibleCharIndex();
  appendToLog(log, "while paused\n");
  ASSERT_TRUE(paneShows("while paused\n"));
  EXPECT_EQ(pane().firstVisibleCharIndex(), top);

  window->findChild<QAction*>("mnuPauseAll")->trigger();
  appendToLog(log, "resumed\n");
  ASSERT_TRUE(paneShows("resumed\n"));
  EXPECT_TRUE(pane().toPlainText().endsWith("resumed\n"));
  EXPECT_EQ(pane().textCursor().selectionEnd(), pane().length());
}

TEST_F(TailwickFollowTest, AFloodShowsItsNewestLinesInOrderWithNoneMissingInThePane) {
  const QString log = freshLog("tailwick_flood.log");
  start(log);
  appendToLog(log, "ready\n");
  ASSERT_TRUE(paneShows("ready\n"));
  const qint64 before = pane().linesReceived();
  // Lines of 100 characters, twenty times what the pane holds, as fast as
  // the server writes them.
  constexpr int kLines = 200000;
  QProcess writer;
  writer.start("sh", {"-c", "awk -v n=\"$1\" 'BEGIN { for (i = 1; i <= n; i++) printf \"line %07d %087d\\n\", i, 0 }' >> \"$0\"",
                      log, QString::number(kLines)});
  ASSERT_TRUE(writer.waitForFinished(60000));
  ASSERT_TRUE(test::waitFor([&] { return pane().linesReceived() - before >= kLines; }, 60000))
      << pane().linesReceived() - before;
  // Anything doubled would come meanwhile.
  test::waitFor([] { return false; }, 300);

  EXPECT_EQ(pane().linesReceived() - before, kLines) << "each line once";
  const QString shown = pane().toPlainText();
  EXPECT_GT(shown.size(), kPaneLimit - kPaneCutLength) << "the pane is as full as its bound lets it be";
  EXPECT_LE(shown.size(), kPaneLimit + kPaneCutLength);
  // After a first line the bound may have cut, whole lines numbered on
  // without a gap to the last.
  QStringList lines = shown.split('\n');
  ASSERT_TRUE(lines.takeLast().isEmpty()) << "the pane ends with a whole line";
  const QString zeros(87, '0');
  const int first = kLines - static_cast<int>(lines.size()) + 2;
  for (int i = 1; i < lines.size(); ++i)
    ASSERT_EQ(lines[i], QString("line %1 ").arg(first + i - 1, 7, 10, QChar('0')) + zeros) << "line " << i;
  EXPECT_EQ(pane().textCursor().selectionEnd(), pane().length()) << "the end is in view";
}

TEST_F(TailwickFollowTest, AfterTheServerRestartsTheLinesWrittenMeanwhileAppearOnceBehindOneMarker) {
  const QString log = freshLog("tailwick_resume.log");
  appendToLog(log, numbered(1, 30));
  start(log);
  reconnectQuickly();
  ASSERT_TRUE(paneShows("line 30\n"));
  appendToLog(log, numbered(31, 40));
  ASSERT_TRUE(paneShows("line 40\n"));

  ASSERT_TRUE(test::controlTestServer("stop"));
  ASSERT_TRUE(test::waitFor([&] { return !window->Client().isActive(); }));
  appendToLog(log, numbered(41, 1030));
  ASSERT_TRUE(test::controlTestServer("start"));

  ASSERT_TRUE(paneShows("line 1030\n", 60000)) << pane().toPlainText().right(300).toStdString();
  appendToLog(log, numbered(1031, 1040));
  ASSERT_TRUE(paneShows("line 1040\n"));
  // "tail -f" showed the last ten lines; from there on nothing is missing or
  // doubled.
  EXPECT_EQ(numbersShown(), range(21, 1040));
  EXPECT_EQ(pane().toPlainText().count(kResumedMarker), 1);
  EXPECT_FALSE(pane().toPlainText().contains("tail -c")) << "the resumed follow adds only the file";
  EXPECT_EQ(seam->messages().size(), 1) << "only the first-contact question";

  // Switching logs stops the resumed tail as it stops any other.
  auto resumedTailRuns = [] {
    QProcess pgrep;
    pgrep.start("pgrep", {"-f", "^tail -s 0.1 -c \\+[0-9]+ -f$"});
    pgrep.waitForFinished(10000);
    return pgrep.exitCode() == 0;
  };
  ASSERT_TRUE(test::waitFor(resumedTailRuns));
  window->findChild<QAction*>("mnu_out_OSSserver")->trigger();
  EXPECT_TRUE(test::waitFor([&] { return !resumedTailRuns(); }));
}

// While the server is down, the log is rotated or cut short: the follow goes
// on from the new log's start behind a marker that says lines may be
// missing, never from the old position in the middle of a new line.
TEST_F(TailwickFollowTest, ALogReplacedOrTruncatedDuringAnOutageIsFollowedFromItsStartWithAnHonestMarker) {
  struct Case {
    const char* what;
    // Changes the log while the server is down; 1..40 were shown.
    std::function<void(const QString& log)> change;
    QList<int> after;  // the numbers shown below the marker
  };
  const Case cases[] = {
      {"rotated, the new log longer than the old position",
       [](const QString& log) {
         QFile::remove(log + ".1");
         ASSERT_TRUE(QFile::rename(log, log + ".1"));
         appendToLog(log, numbered(5001, 5600));
       },
       range(5001, 5600)},
      {"truncated, shorter than the old position",
       [](const QString& log) {
         ASSERT_TRUE(QFile::resize(log, 0));
         appendToLog(log, numbered(3001, 3005));
       },
       range(3001, 3005)},
      {"truncated and written again beyond the old position",
       [](const QString& log) {
         ASSERT_TRUE(QFile::resize(log, 0));
         appendToLog(log, numbered(7001, 7100));
       },
       range(7001, 7100)},
  };
  bool firstContact = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString log = freshLog("tailwick_replaced.log");
    appendToLog(log, numbered(1, 30));
    start(log, std::exchange(firstContact, false));
    reconnectQuickly();
    ASSERT_TRUE(paneShows("line 30\n"));
    appendToLog(log, numbered(31, 40));
    ASSERT_TRUE(paneShows("line 40\n"));

    ASSERT_TRUE(test::controlTestServer("stop"));
    ASSERT_TRUE(test::waitFor([&] { return !window->Client().isActive(); }));
    c.change(log);
    ASSERT_TRUE(test::controlTestServer("start"));
    const QString last = QString("line %1\n").arg(c.after.last());
    ASSERT_TRUE(paneShows(last, 60000)) << pane().toPlainText().right(300).toStdString();

    const QString shown = pane().toPlainText();
    EXPECT_EQ(shown.count(kReplacedMarker), 1) << shown.right(300).toStdString();
    EXPECT_FALSE(shown.contains(kResumedMarker));
    // Every line whole: the lines shown before the outage, the marker, the
    // new log from its first line.
    const QStringList lines = shown.split('\n');
    const qsizetype marker = lines.indexOf(kReplacedMarker);
    ASSERT_GE(marker, 0);
    EXPECT_TRUE(lines.last().isEmpty());
    for (const QString& line : lines.sliced(marker + 1, lines.size() - marker - 2))
      EXPECT_TRUE(QRegularExpression("^line \\d+$").match(line).hasMatch()) << line.toStdString();
    EXPECT_EQ(numbersShown(), range(21, 40) + c.after);

    // The new log is the one followed from now on, by position too.
    ASSERT_TRUE(test::controlTestServer("stop"));
    ASSERT_TRUE(test::waitFor([&] { return !window->Client().isActive(); }));
    appendToLog(log, numbered(9001, 9003));
    ASSERT_TRUE(test::controlTestServer("start"));
    ASSERT_TRUE(paneShows("line 9003\n", 60000)) << pane().toPlainText().right(300).toStdString();
    EXPECT_EQ(pane().toPlainText().count(kResumedMarker), 1);
    EXPECT_EQ(numbersShown(), range(21, 40) + c.after + range(9001, 9003));
    window.reset();
  }
  EXPECT_EQ(seam->messages().size(), 1) << "only the first-contact question";
}

// When the server stays away, the tries to reconnect end; the reader learns
// it where the log stops and in the status bar, with the way to go on.
TEST_F(TailwickFollowTest, WhenReconnectingGivesUpThePaneAndTheStatusBarSaySo) {
  const QString log = freshLog("tailwick_gaveup.log");
  start(log);
  appendToLog(log, numbered(1, 5));
  ASSERT_TRUE(paneShows("line 5\n"));
  window->setReconnectSchedule(3, 100);

  ASSERT_TRUE(test::controlTestServer("stop"));
  const QString gaveUp = reconnectGaveUpText(3);
  const bool said = paneShows("--- " + gaveUp + " ---\n", 30000);
  ASSERT_TRUE(test::controlTestServer("start"));
  ASSERT_TRUE(said) << pane().toPlainText().right(300).toStdString();
  EXPECT_TRUE(gaveUp.contains("Connect to new server"));
  auto* status = window->findChild<QStatusBar*>("statusBar");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->currentMessage(), gaveUp);
  EXPECT_FALSE(status->accessibleName().isEmpty());

  // Connecting again by hand clears it.
  seam->clear();
  seam->answerForm([&](QWidget* form) {
    form->findChild<QLineEdit*>("txtHost")->setText(endpoint().host);
    form->findChild<QPushButton*>("btnOK")->click();
  });
  window->mnuConnectToNewServer_Click();
  EXPECT_TRUE(window->Client().isActive());
  EXPECT_EQ(status->currentMessage(), "");
}

TEST_F(TailwickFollowTest, ConnectingAgainToTheSameLogKeepsWhatArrivedMeanwhile) {
  const QString log = freshLog("tailwick_reconnect.log");
  start(log);
  appendToLog(log, numbered(1, 10));
  ASSERT_TRUE(paneShows("line 10\n"));
  seam->clear();
  seam->answerForm([&](QWidget* form) {
    // Written while the user chooses the server: the old session may not
    // deliver it any more.
    appendToLog(log, numbered(11, 2000));
    form->findChild<QLineEdit*>("txtHost")->setText(endpoint().host);
    form->findChild<QPushButton*>("btnOK")->click();
  });
  window->mnuConnectToNewServer_Click();
  EXPECT_TRUE(seam->allAnswersUsed());
  ASSERT_TRUE(paneShows("line 2000\n")) << pane().toPlainText().right(300).toStdString();
  appendToLog(log, numbered(2001, 2005));
  ASSERT_TRUE(paneShows("line 2005\n"));
  EXPECT_EQ(numbersShown(), range(1, 2005));
  EXPECT_EQ(pane().toPlainText().count(kResumedMarker), 1);
}

TEST_F(TailwickFollowTest, SwitchingLogsStopsTheOldTail) {
  start();
  const QString defaultCommand = "tail -f " + kServerLogFolder + "out_TlCsMgr.txt";
  EXPECT_EQ(window->txtInput()->text(), defaultCommand);
  ASSERT_TRUE(paneShows("conversation manager started")) << pane().toPlainText().toStdString();
  ASSERT_TRUE(test::waitFor([&] { return tailRuns(defaultCommand); }));

  window->findChild<QAction*>("mnu_out_OSSserver")->trigger();
  EXPECT_TRUE(window->viewItem(1)->isChecked());
  EXPECT_FALSE(window->viewItem(0)->isChecked());
  ASSERT_TRUE(paneShows("OSSserver: listening"));
  EXPECT_FALSE(pane().toPlainText().contains("conversation manager started"));
  EXPECT_TRUE(test::waitFor([&] { return !tailRuns(defaultCommand); })) << "Ctrl-C stopped the old tail";

  appendToLog(kServerLogFolder + "out_TlCsMgr.txt", "old log after switch\n");
  appendToLog(kServerLogFolder + "out_OSSserver.txt", "new log after switch\n");
  ASSERT_TRUE(paneShows("new log after switch"));
  EXPECT_FALSE(pane().toPlainText().contains("old log after switch"));
  EXPECT_EQ(seam->messages().size(), 1) << seam->messages().join(" | ").toStdString();
}

TEST_F(TailwickFollowTest, ConnectToNewServerWithAWrongPasswordLetsTheUserTryAgain) {
  start();
  seam->clear();
  seam->answerForm([&](QWidget* form) {
    EXPECT_EQ(form->findChild<QLineEdit*>("txtHost")->text(), "") << "emptied, so it cannot confirm itself";
    form->findChild<QLineEdit*>("txtHost")->setText(endpoint().host);
    form->findChild<QLineEdit*>("txtPassword")->setText("not-the-password");
    form->findChild<QPushButton*>("btnOK")->click();
  });
  seam->answerMessage(Answer::OK, kLoginFailedNotice);
  seam->answerForm([&](QWidget* form) {
    EXPECT_EQ(form->findChild<QLineEdit*>("txtPassword")->text(), "not-the-password");
    form->findChild<QLineEdit*>("txtHost")->setText(endpoint().host);
    form->findChild<QLineEdit*>("txtPassword")->setText(endpoint().password);
    form->findChild<QPushButton*>("btnOK")->click();
  });
  window->mnuConnectToNewServer_Click();
  EXPECT_TRUE(seam->allAnswersUsed());
  EXPECT_TRUE(window->Client().isActive());
  EXPECT_TRUE(paneShows("conversation manager started"));

  // The close box keeps the running session.
  seam->answerForm([](QWidget* form) { form->close(); });
  window->mnuConnectToNewServer_Click();
  EXPECT_TRUE(window->Client().isActive());
}

TEST_F(TailwickFollowTest, ChangedHostKeyIsRefusedAndTheWindowStillOpens) {
  start();
  window.reset();
  ASSERT_TRUE(test::controlTestServer("rekey"));
  window = std::make_unique<frmSSHDebug>();
  seam->clear();
  seam->answerForm([](QWidget* form) {
    form->show();
    test::waitFor([form] { return !form->isVisible(); }, 5000);
  });
  seam->answerMessage(Answer::OK, test::changedHostKeyNotice(endpoint().host));
  seam->answerMessage(Answer::OK, kLoginFailedNotice);
  // The window still opens on its usual view, whose commands find no session.
  seam->answerMessage(Answer::OK, test::noSessionNotice("mnu_OutCsMgr_Click"));
  seam->answerMessage(Answer::OK, test::noSessionNotice("SendBtn_Click"));
  window->Form_Load();
  ASSERT_TRUE(test::controlTestServer("restore-key"));
  EXPECT_FALSE(window->Client().isActive());
  EXPECT_TRUE(window->isVisible());
}

TEST_F(TailwickFollowTest, ExitStopsTheTailAndEnds) {
  const QString log = freshLog("tailwick_exit.log");
  start(log);
  const QString command = followCommandForPath(log);
  ASSERT_TRUE(test::waitFor([&] { return tailRuns(command.section(' ', 0, 2) + " " + log); }));
  EXPECT_THROW(window->mnuExit_Click(), ProcessEnded);
  EXPECT_TRUE(test::waitFor([&] { return !tailRuns(command.section(' ', 0, 2) + " " + log); }));
  EXPECT_TRUE(QFile::exists(registry_.path() + "/Tailwick.ini"));
}

}  // namespace
