// The remote search against the test server: its hits are exactly those of
// a local grep over the same files, and hostile text runs nothing.
#include "filehistory/RemoteSearch.h"
#include "filehistory/fakesearchwindowhost.h"
#include "filehistory/frmSearchFiles.h"
#include "platform/grid.h"
#include "platform/interaction.h"
#include "remote/CompileRun.h"
#include "remote/ServerFiles.h"
#include "remote/consolefixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <algorithm>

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
  // grep -niH --null over the files find would pick, as (path, 0-based line) pairs.
  QList<QPair<QString, int>> localGrep(const QString& text, const QStringList& patterns, bool sub) {
    QStringList files;
    QDirIterator it(root, patterns, QDir::Files, sub ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) files << it.next();
    QList<QPair<QString, int>> hits;
    if (files.isEmpty()) return hits;
    QProcess grep;
    grep.start("grep", QStringList{"-niH", "-F", "--null", "-e", text} + files);
    grep.waitForFinished();
    for (const SearchHit& hit : parseSearchOutput(QString::fromUtf8(grep.readAllStandardOutput())))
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
  static QStringList outputFilesLeft() {
    return QDir("/tmp").entryList({"VXAStudioSearchOut.*"}, QDir::Files);
  }

  const QString root = kConversationFolder + "search tree";
};

}  // namespace

TEST_F(RemoteSearchTest, HitsEqualALocalGrepInTheFolderAloneAndWithSubFolders) {
  const QStringList patterns{"*.VXA", "*.ps"};
  for (bool sub : {false, true}) {
    const QList<SearchHit> found = SearchFiles(sftpServerFiles(), {root, patterns, "mEnU", sub});
    EXPECT_EQ(pairs(found), localGrep("mEnU", patterns, sub)) << "sub-folders " << sub;
    EXPECT_FALSE(found.isEmpty());
  }
  EXPECT_EQ(seam->messages(), QStringList{});
  EXPECT_EQ(outputFilesLeft(), QStringList{}) << "each run removes its own output file";
}

TEST_F(RemoteSearchTest, HostileTextIsFoundLiterallyAndRunsNothing) {
  QFile::remove("/tmp/ran");
  const QString text = "-x '\"$(touch /tmp/ran)`id`;";
  const QList<SearchHit> found = SearchFiles(sftpServerFiles(), {root, {"*.vxa"}, text, true});
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].path, root + "/sub/it's \"odd\".vxa");
  EXPECT_EQ(found[0].line, 0);
  EXPECT_FALSE(QFile::exists("/tmp/ran"));
}

TEST_F(RemoteSearchTest, MissingFolderAndEmptyTextAreTold) {
  seam->answerMessage(Answer::OK, QStringLiteral("Remote folder could not be found"));
  EXPECT_TRUE(SearchFiles(sftpServerFiles(), {root + "/none", {"*"}, "x"}).isEmpty());
  seam->answerMessage(Answer::OK, QStringLiteral("You must enter a search string criteria"));
  EXPECT_TRUE(SearchFiles(sftpServerFiles(), {root, {"*"}, ""}).isEmpty());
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
