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
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vxa;

TEST(LineDiffTest, MarksOnlyTheLinesOutsideTheCommonPart) {
  struct Case {
    QStringList left, right;
    QList<int> changedLeft, changedRight;
  };
  const QList<Case> cases = {
      {{"a", "b", "c"}, {"a", "b", "c"}, {}, {}},
      {{"a", "b", "c"}, {"a", "X", "c"}, {1}, {1}},
      {{"a", "c"}, {"a", "b", "c"}, {}, {1}},
      {{"a", "b", "c", "d"}, {"b", "d", "e"}, {0, 2}, {2}},
      {{}, {"x"}, {}, {0}},
  };
  for (const Case& c : cases) {
    const LineDiff diff = diffLines(c.left, c.right);
    QList<int> l = diff.changedLeft.values(), r = diff.changedRight.values();
    std::sort(l.begin(), l.end());
    std::sort(r.begin(), r.end());
    EXPECT_EQ(l, c.changedLeft) << c.left.join(",").toStdString() << " | " << c.right.join(",").toStdString();
    EXPECT_EQ(r, c.changedRight) << c.left.join(",").toStdString() << " | " << c.right.join(",").toStdString();
  }
}

TEST(CompareToolArgumentsTest, WordsSplitFirstThenPathsSubstitutedWhole) {
  const QString master = "/w/my file's \"x\".vxa", archived = "/a/$(id)/3";
  EXPECT_EQ(compareToolArguments("%Master% %Archived%", master, archived), (QStringList{master, archived}));
  EXPECT_EQ(compareToolArguments("-l %MASTER% --right=%archived% /t", master, archived),
            (QStringList{"-l", master, "--right=" + archived, "/t"}));
  EXPECT_EQ(compareToolArguments("\"title with blanks\" %master%%master%", master, archived),
            (QStringList{"title with blanks", master + master}));
  EXPECT_EQ(compareToolArguments("", master, archived), QStringList{});
}

namespace {

class ArchiveViewerTest : public testing::Test, public ArchiveViewerHost {
protected:
  void SetUp() override {
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToArchivesValue, 1, scratch_.filePath("archives/"));
    DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToFileCompareToolValue);
    workingCopy_ = serverMirror().strGetLocalPathFromRemotePath(serverPath_);
    QDir(QFileInfo(workingCopy_).path()).removeRecursively();
    QDir(scratch_.filePath("archives")).removeRecursively();
    // Three saves give three revisions.
    for (const QByteArray& text : {QByteArray("one\ntwo\nthree\n"), QByteArray("one\nTWO\nthree\n"),
                                   QByteArray("one\nTWO\nthree\nfour\n")})
      save(text);
  }
  void TearDown() override {
    DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToArchivesValue);
    DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToFileCompareToolValue);
    DeleteRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kCompareToolCommandLineValue);
    QDir(QFileInfo(workingCopy_).path()).removeRecursively();
  }
  void save(const QByteArray& text) {
    QDir().mkpath(QFileInfo(workingCopy_).path());
    QFile f(workingCopy_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    UpdateFileArchiveInfo(workingCopy_);
  }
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
  bool reloadActiveEditor(const QString& workingCopy) override {
    reloaded << workingCopy;
    return reloadWorks_;
  }
  bool saveActiveEditor() override {
    UpdateFileArchiveInfo(workingCopy_);
    ++saves;
    return true;
  }
  ServerFiles& files() override { return sftpServerFiles(); }

  QTemporaryDir scratch_;
  const QString serverPath_ = "/opt/quarnel/sombreline/share/tui/ArchiveViewer.vxa";
  QString workingCopy_;
  QStringList reloaded;
  int saves = 0;
  bool reloadWorks_ = true;
  test::ScopedScriptedInteraction seam_;
};

}  // namespace

TEST_F(ArchiveViewerTest, ListsOlderRevisionsNewestFirstAndComparesInProcess) {
  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  EXPECT_EQ(viewer.strFilePath, workingCopy_);
  ASSERT_EQ(viewer.myGrid()->rows(), 3) << "the newest revision is the working copy itself";
  EXPECT_EQ(viewer.myGrid()->text(1, "Rev"), "2");
  EXPECT_EQ(viewer.myGrid()->text(2, "Rev"), "1");
  EXPECT_EQ(viewer.myGrid()->row(), 1);

  viewer.myGrid()->select(2, 1);
  viewer.cmdCompareFiles_Click();
  frmArchiveCompare* compare = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = dynamic_cast<frmArchiveCompare*>(w)) compare = c;
  ASSERT_NE(compare, nullptr);
  EXPECT_EQ(compare->markedLeft(), (QList<int>{1, 3})) << "TWO and four";
  EXPECT_EQ(compare->markedRight(), (QList<int>{1})) << "two";
  compare->close();
  EXPECT_EQ(seam_->messages(), QStringList{});
}

TEST_F(ArchiveViewerTest, OutsideToolGetsAnArgumentListNeverAShellLine) {
  auto starter = std::make_shared<test::RecordingStarter>();
  auto previous = setProcessStarter(starter);
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kPathToFileCompareToolValue, 1, "/usr/bin/meld");
  SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, kCompareToolCommandLineValue, 1, "%master% %ARCHIVED%");
  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  viewer.cmdCompareFiles_Click();
  setProcessStarter(previous);
  ASSERT_EQ(starter->started.size(), 1);
  EXPECT_EQ(starter->started[0], (QStringList{"/usr/bin/meld", workingCopy_, viewer.myGrid()->text(1, "Path")}));
}

TEST_F(ArchiveViewerTest, RevertRestoresThroughTheOrdinarySaveWhichArchivesIt) {
  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  viewer.myGrid()->select(2, 1);  // revision 1
  seam_->answerMessage(Answer::Yes, "Overwite the current file with the selected archived version?");
  viewer.cmdRevertToPreviousVersion_Click();
  EXPECT_EQ(read(workingCopy_), "one\ntwo\nthree\n");
  EXPECT_EQ(reloaded, QStringList{workingCopy_});
  EXPECT_EQ(saves, 1);
  const QString folder = strArchiveFolderFor(workingCopy_, strArchiveRoot());
  EXPECT_EQ(read(folder + "/4"), "one\ntwo\nthree\n") << "the restored text is a new revision";
  EXPECT_EQ(seam_->messages(), QStringList{"Overwite the current file with the selected archived version?"});
}

TEST_F(ArchiveViewerTest, RevertStopsWhenTheEditorCannotBeReloaded) {
  frmViewFileArchives viewer(host(false));
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  seam_->answerMessage(Answer::Yes);
  seam_->answerMessage(Answer::OK,
                       QStringLiteral("The restored file could not be loaded into the editor; nothing was uploaded."));
  viewer.cmdRevertToPreviousVersion_Click();
  EXPECT_EQ(saves, 0) << "the editor's unrestored text is never uploaded";
}

TEST_F(ArchiveViewerTest, MissingFileAndSingleRevisionAreTold) {
  frmViewFileArchives none(host());
  seam_->answerMessage(Answer::OK, QStringLiteral("No primary file found to compare against"));
  none.Form_Load();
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
    const QByteArray edited = "one\nTWO\nthree\nfour\nfrom the tool " + QByteArray::number(round) + "\n";
    QFile tool(workingCopy_);
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tool.write(edited);
    ASSERT_TRUE(tool.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    tool.close();
    seam_->answerMessage(Answer::Yes, question);
    closeIt(viewer);
    EXPECT_FALSE(viewer.isVisible()) << way;
    EXPECT_EQ(seam_->messages(), QStringList{question}) << way << ": asked once";
    EXPECT_TRUE(seam_->allAnswersUsed()) << way;
    EXPECT_EQ(reloaded, QStringList{workingCopy_}) << way << ": the tool's text goes into the editor";
    EXPECT_EQ(saves, 1) << way;
    EXPECT_EQ(read(workingCopy_), edited) << way;
  }
}

TEST_F(ArchiveViewerTest, ClosingAnUntouchedWorkingCopyAsksNothing) {
  frmViewFileArchives viewer(host());
  viewer.strFilePath = serverPath_;
  viewer.Form_Load();
  viewer.show();
  viewer.reject();
  EXPECT_EQ(seam_->messages(), QStringList{});
  EXPECT_EQ(saves, 0);
}
