// The archive viewer: the revisions it lists, the side-by-side compare, the
// outside tool's argument list and the revert through the ordinary save.
#include "filehistory/FileArchive.h"
#include "filehistory/LineDiff.h"
#include "filehistory/frmViewFileArchives.h"
#include "platform/grid.h"
#include "filehistory/recordingstarter.h"
#include "remote/ProgramSftpService.h"
#include "shell/Module1.h"
#include "shell/RegistryAPI.h"
#include "support/qtprinters.h"
#include "support/scriptedinteraction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QWheelEvent>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>

using namespace vxa;

// The command line is split into words before the placeholders are replaced, so each path stays
// one argument whatever it holds; placeholders match in any case, may sit inside a word or repeat,
// quoted words lose their quotes, and an empty line gives no arguments at all.
TEST(CompareToolArgumentsTest, WordsSplitFirstThenPathsSubstitutedWhole) {
  // The master path holds a blank, an apostrophe and double quotes, and the archived path holds
  // "$(id)", which a shell would expand; none of them may split or change an argument.
  const QString master = "/w/my file's \"x\".vxa", archived = "/a/$(id)/3";
  EXPECT_EQ(compareToolArguments("%Master% %Archived%", master, archived), (QStringList{master, archived}));
  EXPECT_EQ(compareToolArguments("-l %MASTER% --right=%archived% /t", master, archived),
            (QStringList{"-l", master, "--right=" + archived, "/t"}));
  // Two placeholders in one word give a single argument holding the path twice.
  EXPECT_EQ(compareToolArguments("\"title with blanks\" %master%%master%", master, archived),
            (QStringList{"title with blanks", master + master}));
  EXPECT_EQ(compareToolArguments("", master, archived), QStringList{});
}

namespace {

// The fixture is also the viewer's host: it records reloads, saves and change marks, and a working
// save archives the working copy as the ordinary save does. SetUp points the archive root into a
// temporary folder and saves three texts, giving revisions 1 to 3.
class ArchiveViewerTest : public testing::Test, public ArchiveViewerHost {
protected:
  void SetUp() override {
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToArchivesValue, 1, scratch_.filePath("archives/"));
    // With no tool path stored, cmdCompareFiles opens the in-process compare window, which the
    // first viewer test depends on.
    DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToFileCompareToolValue);
    // The working copy is the local mirror path of the server file; its folder and the archives
    // are emptied so that files from an earlier run are not counted as revisions.
    workingCopy_ = serverMirror().strGetLocalPathFromRemotePath(serverPath_);
    QDir(QFileInfo(workingCopy_).path()).removeRecursively();
    QDir(scratch_.filePath("archives")).removeRecursively();
    // Three saves give three revisions.
    for (const QByteArray& text : {QByteArray("one\ntwo\nthree\n"), QByteArray("one\nTWO\nthree\n"),
                                   QByteArray("one\nTWO\nthree\nfour\n")})
      save(text);
  }
  // The scratch folder removes itself with the fixture; otherCopy_ is set only by the tests that
  // create a second working copy.
  void TearDown() override {
    DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToArchivesValue);
    DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToFileCompareToolValue);
    DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kCompareToolCommandLineValue);
    QDir(QFileInfo(workingCopy_).path()).removeRecursively();
    if (!otherCopy_.isEmpty()) QFile::remove(otherCopy_);
  }
  // Writes the working copy and archives it, as the editor's save would; after SetUp, the next
  // call gives revision 4.
  void save(const QByteArray& text) {
    QDir().mkpath(QFileInfo(workingCopy_).path());
    QFile f(workingCopy_);
    // An ASSERT here returns from save only, so the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    UpdateFileArchiveInfo(workingCopy_);
  }
  // A file that cannot be opened reads as empty bytes.
  QByteArray read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  // A viewer whose editor reload and save are recorded; the save archives
  // the working copy as the ordinary save does.
  ArchiveViewerHost& host(bool reloadWorks = true) {
    reloadWorks_ = reloadWorks;
    return *this;
  }
  // Each reload is recorded with its path, whether it is reported as working or not.
  bool reloadActiveEditor(const QString& workingCopy) override {
    reloaded << workingCopy;
    return reloadWorks_;
  }
  // Every attempt is counted, including a failing one, so a test can show a save was tried; only a
  // working save archives the working copy, and that archive is how a revert becomes a new
  // revision.
  bool saveActiveEditor() override {
    ++saves;
    if (!saveWorks_) return false;
    UpdateFileArchiveInfo(workingCopy_);
    return true;
  }
  // Counted so the test of a failed upload can check that the restored text is left marked as
  // changed.
  void markActiveEditorChanged() override { ++markedChanged; }
  ServerFiles& files() override { return sftpServerFiles(); }

  QTemporaryDir scratch_;
  const QString serverPath_ = "/opt/quarnel/sombreline/share/tui/ArchiveViewer.vxa";
  QString workingCopy_;
  QString otherCopy_;
  QStringList reloaded;
  int saves = 0;
  int markedChanged = 0;
  bool reloadWorks_ = true;
  // Cleared by the test in which the server does not take the restored file.
  bool saveWorks_ = true;
  test::ScopedScriptedInteraction seam_;
};

}  // namespace

TEST_F(ArchiveViewerTest, ListsOlderRevisionsNewestFirstAndComparesInProcess) {
  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  EXPECT_EQ(viewer.strFilePath, workingCopy_);
  // Row 0 is the header, so the three rows are the header and revisions 2 and 1; revision 3 is not
  // listed because it equals the working copy.
  ASSERT_EQ(viewer.myGrid()->rows(), 3) << "the newest revision is the working copy itself";
  EXPECT_EQ(viewer.myGrid()->text(1, "Rev"), "2");
  EXPECT_EQ(viewer.myGrid()->text(2, "Rev"), "1");
  // The first revision row is current after loading, so Compare and Revert act on revision 2
  // unless a test selects another row.
  EXPECT_EQ(viewer.myGrid()->row(), 1);

  // Row 2 is revision 1, "one\ntwo\nthree\n".
  viewer.myGrid()->select(2, 1);
  viewer.cmdCompareFiles_Click();
  frmArchiveCompare* compare = nullptr;
  // The compare window is found among the top-level widgets; if there are several, the last one
  // found is kept.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = dynamic_cast<frmArchiveCompare*>(w)) compare = c;
  ASSERT_NE(compare, nullptr);
  // Rows are counted from 0: on the working copy side, row 1 "TWO" and row 3 "four" differ, while
  // on the revision side only row 1 "two" does.
  EXPECT_EQ(compare->markedLeft(), (QList<int>{1, 3})) << "TWO and four";
  EXPECT_EQ(compare->markedRight(), (QList<int>{1})) << "two";
  // Lined up: "four" stands opposite a filler.
  EXPECT_EQ(compare->leftPane()->rowCount(), 4);
  EXPECT_EQ(compare->rightPane()->rowCount(), 4);
  EXPECT_EQ(compare->leftPane()->rowKind(3), ComparePane::Row::Changed);
  EXPECT_EQ(compare->rightPane()->rowKind(3), ComparePane::Row::Filler);
  EXPECT_EQ(compare->rightPane()->rowText(3), "");
  // "three" is the same on both sides and is not marked.
  EXPECT_EQ(compare->leftPane()->rowKind(2), ComparePane::Row::Same);
  compare->close();
  // The in-process compare shows no message.
  EXPECT_EQ(seam_->messages(), QStringList{});
}

TEST_F(ArchiveViewerTest, OutsideToolGetsAnArgumentListNeverAShellLine) {
  auto starter = std::make_shared<test::RecordingStarter>();
  // The recording starter takes the place of the real process launch and keeps each argument list.
  auto previous = setProcessStarter(starter);
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToFileCompareToolValue, 1, "/usr/bin/meld");
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kCompareToolCommandLineValue, 1, "%master% %ARCHIVED%");
  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  viewer.cmdCompareFiles_Click();
  // The previous starter is restored before the ASSERT, so a failing check cannot leave the
  // recording starter in place for later tests.
  setProcessStarter(previous);
  ASSERT_EQ(starter->started.size(), 1);
  // The program comes first, then the working copy and the path of the current row's revision,
  // each as a single argument; "%master% %ARCHIVED%" shows the placeholders are matched in any
  // case.
  EXPECT_EQ(starter->started[0], (QStringList{"/usr/bin/meld", workingCopy_, viewer.myGrid()->text(1, "Path")}));
}

TEST_F(ArchiveViewerTest, RevertRestoresThroughTheOrdinarySaveWhichArchivesIt) {
  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  viewer.myGrid()->select(2, 1);  // revision 1
  seam_->answerMessage(Answer::Yes, "Overwite the current file with the selected archived version?");
  viewer.cmdRevertToPreviousVersion_Click();
  // The working copy now holds revision 1, and the editor is reloaded from it before the save.
  EXPECT_EQ(read(workingCopy_), "one\ntwo\nthree\n");
  EXPECT_EQ(reloaded, QStringList{workingCopy_});
  EXPECT_EQ(saves, 1);
  const QString folder = strArchiveFolderFor(workingCopy_, strArchiveRoot());
  // The save archives the restored text as revision 4, the next number after the three from SetUp.
  EXPECT_EQ(read(folder + "/4"), "one\ntwo\nthree\n") << "the restored text is a new revision";
  EXPECT_EQ(seam_->messages(), QStringList{"Overwite the current file with the selected archived version?"});
}

TEST_F(ArchiveViewerTest, RevertStopsWhenTheEditorCannotBeReloaded) {
  frmViewFileArchives viewer(host(false));
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  // The confirmation is answered Yes without naming its text; the second answer expects the
  // message about the failed reload.
  seam_->answerMessage(Answer::Yes);
  seam_->answerMessage(Answer::OK,
                       QStringLiteral("The restored file could not be loaded into the editor; nothing was uploaded."));
  viewer.cmdRevertToPreviousVersion_Click();
  // Once the reload fails, saveActiveEditor is never called.
  EXPECT_EQ(saves, 0) << "the editor's unrestored text is never uploaded";
}

TEST_F(ArchiveViewerTest, MissingFileAndSingleRevisionAreTold) {
  frmViewFileArchives none(host());
  // No strFilePath is set, so loading reports that there is no primary file.
  seam_->answerMessage(Answer::OK, QStringLiteral("No primary file found to compare against"));
  none.Form_Load();
  // With the archives emptied, a single save leaves one revision equal to the working copy, so
  // there is nothing older to list.
  QDir(scratch_.filePath("archives")).removeRecursively();
  save("only\n");
  frmViewFileArchives single(host());
  single.strFilePath = serverPath_;
  seam_->answerMessage(Answer::OK, QStringLiteral("No archives found for the currently loaded file"));
  single.Form_Load();
}

// The compare tool saves into the working copy while the viewer is open; the
// check for that runs however the window is closed, so the next save never
// overwrites the tool's edits.
TEST_F(ArchiveViewerTest, AnOutsideEditIsOfferedHoweverTheWindowCloses) {
  const QString question =
      "The file was modified outside of VXA Studio.  Would you like VXA Studio to load the updated file version?";
  // The viewer is closed by the Escape key, the Exit button, close() as from the title bar, and
  // accept().
  const QList<QPair<const char*, std::function<void(frmViewFileArchives&)>>> ways = {
      {"Escape", [](frmViewFileArchives& v) {
         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&v, &escape);
       }},
      {"Exit", [](frmViewFileArchives& v) { v.cmdExit()->click(); }},
      {"title bar", [](frmViewFileArchives& v) { v.close(); }},
      {"accepted", [](frmViewFileArchives& v) { v.accept(); }},
  };
  int round = 0;
  for (const auto& [way, closeIt] : ways) {
    ++round;
    reloaded.clear();
    saves = 0;
    seam_->clear();
    frmViewFileArchives viewer(host());
    viewer.strFilePath = serverPath_;
    viewer.Form_Load();
    viewer.show();
    // The round number makes each round's tool text different, so an old round's text cannot pass
    // the check.
    const QByteArray edited = "one\nTWO\nthree\nfour\nfrom the tool " + QByteArray::number(round) + "\n";
    QFile tool(workingCopy_);
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tool.write(edited);
    // The modification time is moved five seconds ahead, so the working copy reads as changed
    // since the viewer loaded it even where file times are coarse.
    ASSERT_TRUE(tool.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    tool.close();
    // Answering Yes has the editor reload the tool's text and save it once.
    seam_->answerMessage(Answer::Yes, question);
    closeIt(viewer);
    EXPECT_FALSE(viewer.isVisible()) << way;
    // A close that passes through more than one handler still asks only once.
    EXPECT_EQ(seam_->messages(), QStringList{question}) << way << ": asked once";
    EXPECT_TRUE(seam_->allAnswersUsed()) << way;
    EXPECT_EQ(reloaded, QStringList{workingCopy_}) << way << ": the tool's text goes into the editor";
    EXPECT_EQ(saves, 1) << way;
    // The save uploaded the tool's text and did not overwrite it with the editor's older text.
    EXPECT_EQ(read(workingCopy_), edited) << way;
  }
}

TEST_F(ArchiveViewerTest, ClosingAnUntouchedWorkingCopyAsksNothing) {
  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  viewer.show();
  // The working copy was not changed after loading, so reject() asks nothing and saves nothing.
  viewer.reject();
  EXPECT_EQ(seam_->messages(), QStringList{});
  EXPECT_EQ(saves, 0);
}

// The viewer is modal; the compare window it opens belongs to it, so the
// window system's close box and the mouse wheel reach it.
TEST_F(ArchiveViewerTest, CompareWindowScrollsAndClosesWhileTheViewerIsModal) {
  // Four hundred lines make the panes scroll; the longer text adds one line at the top, so row 0
  // differs.
  QByteArray longText, longerText;
  for (int i = 0; i < 400; ++i) longText += "line " + QByteArray::number(i) + "\n";
  longerText = "inserted\n" + longText;
  // These two saves give revisions 4 and 5; the current row is revision 4, which holds longText.
  save(longText);
  save(longerText);
  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  // An application-modal viewer blocks every other window that does not belong to it.
  viewer.setWindowModality(Qt::ApplicationModal);
  viewer.show();
  viewer.cmdCompareFiles_Click();  // the working copy against revision 4
  // QPointer becomes null if closing deletes the window, which the check after the close allows.
  QPointer<frmArchiveCompare> compare;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = dynamic_cast<frmArchiveCompare*>(w)) compare = c;
  ASSERT_TRUE(compare);
  compare->show();
  ASSERT_NE(compare->windowHandle(), nullptr) << compare->isVisible() << compare->isWindow() << compare->parentWidget();
  // The window system must not treat the compare window as blocked by the modal viewer, or clicks
  // and the close box would not reach it.
  EXPECT_FALSE(QGuiApplicationPrivate::instance()->isWindowBlocked(compare->windowHandle()));
  // "inserted" is row 0 on the working copy side and has a filler opposite it.
  EXPECT_EQ(compare->markedLeft(), QList<int>{0});
  EXPECT_EQ(compare->rightPane()->rowKind(0), ComparePane::Row::Filler);

  QWidget* leftView = compare->leftPane()->viewport();
  const QPoint inside = leftView->rect().center();
  // An angle delta of -360 is three standard wheel steps downward.
  QWheelEvent wheel(inside, leftView->mapToGlobal(inside), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(leftView, &wheel);
  const int scrolled = compare->leftPane()->verticalScrollBar()->value();
  EXPECT_GT(scrolled, 0);
  // Scrolling one pane scrolls the other to the same value, so the rows stay aligned.
  EXPECT_EQ(compare->rightPane()->verticalScrollBar()->value(), scrolled) << "the rows stay side by side";

  // The close is delivered synchronously as from the window system; afterwards, posted deferred
  // deletes run so that a window deleted with deleteLater is really gone.
  QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(compare->windowHandle());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The window passes if it was either destroyed or hidden.
  EXPECT_TRUE(!compare || !compare->isVisible()) << "the close box closed it";
  // Closing the compare window leaves the viewer open.
  EXPECT_TRUE(viewer.isVisible());
  viewer.reject();
}

// A restore the server did not take (the user kept the server's version at
// the "changed on the server" question, or the upload failed) leaves the
// restored text in the editor as a changed document.
TEST_F(ArchiveViewerTest, RevertTheServerDidNotTakeLeavesTheDocumentChanged) {
  // The host's save now reports failure, as when the server keeps its version or the upload fails.
  saveWorks_ = false;
  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  viewer.myGrid()->select(2, 1);  // revision 1
  seam_->answerMessage(Answer::Yes, "Overwite the current file with the selected archived version?");
  seam_->answerMessage(Answer::OK, "The restored file was not uploaded.  Its text is in the editor, marked as changed, "
                                   "until it is saved.");
  viewer.cmdRevertToPreviousVersion_Click();
  EXPECT_TRUE(seam_->allAnswersUsed());
  EXPECT_EQ(saves, 1);
  // After the failed save, the viewer marks the editor's document as changed exactly once.
  EXPECT_EQ(markedChanged, 1);
  // The restored text stays in the working copy even though the upload did not happen.
  EXPECT_EQ(read(workingCopy_), "one\ntwo\nthree\n");
}

// What a failed write of the older archive left (an empty revision) or a
// revision that cannot be read is never restored, so never uploaded.
TEST_F(ArchiveViewerTest, RevertRestoresOnlyAWholeRevision) {
  const QString folder = strArchiveFolderFor(workingCopy_, strArchiveRoot());
  struct Case {
    const char* name;
    std::function<void(const QString&)> spoil;
    QString problem;
  } cases[] = {
      {"an empty revision",
       [](const QString& path) { QFile(path).resize(0); },
       " is empty (0 bytes), as a revision whose write failed is left"},
      {"a revision that cannot be read",
       [](const QString& path) {
         // Replacing the revision file with a folder of the same name, with an entry in it, leaves
         // a path that cannot be read as a file.
         QFile::remove(path);
         QDir().mkpath(path + "/x");
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seam_->clear();
    saves = 0;
    reloaded.clear();
    // The working copy's text is kept before the revert so the test can show the revert left it
    // untouched.
    const QByteArray before = read(workingCopy_);
    frmViewFileArchives viewer(host());
    viewer.strFilePath = serverPath_;
    viewer.Form_Load();
    // Row 1 is the newest older revision, and the one spoiled in each case.
    const QString rev = viewer.myGrid()->text(1, "Rev");
    const QString revision = viewer.myGrid()->text(1, "Path");
    c.spoil(revision);
    seam_->answerMessage(Answer::Yes, "Overwite the current file with the selected archived version?");
    // For the unreadable revision, only the start of the message is matched.
    if (c.problem.isEmpty())
      seam_->answerMessageThat(Answer::OK, testing::StartsWith(("Error, could not find file: " + revision).toStdString()));
    else
      seam_->answerMessage(Answer::OK, "Revision " + rev + " was not restored: " + revision + c.problem +
                                           ", so it is not a whole saved file.  The working copy and the server's "
                                           "file are unchanged.");
    viewer.cmdRevertToPreviousVersion_Click();
    EXPECT_TRUE(seam_->allAnswersUsed());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(reloaded, QStringList{});
    EXPECT_EQ(read(workingCopy_), before);
    // The spoiled revision is removed as either a folder or a file, and a new save gives the next
    // case a fresh, whole revision in row 1.
    QDir(revision).removeRecursively();
    QFile::remove(revision);
    save(QByteArray("saved after ") + c.name);
  }
}

// Revisions still in a folder of the older naming that another working copy
// of this name may have filled are listed after the own ones, marked, and a
// revert to one says whose it may be.
TEST_F(ArchiveViewerTest, SharedOlderRevisionsAreListedMarkedAndAskedAbout) {
  // The other working copy's folder is this one's with its last "/" turned into "_", so
  // "/m/share/tui" becomes "/m/share_tui"; under the older naming, both fell into one archive
  // folder.
  otherCopy_ = QFileInfo(workingCopy_).path().replace(QRegularExpression("/([^/]*)$"), "_\\1") + "/" +
               QFileInfo(workingCopy_).fileName();
  QDir().mkpath(QFileInfo(otherCopy_).path());
  QFile other(otherCopy_);
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("the other file\n");
  other.close();
  const QString root = strArchiveRoot();
  const QString shared = sharedArchiveFolderFor(workingCopy_, root);
  // Both working copies map to the same shared folder, which is what this test needs.
  ASSERT_EQ(shared, sharedArchiveFolderFor(otherCopy_, root));
  QDir().mkpath(shared);
  // Revisions 1 and 2 are written straight into the shared folder, as the older naming left them.
  for (const char* name : {"1", "2"}) {
    QFile f(shared + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("shared ") + name + "\n");
  }

  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  QStringList revs;
  for (int row = 1; row < viewer.myGrid()->rows(); ++row) revs << viewer.myGrid()->text(row, "Rev");
  // The file's own revisions come first, newest first, followed by the shared ones, marked.
  EXPECT_EQ(revs, (QStringList{"2", "1", "2 (shared)", "1 (shared)"}));

  // Row 4 is "1 (shared)".
  viewer.myGrid()->select(4, 1);
  seam_->answerMessage(Answer::Yes, "Revision 1 lies in " + shared +
                                        ", which files of this name in other folders shared before each file had "
                                        "archives of its own, so it may hold another file's text.  Overwite the "
                                        "current file with the selected archived version?");
  viewer.cmdRevertToPreviousVersion_Click();
  EXPECT_TRUE(seam_->allAnswersUsed());
  // After the warning is answered Yes, the shared revision is restored and saved like any other.
  EXPECT_EQ(read(workingCopy_), "shared 1\n");
  EXPECT_EQ(saves, 1);
  QDir(QFileInfo(otherCopy_).path()).removeRecursively();
}

// An older shared folder holding two revisions of a_b's file and one of
// a/b's, with neither file's own revisions nor the other file on disk (the
// start empties the mirror): whichever file's viewer opens first, both list
// every revision as shared, and a revert to one warns before it is made.
TEST_F(ArchiveViewerTest, AnOlderSharedFolderStaysSharedWhicheverFileOpensItFirst) {
  const QString root = strArchiveRoot();
  const QString otherServerPath = "/opt/quarnel/sombreline/share_tui/ArchiveViewer.vxa";
  otherCopy_ = sftpServerFiles().strGetLocalPathFromRemotePath(otherServerPath);
  const QString shared = sharedArchiveFolderFor(workingCopy_, root);
  ASSERT_EQ(shared, sharedArchiveFolderFor(otherCopy_, root));
  // The test runs once for each opening order, to show that opening a shared folder first does not
  // make it one file's own.
  for (const bool otherFirst : {false, true}) {
    SCOPED_TRACE(otherFirst ? "a_b's file first" : "a/b's file first");
    // The whole archive root is emptied, so that neither file has revisions of its own.
    QDir(root).removeRecursively();
    QDir().mkpath(shared);
    for (const char* name : {"1", "2", "3"}) {
      QFile f(shared + "/" + name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray("shared ") + name + "\n");
    }
    const QStringList order = otherFirst ? QStringList{otherServerPath, serverPath_}
                                         : QStringList{serverPath_, otherServerPath};
    for (const QString& path : order) {
      SCOPED_TRACE(path.toStdString());
      // Only the file whose viewer is open is on disk besides a/b's.
      if (path == otherServerPath) {
        QDir().mkpath(QFileInfo(otherCopy_).path());
        QFile other(otherCopy_);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("the other file\n");
      }
      frmViewFileArchives viewer(host());
      viewer.strFilePath = path;
      viewer.Form_Load();
      QStringList revs;
      for (int row = 1; row < viewer.myGrid()->rows(); ++row) revs << viewer.myGrid()->text(row, "Rev");
      // Neither file has a folder of its own, so all three revisions are listed as shared.
      EXPECT_EQ(revs, (QStringList{"3 (shared)", "2 (shared)", "1 (shared)"}));
      viewer.myGrid()->select(2, 1);
      // Answering No restores nothing, so the working copy keeps the text of SetUp's last save.
      seam_->answerMessage(Answer::No, "Revision 2 lies in " + shared +
                                           ", which files of this name in other folders shared before each file "
                                           "had archives of its own, so it may hold another file's text.  Overwite "
                                           "the current file with the selected archived version?");
      viewer.cmdRevertToPreviousVersion_Click();
      EXPECT_TRUE(seam_->allAnswersUsed());
      // The other copy is removed so that the next viewer finds only a/b's working copy on disk.
      if (path == otherServerPath) QFile::remove(otherCopy_);
    }
    EXPECT_EQ(read(workingCopy_), "one\nTWO\nthree\nfour\n");
    // Opening and declining leave all three files in the shared folder, neither moved nor renamed.
    EXPECT_EQ(QDir(shared).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(saves, 0);
  }
  QDir(QFileInfo(otherCopy_).path()).removeRecursively();
}

// Two working copies whose folders differ only in "_" against "/" (they
// shared one archive folder before): each viewer lists and restores its
// own file's revisions only.
TEST_F(ArchiveViewerTest, SameNamedFilesOfLookAlikeFoldersKeepTheirOwnRevisions) {
  otherCopy_ = QFileInfo(workingCopy_).path().replace(QRegularExpression("/([^/]*)$"), "_\\1") + "/" +
               QFileInfo(workingCopy_).fileName();
  QDir().mkpath(QFileInfo(otherCopy_).path());
  // Two saves of the other working copy give it revisions 1 and 2 in its own folder.
  for (const QByteArray& text : {QByteArray("other 1\n"), QByteArray("other 2\n")}) {
    QFile other(otherCopy_);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(text);
    other.close();
    UpdateFileArchiveInfo(otherCopy_);
  }
  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  QStringList revs;
  for (int row = 1; row < viewer.myGrid()->rows(); ++row) revs << viewer.myGrid()->text(row, "Rev");
  // The viewer for this file lists only its own two older revisions and none of the other file's.
  EXPECT_EQ(revs, (QStringList{"2", "1"}));
  viewer.myGrid()->select(2, 1);
  seam_->answerMessage(Answer::Yes, "Overwite the current file with the selected archived version?");
  viewer.cmdRevertToPreviousVersion_Click();
  EXPECT_EQ(read(workingCopy_), "one\ntwo\nthree\n");
  // Restoring this file's revision 1 leaves the other file's revision 2 as it was.
  EXPECT_EQ(read(strArchiveFolderFor(otherCopy_, strArchiveRoot()) + "/2"), "other 2\n");
  QDir(QFileInfo(otherCopy_).path()).removeRecursively();
}
