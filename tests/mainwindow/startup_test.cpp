// Start-up and exit of the IDE, run in-process with the scripted seam. These
// starts cancel the connection dialog, which ends the program through the
// exit procedure; connecting for real is tested against the test server.
#include "mainwindow/Form1.h"
#include "mainwindow/QuindleApp.h"
#include "platform/forms.h"
#include "platform/recordset.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "shell/WorkStationInfo.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vxa;

namespace {

class StartupTest : public testing::Test {
protected:
  void SetUp() override {
    wireQuindleServices();
    resetProgramVariables();
    QDir program(programFolder());
    program.removeRecursively();
    program.mkpath(".");
    for (const QString& name : {kToDoTemplate, kFileHistoryTemplate})
      ASSERT_TRUE(QFile::copy(QStringLiteral(VXA_BUILD_PROGRAM_DIR "/") + name, appPath(name)));
    if (bRegKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE")) DeleteRegKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
    CreateRegKey(HKEY_LOCAL_MACHINE, kProductSettingsKey);
  }

  // Runs start-up up to the connection dialog, which is cancelled.
  void start(const QString& commandLine = QString()) {
    seam->answerForm([](QWidget* form) { form->findChild<QPushButton*>("btnCancel")->click(); });
    EXPECT_THROW(Main(commandLine), ProcessEnded);
    EXPECT_EQ(seam->formsShown().value(0), "frmSSHConnProps");
    EXPECT_TRUE(seam->allAnswersUsed());
  }

  void setProductValue(const QString& name, int value) {
    SetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, name, 4, value);
  }

  test::ScopedScriptedInteraction seam;
};

TEST_F(StartupTest, SecondInstanceShowsTheTextAndEnds) {
  // A first instance: another process holding the lock.
  releaseSingleInstanceLock();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t first = fork();
  if (first == 0) {
    int fd = ::open(singleInstanceLockPath().toLocal8Bit().constData(), O_RDWR | O_CREAT, 0600);
    ::flock(fd, LOCK_EX);
    char c = 1;
    (void)!::write(ready[1], &c, 1);
    ::pause();
    _exit(0);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  seam->answerMessage(Answer::OK, kSingleInstanceText);
  EXPECT_THROW(Main(QString()), ProcessEnded);

  // Once the first instance has ended, however it ended, the next start runs.
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  seam->clear();
  start();
  EXPECT_FALSE(seam->messages().contains(kSingleInstanceText));
}

// One program folder, one IDE, whoever runs it: the second start would empty
// the mirror under the first one's open documents. The first instance runs
// in a child process, as this user or as another one; the lock file may be
// left from an earlier run of this user, whose umask kept it from others.
TEST_F(StartupTest, ASecondStartInTheSameProgramFolderIsRefusedWhoeverRunsIt) {
  constexpr uid_t kOtherUser = 65534;
  if (::geteuid() != 0) GTEST_SKIP() << "playing another user needs root";
  // A program folder that both users can reach and write, as a shared
  // install is.
  char shared[] = "/tmp/vxa-shared-program.XXXXXX";
  ASSERT_NE(::mkdtemp(shared), nullptr);
  ASSERT_EQ(::chmod(shared, 01777), 0);
  const QByteArray ownFolder = qgetenv("VXA_PROGRAM_FOLDER");
  qputenv("VXA_PROGRAM_FOLDER", shared);
  auto restore = qScopeGuard([&] {
    releaseSingleInstanceLock();
    qputenv("VXA_PROGRAM_FOLDER", ownFolder);
    QDir(QString::fromLocal8Bit(shared)).removeRecursively();
  });

  struct Case {
    const char* name;
    bool otherUser;
    bool leftFromAnEarlierRun;
  } cases[] = {
      {"another user", true, false},
      {"another user, the lock file made by this one", true, true},
      {"the same user", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    releaseSingleInstanceLock();
    QFile::remove(singleInstanceLockPath());
    if (c.leftFromAnEarlierRun) {
      const mode_t mask = ::umask(077);
      EXPECT_FALSE(previousInstanceRunning());
      ::umask(mask);
      releaseSingleInstanceLock();
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t first = fork();
    if (first == 0) {
      char held = 0;
      if (!c.otherUser || (::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0)) {
        try {
          held = previousInstanceRunning() ? 0 : 1;
        } catch (...) {
        }
      }
      (void)!::write(ready[1], &held, 1);
      ::pause();
      _exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(held, 1) << "the first instance could not take the lock";

    seam->clear();
    seam->answerMessage(Answer::OK, kSingleInstanceText);
    EXPECT_THROW(Main(QString()), ProcessEnded);
    EXPECT_TRUE(seam->allAnswersUsed());

    // Once the first has ended, however it ended, the lock is free again.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_FALSE(previousInstanceRunning());
  }
}

TEST_F(StartupTest, SwitchesAreFoundInAnyCaseAndInsideWords) {
  struct Case { const char* line; const char* sw; bool found; } cases[] = {
      {"/Debug", "/Debug", true},   {"/DEBUG", "/Debug", true},   {"x/debugging", "/Debug", true},
      {"", "/Debug", false},        {"Debug", "/Debug", false},   {"/NEW", "/new", true},
      {"a/newer b", "/new", true},  {"/ne w", "/new", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(commandLineHasSwitch(c.line, c.sw), c.found) << c.line << " " << c.sw;
}

TEST_F(StartupTest, SettingsValuesCountOnlyWhenExactlyOne) {
  struct Case { QString line; int debugMode; int openLast; bool debug; bool doNotOpen; } cases[] = {
      {"", 1, 1, true, false},      {"", 2, 2, false, true},     {"", 0, 0, false, true},
      {"/debug", 0, 1, true, false}, {"/NEW", 1, 1, true, true},  {"", -1, -1, false, true},
  };
  for (const auto& c : cases) {
    resetProgramVariables();
    setProductValue("DebugMode", c.debugMode);
    setProductValue("OpenLastFileAtStartup", c.openLast);
    start(c.line);
    EXPECT_EQ(programVariables().bDebugMode, c.debug) << c.line.toStdString() << c.debugMode;
    EXPECT_EQ(programVariables().bDoNotOpenLastFile, c.doNotOpen) << c.line.toStdString() << c.openLast;
  }
}

TEST_F(StartupTest, DatabasesAreCopiedFromTemplatesOnlyWhenMissing) {
  start();
  ASSERT_TRUE(QFile::exists(appPath(kToDoDatabase)));
  ASSERT_TRUE(QFile::exists(appPath(kFileHistoryDatabase)));
  EXPECT_TRUE(programVariables().rsToDo->isOpen());
  EXPECT_TRUE(programVariables().rsFileHistory->isOpen());
  // Uploads stamp the history exactly when its menu item offers it.
  EXPECT_TRUE(form1().findChild<QAction*>("mnuFileChangeHistory")->isEnabled());
  EXPECT_TRUE(programVariables().bFileHistoryEnabled);
  EXPECT_EQ(programVariables().strToDoConnect, kJetConnectPrefix + appPath(kToDoDatabase));

  // A row written into the to-do database survives the next start.
  {
    Recordset rs;
    rs.open(programVariables().strToDoConnect, "Select * from ToDoItems");
    rs.addNew();
    rs.setField("Title", "keep me");
    rs.update();
  }
  resetProgramVariables();
  start();
  Recordset rs;
  rs.open(programVariables().strToDoConnect, "Select * from ToDoItems");
  ASSERT_FALSE(rs.eof());
  EXPECT_EQ(rs.field("Title").toString(), "keep me");
}

TEST_F(StartupTest, BothHistoryFilesMissingGivesOneMessageAndDisablesTheHistory) {
  QFile::remove(appPath(kFileHistoryTemplate));
  seam->answerMessage(Answer::OK, kNoFileHistoryText);
  start();
  EXPECT_FALSE(form1().findChild<QAction*>("mnuFileChangeHistory")->isEnabled());
  EXPECT_FALSE(programVariables().bFileHistoryEnabled);
  EXPECT_TRUE(programVariables().strFileHistoryConnect.isEmpty());
  EXPECT_FALSE(programVariables().rsFileHistory);
}

TEST_F(StartupTest, MissingToDoTemplateIsReportedAndStartUpGoesOn) {
  QFile::remove(appPath(kToDoTemplate));
  // The copy of the template fails, then the opening of the database it
  // would have made.
  seam->answerMessage(Answer::OK, "Error 53 (File not found) in procedure Main of Module Module1");
  seam->answerMessage(Answer::OK, "Error -2147467259 (Database file not found: " + appPath("ToDo2.mdb") +
                                      ") in procedure Main of Module Module1");
  start();
  EXPECT_FALSE(programVariables().rsToDo->isOpen());
}

TEST_F(StartupTest, GraphToolPathFromInstallDir) {
  struct Case { QString dir; QString path; } cases[] = {
      {"", ""},
      {"/opt/grapher", "/opt/grapher/" + kGraphToolFileName},
      {"/opt/grapher/", "/opt/grapher/" + kGraphToolFileName},
      {"C:\\Tools\\", "C:\\Tools\\" + kGraphToolFileName},
  };
  for (const auto& c : cases) EXPECT_EQ(graphToolPathFromInstallDir(c.dir), c.path) << c.dir.toStdString();
}

TEST_F(StartupTest, GraphCommandIsEnabledOnlyWhenTheToolExists) {
  form1().findChild<QAction*>("mnuShowGraph")->setEnabled(false);
  QString folder = programFolder() + "/grapher";
  QDir().mkpath(folder);
  CreateRegKey(HKEY_LOCAL_MACHINE, kGraphToolKey);
  SetRegValue(HKEY_LOCAL_MACHINE, kGraphToolKey, "InstallDir", 1, folder + "/");
  start();
  EXPECT_EQ(programVariables().strGraphToolPath, folder + "/" + kGraphToolFileName);
  EXPECT_FALSE(form1().findChild<QAction*>("mnuShowGraph")->isEnabled());

  QFile tool(folder + "/" + kGraphToolFileName);
  ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  tool.close();
  resetProgramVariables();
  SetRegValue(HKEY_LOCAL_MACHINE, kGraphToolKey, "InstallDir", 1, folder);
  start();
  EXPECT_EQ(programVariables().strGraphToolPath, folder + "/" + kGraphToolFileName);
  EXPECT_TRUE(form1().findChild<QAction*>("mnuShowGraph")->isEnabled());
}

TEST_F(StartupTest, LayoutAllowanceOnlyForWindowsFiveOne) {
  struct Case { int platform, major, minor, allowance; } cases[] = {
      {kPlatformWin32NT, 5, 1, 125}, {kPlatformWin32NT, 5, 0, 0}, {kPlatformWin32NT, 5, 2, 0},
      {kPlatformWin32NT, 6, 1, 0},   {0, 5, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(layoutAllowanceFor(c.platform, c.major, c.minor), c.allowance) << c.major << "." << c.minor;
  start();
  EXPECT_EQ(programVariables().iLayoutAllowance, 0);
}

TEST_F(StartupTest, CloseIsCancelledAndTheTimerRunsTheExitOnce) {
  Form1& form = form1();
  form.show();
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.findChild<QTimer*>("timeShutdown")->isActive());
  EXPECT_EQ(form.findChild<QTimer*>("timeShutdown")->interval(), 500);
  // The tick switches the timer off before it ends the program.
  EXPECT_THROW(QMetaObject::invokeMethod(form.findChild<QTimer*>("timeShutdown"), "timeout", Qt::DirectConnection), ProcessEnded);
  EXPECT_FALSE(form.findChild<QTimer*>("timeShutdown")->isActive());
  EXPECT_TRUE(seam->messages().isEmpty());
  form.hide();
}

TEST_F(StartupTest, ExitCommandEndsAtOnceWithoutQuestions) {
  EXPECT_THROW(form1().findChild<QAction*>("mnuExit")->trigger(), ProcessEnded);
  EXPECT_TRUE(seam->messages().isEmpty());
}

}  // namespace
