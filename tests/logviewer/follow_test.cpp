// Tailwick against the test server: a start with the shared settings, a
// log that a writer appends to, highlighting and pausing on live output,
// switching logs, reconnecting after a wrong password, the host-key rule
// and the way out.
#include "logviewer/hangbound.h"
#include "logviewer/FollowCommands.h"
#include "logviewer/LogFollowing.h"
#include "logviewer/OutputBound.h"
#include "logviewer/OutputPane.h"
#include "logviewer/frmSSHDebug.h"
#include "logviewer/storedconnection.h"
#include "logviewer/tailwicknotices.h"
#include "platform/forms.h"
#include "platform/sshclient.h"
#include "remote/ConnectionSettings.h"
#include "remote/testserver_env.h"
#include "shell/RegistryAPI.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QSysInfo>
#include <QTextBlock>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::tailwick;

namespace {

// Files of the test server that a test changes (the View menu's logs, which
// other tests read after; a login script) get their bytes back at its end.
struct RestoredFiles {
  explicit RestoredFiles(const QStringList& paths) {
    for (const QString& path : paths) {
      QFile file(path);
      saved.append({path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()});
    }
  }
  ~RestoredFiles() {
    for (const auto& [path, bytes] : saved) {
      QFile file(path);
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    }
  }
  QList<QPair<QString, QByteArray>> saved;
};

using test::kLoginFailedNotice;

void appendToLog(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write(text);
}

// The same for a path in its bytes (it need not be UTF-8).
void appendToPath(const QByteArray& path, const QByteArray& text) {
  std::FILE* log = std::fopen(path.constData(), "ab");
  ASSERT_NE(log, nullptr) << path.size();
  std::fwrite(text.constData(), 1, text.size(), log);
  std::fclose(log);
}

// A folder below `folder`, made of folders named `name` until its path is at
// least `length` long; ends with '/'.
QByteArray deepFolder(QByteArray folder, const QByteArray& name, qsizetype length) {
  while (folder.size() < length) {
    folder += name + "/";
    QDir().mkpath(QFile::decodeName(folder));
  }
  return folder;
}

// The followers on the server that have this file open, each once (the
// tests share the server's process and mount namespaces): a tail, or the
// perl that reads a followed file itself.
QByteArrayList tailPidsReading(const QString& path) {
  QProcess pgrep;
  pgrep.start("pgrep", {"-x", "tail|perl"});
  pgrep.waitForFinished(10000);
  QByteArrayList readers;
  for (const QByteArray& pid : pgrep.readAllStandardOutput().split('\n')) {
    if (pid.isEmpty()) continue;
    const QString fds = "/proc/" + QString::fromLatin1(pid) + "/fd";
    const QFileInfoList open = QDir(fds).entryInfoList(QDir::Files | QDir::System);
    if (std::any_of(open.begin(), open.end(), [&](const QFileInfo& fd) { return fd.symLinkTarget() == path; }))
      readers << pid;
  }
  return readers;
}
int tailsReading(const QString& path) { return int(tailPidsReading(path).size()); }

// The name the one follower that reads this file follows it by, which its
// messages name: a tail's last argument; for the perl that reads it, the
// descriptor of the script named by its argument before the last.
QByteArray nameTailFollows(const QString& path) {
  const QByteArrayList tails = tailPidsReading(path);
  if (tails.size() != 1) return {};
  QFile cmdline("/proc/" + QString::fromLatin1(tails.first()) + "/cmdline");
  if (!cmdline.open(QIODevice::ReadOnly)) return {};
  QByteArrayList arguments = cmdline.readAll().split('\0');
  arguments.removeAll(QByteArray());
  if (arguments.size() >= 3 && arguments.first() == "perl") return "/proc/" + arguments.at(arguments.size() - 2) + "/fd/0";
  return arguments.isEmpty() ? QByteArray() : arguments.last();
}

// The terminal of the session whose tail reads this file: the first
// pseudo-terminal among the standard descriptors of that tail or of the
// processes it was started by.
QString terminalReading(const QString& path) {
  const QByteArrayList tails = tailPidsReading(path);
  if (tails.size() != 1) return {};
  QString pid = QString::fromLatin1(tails.first());
  for (int generation = 0; generation < 5 && pid.toInt() > 1; ++generation) {
    for (const char* fd : {"0", "1", "2"}) {
      const QString target = QFile::symLinkTarget("/proc/" + pid + "/fd/" + fd);
      if (target.startsWith("/dev/pts/")) return target;
    }
    QFile status("/proc/" + pid + "/status");
    if (!status.open(QIODevice::ReadOnly)) return {};
    const QRegularExpressionMatch parent =
        QRegularExpression("^PPid:\\s*(\\d+)$", QRegularExpression::MultilineOption).match(status.readAll());
    pid = parent.captured(1);
  }
  return {};
}

// Writes to a terminal as another user's message reaches it.
void writeToTerminal(const QString& terminal, const QByteArray& text) {
  const int fd = ::open(QFile::encodeName(terminal).constData(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(fd, 0) << terminal.toStdString();
  EXPECT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
  ::close(fd);
}

// The numbers of a pane's lines "PREFIX N" (with anything after a blank),
// whole lines only, in the order shown; other lines as -1.
QList<int> numbersOf(const QString& text, const QString& prefix = "line") {
  QStringList lines = text.split('\n');
  lines.removeLast();  // not yet a whole line
  QList<int> numbers;
  const QRegularExpression numbered("^" + prefix + " (\\d+)(?: .*)?$");
  for (const QString& line : lines) {
    const QRegularExpressionMatch match = numbered.match(line);
    numbers << (match.hasMatch() ? match.captured(1).toInt() : -1);
  }
  return numbers;
}

// Root's login script on the test server, replaced for a test and put back
// at its end.
class ScopedLoginScript {
public:
  ScopedLoginScript(const QString& serverDir, const QByteArray& text) : path_(serverDir + "/root/.bash_profile") {
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly)) saved_ = file.readAll();
    write(text);
  }
  ~ScopedLoginScript() { write(saved_); }
  void write(const QByteArray& text) const {
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text);
  }

private:
  QString path_;
  QByteArray saved_;
};

// A folder of the server's programs less `missing`, for a login's PATH, with
// `own` scripts of its own (name, text) in place of the programs of those
// names.
QString programsWithout(const QString& folder, const QStringList& missing,
                        const QList<std::pair<QString, QByteArray>>& own = {}) {
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  for (const QFileInfo& program : QDir("/usr/bin").entryInfoList(QDir::Files | QDir::System)) {
    if (missing.contains(program.fileName())) continue;
    QFile::link(program.absoluteFilePath(), folder + "/" + program.fileName());
  }
  for (const auto& [name, text] : own) {
    QFile::remove(folder + "/" + name);
    QFile script(folder + "/" + name);
    script.open(QIODevice::WriteOnly);
    script.write(text);
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  return folder;
}

class TailwickFollowTest : public test::RemoteTest {
protected:
  void SetUp() override {
    RemoteTest::SetUp();
    if (IsSkipped()) return;
    test::storeConnectionTo(endpoint());
  }
  void TearDown() override {
    window.reset();
    RemoteTest::TearDown();
  }

  // Starts as a user would: the dialog, shown, confirms itself; the server's
  // key is trusted on first contact.
  void start(const QString& commandLine = QString(), bool firstContact = true) {
    window = openWindow(commandLine.toUtf8(), firstContact);
  }
  // The same as one of the test server's other accounts (see its README).
  std::unique_ptr<frmSSHDebug> openWindowAs(const QString& account, const QByteArray& commandLine, bool firstContact) {
    SetRegValue(HKEY_LOCAL_MACHINE, kConnectionSettingsKey, "Login", 1, account);
    return openWindow(commandLine, firstContact);
  }
  std::unique_ptr<frmSSHDebug> openWindow(const QByteArray& commandLine, bool firstContact) {
    auto opened = std::make_unique<frmSSHDebug>(commandLine);
    seam->answerForm([](QWidget* form) {
      form->show();
      EXPECT_TRUE(test::waitFor([form] { return !form->isVisible(); }, test::kHangMs)) << "the dialog must confirm itself";
    });
    if (firstContact) seam->answerMessage(Answer::Yes);
    opened->Form_Load();
    EXPECT_TRUE(opened->isVisible());
    EXPECT_TRUE(opened->Client().isActive());
    return opened;
  }
  // Stops the server until `whileDown` has run, and waits for every window
  // to notice.
  void outage(const QList<frmSSHDebug*>& windows, const std::function<void()>& whileDown) {
    ASSERT_TRUE(test::controlTestServer("stop"));
    for (frmSSHDebug* w : windows) ASSERT_TRUE(test::waitFor([w] { return !w->Client().isActive(); }));
    whileDown();
    ASSERT_TRUE(test::controlTestServer("start"));
  }

  // The tests that restart the server try again every 200 ms rather than
  // every second: what a reconnect shows does not depend on the pause, and
  // the suite runs its server tests one after another.
  static void reconnectQuickly(frmSSHDebug& w) { w.setReconnectSchedule(120000, 200); }
  void reconnectQuickly() { reconnectQuickly(*window); }

  // Fresh logs NAME_I.log holding `text`, each followed in a window of its
  // own that reconnects quickly.
  struct Followed {
    std::vector<std::unique_ptr<frmSSHDebug>> windows;
    QStringList logs;
    QList<frmSSHDebug*> all;
  };
  Followed followEach(const QString& name, int count, const QByteArray& text) {
    Followed followed;
    for (int i = 0; i < count; ++i) {
      followed.logs << freshLog(QString("%1_%2.log").arg(name).arg(i));
      appendToLog(followed.logs[i], text);
      followed.windows.push_back(openWindow(followed.logs[i].toUtf8(), i == 0));
      reconnectQuickly(*followed.windows.back());
      followed.all << followed.windows.back().get();
    }
    return followed;
  }
  static bool windowShows(frmSSHDebug* w, const QString& text) {
    return test::waitFor([&] { return w->txtOutput()->toPlainText().contains(text); }, 60000);
  }

  OutputPane& pane() { return *window->txtOutput(); }
  // Root's prompt on the test server, in its home folder.
  static QString shellPrompt() { return "[root@" + QSysInfo::machineHostName().section('.', 0, 0) + " ~]# "; }
  bool paneShows(const QString& text, int cap = test::kHangMs) {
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
  static QList<int> numbersShown(frmSSHDebug& w) {
    QList<int> seen = numbersOf(w.txtOutput()->toPlainText());
    seen.removeAll(-1);
    return seen;
  }
  QList<int> numbersShown() { return numbersShown(*window); }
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
  ASSERT_EQ(tailsReading(log), 1);
  window->findChild<QAction*>("mnu_out_OSSserver")->trigger();
  EXPECT_TRUE(test::waitFor([&] { return tailsReading(log) == 0; }));
}

// "line N" lines from `first` on that end exactly at byte `size` of the file
// (the last one padded with blanks).
static QByteArray linesEndingAt(qsizetype size, int first) {
  QByteArray text;
  for (int i = first; size - text.size() >= 20; ++i) text += "line " + QByteArray::number(i) + "\n";
  QByteArray last = "line " + QByteArray::number(first + 500);
  last += QByteArray(size - text.size() - last.size() - 1, ' ') + "\n";
  return text + last;
}

// After an outage the follow goes on by position only where the log still
// holds the bytes the pane showed last; a log that was rotated, cut short,
// copied over or written anew (also on the same inode) is followed from its
// start behind a marker that says lines may be missing, never from the old
// position. Each case follows its own log in its own window, all through
// the same two outages.
TEST_F(TailwickFollowTest, AfterAnOutageTheFollowGoesOnByPositionOnlyWhereTheLogHoldsTheBytesShown) {
  const QString home = server_->dir + "/root/";
  const qsizetype shownSize = numbered(1, 40).size();
  struct Case {
    const char* what;
    QString commandLine;  // the log, absolute or relative to the shell's folder
    // Once 1..40 are shown, while connected; the pane then shows `waitFor`.
    std::function<void(const QString& log)> whileConnected;
    QString waitFor;
    std::function<void(const QString& log)> whileDown;
    QString marker;
    QList<int> shown;  // all numbers the pane shows in the end
  };
  const Case cases[] = {
      {"appended, a name that starts with a dash", "-tailwick resume.log", {}, "line 40\n",
       [](const QString& log) { appendToLog(log, numbered(41, 1030)); }, kResumedMarker, range(21, 1030)},
      {"cut short while connected, then appended", kServerLogFolder + "tailwick_cut_connected.log",
       [](const QString& log) {
         ASSERT_TRUE(QFile::resize(log, 0));
         appendToLog(log, numbered(2001, 2005));
       },
       "line 2005\n", [](const QString& log) { appendToLog(log, numbered(2006, 2100)); }, kResumedMarker,
       range(21, 40) + range(2001, 2100)},
      {"rotated, the new log longer than the old position", kServerLogFolder + "tailwick_rotated.log", {},
       "line 40\n",
       [](const QString& log) {
         QFile::remove(log + ".1");
         ASSERT_TRUE(QFile::rename(log, log + ".1"));
         appendToLog(log, numbered(5001, 5600));
       },
       kReplacedMarker, range(21, 40) + range(5001, 5600)},
      {"cut short, shorter than the old position", kServerLogFolder + "tailwick_shorter.log", {}, "line 40\n",
       [](const QString& log) {
         ASSERT_TRUE(QFile::resize(log, 0));
         appendToLog(log, numbered(3001, 3005));
       },
       kReplacedMarker, range(21, 40) + range(3001, 3005)},
      {"copied and cut short, the new text longer", kServerLogFolder + "tailwick_longer.log", {}, "line 40\n",
       [](const QString& log) {
         ASSERT_TRUE(QFile::resize(log, 0));
         appendToLog(log, numbered(7001, 7100));
       },
       kReplacedMarker, range(21, 40) + range(7001, 7100)},
      {"copied and cut short while the pane ended mid-line", kServerLogFolder + "tailwick_midline.log",
       [](const QString& log) { appendToLog(log, "event 001001 call ans"); }, "event 001001 call ans",
       [](const QString& log) {
         ASSERT_TRUE(QFile::resize(log, 0));
         appendToLog(log, numbered(8001, 8100));
       },
       kReplacedMarker, range(21, 40) + range(8001, 8100)},
      {"copied and cut short, the new text with a line end at the old position",
       kServerLogFolder + "tailwick_aligned.log", {}, "line 40\n",
       [shownSize](const QString& log) {
         ASSERT_TRUE(QFile::resize(log, 0));
         appendToLog(log, linesEndingAt(shownSize, 6001) + numbered(6601, 6610));
       },
       kReplacedMarker, range(21, 40) + numbersOf(QString::fromLatin1(linesEndingAt(shownSize, 6001))) +
                            range(6601, 6610)},
      {"written anew on the same inode, the same first lines", kServerLogFolder + "tailwick_same_inode.log", {},
       "line 40\n",
       [](const QString& log) {
         // A log deleted and made anew often gets the freed inode; its bytes
         // copied into the old file are the same case for sure.
         ASSERT_TRUE(QFile::resize(log, 0));
         appendToLog(log, numbered(1, 30) + numbered(8031, 8100));
       },
       kReplacedMarker, range(21, 40) + range(1, 30) + range(8031, 8100)},
  };
  constexpr int kCases = int(std::size(cases));
  std::unique_ptr<frmSSHDebug> windows[kCases];
  QString logs[kCases];
  QList<frmSSHDebug*> all;
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    logs[i] = c.commandLine.startsWith('/') ? c.commandLine : home + c.commandLine;
    QFile::remove(logs[i]);
    appendToLog(logs[i], numbered(1, 30));
    windows[i] = openWindow(c.commandLine.toUtf8(), i == 0);
    ASSERT_TRUE(windows[i]->Client().isActive()) << c.what;
    reconnectQuickly(*windows[i]);
    all << windows[i].get();
  }
  auto shows = [](frmSSHDebug* w, const QString& text) {
    return test::waitFor([&] { return w->txtOutput()->toPlainText().contains(text); }, 60000);
  };
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(shows(all[i], "line 30\n")) << c.what;
    appendToLog(logs[i], numbered(31, 40));
    ASSERT_TRUE(shows(all[i], "line 40\n")) << c.what;
    if (c.whileConnected) c.whileConnected(logs[i]);
    ASSERT_TRUE(shows(all[i], c.waitFor)) << c.what << all[i]->txtOutput()->toPlainText().right(300).toStdString();
  }

  outage(all, [&] {
    for (int i = 0; i < kCases; ++i) cases[i].whileDown(logs[i]);
  });
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // Each case is told on its own: a failing one does not end the others.
    const QString last = QString("line %1").arg(c.shown.last());
    EXPECT_TRUE(shows(all[i], last)) << all[i]->txtOutput()->toPlainText().right(300).toStdString();
    const QString shown = all[i]->txtOutput()->toPlainText();
    EXPECT_EQ(shown.count("--- connection renewed"), 1) << shown.right(300).toStdString();
    EXPECT_EQ(shown.count(c.marker), 1);
    // Every line whole below the marker.
    const QStringList lines = shown.split('\n');
    const qsizetype marker = lines.indexOf(c.marker);
    if (marker < 0) continue;
    EXPECT_TRUE(lines.last().isEmpty());
    for (const QString& line : lines.sliced(marker + 1, lines.size() - marker - 2))
      EXPECT_TRUE(QRegularExpression("^line \\d+ *$").match(line).hasMatch()) << line.toStdString();
    EXPECT_EQ(numbersShown(*all[i]), c.shown);
  }

  // The log followed now is the one followed on, by position, after the
  // next outage.
  outage(all, [&] {
    for (const QString& log : logs) appendToLog(log, numbered(9001, 9003));
  });
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(shows(all[i], "line 9003\n")) << all[i]->txtOutput()->toPlainText().right(300).toStdString();
    const QString shown = all[i]->txtOutput()->toPlainText();
    EXPECT_EQ(shown.count(kResumedMarker), (c.marker == kResumedMarker) + 1);
    EXPECT_EQ(numbersShown(*all[i]), c.shown + range(9001, 9003));
  }
  EXPECT_EQ(seam->messages().size(), 1) << "only the first-contact question";
}

// Paths that are long or odd in every way a command line allows: each is
// followed from its last lines, shows the command as the shell would, goes
// on by position after an outage, and a path that is no log file is named
// in a clear message, with none of the follow's own lines in the pane.
TEST_F(TailwickFollowTest, LongAndOddPathsAreFollowedOrRefusedByNameThroughAnOutage) {
  const QByteArray folder = QFile::encodeName(kServerLogFolder) + "tailwick odd/";
  QDir().mkpath(QFile::decodeName(folder));
  // About 2,000 characters, in folders of names as long as a file system allows.
  const QByteArray longPath =
      deepFolder(folder, QByteArray(200, 'd'), 1800) + "the log with a long name " + QByteArray(150, 'n') + ".log";
  struct Case {
    const char* what;
    QByteArray path;
    enum Kind { Log, Folder, Fifo } kind;
  };
  const Case cases[] = {
      {"a path of about 2,000 characters", longPath, Case::Log},
      {"quotes and a command", folder + "it's \"$(touch pwned)\" `id`.log", Case::Log},
      {"bytes that are not UTF-8", folder + "caf\xE9 \xFF\xFE.log", Case::Log},
      {"a path that starts with a dash", "-n 5 tailwick odd.log", Case::Log},
      {"a folder", folder + "a folder.log", Case::Folder},
      {"a FIFO", folder + "a fifo.log", Case::Fifo},
  };
  const QByteArray home = QFile::encodeName(server_->dir) + "/root/";
  constexpr int kCases = int(std::size(cases));
  std::unique_ptr<frmSSHDebug> windows[kCases];
  QByteArray files[kCases];
  QList<frmSSHDebug*> logs;
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    files[i] = c.path.startsWith('/') ? c.path : home + c.path;
    ::unlink(files[i].constData());
    ::rmdir(files[i].constData());
    if (c.kind == Case::Folder) ASSERT_EQ(::mkdir(files[i].constData(), 0700), 0);
    if (c.kind == Case::Fifo) ASSERT_EQ(::mkfifo(files[i].constData(), 0600), 0);
    if (c.kind == Case::Log) {
      std::FILE* log = std::fopen(files[i].constData(), "wb");
      ASSERT_NE(log, nullptr) << c.what;
      std::fwrite(numbered(1, 30).constData(), 1, numbered(1, 30).size(), log);
      std::fclose(log);
    }
    windows[i] = openWindow(c.path, i == 0);
    reconnectQuickly(*windows[i]);
    if (c.kind == Case::Log) logs << windows[i].get();
  }
  auto shows = [](frmSSHDebug* w, const QString& text) {
    return test::waitFor([&] { return w->txtOutput()->toPlainText().contains(text); }, 30000);
  };
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    frmSSHDebug& w = *windows[i];
    const QString path = QFile::decodeName(c.path);
    EXPECT_EQ(w.windowTitle(), "Tailwick [" + endpoint().host + "]: " + path);
    if (c.kind != Case::Log) {
      const QString message = notAFileText(path, c.kind == Case::Folder, c.kind == Case::Fifo);
      ASSERT_TRUE(shows(&w, message)) << w.txtOutput()->toPlainText().toStdString();
      EXPECT_TRUE(w.txtOutput()->toPlainText().startsWith(shellPrompt() + followCommandForPath(path) + "\n"));
      EXPECT_EQ(w.findChild<QLabel*>("lblConnectionStatus")->text(), message);
      // The shell's prompt once after the message: the command was one Enter.
      ASSERT_TRUE(test::waitFor([&] { return w.txtOutput()->toPlainText().count(shellPrompt()) >= 2; }))
          << w.txtOutput()->toPlainText().toStdString();
      test::waitFor([] { return false; }, 500);  // a second prompt would come meanwhile
      EXPECT_EQ(w.txtOutput()->toPlainText().count(shellPrompt()), 2) << w.txtOutput()->toPlainText().toStdString();
      continue;
    }
    ASSERT_TRUE(shows(&w, "line 30\n")) << w.txtOutput()->toPlainText().right(300).toStdString();
    appendToPath(files[i], numbered(31, 40));
    ASSERT_TRUE(shows(&w, "line 40\n")) << w.txtOutput()->toPlainText().right(300).toStdString();
    EXPECT_TRUE(w.txtOutput()->toPlainText().startsWith(shellPrompt() + followCommandForPath(path) + "\n"))
        << w.txtOutput()->toPlainText().left(300).toStdString();
  }
  EXPECT_FALSE(QFile::exists(QFile::decodeName(home) + "pwned")) << "the path is one quoted word";

  outage(logs, [&] {
    for (int i = 0; i < kCases; ++i)
      if (cases[i].kind == Case::Log) appendToPath(files[i], numbered(41, 1030));
  });
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    frmSSHDebug& w = *windows[i];
    if (c.kind == Case::Log) {
      ASSERT_TRUE(shows(&w, "line 1030\n")) << w.txtOutput()->toPlainText().right(300).toStdString();
      EXPECT_EQ(w.txtOutput()->toPlainText().count(kResumedMarker), 1);
      EXPECT_EQ(numbersShown(w), range(21, 1030));
    }
    EXPECT_FALSE(w.txtOutput()->toPlainText().contains(kFollowTag)) << "the follow's own lines are never shown";
  }
  // The writer of a FIFO is not kept waiting by a reader that never reads.
  const int fifo = ::open(files[kCases - 1].constData(), O_WRONLY | O_NONBLOCK);
  EXPECT_LT(fifo, 0) << "no reader holds the FIFO open";
  if (fifo >= 0) ::close(fifo);
  EXPECT_EQ(seam->messages().size(), 1) << seam->messages().join(" | ").toStdString();
}

// A log that holds a line exactly like tail's notice of a truncated file is
// the log's line: shown once, counted, and no marker claims the log changed,
// also after an outage.
TEST_F(TailwickFollowTest, ALogLineThatReadsLikeTailsNoticeIsJustALine) {
  const QString log = freshLog("tailwick_notice.log");
  appendToLog(log, numbered(1, 30));
  start(log);
  reconnectQuickly();
  ASSERT_TRUE(paneShows("line 30\n"));
  const QByteArray lookalikes = "tail: 'standard input': file truncated\ntail: standard input: file truncated\n";
  appendToLog(log, lookalikes + numbered(31, 80));
  ASSERT_TRUE(paneShows("line 80\n"));
  // Anything read again would come meanwhile.
  test::waitFor([] { return false; }, 500);
  EXPECT_EQ(numbersShown(), range(21, 80)) << "each line once";
  EXPECT_EQ(pane().toPlainText().count("file truncated\n"), 2);

  outage({window.get()}, [&] { appendToLog(log, numbered(81, 90)); });
  ASSERT_TRUE(paneShows("line 90\n", 60000)) << pane().toPlainText().right(300).toStdString();
  EXPECT_EQ(pane().toPlainText().count("--- connection renewed"), 1);
  EXPECT_EQ(pane().toPlainText().count(kResumedMarker), 1);
  EXPECT_EQ(numbersShown(), range(21, 90));
}

// Tail's notice of a truncated file naming the follow's own tail, which
// anyone on the server can read, written into the log with nothing after
// it: the log was not cut short, so after an outage nothing is shown again.
TEST_F(TailwickFollowTest, ALogLineReadingLikeTheNoticeOfTheFollowsOwnTailIsJustALine) {
  const QByteArray forms[] = {"tail: %1: file truncated\n", "tail: '%1': file truncated\n"};
  constexpr int kForms = int(std::size(forms));
  std::unique_ptr<frmSSHDebug> windows[kForms];
  QString logs[kForms];
  for (int i = 0; i < kForms; ++i) {
    logs[i] = freshLog(QString("tailwick_own_notice_%1.log").arg(i));
    appendToLog(logs[i], numbered(1, 35));
    windows[i] = openWindow(logs[i].toUtf8(), i == 0);
    reconnectQuickly(*windows[i]);
  }
  for (int i = 0; i < kForms; ++i) {
    frmSSHDebug* w = windows[i].get();
    ASSERT_TRUE(test::waitFor([&] { return w->txtOutput()->toPlainText().contains("line 35\n"); }));
    ASSERT_TRUE(test::waitFor([&] { return tailPidsReading(logs[i]).size() == 1; }));
    const QByteArray name = nameTailFollows(logs[i]);
    ASSERT_TRUE(name.startsWith("/proc/")) << name.toStdString();
    appendToLog(logs[i], QByteArray(forms[i]).replace("%1", name));
    ASSERT_TRUE(test::waitFor([&] { return w->txtOutput()->toPlainText().contains("file truncated\n"); }));
  }
  outage({windows[0].get(), windows[1].get()}, [] {});
  for (int i = 0; i < kForms; ++i) {
    SCOPED_TRACE(forms[i].toStdString());
    frmSSHDebug* w = windows[i].get();
    ASSERT_TRUE(test::waitFor([&] { return w->txtOutput()->toPlainText().contains("--- connection renewed"); }, 60000));
    appendToLog(logs[i], numbered(36, 40));
    ASSERT_TRUE(test::waitFor([&] { return w->txtOutput()->toPlainText().contains("line 40\n"); }))
        << w->txtOutput()->toPlainText().right(300).toStdString();
    const QString shown = w->txtOutput()->toPlainText();
    EXPECT_EQ(numbersShown(*w), range(26, 40)) << "nothing shown twice";
    EXPECT_EQ(shown.count(kResumedMarker), 1) << shown.right(600).toStdString();
    EXPECT_EQ(shown.count("file truncated\n"), 1);
  }
}

// The terminal a follow writes to carries anyone's text: a broadcast, a
// message written to the user, the login shell's job notice, also in the
// middle of a log line. Each is shown as it came, and after an outage the
// follow goes on from the last line shown: every line once, nothing
// replayed. Each case follows its own log in its own window, all through
// one outage.
TEST_F(TailwickFollowTest, TextWrittenToTheFollowsTerminalIsShownAndTheFollowGoesOnAfterAnOutage) {
  const QByteArray broadcast =
      "\nBroadcast message from root@server (pts/0) (Mon Jan  1 00:00:00 2024):\n\n"
      "The system is going down for maintenance NOW!\n\n";
  struct Case {
    const char* what;
    QByteArray before;   // appended to lines 1..30, and shown, before the text
    QByteArray text;     // written to the terminal
    QString textShown;   // how the pane shows its end
    QByteArray after;    // appended after it
    QList<int> numbers;  // of the lines shown before the outage
  };
  const Case cases[] = {
      {"a broadcast, then 300 lines", numbered(31, 40), broadcast, "for maintenance NOW!\n", numbered(41, 340),
       range(21, 340)},
      {"a job notice of the login shell", numbered(31, 40), "[1]+  Done                    sleep 1\n",
       "sleep 1\n", numbered(41, 50), range(21, 50)},
      {"a message in the middle of a log line", numbered(31, 40) + "line 41 begun",
       "\nMessage from root@server on pts/1 at 00:00 ...\nsee you\nEOF\n", "EOF\n",
       " and ended\n" + numbered(42, 50), range(21, 50)},
  };
  constexpr int kCases = int(std::size(cases));
  const Followed followed = followEach("tailwick_terminal_text", kCases, numbered(1, 30));
  const QStringList& logs = followed.logs;
  const QList<frmSSHDebug*>& all = followed.all;
  const auto shows = &TailwickFollowTest::windowShows;
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(shows(all[i], "line 30\n"));
    appendToLog(logs[i], c.before);
    ASSERT_TRUE(shows(all[i], QString::fromLatin1(c.before.right(10))));
    ASSERT_TRUE(test::waitFor([&] { return !terminalReading(logs[i]).isEmpty(); }));
    writeToTerminal(terminalReading(logs[i]), c.text);
    ASSERT_TRUE(shows(all[i], c.textShown)) << all[i]->txtOutput()->toPlainText().right(300).toStdString();
    appendToLog(logs[i], c.after);
    ASSERT_TRUE(shows(all[i], QString::fromLatin1(c.after.right(10))));
    EXPECT_EQ(numbersShown(*all[i]), c.numbers);
  }

  outage(all, [&] {
    for (const QString& log : logs) appendToLog(log, numbered(1001, 1010));
  });
  for (int i = 0; i < kCases; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(shows(all[i], "line 1010\n")) << all[i]->txtOutput()->toPlainText().right(600).toStdString();
    const QString shown = all[i]->txtOutput()->toPlainText();
    EXPECT_EQ(shown.count(kResumedMarker), 1) << shown.right(600).toStdString();
    EXPECT_EQ(shown.count(kReplacedMarker), 0);
    EXPECT_EQ(numbersShown(*all[i]), c.numbers + range(1001, 1010)) << "every line once";
    EXPECT_EQ(shown.count(c.textShown), 1) << "the text once, as it came";
  }
  EXPECT_EQ(seam->messages().size(), 1) << seam->messages().join(" | ").toStdString();
}

// Where no line editor reads what is typed (a login shell of /bin/sh, or
// bash still in its login script when the follow is typed), the terminal
// takes 4,095 bytes of a line: paths whose one-line command would be longer
// are followed all the same, and go on by position after an outage.
TEST_F(TailwickFollowTest, LongPathsAreFollowedWhereTheTerminalEditsTheTypedLine) {
  const QByteArray folder = QFile::encodeName(kServerLogFolder) + "tailwick typed/";
  QDir().mkpath(QFile::decodeName(folder));
  const QByteArray longPath = deepFolder(folder, QByteArray(200, 'd'), 3700) + "the log " + QByteArray(150, 'n') + ".log";
  // 800 quotes, each typed as four bytes, in folders of 200.
  const QByteArray quotes = deepFolder(folder, QByteArray(200, '\''), folder.size() + 4 * 201) + "it's.log";
  struct Case { const char* account; QByteArray path; };
  const Case cases[] = {
      {"shlogin", longPath}, {"shlogin", quotes}, {"slowlogin", longPath + ".slow"}, {"slowlogin", quotes + ".slow"},
  };
  constexpr int kCases = int(std::size(cases));
  std::unique_ptr<frmSSHDebug> windows[kCases];
  QList<frmSSHDebug*> all;
  for (int i = 0; i < kCases; ++i) {
    ::unlink(cases[i].path.constData());
    appendToPath(cases[i].path, numbered(1, 30));
    windows[i] = openWindowAs(cases[i].account, cases[i].path, i == 0);
    reconnectQuickly(*windows[i]);
    all << windows[i].get();
  }
  auto shows = [](frmSSHDebug* w, const QString& text) {
    return test::waitFor([&] { return w->txtOutput()->toPlainText().contains(text); }, 60000);
  };
  for (int i = 0; i < kCases; ++i) {
    SCOPED_TRACE(std::string(cases[i].account) + " " + std::to_string(cases[i].path.size()));
    ASSERT_TRUE(shows(all[i], "line 30\n")) << all[i]->txtOutput()->toPlainText().right(600).toStdString();
    EXPECT_EQ(numbersShown(*all[i]), range(21, 30));
  }
  outage(all, [&] {
    for (const Case& c : cases) appendToPath(c.path, numbered(31, 60));
  });
  for (int i = 0; i < kCases; ++i) {
    SCOPED_TRACE(std::string(cases[i].account) + " " + std::to_string(cases[i].path.size()));
    ASSERT_TRUE(shows(all[i], "line 60\n")) << all[i]->txtOutput()->toPlainText().right(600).toStdString();
    EXPECT_EQ(all[i]->txtOutput()->toPlainText().count(kResumedMarker), 1)
        << all[i]->txtOutput()->toPlainText().right(800).toStdString();
    EXPECT_EQ(numbersShown(*all[i]), range(21, 60));
  }
}

// A login script that reads a typed line takes the first line Tailwick
// types: of a long path, typed in pieces, its first piece. What is left
// names another file, relative to the login folder: nothing of it is
// followed, and the pane and the status bar say plainly that the log is not
// being followed.
TEST_F(TailwickFollowTest, APathALoginScriptTookThePieceOfIsNotFollowed) {
  const ScopedLoginScript login(server_->dir, "read -r typed\n. \"$HOME/.bashrc\"\n");
  // How much of a path the first line typed gives.
  const QByteArrayList longOne = followStartCommand("/" + QByteArray(3000, 'x')).split(kEnter);
  ASSERT_GT(longOne.size(), 1);
  const qsizetype piece =
      longOne.first().size() - qsizetype(sizeof "tailwick_path=''") + 1 - qsizetype(sizeof kOutOfHistory) + 1;
  // A log whose path, less that piece, names a file below root's home.
  // In folders of names no longer than a file system allows.
  QByteArray firstPiece = QFile::encodeName(kServerLogFolder) + "tailwick read/";
  while (piece - firstPiece.size() > 201) firstPiece += QByteArray(200, 'p') + "/";
  firstPiece += QByteArray(piece - firstPiece.size() - 1, 'q') + "/";
  ASSERT_EQ(firstPiece.size(), piece);
  const QByteArray rest = "decoy/" + QByteArray(200, 'd').append('/').repeated(6) + "the.log";
  const QByteArray path = firstPiece + rest;
  QDir().mkpath(QFile::decodeName(firstPiece + rest.left(rest.lastIndexOf('/'))));
  const QByteArray home = QFile::encodeName(server_->dir) + "/root/";
  QDir().mkpath(QFile::decodeName(home + rest.left(rest.lastIndexOf('/'))));
  appendToPath(path, numbered(1, 30));
  appendToPath(home + rest, QByteArray(numbered(1, 30)).replace("line", "decoy"));
  ASSERT_GT(followStartCommand(path).count(kEnter), 0) << "typed in pieces";

  start(QFile::decodeName(path));
  const QString notFollowed = notFollowedText(QFile::decodeName(path));
  ASSERT_TRUE(paneShows("--- " + notFollowed + " ---\n", 60000)) << pane().toPlainText().right(600).toStdString();
  auto* status = window->findChild<QLabel*>("lblConnectionStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), notFollowed);
  test::waitFor([] { return false; }, 1000);  // what would be followed would come meanwhile
  EXPECT_FALSE(pane().toPlainText().contains("decoy 30")) << pane().toPlainText().right(600).toStdString();
  EXPECT_EQ(tailsReading(QFile::decodeName(home + rest)), 0);
  EXPECT_EQ(tailsReading(QFile::decodeName(path)), 0);
}

// A follow whose server is slow to say how it began: the pane says plainly
// that the log is not being followed, and the answer is taken when it
// comes, so the next outage goes on by position.
TEST_F(TailwickFollowTest, AFollowThatSaysLateHowItBeganIsTakenAndSaidToBeNotFollowedUntilThen) {
  const QString log = freshLog("tailwick_late.log");
  appendToLog(log, numbered(1, 30));
  window = openWindowAs("slowsh", log.toUtf8(), true);
  reconnectQuickly();
  const QString notFollowed = notFollowedText(log);
  ASSERT_TRUE(paneShows("--- " + notFollowed + " ---\n", 60000)) << pane().toPlainText().toStdString();
  auto* status = window->findChild<QLabel*>("lblConnectionStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), notFollowed);
  EXPECT_TRUE(numbersShown().isEmpty());

  ASSERT_TRUE(paneShows("line 30\n", 60000)) << pane().toPlainText().toStdString();
  EXPECT_EQ(status->text(), "") << "the follow began after all";
  // The echo of what was typed is shown as it came, but no verdict's line.
  const QRegularExpression verdictLine("^" + QRegularExpression::escape(kFollowTag) + "(from|same|new) ",
                                       QRegularExpression::MultilineOption);
  EXPECT_FALSE(pane().toPlainText().contains(verdictLine)) << pane().toPlainText().toStdString();
  appendToLog(log, numbered(31, 40));
  ASSERT_TRUE(paneShows("line 40\n"));

  outage({window.get()}, [&] { appendToLog(log, numbered(41, 50)); });
  ASSERT_TRUE(paneShows("line 50\n", 90000)) << pane().toPlainText().right(600).toStdString();
  const QString shown = pane().toPlainText();
  EXPECT_EQ(shown.count(kResumedMarker), 1) << shown.right(600).toStdString();
  EXPECT_EQ(shown.count(kRestartedMarker), 0);
  EXPECT_EQ(numbersShown(), range(21, 50));
  EXPECT_FALSE(shown.contains(verdictLine)) << shown.toStdString();
  // The news of the lost connection is a line of its own: the next
  // session's greeting, shown as it came once its verdict was given up on,
  // starts below it.
  EXPECT_EQ(shown.count("Connection closed. "), 1);
  for (const QString& line : shown.split('\n'))
    if (line.startsWith("Connection closed. ")) EXPECT_FALSE(line.contains("]# ")) << line.toStdString();
}

// A login script that has the terminal send line ends as LF alone changes
// nothing: after a plain outage the follow goes on by position.
TEST_F(TailwickFollowTest, LineEndsOfLfAloneStillResumeByPosition) {
  const QString log = freshLog("tailwick_raw_nl.log");
  appendToLog(log, numbered(1, 30));
  window = openWindowAs("rawnl", log.toUtf8(), true);
  reconnectQuickly();
  ASSERT_TRUE(paneShows("line 30\n")) << pane().toPlainText().toStdString();
  appendToLog(log, numbered(31, 40));
  ASSERT_TRUE(paneShows("line 40\n"));
  outage({window.get()}, [&] { appendToLog(log, numbered(41, 80)); });
  ASSERT_TRUE(paneShows("line 80\n", 60000)) << pane().toPlainText().right(600).toStdString();
  const QString shown = pane().toPlainText();
  EXPECT_EQ(shown.count(kResumedMarker), 1) << shown.right(600).toStdString();
  EXPECT_EQ(shown.count(kReplacedMarker), 0);
  EXPECT_EQ(numbersShown(), range(21, 80));
}

// A log made unreadable during an outage is said to be so, not missing, and
// followed on by position once it can be read again.
TEST_F(TailwickFollowTest, ALogMadeUnreadableDuringAnOutageIsSaidToBeUnreadable) {
  const QString log = freshLog("tailwick_unreadable.log");
  appendToLog(log, numbered(1, 30));
  ASSERT_TRUE(QFile::setPermissions(log, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));
  window = openWindowAs("plainuser", log.toUtf8(), true);
  reconnectQuickly();
  ASSERT_TRUE(paneShows("line 30\n")) << pane().toPlainText().toStdString();
  outage({window.get()}, [&] {
    appendToLog(log, numbered(31, 40));
    ASSERT_TRUE(QFile::setPermissions(log, QFile::ReadOwner | QFile::WriteOwner));
  });
  ASSERT_TRUE(paneShows(unreadableFileText(log), 60000)) << pane().toPlainText().right(600).toStdString();
  EXPECT_FALSE(pane().toPlainText().contains(waitingForFileText(log)));
  ASSERT_TRUE(QFile::setPermissions(log, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));
  ASSERT_TRUE(paneShows("line 40\n")) << pane().toPlainText().right(600).toStdString();
  EXPECT_EQ(pane().toPlainText().count(kResumedMarker), 1);
  EXPECT_EQ(numbersShown(), range(21, 40));
}

// A log deleted during an outage and made anew later is waited for, then
// followed by its identity, so the next outage goes on by position.
TEST_F(TailwickFollowTest, ALogDeletedAndMadeAnewIsFollowedByPositionThroughTheNextOutage) {
  const QString log = freshLog("tailwick_reappears.log");
  appendToLog(log, numbered(1, 30));
  start(log);
  reconnectQuickly();
  ASSERT_TRUE(paneShows("line 30\n"));

  outage({window.get()}, [&] { ASSERT_TRUE(QFile::remove(log)); });
  ASSERT_TRUE(paneShows(waitingForFileText(log), 60000)) << pane().toPlainText().right(300).toStdString();
  appendToLog(log, numbered(501, 510));
  ASSERT_TRUE(paneShows("line 510\n")) << pane().toPlainText().right(300).toStdString();
  EXPECT_EQ(pane().toPlainText().count(kReplacedMarker), 1);

  outage({window.get()}, [&] { appendToLog(log, numbered(511, 1500)); });
  ASSERT_TRUE(paneShows("line 1500\n", 60000)) << pane().toPlainText().right(300).toStdString();
  const QString shown = pane().toPlainText();
  EXPECT_EQ(shown.count(kResumedMarker), 1) << "by position, not from the last lines again";
  EXPECT_EQ(shown.count(kRestartedMarker), 0);
  EXPECT_EQ(numbersShown(), range(21, 30) + range(501, 1500));
  EXPECT_FALSE(shown.contains(kFollowTag));
}

// A log written all the time while Tailwick starts on it, switches to it and
// goes on after an outage: every line once, in order, behind one marker.
// Lines of varying length and lines of one length, each in one of the View
// menu's logs, each window starting on one and switching to the other.
TEST_F(TailwickFollowTest, ALogWrittenThroughStartSwitchAndOutageShowsEveryLineOnce) {
  struct Writer { QString log; QString prefix; QString line; };
  const Writer writers[] = {
      {kServerLogFolder + "out_TlCsMgr.txt", "varying", "printf 'varying %d %*s|\\n' $i $((i * 7 % 31)) ''"},
      {kServerLogFolder + "out_OSSserver.txt", "fixed", "printf 'fixed %08d\\n' $i"},
  };
  for (const Writer& writer : writers) ASSERT_TRUE(QFileInfo(writer.log).isReadable()) << writer.log.toStdString();
  const RestoredFiles restore({writers[0].log, writers[1].log});
  QProcess writing[2];
  for (int i = 0; i < 2; ++i) {
    QFile::remove(writers[i].log + ".stop");
    // A line at a time, a short rest every ten; prints the last number.
    writing[i].start("bash", {"-c",
                              "i=0; while [ ! -e \"$0.stop\" ]; do i=$((i + 1)); " + writers[i].line +
                                  "; [ $((i % 10)) -ne 0 ] || sleep 0.01; done >> \"$0\"; echo $i",
                              writers[i].log});
  }
  auto stopWriters = [&] {
    for (const Writer& w : writers) appendToLog(w.log + ".stop", {});
    for (QProcess& p : writing) p.waitForFinished(30000);
    for (const Writer& w : writers) QFile::remove(w.log + ".stop");
  };
  struct StopWriters {
    std::function<void()> stop;
    ~StopWriters() { stop(); }
  } stopAtEnd{stopWriters};

  // Started on one log (the default one, or the other from the command line),
  // then switched to the other from the View menu.
  struct Follow { QString commandLine; int startLog; int switchItem; int switchLog; };
  const Follow follows[] = {{QString(), 0, 1, 1}, {writers[1].log, 1, 0, 0}};
  std::unique_ptr<frmSSHDebug> windows[2];
  // Whole lines of the pane after its first: the prefix's numbers run on by one.
  auto checkRun = [](frmSSHDebug& w, const Writer& writer, int atLeast) {
    const QList<int> numbers = numbersOf(w.txtOutput()->toPlainText(), writer.prefix).sliced(1);
    ASSERT_GE(numbers.size(), atLeast);
    QList<int> expected = numbers;
    for (qsizetype i = 1; i < expected.size(); ++i) expected[i] = expected[0] + int(i);
    EXPECT_EQ(numbers, expected) << "each line once, in order";
  };
  auto countLines = [](frmSSHDebug& w, const Writer& writer) {
    return numbersOf(w.txtOutput()->toPlainText(), writer.prefix).size() > 200;
  };
  for (int i = 0; i < 2; ++i) {
    windows[i] = openWindow(follows[i].commandLine.toUtf8(), i == 0);
    ASSERT_TRUE(windows[i]->Client().isActive());
    reconnectQuickly(*windows[i]);
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Writer& writer = writers[follows[i].startLog];
    ASSERT_TRUE(test::waitFor([&] { return countLines(*windows[i], writer); }));
    EXPECT_TRUE(windows[i]->txtOutput()->toPlainText().startsWith(shellPrompt() + windows[i]->txtInput()->text() + "\n"));
    checkRun(*windows[i], writer, 200);
  }
  for (int i = 0; i < 2; ++i) windows[i]->viewItem(follows[i].switchItem)->trigger();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Writer& writer = writers[follows[i].switchLog];
    ASSERT_TRUE(test::waitFor([&] { return countLines(*windows[i], writer); }));
    // The shell's prompt after Ctrl-C may come after the next command is
    // typed (on a busy server it often does), so it is not asked for; but
    // nothing else stands before the command.
    const QString first = windows[i]->txtOutput()->toPlainText().section('\n', 0, 0);
    EXPECT_TRUE(first == "tail -f " + writer.log || first == shellPrompt() + "tail -f " + writer.log) << first.toStdString();
    checkRun(*windows[i], writer, 200);
  }

  outage({windows[0].get(), windows[1].get()}, [&] {
    // Written while the server is down.
    for (const Writer& w : writers) {
      const qint64 size = QFileInfo(w.log).size();
      ASSERT_TRUE(test::waitFor([&] { return QFileInfo(w.log).size() > size + 4096; }));
    }
  });
  for (frmSSHDebug* w : {windows[0].get(), windows[1].get()})
    ASSERT_TRUE(test::waitFor([w] { return w->txtOutput()->toPlainText().contains(kResumedMarker); }, 60000))
        << w->txtOutput()->toPlainText().right(300).toStdString();
  stopWriters();
  int last[2];
  for (int i = 0; i < 2; ++i) last[i] = writing[i].readAllStandardOutput().trimmed().toInt();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Writer& writer = writers[follows[i].switchLog];
    const int lastLine = last[follows[i].switchLog];
    ASSERT_GT(lastLine, 0);
    frmSSHDebug& w = *windows[i];
    ASSERT_TRUE(test::waitFor([&] { return numbersOf(w.txtOutput()->toPlainText(), writer.prefix).contains(lastLine); }))
        << w.txtOutput()->toPlainText().right(300).toStdString();
    const QString shown = w.txtOutput()->toPlainText();
    EXPECT_EQ(shown.count("--- connection renewed"), 1);
    EXPECT_EQ(shown.count(kResumedMarker), 1);
    // The command, then the log's lines without a gap or a repeat up to its
    // last, with the news of the lost connection and the marker among them.
    EXPECT_EQ(shown.count("\nConnection closed. "), 1);
    QList<int> numbers = numbersOf(shown, writer.prefix).sliced(1);
    EXPECT_EQ(numbers.removeAll(-1), 2) << "no line but the two that say what happened";
    QList<int> expected = numbers;
    for (qsizetype n = 1; n < expected.size(); ++n) expected[n] = expected[0] + int(n);
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(numbers.last(), lastLine);
  }
  EXPECT_EQ(seam->messages().size(), 1) << seam->messages().join(" | ").toStdString();
}

// When the server stays away, the tries to reconnect end; the reader learns
// it where the log stops and in the status bar, with the way to go on.
TEST_F(TailwickFollowTest, WhenReconnectingGivesUpThePaneAndTheStatusBarSaySo) {
  const QString log = freshLog("tailwick_gaveup.log");
  start(log);
  appendToLog(log, numbered(1, 5));
  ASSERT_TRUE(paneShows("line 5\n"));
  // Tries for a second in all, every 100 ms.
  window->setReconnectSchedule(1000, 100);

  ASSERT_TRUE(test::controlTestServer("stop"));
  const bool said = paneShows("--- Not connected: reconnecting gave up after trying for ", 30000);
  ASSERT_TRUE(test::controlTestServer("start"));
  ASSERT_TRUE(said) << pane().toPlainText().right(300).toStdString();
  auto* status = window->findChild<QLabel*>("lblConnectionStatus");
  ASSERT_NE(status, nullptr);
  const QString gaveUp = status->text();
  // How long it tried, as the notice says it.
  const QRegularExpressionMatch tried = QRegularExpression("after trying for (\\d+) seconds?\\.").match(gaveUp);
  ASSERT_TRUE(tried.hasMatch()) << gaveUp.toStdString();
  EXPECT_EQ(gaveUp, reconnectGaveUpText(tried.captured(1).toInt()));
  EXPECT_TRUE(pane().toPlainText().contains("--- " + gaveUp + " ---\n"));
  // The whole text is there to read, and a screen reader reads the text.
  EXPECT_EQ(status->accessibleName(), gaveUp);
  EXPECT_EQ(status->toolTip(), gaveUp);
  EXPECT_TRUE(status->wordWrap());
  ASSERT_TRUE(test::waitFor([&] { return status->height() >= status->heightForWidth(status->width()); }, test::kHangMs))
      << status->height() << " < " << status->heightForWidth(status->width());

  // Connecting again by hand clears it.
  seam->clear();
  seam->answerForm([&](QWidget* form) {
    form->findChild<QLineEdit*>("txtHost")->setText(endpoint().host);
    form->findChild<QPushButton*>("btnOK")->click();
  });
  window->mnuConnectToNewServer_Click();
  EXPECT_TRUE(window->Client().isActive());
  EXPECT_EQ(status->text(), "");
  EXPECT_FALSE(window->findChild<QStatusBar*>("statusBar")->isVisible());
}

// "Connect to new server" closed with its close box keeps the session: the
// title of every log followed after it (a Reload, a View switch) names the
// host of that session, and an outage renews it on the same host.
TEST_F(TailwickFollowTest, TheTitleNamesTheFollowingSessionsHostAfterTheConnectDialogIsClosed) {
  const QString log = freshLog("tailwick_title.log");
  appendToLog(log, numbered(1, 30));
  start(log);
  reconnectQuickly();
  ASSERT_TRUE(paneShows("line 30\n"));
  seam->clear();
  seam->answerForm([](QWidget* form) {
    form->show();
    form->close();
  });
  window->mnuConnectToNewServer_Click();
  EXPECT_TRUE(seam->allAnswersUsed());
  ASSERT_TRUE(window->Client().isActive());
  struct Step {
    const char* what;
    const char* action;
    int item;
  };
  const Step steps[] = {{"Reload", "mnuReload", 0}, {"a View switch", "mnu_out_OSSserver", 1}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    window->findChild<QAction*>(step.action)->trigger();
    EXPECT_EQ(window->windowTitle(), captionForItem(endpoint().host, logItems()[step.item]));
  }
  ASSERT_TRUE(paneShows("OSSserver:")) << pane().toPlainText().toStdString();
  outage({window.get()}, [] {});
  ASSERT_TRUE(paneShows(kResumedMarker, 60000)) << pane().toPlainText().toStdString();
  EXPECT_EQ(window->windowTitle(), captionForItem(endpoint().host, logItems()[1]));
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
  const QString defaultLog = kServerLogFolder + "out_TlCsMgr.txt";
  EXPECT_EQ(window->txtInput()->text(), "tail -f " + defaultLog);
  ASSERT_TRUE(paneShows("conversation manager started")) << pane().toPlainText().toStdString();
  EXPECT_TRUE(pane().toPlainText().startsWith(shellPrompt() + "tail -f " + defaultLog + "\n"))
      << "the prompt and the follow command, as the shell shows them" << pane().toPlainText().toStdString();
  ASSERT_TRUE(test::waitFor([&] { return tailsReading(defaultLog) == 1; }));

  window->findChild<QAction*>("mnu_out_OSSserver")->trigger();
  EXPECT_TRUE(window->viewItem(1)->isChecked());
  EXPECT_FALSE(window->viewItem(0)->isChecked());
  ASSERT_TRUE(paneShows("OSSserver: listening"));
  EXPECT_FALSE(pane().toPlainText().contains("conversation manager started"));
  EXPECT_TRUE(test::waitFor([&] { return tailsReading(defaultLog) == 0; })) << "Ctrl-C stopped the old tail";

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
    test::waitFor([form] { return !form->isVisible(); }, test::kHangMs);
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
  ASSERT_TRUE(test::waitFor([&] { return tailsReading(log) == 1; }));
  EXPECT_THROW(window->mnuExit_Click(), ProcessEnded);
  EXPECT_TRUE(test::waitFor([&] { return tailsReading(log) == 0; }));
  EXPECT_TRUE(QFile::exists(registry_.path() + "/Tailwick.ini"));
}

}  // namespace

// A follow that cannot start, or that stops, says so and why in the pane and
// the status bar, in the server's own words, instead of leaving a prompt
// and nothing else.
TEST_F(TailwickFollowTest, AFollowThatCannotStartOrThatStopsSaysWhy) {
  const QString home = server_->dir + "/root";
  const QString noMd5sum = programsWithout(home + "/no-md5sum", {"md5sum"});
  const QString noPerl = programsWithout(home + "/no-perl", {"perl"});
  const QString oldDd = programsWithout(home + "/old-dd", {"perl"},
                                        {{"dd", "#!/bin/sh\ncase \"$*\" in *seek_bytes*) "
                                                "echo \"dd: invalid output flag: 'seek_bytes'\" >&2; exit 1;; esac\n"
                                                "exec /usr/bin/dd \"$@\"\n"}});
  const QString fullTemp = home + "/full-temp";
  ASSERT_TRUE(test::mountSmallDisk(fullTemp));
  struct Unmount {
    QString folder;
    ~Unmount() { test::unmountDisk(folder); }
  } unmount{fullTemp};
  ASSERT_TRUE(test::fillDisk(fullTemp));
  const QString log = freshLog("tailwick_said.log");
  appendToLog(log, numbered(1, 30));
  struct Case {
    const char* what;
    QByteArray login;
    QString status;      // the status bar's text ("": the log is followed)
    QString serverSaid;  // the server's words, in the pane
    bool slowerWay;      // whether the pane says the log comes the slower way
  };
  const QString notFollowed = followFailedText(log, "@@").section("@@", 0, 0);
  const Case cases[] = {
      {"no md5sum", "PATH=" + noMd5sum.toUtf8(), notFollowed, "md5sum: not found", false},
      {"no perl and a dd without seek_bytes: followed all the same", "PATH=" + oldDd.toUtf8(), "", "line 30\n", true},
      {"no perl and a full temporary file system", "PATH=" + noPerl.toUtf8() + "; export TMPDIR=" + fullTemp.toUtf8(),
       followStoppedText(log), "No space left on device", true},
  };
  ScopedLoginScript login(server_->dir, {});
  bool firstContact = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    login.write(c.login + "\n. \"$HOME/.bashrc\"\n");
    start(log, std::exchange(firstContact, false));
    // Said below the prompt and the command it is about.
    auto slowerWaySaidBelowTheCommand = [&] {
      EXPECT_TRUE(pane().toPlainText().startsWith(shellPrompt() + followCommandForPath(log) + "\n" +
                                                  kSlowerWayMarker + "\n"))
          << pane().toPlainText().toStdString();
    };
    if (c.status.isEmpty()) {
      ASSERT_TRUE(paneShows(c.serverSaid)) << pane().toPlainText().toStdString();
      slowerWaySaidBelowTheCommand();
      EXPECT_EQ(numbersShown(), range(21, 30));
      EXPECT_EQ(pane().toPlainText().count(kSlowerWayMarker), 1);
      EXPECT_EQ(tailsReading(log), 1);
      window.reset();
      continue;
    }
    QLabel* status = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
      status = window->findChild<QLabel*>("lblConnectionStatus");
      return status && !status->text().isEmpty();
    }, test::kHangMs)) << pane().toPlainText().toStdString();
    EXPECT_TRUE(status->text().startsWith(c.status)) << status->text().toStdString();
    const QString shown = pane().toPlainText();
    EXPECT_TRUE(shown.contains(c.serverSaid)) << shown.toStdString();
    EXPECT_TRUE(shown.contains("--- " + status->text() + " ---\n")) << shown.toStdString();
    EXPECT_EQ(shown.count(kSlowerWayMarker), c.slowerWay ? 1 : 0) << shown.toStdString();
    if (c.slowerWay) slowerWaySaidBelowTheCommand();
    EXPECT_FALSE(shown.contains(notFollowedText(log))) << "the real cause, not a guess";
    EXPECT_EQ(tailsReading(log), 0);
    window.reset();
  }
}

// Whatever the login leaves the terminal doing to output (tabs expanded,
// upper case, line ends rewritten), the pane shows the log's bytes as the
// file holds them, and after an outage the follow goes on by position. A
// server without perl sends the log a slower way, which the pane says once.
TEST_F(TailwickFollowTest, TheTerminalsOutputModesNeverChangeTheLogsBytes) {
  const QString home = server_->dir + "/root";
  const QByteArray noPerl = "PATH=" + programsWithout(home + "/no-perl", {"perl"}).toUtf8() + "; ";
  struct Case {
    const char* what;
    QByteArray firstLogin;
  };
  const Case cases[] = {
      {"tabs expanded", "stty tab3"},
      {"upper case", "stty olcuc"},
      {"CR sent as LF, LF as CR", "stty ocrnl onlret"},
      {"no CR before LF, none in the first column", "stty -onlcr onocr"},
      {"no perl, tabs expanded", noPerl + "stty tab3"},
  };
  constexpr int kCases = int(std::size(cases));
  // Each login runs the next line of the list: the first ones as the cases
  // say, those after the outage without perl and in upper case.
  QByteArray logins;
  for (const Case& c : cases) logins += c.firstLogin + "\n";
  for (const Case& c : cases) logins += noPerl + "stty olcuc # " + c.what + "\n";
  QFile list(home + "/logins");
  ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
  list.write(logins);
  list.close();
  const ScopedLoginScript login(
      server_->dir, "l=$(head -n 1 \"$HOME/logins\"); sed -i 1d \"$HOME/logins\"; eval \"$l\"\n. \"$HOME/.bashrc\"\n");
  auto lines = [](int first, int last) {
    QByteArray text;
    for (int i = first; i <= last; ++i) text += "line " + QByteArray::number(i) + " x\ty lower\n";
    return text;
  };
  const Followed followed = followEach("tailwick_modes", kCases, lines(1, 30));
  const QStringList& logs = followed.logs;
  const QList<frmSSHDebug*>& all = followed.all;
  const auto shows = &TailwickFollowTest::windowShows;
  for (int i = 0; i < kCases; ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_TRUE(shows(all[i], "line 30 x\ty lower\n")) << all[i]->txtOutput()->toPlainText().toStdString();
    appendToLog(logs[i], lines(31, 40));
    ASSERT_TRUE(shows(all[i], "line 40 x\ty lower\n")) << all[i]->txtOutput()->toPlainText().toStdString();
  }
  outage(all, [&] {
    for (const QString& log : logs) appendToLog(log, lines(41, 50));
  });
  for (int i = 0; i < kCases; ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_TRUE(shows(all[i], "line 50 x\ty lower\n")) << all[i]->txtOutput()->toPlainText().right(600).toStdString();
    const QString shown = all[i]->txtOutput()->toPlainText();
    EXPECT_EQ(shown.count(kResumedMarker), 1) << shown.right(800).toStdString();
    EXPECT_EQ(shown.count(kReplacedMarker), 0);
    EXPECT_EQ(numbersShown(*all[i]), range(21, 50)) << "every line once";
    EXPECT_EQ(shown.count("x\ty lower\n"), 30);
    EXPECT_EQ(shown.count(kSlowerWayMarker), 1) << "said once, at the start or at the resume";
  }
}

// Text written to the terminal after the follow was typed and before it
// says how it began is shown, as it is during the follow.
TEST_F(TailwickFollowTest, TextOnTheTerminalBeforeTheFollowBeganIsShown) {
  const ScopedLoginScript login(server_->dir, "sh() { sleep 3; command sh \"$@\"; }\n. \"$HOME/.bashrc\"\n");
  const QString log = freshLog("tailwick_early_text.log");
  appendToLog(log, numbered(1, 30));
  start(log);
  // The terminal of the shell that waits to run the follow.
  QString terminal;
  ASSERT_TRUE(test::waitFor([&] {
    QProcess pgrep;
    pgrep.start("pgrep", {"-x", "-f", "sleep 3"});
    pgrep.waitForFinished(10000);
    const QByteArray pid = pgrep.readAllStandardOutput().split('\n').value(0);
    if (!pid.isEmpty()) terminal = QFile::symLinkTarget("/proc/" + QString::fromLatin1(pid) + "/fd/0");
    return terminal.startsWith("/dev/pts/");
  }, test::kHangMs));
  const QByteArray broadcast = "\nBroadcast message from root@server: going down for maintenance\n";
  writeToTerminal(terminal, broadcast);
  ASSERT_TRUE(paneShows("line 30\n")) << pane().toPlainText().toStdString();
  const QString shown = pane().toPlainText();
  EXPECT_EQ(shown.count("going down for maintenance\n"), 1) << shown.toStdString();
  EXPECT_LT(shown.indexOf("going down for maintenance"), shown.indexOf("line 21\n"));
  EXPECT_EQ(numbersShown(), range(21, 30));
}

// "connection renewed" is said of a follow that began again, never before
// one that then does not start.
TEST_F(TailwickFollowTest, AfterAnOutageOnlyAFollowThatBeganIsSaidToBeRenewed) {
  const QString log = kServerLogFolder + "tailwick_never_there.log";
  QFile::remove(log);
  start(log);
  reconnectQuickly();
  ASSERT_TRUE(paneShows("cannot open")) << pane().toPlainText().toStdString();
  outage({window.get()}, [] {});
  ASSERT_TRUE(test::waitFor([&] { return pane().toPlainText().count("cannot open") == 2; }, 60000))
      << pane().toPlainText().toStdString();
  EXPECT_EQ(pane().toPlainText().count(kRestartedMarker), 0) << pane().toPlainText().toStdString();
}

// Perl's settings in a login profile (set for the user's own scripts)
// change nothing of the follow: each of them, on a log of its own, is
// followed, goes on by position after an outage whose logins set them all,
// and is left for another log by the View menu.
TEST_F(TailwickFollowTest, PerlSettingsOfTheLoginChangeNothing) {
  const QString home = server_->dir + "/root";
  QDir().mkpath(home + "/perl-lib");
  QFile banner(home + "/perl-lib/TailwickBanner.pm");
  ASSERT_TRUE(banner.open(QIODevice::WriteOnly | QIODevice::Truncate));
  banner.write("package TailwickBanner; print \"BANNER\\n\"; print STDERR \"BANNER\\n\"; 1;\n");
  banner.close();
  struct Case {
    const char* what;
    QByteArray login;
  };
  const Case cases[] = {
      {"PERL_UNICODE=SDA", "export PERL_UNICODE=SDA"},
      {"PERL5OPT=-CSDA", "export PERL5OPT=-CSDA"},
      {"PERLIO=:utf8", "export PERLIO=:utf8"},
      {"PERLIO=:crlf", "export PERLIO=:crlf"},
      {"PERL5OPT=-Mstrict", "export PERL5OPT=-Mstrict"},
      {"PERL5OPT=-Mwarnings=FATAL,all", "export PERL5OPT=-Mwarnings=FATAL,all"},
      {"PERL5LIB with a module that prints", "export PERL5LIB=\"$HOME/perl-lib\" PERL5OPT=-MTailwickBanner"},
      {"the debugger by PERL5DB", "export PERL5OPT=-d PERL5DB='BEGIN { print STDERR qq(DEBUGGER\\n) }'"},
  };
  constexpr int kCases = int(std::size(cases));
  // Each login runs the next line of the list: the first ones as the cases
  // say, those after the outage all of them at once.
  QByteArray logins;
  for (const Case& c : cases) logins += c.login + "\n";
  for (int i = 0; i < 2 * kCases; ++i)
    logins += "export PERL_UNICODE=SDA PERLIO=:utf8 PERL5LIB=\"$HOME/perl-lib\" "
              "PERL5OPT='-CSDA -Mstrict -Mwarnings=FATAL,all -MTailwickBanner'\n";
  QFile list(home + "/logins");
  ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
  list.write(logins);
  list.close();
  const ScopedLoginScript login(
      server_->dir, "l=$(head -n 1 \"$HOME/logins\"); sed -i 1d \"$HOME/logins\"; eval \"$l\"\n. \"$HOME/.bashrc\"\n");
  const Followed followed = followEach("tailwick_perl_settings", kCases, numbered(1, 30));
  const QList<frmSSHDebug*>& all = followed.all;
  const auto shows = &TailwickFollowTest::windowShows;
  auto nothingForeign = [](frmSSHDebug* w) {
    const QString shown = w->txtOutput()->toPlainText();
    for (const char* foreign : {"sysread", "BANNER", "DEBUGGER", "strict", "not being followed", "no longer"})
      EXPECT_FALSE(shown.contains(foreign)) << shown.right(800).toStdString();
    const auto* status = w->findChild<QLabel*>("lblConnectionStatus");
    EXPECT_TRUE(!status || status->text().isEmpty()) << status->text().toStdString();
  };
  for (int i = 0; i < kCases; ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_TRUE(shows(all[i], "line 30\n")) << all[i]->txtOutput()->toPlainText().toStdString();
    appendToLog(followed.logs[i], numbered(31, 40));
    ASSERT_TRUE(shows(all[i], "line 40\n")) << all[i]->txtOutput()->toPlainText().toStdString();
    nothingForeign(all[i]);
  }
  outage(all, [&] {
    for (const QString& log : followed.logs) appendToLog(log, numbered(41, 50));
  });
  for (int i = 0; i < kCases; ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_TRUE(shows(all[i], "line 50\n")) << all[i]->txtOutput()->toPlainText().right(800).toStdString();
    const QString shown = all[i]->txtOutput()->toPlainText();
    EXPECT_EQ(shown.count(kResumedMarker), 1) << shown.right(800).toStdString();
    EXPECT_EQ(numbersShown(*all[i]), range(21, 50));
    EXPECT_EQ(shown.count(kSlowerWayMarker), 0) << "perl frames it";
    nothingForeign(all[i]);
  }
  // The View menu's log, on the session whose login set them all.
  all.first()->findChild<QAction*>("mnu_out_OSSserver")->trigger();
  ASSERT_TRUE(shows(all.first(), "OSSserver: listening")) << all.first()->txtOutput()->toPlainText().toStdString();
  nothingForeign(all.first());
  EXPECT_EQ(seam->messages().size(), 1) << seam->messages().join(" | ").toStdString();
}

// A View switch is no outage, whatever the login shell does with the
// Ctrl-C that stops the follow (a shell run with "set -e", a shell that ends
// on Ctrl-C at its prompt): no error, no "connection renewed", and the
// status bar says what is true of the new follow, not of the one before.
TEST_F(TailwickFollowTest, AViewSwitchIsNoOutageAndTheStatusSaysWhatIsTrueNow) {
  const QString home = server_->dir + "/root";
  const QString noMd5sum = programsWithout(home + "/no-md5sum", {"md5sum"});
  const QString log = freshLog("tailwick_switch.log");
  appendToLog(log, numbered(1, 30));
  const QString folder = kServerLogFolder + "tailwick switch folder";
  QDir().mkpath(folder);
  const QString newLog = kServerLogFolder + "out_OSSserver.txt";
  struct Case {
    const char* what;
    QByteArray login;
    QString path;
    QString statusBefore;  // "": the log is followed
    QString statusAfter;   // of the new log; "": it is followed
  };
  const QString failedNew = followFailedText(newLog, "@@").section("@@", 0, 0);
  const Case cases[] = {
      {"set -e, from a follow that runs", "set -e", log, "", ""},
      {"set -e, from a folder, not followed", "set -e", folder, notAFileText(folder, true, false), ""},
      {"a shell that ends on Ctrl-C at its prompt, from a folder", "trap exit INT", folder,
       notAFileText(folder, true, false), ""},
      {"a shell that ends on Ctrl-C, from a follow that runs", "trap exit INT", log, "", ""},
      {"the new follow fails as well: said of the new log", "PATH=" + noMd5sum.toUtf8(), log,
       followFailedText(log, "@@").section("@@", 0, 0), failedNew},
  };
  ScopedLoginScript login(server_->dir, {});
  bool firstContact = true;
  auto statusText = [&] {
    const auto* status = window->findChild<QLabel*>("lblConnectionStatus");
    return status && status->isVisibleTo(window.get()) ? status->text() : QString();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    login.write(c.login + "\n. \"$HOME/.bashrc\"\n");
    start(c.path, std::exchange(firstContact, false));
    reconnectQuickly();
    if (c.statusBefore.isEmpty())
      ASSERT_TRUE(paneShows("line 30\n")) << pane().toPlainText().toStdString();
    else
      ASSERT_TRUE(test::waitFor([&] { return statusText().startsWith(c.statusBefore); }))
          << statusText().toStdString() << pane().toPlainText().toStdString();
    seam->clear();
    window->findChild<QAction*>("mnu_out_OSSserver")->trigger();
    if (c.statusAfter.isEmpty()) {
      ASSERT_TRUE(paneShows("OSSserver: listening")) << pane().toPlainText().toStdString();
      EXPECT_EQ(statusText(), "");
      EXPECT_TRUE(test::waitFor([&] { return tailsReading(newLog) == 1; }));
    } else {
      EXPECT_TRUE(test::waitFor([&] { return statusText().startsWith(c.statusAfter); }))
          << statusText().toStdString();
    }
    test::waitFor([] { return false; }, 1500);  // a reconnect would come meanwhile
    const QString shown = pane().toPlainText();
    EXPECT_FALSE(shown.contains(kRestartedMarker)) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Connection closed")) << shown.toStdString();
    EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join(" | ").toStdString();
    EXPECT_TRUE(window->Client().isActive());
    EXPECT_EQ(tailsReading(log), 0);
    window.reset();
  }
}

// What Tailwick types is its own: it stays out of the shell's history
// itself, so the login's history file does not grow by it, through a
// start, View switches to a file and to a pattern, an outage and the end
// of the session; also where the history is written as each command ends,
// into the file bash takes when HISTFILE is unset, or before each command
// by a DEBUG trap where HISTCONTROL leaves out lines typed with a blank
// first. A DEBUG trap where HISTCONTROL keeps every line gets the first
// line each session types, and nothing more.
TEST_F(TailwickFollowTest, WhatIsTypedStaysOutOfTheShellsHistory) {
  struct Case {
    const char* what;
    const char* account;
    QString history;
    QByteArray login;  // root's login script, when given
    bool firstLinesKept = false;
  };
  const QString rootHistory = server_->dir + "/root/.bash_history";
  const QString defaultHistory = server_->dir + "/root/.history";
  const Case cases[] = {
      {"bash, history written at the end", "plainuser", server_->dir + "/home/plainuser/.bash_history", {}},
      {"bash, history written after each command", "root", rootHistory,
       "PROMPT_COMMAND='history -a'\n. \"$HOME/.bashrc\"\n"},
      {"bash, history written after each command, HISTFILE unset", "root", defaultHistory,
       ". \"$HOME/.bashrc\"\nunset HISTFILE\nPROMPT_COMMAND='history -a'\n"},
      {"bash, history written before each command, blank lines left out", "root", rootHistory,
       ". \"$HOME/.bashrc\"\nHISTCONTROL=ignoreboth\ntrap 'history -a' DEBUG\n"},
      {"bash, history written before each command, every line kept", "root", rootHistory,
       ". \"$HOME/.bashrc\"\nHISTCONTROL=\ntrap 'history -a' DEBUG\n", true},
  };
  // The file bash writes to without HISTFILE, where it exists.
  appendToLog(defaultHistory, {});
  struct RemoveDefault {
    QString path;
    ~RemoveDefault() { QFile::remove(path); }
  } removeDefault{defaultHistory};
  const QString log = freshLog("tailwick_history.log");
  appendToLog(log, numbered(1, 30));
  ScopedLoginScript login(server_->dir, {});
  bool firstContact = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.login.isEmpty()) login.write(c.login);
    const QFileInfo before(c.history);
    const qint64 sizeBefore = before.exists() ? before.size() : -1;
    auto grew = [&] {
      const QFileInfo now(c.history);
      return (now.exists() ? now.size() : -1) != sizeBefore;
    };
    QFile beforeFile(c.history);
    const QByteArray bytesBefore = beforeFile.open(QIODevice::ReadOnly) ? beforeFile.readAll() : QByteArray();
    window = openWindowAs(c.account, log.toUtf8(), std::exchange(firstContact, false));
    reconnectQuickly();
    ASSERT_TRUE(paneShows("line 30\n")) << pane().toPlainText().toStdString();
    window->findChild<QAction*>("mnu_LatestTlCsMgrDiag")->trigger();
    ASSERT_TRUE(paneShows("channel 1 idle")) << pane().toPlainText().toStdString();
    // The prompt after Ctrl-C may come after the next command is typed,
    // so only the command is asked for.
    const QString first = pane().toPlainText().section('\n', 0, 0);
    EXPECT_TRUE(first == followCommandForItem(logItems()[2]) || first.endsWith("]# " + followCommandForItem(logItems()[2])))
        << "the command as the user knows it" << pane().toPlainText().toStdString();
    window->findChild<QAction*>("mnu_out_OSSserver")->trigger();
    ASSERT_TRUE(paneShows("OSSserver: listening")) << pane().toPlainText().toStdString();
    outage({window.get()}, [] {});
    ASSERT_TRUE(paneShows(kResumedMarker, 60000)) << pane().toPlainText().toStdString();
    window.reset();
    if (!c.firstLinesKept) {
      EXPECT_FALSE(test::waitFor(grew, 3000)) << QFileInfo(c.history).size();
      continue;
    }
    // The sessions' first lines (the start, the resume after the outage,
    // and one for each switch whose shell answered too late and got a
    // session of its own), each as it was typed; no other.
    ASSERT_TRUE(test::waitFor([&] {
      QFile now(c.history);
      return now.open(QIODevice::ReadOnly) && now.readAll().count('\n') >= bytesBefore.count('\n') + 2;
    }));
    test::waitFor([] { return false; }, 3000);  // a later line would come meanwhile
    QFile after(c.history);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    const QByteArray added = after.readAll().mid(bytesBefore.size());
    QByteArrayList lines = added.split('\n');
    lines.removeAll(QByteArray());
    EXPECT_GE(lines.size(), 2) << added.constData();
    EXPECT_LE(lines.size(), 4) << added.constData();
    for (const QByteArray& line : lines)
      EXPECT_TRUE(line.startsWith(QByteArray(kOutOfHistory))) << line.constData();
  }
}

// Text written to the terminal while a slow login still runs, after the
// follow was typed, is shown once, before the log: the typed line echoed by
// the terminal and again by the shell once its login has run is not.
TEST_F(TailwickFollowTest, TextOnTheTerminalDuringASlowLoginIsShown) {
  struct Case {
    const char* what;
    const char* account;
    QString profile;  // the login script, made to take 4 s
  };
  const Case cases[] = {
      {"bash", "root", server_->dir + "/root/.bash_profile"},
      {"dash", "shlogin", server_->dir + "/home/shlogin/.profile"},
  };
  const QString log = freshLog("tailwick_slow_login.log");
  appendToLog(log, numbered(1, 30));
  bool firstContact = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RestoredFiles restore({c.profile});
    const QByteArray saved = restore.saved.first().second;
    QFile profile(c.profile);
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // It greets, as a server's login does, so the follow is typed while it
    // still runs.
    profile.write("echo 'Welcome, this login takes 4 s'; sleep 4\n" + saved);
    profile.close();
    window = openWindowAs(c.account, log.toUtf8(), std::exchange(firstContact, false));
    // The terminal of the login that still runs, the follow typed.
    QString terminal;
    ASSERT_TRUE(test::waitFor([&] {
      QProcess pgrep;
      pgrep.start("pgrep", {"-x", "-f", "sleep 4"});
      pgrep.waitForFinished(10000);
      const QByteArray pid = pgrep.readAllStandardOutput().split('\n').value(0);
      if (!pid.isEmpty()) terminal = QFile::symLinkTarget("/proc/" + QString::fromLatin1(pid) + "/fd/0");
      return terminal.startsWith("/dev/pts/");
    }, test::kHangMs));
    writeToTerminal(terminal, "\nBroadcast message from root: first\n");
    test::waitFor([] { return false; }, 1000);
    writeToTerminal(terminal, "\nBroadcast message from root: second\n");
    ASSERT_TRUE(paneShows("line 30\n", 30000)) << pane().toPlainText().toStdString();
    const QString shown = pane().toPlainText();
    for (const char* text : {"from root: first\n", "from root: second\n"}) {
      EXPECT_EQ(shown.count(text), 1) << shown.toStdString();
      EXPECT_LT(shown.indexOf(text), shown.indexOf("line 21\n"));
    }
    EXPECT_FALSE(shown.contains("sh -c")) << "no echo of what was typed" << shown.toStdString();
    EXPECT_FALSE(shown.contains(kOutOfHistory)) << shown.toStdString();
    EXPECT_EQ(numbersShown(), range(21, 30));
    window.reset();
  }
}

// Broadcasts written to the session's terminal from its first moment, every
// 0.4 s as an administrator's wall would, reach the pane, each once: those
// written while the login still runs, before the follow is typed, during a
// View switch and after it; so do the login's own lines. Only what the viewer
// typed is left out.
TEST_F(TailwickFollowTest, EveryBroadcastFromTheTerminalsFirstMomentIsShown) {
  struct Case {
    const char* what;
    const char* account;
    QString profile;      // the login script, made slow
    QByteArray greeting;  // what it prints before it sleeps 4 s
    bool viaView;         // started on the View menu's log, then switched
  };
  const QString rootProfile = server_->dir + "/root/.bash_profile";
  const QString shProfile = server_->dir + "/home/shlogin/.profile";
  const QByteArray banner = "Welcome to the voice-messaging server\nMaintenance window tonight 07:00-08:00\n";
  const Case cases[] = {
      {"bash, a start with a path", "root", rootProfile, "slow login\n", false},
      {"sh, a start with a path", "shlogin", shProfile, "slow login\n", false},
      {"bash, a banner, a start with a path", "root", rootProfile, banner, false},
      {"bash, a start on the View menu and a switch", "root", rootProfile, "slow login\n", true},
  };
  const QString log = freshLog("tailwick_broadcasts.log");
  appendToLog(log, numbered(1, 30));
  QDir scratch(QDir::tempPath() + "/tailwick_broadcasts_" + QString::number(::getpid()));
  scratch.mkpath(".");
  ::chmod(QFile::encodeName(scratch.path()).constData(), 0777);
  struct RemoveScratch {
    QDir& dir;
    ~RemoveScratch() { dir.removeRecursively(); }
  } removeScratch{scratch};
  bool firstContact = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString ttyFile = scratch.filePath("tty");
    QFile::remove(ttyFile);
    const RestoredFiles restore({c.profile});
    const QByteArray saved = restore.saved.first().second;
    QFile profile(c.profile);
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The login names its terminal first thing, for the broadcasts.
    profile.write("tty >" + QFile::encodeName(ttyFile) + ".new 2>/dev/null; mv -f " + QFile::encodeName(ttyFile) +
                  ".new " + QFile::encodeName(ttyFile) + "\nprintf '%s' '" + c.greeting + "'; sleep 4\n" + saved);
    profile.close();
    // From the moment the terminal is named: 25 broadcasts, 0.4 s apart;
    // each number printed once it was written to the terminal.
    QProcess broadcaster;
    broadcaster.start("bash", {"-c",
                               "while [ ! -s \"$1\" ]; do sleep 0.01; done; t=$(cat \"$1\"); "
                               "for i in $(seq -w 1 25); do "
                               "printf '\\a\\r\\nBroadcast message from root@vm (pts/1) (Thu Dec 17 07:00:00 2026):\\r\\n\\r\\n"
                               "wallmsg %s system maintenance at 07:00, please log off\\r\\n\\r\\n' $i >\"$t\" 2>/dev/null "
                               "&& echo $i; sleep 0.4; done",
                               "broadcast", ttyFile});
    ASSERT_TRUE(broadcaster.waitForStarted());
    struct StopBroadcasts {
      QProcess& process;
      ~StopBroadcasts() {
        if (process.state() != QProcess::NotRunning) process.kill();
        process.waitForFinished();
      }
    } stopBroadcasts{broadcaster};
    window = openWindowAs(c.account, c.viaView ? QByteArray() : log.toUtf8(), std::exchange(firstContact, false));
    // What the pane showed before each time it was emptied.
    QString emptied;
    QString last;
    QObject::connect(&pane(), &QPlainTextEdit::textChanged, &pane(), [&] {
      const QString now = pane().toPlainText();
      if (now.isEmpty()) emptied += last;
      last = now;
    });
    if (c.viaView) {
      ASSERT_TRUE(paneShows(followCommandForItem(logItems()[0]) + "\n")) << pane().toPlainText().toStdString();
      window->findChild<QAction*>("mnu_out_OSSserver")->trigger();
      ASSERT_TRUE(paneShows("OSSserver: listening")) << pane().toPlainText().toStdString();
    } else {
      ASSERT_TRUE(paneShows("line 30\n")) << pane().toPlainText().toStdString();
      EXPECT_EQ(numbersShown(), range(21, 30));
    }
    ASSERT_TRUE(broadcaster.waitForFinished(test::kHangMs));
    const QByteArrayList written = broadcaster.readAllStandardOutput().trimmed().split('\n');
    ASSERT_FALSE(written.isEmpty());
    ASSERT_TRUE(paneShows("wallmsg " + written.last() + " ")) << pane().toPlainText().toStdString();
    const QString shown = emptied + pane().toPlainText();
    EXPECT_EQ(written.size(), 25) << "the terminal stayed";
    for (const QByteArray& number : written)
      EXPECT_EQ(shown.count("wallmsg " + number + " system maintenance"), 1) << number.constData() << "\n"
                                                                             << shown.toStdString();
    for (const QString& line : QString::fromUtf8(c.greeting).split('\n', Qt::SkipEmptyParts))
      EXPECT_EQ(shown.count(line + "\n"), 1) << shown.toStdString();
    EXPECT_FALSE(shown.contains("sh -c")) << "no echo of what was typed" << shown.toStdString();
    EXPECT_FALSE(shown.contains("tailwick-ready")) << shown.toStdString();
    window.reset();
  }
}

namespace {

// The status bar's text while it shows, "" otherwise.
QString statusShown(frmSSHDebug& w) {
  const auto* status = w.findChild<QLabel*>("lblConnectionStatus");
  return status && status->isVisibleTo(&w) ? status->text() : QString();
}

}  // namespace

// A login in which Ctrl-C interrupts nothing (its signal ignored, no
// interrupt key, another key for it, and the hangup ignored too) still
// lets the View menu leave a log: the old follow ends, its lines never show
// under the new log's name (nor a frame's header, nor the shell's answer),
// the status bar stays empty, and a second switch works as the first.
TEST_F(TailwickFollowTest, AViewSwitchEndsTheOldFollowWhereCtrlCInterruptsNothing) {
  const QString oldLog = freshLog("tailwick_uninterruptible.log");
  appendToLog(oldLog, numbered(1, 30));
  const QString newLog = kServerLogFolder + "out_OSSserver.txt";
  const QString thirdLog = kServerLogFolder + "out_TlCsMgr.txt";
  const RestoredFiles restore({newLog, thirdLog});
  ScopedLoginScript login(server_->dir, {});
  bool firstContact = true;
  int round = 0;
  for (const char* profile : {"trap '' INT", "stty -isig", "stty intr ^X", "trap '' INT HUP"}) {
    SCOPED_TRACE(profile);
    const QByteArray tag = " round " + QByteArray::number(++round) + "\n";
    login.write(QByteArray(profile) + "\n. \"$HOME/.bashrc\"\n");
    start(oldLog, std::exchange(firstContact, false));
    ASSERT_TRUE(paneShows("line 30\n")) << pane().toPlainText().toStdString();
    seam->clear();
    window->findChild<QAction*>("mnu_out_OSSserver")->trigger();
    appendToLog(newLog, "second log after the switch" + tag);
    ASSERT_TRUE(paneShows("second log after the switch" + tag)) << pane().toPlainText().toStdString();
    // A follow that ignores the hangup as well ends at its next write to
    // the terminal that is gone.
    appendToLog(oldLog, "first log after the switch" + tag);
    EXPECT_TRUE(test::waitFor([&] { return tailsReading(oldLog) == 0; })) << "the old follow ended";
    EXPECT_EQ(statusShown(*window), "");

    window->findChild<QAction*>("mnu_OutCsMgr")->trigger();
    appendToLog(thirdLog, "third log after the second switch" + tag);
    ASSERT_TRUE(paneShows("third log after the second switch" + tag)) << pane().toPlainText().toStdString();
    appendToLog(newLog, "second log after the second switch" + tag);
    EXPECT_TRUE(test::waitFor([&] { return tailsReading(newLog) == 0; })) << "the second follow ended";
    appendToLog(oldLog, "first log after the second switch" + tag);
    appendToLog(thirdLog, "third log, last line" + tag);
    ASSERT_TRUE(paneShows("third log, last line" + tag)) << pane().toPlainText().toStdString();
    const QString shown = pane().toPlainText();
    const QString first = shown.section('\n', 0, 0);
    EXPECT_TRUE(first == "tail -f " + thirdLog || first == shellPrompt() + "tail -f " + thirdLog) << shown.toStdString();
    for (const char* foreign : {"first log", "second log", "tailwick-log", "tailwick-ready", "\x1b", "^C"})
      EXPECT_FALSE(shown.contains(foreign)) << foreign << " in " << shown.toStdString();
    EXPECT_EQ(statusShown(*window), "");
    EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join(" | ").toStdString();
    EXPECT_TRUE(window->Client().isActive());
    window.reset();
  }
}

// A log chosen from the View menu while the server is down is a new log
// once the server is back: its command after the prompt and its last lines,
// with no marker of a renewed connection, which belongs to a log that is
// resumed; alike for a file and a file pattern.
TEST_F(TailwickFollowTest, ALogChosenWhileTheServerIsDownStartsAsANewLog) {
  const QString pattern = kServerLogFolder + "diag_TlCsMgr_tailwick.uc";
  QFile::remove(pattern);
  appendToLog(pattern, "pattern log line\n");
  struct Case {
    const char* item;
    QString shows;
    QString command;
  } cases[] = {
      {"mnu_out_OSSserver", "OSSserver:", followCommandForItem(logItems()[1])},
      {"mnu_LatestTlCsMgrDiag", "pattern log line", followCommandForItem(logItems()[2])},
  };
  bool firstContact = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    window = openWindow({}, std::exchange(firstContact, false));
    reconnectQuickly();
    ASSERT_TRUE(paneShows("TlCsMgr:")) << pane().toPlainText().toStdString();
    seam->clear();
    outage({window.get()}, [&] { window->findChild<QAction*>(c.item)->trigger(); });
    ASSERT_TRUE(paneShows(c.shows)) << pane().toPlainText().toStdString();
    const QString shown = pane().toPlainText();
    EXPECT_FALSE(shown.contains("--- connection renewed")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(c.command + "\n")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("TlCsMgr:")) << shown.toStdString();
    // Nothing to stop and nothing to send while the server is away: no
    // message, the log is typed once the connection is back.
    EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join(" | ").toStdString();
    window.reset();
  }
  QFile::remove(pattern);
}

// Whether the shown log is followed, and if not why, is said in the status
// bar whatever stops it or keeps it from starting (the rest of the list is
// tried by the tests of each cause): a pattern that matches no file waits
// for one, says so, and follows the file once one matches; its follow that
// ends is said to have ended; a log chosen while the server is down is said
// to start once it is back, and does.
TEST_F(TailwickFollowTest, TheStatusSaysWhetherTheShownLogIsFollowed) {
  const QString pattern = logPath(logItems()[2]);
  // The test server's own matching files are set aside.
  QDir folder(kServerLogFolder);
  const QStringList matching = folder.entryList({QFileInfo(pattern).fileName()}, QDir::Files);
  struct SetAside {
    QDir& folder;
    QStringList names;
    ~SetAside() {
      for (const QString& name : names) folder.rename(name + ".aside", name);
    }
  } setAside{folder, matching};
  for (const QString& name : matching) ASSERT_TRUE(folder.rename(name, name + ".aside"));
  const QString appeared = kServerLogFolder + "diag_TlCsMgr_tailwick_late.uc";
  QFile::remove(appeared);
  struct Remove {
    QString path;
    ~Remove() { QFile::remove(path); }
  } remove{appeared};
  const QString log = freshLog("tailwick_status.log");
  appendToLog(log, numbered(1, 30));
  start(log);
  reconnectQuickly();
  ASSERT_TRUE(paneShows("line 30\n")) << pane().toPlainText().toStdString();
  EXPECT_EQ(statusShown(*window), "");

  // No match: said, in the pane too, instead of tail's complaint.
  window->findChild<QAction*>("mnu_LatestTlCsMgrDiag")->trigger();
  ASSERT_TRUE(test::waitFor([&] { return statusShown(*window) == noMatchText(pattern); }))
      << statusShown(*window).toStdString() << pane().toPlainText().toStdString();
  EXPECT_TRUE(paneShows("--- " + noMatchText(pattern) + " ---\n")) << pane().toPlainText().toStdString();
  EXPECT_TRUE(pane().toPlainText().startsWith(shellPrompt() + followCommandForItem(logItems()[2]) + "\n"))
      << pane().toPlainText().toStdString();
  EXPECT_FALSE(pane().toPlainText().contains("tail:")) << pane().toPlainText().toStdString();
  // A file that matches later is followed, and the word goes.
  appendToLog(appeared, "late diag line\n");
  ASSERT_TRUE(paneShows("late diag line\n")) << pane().toPlainText().toStdString();
  EXPECT_EQ(statusShown(*window), "");
  // Its follow ends: said.
  const QByteArrayList tails = tailPidsReading(appeared);
  ASSERT_EQ(tails.size(), 1);
  ASSERT_EQ(::kill(tails.first().toInt(), SIGTERM), 0);
  ASSERT_TRUE(test::waitFor([&] { return statusShown(*window) == followStoppedText(pattern); }))
      << statusShown(*window).toStdString() << pane().toPlainText().toStdString();

  // The server down: a log chosen meanwhile is said to wait for it.
  seam->clear();
  outage({window.get()}, [&] {
    EXPECT_EQ(statusShown(*window), kServerDownText);
    window->findChild<QAction*>("mnu_out_OSSserver")->trigger();
    EXPECT_EQ(statusShown(*window), kServerDownText);
    EXPECT_TRUE(pane().toPlainText().contains("--- " + kServerDownText + " ---\n")) << pane().toPlainText().toStdString();
  });
  ASSERT_TRUE(paneShows("OSSserver:")) << pane().toPlainText().toStdString();
  EXPECT_EQ(statusShown(*window), "");
  EXPECT_TRUE(seam->messages().isEmpty()) << seam->messages().join(" | ").toStdString();
}

// A path that cannot be opened gets the status bar's word, as a folder or a
// FIFO does: nothing under the name, or a file there that cannot be read
// (tail's own reason stays in the pane). A log that can be followed then
// clears it.
TEST_F(TailwickFollowTest, APathThatCannotBeOpenedIsSaidInTheStatusBar) {
  const QString missing = kServerLogFolder + "tailwick_not_there.log";
  QFile::remove(missing);
  const QString dangling = kServerLogFolder + "tailwick_dangling.log";
  QFile::remove(dangling);
  ASSERT_TRUE(QFile::link(kServerLogFolder + "tailwick_nowhere.log", dangling));
  const QString unreadable = freshLog("tailwick_root_only.log");
  appendToLog(unreadable, "secret\n");
  ASSERT_TRUE(QFile::setPermissions(unreadable, QFile::ReadOwner | QFile::WriteOwner));
  struct Case {
    const char* what;
    const char* account;
    QString path;
    bool missing;
    const char* paneSays;
  } cases[] = {
      {"nothing under the name", "root", missing, true, "No such file or directory"},
      {"a link to nothing", "root", dangling, true, "No such file or directory"},
      {"a file of root's alone", "plainuser", unreadable, false, "Permission denied"},
  };
  bool firstContact = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window = openWindowAs(c.account, c.path.toUtf8(), std::exchange(firstContact, false));
    ASSERT_TRUE(test::waitFor([&] { return statusShown(*window) == notOpenedText(c.path, c.missing); }))
        << statusShown(*window).toStdString() << pane().toPlainText().toStdString();
    EXPECT_TRUE(paneShows(c.paneSays)) << pane().toPlainText().toStdString();
    window->findChild<QAction*>("mnu_out_OSSserver")->trigger();
    ASSERT_TRUE(paneShows("OSSserver:")) << pane().toPlainText().toStdString();
    EXPECT_EQ(statusShown(*window), "");
    window.reset();
  }
  QFile::remove(dangling);
  QFile::remove(unreadable);
}
