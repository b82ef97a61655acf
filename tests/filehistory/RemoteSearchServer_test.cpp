// The remote search against the test server: its hits are exactly those of
// a local grep over the same files, and hostile text runs nothing.
#include "filehistory/RemoteSearch.h"
#include "filehistory/fakesearchwindowhost.h"
#include "filehistory/frmSearchFiles.h"
#include "platform/grid.h"
#include "platform/codeeditor.h"
#include "platform/interaction.h"
#include "platform/remotenames.h"
#include "platform/sshclient.h"
#include "remote/CompileRun.h"
#include "remote/RemoteJob.h"
#include "remote/ServerFiles.h"
#include "remote/ServerShell.h"
#include "remote/ShellQuote.h"
#include "remote/consolefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <tuple>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vxa;

namespace {

// The test runs in the server's own namespace, so the server's files are
// also files here: the tree is made and read back without the code under test.
class RemoteSearchTest : public test::ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    if (IsSkipped()) return;
    QDir(root).removeRecursively();
    write("Top.vxa", "State Start\n  say \"Menu\"\nend\n");
    write("top.PS", "[Prompts]\nmenu = menu01\n");
    write("notes.txt", "menu in a file no pattern takes\n");
    write("sub/Deep.vxa", "; MENU deep below\n");
    write("sub/it's \"odd\".vxa", "-x '\"$(touch /tmp/ran)`id`; found it\nmenu\n");
    connectAsUser();
    seam->clear();
  }
  void TearDown() override {
    if (!IsSkipped()) QDir(root).removeRecursively();
    ConsoleTest::TearDown();
  }
  void write(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(root + "/" + name).path());
    QFile f(root + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // grep -FniH --null over the files find would pick, as (path, 0-based line) pairs.
  QList<QPair<QString, int>> localGrep(const QString& text, const QStringList& patterns, bool sub) {
    QStringList files;
    QDirIterator it(root, patterns, QDir::Files, sub ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) files << it.next();
    QList<QPair<QString, int>> hits;
    if (files.isEmpty()) return hits;
    QProcess grep;
    grep.start("grep", QStringList{"-niH", "-F", "--null", "-e", text} + files);
    grep.waitForFinished();
    for (const SearchHit& hit : parseSearchOutput(grep.readAllStandardOutput()))
      hits << qMakePair(hit.path, hit.line);
    std::sort(hits.begin(), hits.end());
    return hits;
  }
  static QList<QPair<QString, int>> pairs(const QList<SearchHit>& found) {
    QList<QPair<QString, int>> hits;
    for (const SearchHit& hit : found) hits << qMakePair(hit.path, hit.line);
    std::sort(hits.begin(), hits.end());
    return hits;
  }
  // A grep, first on the shell's PATH, that notes which output file it
  // writes into and then takes its time: a search that has not answered yet.
  // Every start adds a line to `runs`.
  QString installSlowGrep() {
    write("slowbin/grep",
          "#!/bin/sh\n"
          "out=$(readlink /proc/$$/fd/1)\n"
          "echo \"$out\" >> \"$(dirname \"$0\")/runs\"\n"
          "exec sleep 600\n");
    QFile::setPermissions(root + "/slowbin/grep", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther);
    serverShell().CallRemoteFunction("export PATH=" + shellQuote(root + "/slowbin") + ":\"$PATH\"", 0);
    return root + "/slowbin/runs";
  }
  static QStringList linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  const QString root = kConversationFolder + "search tree";
};

}  // namespace

TEST_F(RemoteSearchTest, HitsEqualALocalGrepInTheFolderAloneAndWithSubFolders) {
  const QStringList patterns{"*.VXA", "*.ps"};
  for (bool sub : {false, true}) {
    const RemoteSearchResult result = SearchFiles(sftpServerFiles(), {root, patterns, "mEnU", sub});
    EXPECT_EQ(result.outcome, RemoteSearchResult::Outcome::Completed);
    EXPECT_EQ(pairs(result.hits), localGrep("mEnU", patterns, sub)) << "sub-folders " << sub;
    EXPECT_FALSE(result.hits.isEmpty());
    // Only this run's own file is looked at: others may leave theirs in /tmp.
    ASSERT_TRUE(result.outputFile.startsWith("/tmp/VXAStudioSearchOut.")) << result.outputFile.toStdString();
    EXPECT_FALSE(QFileInfo::exists(result.outputFile)) << "each run removes its own output file";
  }
  EXPECT_EQ(seam->messages(), QStringList{});
}

TEST_F(RemoteSearchTest, HostileTextIsFoundLiterallyAndRunsNothing) {
  QFile::remove("/tmp/ran");
  const QString text = "-x '\"$(touch /tmp/ran)`id`;";
  const QList<SearchHit> found = SearchFiles(sftpServerFiles(), {root, {"*.vxa"}, text, true}).hits;
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].path, root + "/sub/it's \"odd\".vxa");
  EXPECT_EQ(found[0].line, 0);
  EXPECT_FALSE(QFile::exists("/tmp/ran"));
}

TEST_F(RemoteSearchTest, MissingFolderEmptyTextAndADownConnectionAreToldOnce) {
  seam->answerMessage(Answer::OK, QStringLiteral("Remote folder could not be found"));
  EXPECT_EQ(SearchFiles(sftpServerFiles(), {root + "/none", {"*"}, "x"}).outcome, RemoteSearchResult::Outcome::NotRun);
  seam->answerMessage(Answer::OK, QStringLiteral("You must enter a search string criteria"));
  EXPECT_TRUE(SearchFiles(sftpServerFiles(), {root, {"*"}, ""}).hits.isEmpty());

  // Through the window: one message that names the cause, no "No matches".
  test::FakeSearchWindowHost host;
  frmSearchFiles window(host);
  window.chkSearchOpenTabsOnly()->setChecked(false);
  window.txtSearchString()->setCurrentText("menu");
  window.txtDirectoryPath()->setCurrentText(root);
  window.cmbFileExtension()->setCurrentText("*.vxa");
  ASSERT_TRUE(test::controlTestServer("stop"));
  seam->clear();
  seam->answerMessage(Answer::OK,
                      "The connection to the server is down, so the search did not run. Please try again once the "
                      "server can be reached.");
  window.cmdSearch_Click();
  ASSERT_TRUE(test::controlTestServer("start"));
  EXPECT_TRUE(seam->allAnswersUsed());
  EXPECT_EQ(seam->messages().size(), 1);
  EXPECT_EQ(window.gridList()->rows(), 1);
}

TEST_F(RemoteSearchTest, WindowListsRemoteHitsAndDoubleClickShowsTheLine) {
  struct : test::FakeSearchWindowHost {
    QString shownPath;
    int shownLine = -1;
    void showLine(const QString& path, int line) override {
      shownPath = path;
      shownLine = line;
    }
  } host;
  frmSearchFiles window(host);
  window.chkSearchOpenTabsOnly()->setChecked(false);
  window.txtSearchString()->setCurrentText("deep");
  window.txtDirectoryPath()->setCurrentText(root);
  window.chkIncludeSubdirectories()->setChecked(true);
  window.cmbFileExtension()->setCurrentText("*.VXA");
  window.cmdSearch_Click();
  EXPECT_EQ(seam->messages(), QStringList{});
  ASSERT_EQ(window.findChild<Grid*>("gridList")->rows(), 2);
  EXPECT_EQ(window.findChild<Grid*>("gridList")->text(1, "FileName"), "Deep.vxa");
  EXPECT_EQ(window.findChild<Grid*>("gridList")->text(1, "Line"), "0");
  EXPECT_EQ(window.findChild<Grid*>("gridList")->text(1, "Text"), "MENU deep below");
  EXPECT_TRUE(window.cmdLoadFile()->isEnabled());
  EXPECT_TRUE(window.cmdSearch()->isEnabled()) << "enabled again once the search is over";
  window.findChild<Grid*>("gridList")->select(1, 0);
  window.gridList_DblClick();
  EXPECT_EQ(host.shownPath, root + "/sub/Deep.vxa");
  EXPECT_EQ(host.shownLine, 0);
}

// fgrep's NUL after the file name keeps a name with colons whole: the hit is
// listed under its own file, which "Load File" then opens. A hit whose text
// is only separators shows them. When the open is cancelled to keep unsaved
// edits, the window and its hits stay.
TEST_F(RemoteSearchTest, WindowNamesAFileWithColonsAndKeepsItsHitsWhenTheOpenIsCancelled) {
  const QString folder = root + "/colons";
  write("colons/a.vxa", "no hit here\n");
  write("colons/a.vxa:9:x.vxa", "one\ntwo\n  ( = ) ;\n");
  write("colons/t:ui.vxa", "say ( = ) ;x\n");
  struct : test::FakeSearchWindowHost {
    QStringList opening;
    bool openRemoteFile(const QString& path) override {
      opening << path;
      return msgBox("Discard the unsaved edits?", Buttons::OKCancel) == Answer::OK;
    }
  } host;
  const QStringList& opening = host.opening;
  QPointer<frmSearchFiles> window = new frmSearchFiles(host);
  window->show();
  window->chkSearchOpenTabsOnly()->setChecked(false);
  window->txtSearchString()->setCurrentText("( = )");
  window->txtDirectoryPath()->setCurrentText(folder);
  window->chkIncludeSubdirectories()->setChecked(false);
  window->cmbFileExtension()->setCurrentText("*.VXA");
  window->cmdSearch()->click();
  EXPECT_EQ(seam->messages(), QStringList{});

  Grid& grid = *window->findChild<Grid*>("gridList");
  ASSERT_EQ(grid.rows(), 3);
  QMap<QString, QStringList> rows;
  int colonsRow = 0;
  for (int row = 1; row < grid.rows(); ++row) {
    rows[grid.text(row, "Path")] = {grid.text(row, "FileName"), grid.text(row, "Line"), grid.text(row, "Text")};
    if (grid.text(row, "Path").endsWith("a.vxa:9:x.vxa")) colonsRow = row;
  }
  EXPECT_EQ(rows.value(folder + "/a.vxa:9:x.vxa"), (QStringList{"a.vxa:9:x.vxa", "2", "(=);"}));
  EXPECT_EQ(rows.value(folder + "/t:ui.vxa"), (QStringList{"t:ui.vxa", "0", "say ( = ) ;x"}));

  grid.select(colonsRow, 0);
  seam->answerMessage(Answer::Cancel, "Discard the unsaved edits?");
  window->cmdLoadFile()->click();
  EXPECT_TRUE(seam->allAnswersUsed());
  EXPECT_EQ(opening, QStringList{folder + "/a.vxa:9:x.vxa"});
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible()) << "the user kept the edits: the hits stay to be used";
  EXPECT_EQ(grid.rows(), 3);

  seam->answerMessage(Answer::OK, "Discard the unsaved edits?");
  window->cmdLoadFile()->click();
  EXPECT_EQ(opening, (QStringList{folder + "/a.vxa:9:x.vxa", folder + "/a.vxa:9:x.vxa"}));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window) << "the file is open: the window has done its work";
  delete window.data();
}

// A search that has not answered yet, and one that has, each met by Exit,
// the close box and a second search. Closing stops the running search and
// the window goes once its search let go of it; a second search waits for
// the first; nothing is left in /tmp and the shell takes the next command.
TEST_F(RemoteSearchTest, ExitCloseBoxAndASecondSearchBeforeAndAfterTheAnswer) {
  struct Case {
    const char* what;
    bool beforeAnswer;
    std::function<void(frmSearchFiles&)> act;
    bool windowStays;
  };
  const QList<Case> cases = {
      {"Exit before the answer", true, [](frmSearchFiles& w) { w.cmdExit()->click(); }, false},
      {"close box before the answer", true, [](frmSearchFiles& w) { w.close(); }, false},
      {"second search before the answer", true,
       [](frmSearchFiles& w) {
         w.cmdSearch_Click();
         emit w.txtSearchString()->lineEdit()->returnPressed();
         EXPECT_FALSE(w.cmdSearch()->isVisible());
         EXPECT_TRUE(w.cmdStop()->isVisible());
         // Nothing else types into the shell the search holds.
         EXPECT_TRUE(RemoteJob("compiling /x.vxa").refused());
         w.cmdStop()->click();
       },
       true},
      {"Exit after the answer", false, [](frmSearchFiles& w) { w.cmdExit()->click(); }, false},
      {"close box after the answer", false, [](frmSearchFiles& w) { w.close(); }, false},
      {"second search after the answer", false, [](frmSearchFiles& w) { w.cmdSearch()->click(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seam->clear();
    QFile::remove(root + "/slowbin/runs");
    const QString runs = c.beforeAnswer ? installSlowGrep() : QString();
    test::FakeSearchWindowHost host;
    QPointer<frmSearchFiles> window = new frmSearchFiles(host);
    window->show();
    window->chkSearchOpenTabsOnly()->setChecked(false);
    window->txtSearchString()->setCurrentText("menu");
    window->txtDirectoryPath()->setCurrentText(root);
    window->chkIncludeSubdirectories()->setChecked(true);
    window->cmbFileExtension()->setCurrentText("*.vxa");

    if (c.beforeAnswer) {
      // Acts from inside the search's wait, once grep has started.
      bool acted = false;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (acted || linesOf(runs).isEmpty() || !window) return;
        acted = true;
        c.act(*window);
      });
      poll.start(20);
      window->cmdSearch()->click();
      poll.stop();
      EXPECT_TRUE(acted);
      const QStringList outputs = linesOf(runs);
      ASSERT_EQ(outputs.size(), 1) << "one search ran";
      EXPECT_FALSE(QFileInfo::exists(outputs.front())) << "the stopped search removed its own output";
    } else {
      window->cmdSearch()->click();
      ASSERT_TRUE(window);
      EXPECT_EQ(window->gridList()->rows(), 4);
      c.act(*window);
    }
    EXPECT_EQ(seam->messages(), QStringList{}) << "a stopped or closed search says nothing";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(bool(window), c.windowStays);
    if (window) {
      EXPECT_TRUE(window->isVisible());
      EXPECT_TRUE(window->cmdSearch()->isVisible() && window->cmdSearch()->isEnabled());
      EXPECT_FALSE(window->cmdStop()->isVisible());
      EXPECT_EQ(window->gridList()->rows(), c.beforeAnswer ? 1 : 4);
      delete window.data();
    }
    // The shell is back at its own prompt: the next search runs as usual.
    serverShell().CallRemoteFunction("export PATH=\"${PATH#" + root + "/slowbin:}\"", 0);
    const RemoteSearchResult next = SearchFiles(sftpServerFiles(), {root, {"*.vxa"}, "deep", true});
    EXPECT_EQ(next.outcome, RemoteSearchResult::Outcome::Completed);
    EXPECT_EQ(next.hits.size(), 1);
  }
}

// However the IDE ends (its session closes under the command), the
// command's output file goes with it: while grep still runs, and once the
// output is complete and waits to be fetched.
TEST_F(RemoteSearchTest, TheOutputFileGoesWhenTheSessionEndsMidSearch) {
  const auto env = test::testServerEnv();
  ASSERT_TRUE(env);
  installSlowGrep();
  for (bool grepRunning : {true, false}) {
    SCOPED_TRACE(grepRunning ? "grep running" : "output complete");
    SshClient client;
    ASSERT_TRUE(client.open(env->endpoint, test::trustFirstContact));
    QString said;
    auto saidSoFar = [&] {
      client.waitForOutput(50);
      said += client.receive();
      return said;
    };
    const QString prefix = "/tmp/VXAStudioSearchOut." + QUuid::createUuid().toString(QUuid::Id128) + ".";
    if (grepRunning) client.send("export PATH=" + shellQuote(root + "/slowbin") + ":\"$PATH\"\n");
    client.send(remoteSearchCommand({root, {"*.vxa"}, "menu", true}, prefix + "XXXXXX") + "\n");
    QString output;
    auto outputThere = [&] {
      const QStringList names =
          QDir("/tmp").entryList({QFileInfo(prefix).fileName() + "*"}, QDir::Files | QDir::System);
      output = names.isEmpty() ? QString() : "/tmp/" + names.front();
      return !output.isEmpty();
    };
    if (grepRunning) {
      ASSERT_TRUE(test::waitFor([&] {
        saidSoFar();
        return outputThere() && linesOf(root + "/slowbin/runs").contains(output);
      })) << said.toStdString() << "|" << linesOf(root + "/slowbin/runs").join(",").toStdString() << "|" << output.toStdString();
    } else {
      ASSERT_TRUE(test::waitFor([&] { return saidSoFar().endsWith("VXAStudioSearchDone]# "); }));
      ASSERT_TRUE(outputThere());
    }
    client.close();
    EXPECT_TRUE(test::waitFor([&] { return !QFileInfo::exists(output); })) << output.toStdString();
    QFile::remove(root + "/slowbin/runs");
  }
}

// A name with a line break is one row; a pipe and a link to the terminal
// named like scripts hold nothing up; "ärger" finds "ÄRGER"; a tab can be
// searched; a refused text clears the rows of the search before.
TEST_F(RemoteSearchTest, WindowRowsForOddNamesAndTextsAndNoneAfterARefusal) {
  const QString folder = root + "/odd";
  write("odd/new\nline.vxa", "\xc3\x84RGER here\n");
  write("odd/tab.vxa", "one\ttwo\n");
  ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/pipe.vxa").constData(), 0644), 0);
  ASSERT_TRUE(QFile::link("/proc/self/fd/0", folder + "/stdin.vxa"));
  test::FakeSearchWindowHost host;
  frmSearchFiles window(host);
  window.chkSearchOpenTabsOnly()->setChecked(false);
  window.txtDirectoryPath()->setCurrentText(folder);
  window.cmbFileExtension()->setCurrentText("*.vxa");
  Grid& grid = *window.gridList();

  window.txtSearchString()->setCurrentText(QString::fromUtf8("ärger"));
  window.cmdSearch_Click();
  ASSERT_EQ(grid.rows(), 2);
  EXPECT_EQ(grid.text(1, "FileName"), shownRemoteName("new\nline.vxa")) << "a line break is shown escaped";
  EXPECT_EQ(grid.text(1, "Path"), folder + "/new\nline.vxa");
  EXPECT_EQ(grid.text(1, "Text"), QString::fromUtf8("ÄRGER here"));

  window.txtSearchString()->setCurrentText("E\tT");
  window.cmdSearch_Click();
  ASSERT_EQ(grid.rows(), 2);
  EXPECT_EQ(grid.text(1, "Path"), folder + "/tab.vxa");

  seam->answerMessage(Answer::OK, "Error 5 (" + test::controlCharacterRefusal("a^Ab") +
                                      ") in procedure cmdSearch_Click of Form frmSearchFiles");
  window.txtSearchString()->setCurrentText("a\x01" "b");
  window.cmdSearch_Click();
  EXPECT_TRUE(seam->allAnswersUsed());
  EXPECT_EQ(grid.rows(), 1) << "no rows stand under a text they were not found for";
  EXPECT_FALSE(window.cmdLoadFile()->isEnabled());
}

// The preview shows what was searched: a working copy that holds nothing
// unsent is fetched afresh when the server's file changed; one with unsent
// text is kept, and the preview says it shows the working copy rather than
// select a line that lacks the hit.
TEST_F(RemoteSearchTest, ThePreviewShowsTheSearchedFileOrSaysItShowsTheWorkingCopy) {
  struct : test::FakeSearchWindowHost {
    CodeEditor pane;
    CodeEditor* mainFormPreview(const QString&) override { return &pane; }
  } host;
  const QString path = root + "/sub/Deep.vxa";
  frmSearchFiles window(host);
  window.chkSearchOpenTabsOnly()->setChecked(false);
  window.txtDirectoryPath()->setCurrentText(root);
  window.chkIncludeSubdirectories()->setChecked(true);
  window.cmbFileExtension()->setCurrentText("*.vxa");
  window.txtSearchString()->setCurrentText("deep");
  auto searchAndPreview = [&] {
    window.cmdSearch_Click();
    ASSERT_EQ(window.gridList()->rows(), 2);
    window.gridList()->select(1, 0);
    window.cmdPreview_Click();
  };
  searchAndPreview();
  EXPECT_EQ(host.pane.selectedText().trimmed(), "; MENU deep below");

  write("sub/Deep.vxa", "first\n; MENU deep below, changed\n");
  searchAndPreview();
  EXPECT_EQ(host.pane.selectedText().trimmed(), "; MENU deep below, changed") << "fetched afresh";
  EXPECT_EQ(seam->messages(), QStringList{});

  const QString copy = sftpServerFiles().strGetLocalPathFromRemotePath(path);
  {
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("first\r\nsecond, not yet saved\r\nthird\r\n");
  }
  write("sub/Deep.vxa", "1\n2\n; MENU deep below, changed again\n");
  seam->answerMessageThat(Answer::OK, testing::HasSubstr("has changed on the server since it was"));
  seam->answerMessage(Answer::OK, "The preview shows the working copy of " + path +
                                      ", not the file the search looked in: line 2 of the working copy does not "
                                      "hold \"deep\".");
  searchAndPreview();
  EXPECT_TRUE(seam->allAnswersUsed());
  EXPECT_EQ(host.pane.selectedText(), "") << "no line without the hit is selected";
  EXPECT_TRUE(host.pane.text().contains("not yet saved")) << "the unsent text is kept";
}

// Names that are not UTF-8 and texts in the editor's 8-bit reading, on the
// server: each hit names its file by its exact bytes (its row shows the
// name, the load opens that file, not the twin that shows alike), and the
// search finds what the editor shows of a Windows-1252 file, its row read
// as the editor reads it; a byte of one reading is no hit in the other.
TEST_F(RemoteSearchTest, HitsKeepTheirFilesBytesAndFindWhatTheEditorShows) {
  const QByteArray folder = QFile::encodeName(root) + "/bytes";
  QDir().mkpath(QFile::decodeName(folder));
  auto writeBytes = [&](const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open((folder + "/" + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << name.toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
  };
  writeBytes("t\xFF.vxa", "; TwinNeedle here\n");
  writeBytes("t\xEF\xBF\xBD.vxa", "; IMPOSTOR twin\n");
  writeBytes("lat.vxa", "Gr\xFC\xDF" "e aus K\xF6ln LATNEEDLE\nprice \x80 5\n");
  writeBytes("utf.vxa", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\nem \xE2\x80\x94 dash\n");
  const QString exactTwin = remoteNameFromBytes(folder + "/t\xFF.vxa");
  const QString lat = QFile::decodeName(folder) + "/lat.vxa", utf = QFile::decodeName(folder) + "/utf.vxa";
  const QString gruesse = QString::fromUtf8("Grüße aus Köln");

  struct Row {
    QString path, fileName, line, text;
    bool operator<(const Row& other) const { return std::tie(path, line) < std::tie(other.path, other.line); }
    bool operator==(const Row&) const = default;
  };
  struct Case {
    QString text;
    QList<Row> rows;
  } cases[] = {
      {"TwinNeedle", {{exactTwin, "t\\xFF.vxa", "0", "TwinNeedle here"}}},
      {QString::fromUtf8("Grüße"), {{lat, "lat.vxa", "0", gruesse + " LATNEEDLE"}, {utf, "utf.vxa", "0", gruesse}}},
      {QString::fromUtf8("KÖLN"), {{lat, "lat.vxa", "0", gruesse + " LATNEEDLE"}, {utf, "utf.vxa", "0", gruesse}}},
      {"LATNEEDLE", {{lat, "lat.vxa", "0", gruesse + " LATNEEDLE"}}},
      {QString::fromUtf8("€"), {{lat, "lat.vxa", "1", QString::fromUtf8("price € 5")}}},
      {QString::fromUtf8("— DASH"), {{utf, "utf.vxa", "1", QString::fromUtf8("em — dash")}}},
      // A character the 8-bit reading lacks: no file shows it.
      {QString::fromUtf8("Köln ✓"), {}},
  };
  struct : test::FakeSearchWindowHost {
    QStringList opening;
    bool openRemoteFile(const QString& path) override {
      opening << path;
      return false;
    }
  } host;
  frmSearchFiles window(host);
  window.chkSearchOpenTabsOnly()->setChecked(false);
  window.txtDirectoryPath()->setCurrentText(QFile::decodeName(folder));
  window.chkIncludeSubdirectories()->setChecked(false);
  window.cmbFileExtension()->setCurrentText("*.vxa");
  Grid& grid = *window.gridList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    seam->clear();
    if (c.rows.isEmpty()) seam->answerMessage(Answer::OK, "No matches found");
    window.txtSearchString()->setCurrentText(c.text);
    window.cmdSearch_Click();
    EXPECT_TRUE(seam->allAnswersUsed());
    QList<Row> rows;
    for (int row = 1; row < grid.rows(); ++row)
      rows << Row{grid.text(row, "Path"), grid.text(row, "FileName"), grid.text(row, "Line"), grid.text(row, "Text")};
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, c.rows);
  }
  window.txtSearchString()->setCurrentText("TwinNeedle");
  window.cmdSearch_Click();
  ASSERT_EQ(grid.rows(), 2);
  grid.select(1, 0);
  window.cmdLoadFile()->click();
  EXPECT_EQ(host.opening, QStringList{exactTwin}) << "the hit opens its own file, not the twin";
}
