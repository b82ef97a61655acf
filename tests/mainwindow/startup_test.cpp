// Start-up and exit of the IDE, run in-process with the scripted seam. These
// starts cancel the connection dialog, which ends the program through the
// exit procedure; connecting for real is tested against the test server.
#include "mainwindow/Form1.h"
#include "mainwindow/QuindleApp.h"
#include "platform/forms.h"
#include "platform/recordset.h"
#include "remote/FileHistoryStamp.h"
#include "shell/Module1.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "shell/WorkStationInfo.h"
#include "support/scriptedinteraction.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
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

// A first instance that another process plays: it takes the lock as the
// given user and holds it until it is killed. What it could do is read
// back from takenAs.
struct FirstInstance {
  pid_t pid = -1;
  InstanceLock takenAs = InstanceLock::Unusable;
  QString reason;
};

constexpr uid_t kOtherUser = 65534;

// Runs takeSingleInstanceLock in a child process as this user or as the
// other one; the child keeps what it took until killed.
FirstInstance lockInChild(bool otherUser) {
  int ready[2];
  FirstInstance first;
  if (::pipe(ready) != 0) return first;
  first.pid = ::fork();
  if (first.pid == 0) {
    // A copy of the parent's descriptor shares the parent's lock: a new
    // process has none of its own.
    releaseSingleInstanceLock();
    QByteArray report = "U";
    // Whatever happens, the child never returns into the test run.
    try {
      if (!otherUser || (::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0)) {
        const InstanceLockOutcome outcome = takeSingleInstanceLock();
        report = outcome.state == InstanceLock::Taken              ? "T"
                 : outcome.state == InstanceLock::HeldByAnotherIde ? "H"
                                                                   : "U";
        report += outcome.reason.toUtf8();
      }
    } catch (...) {
      report = "Uan exception";
    }
    (void)!::write(ready[1], report.constData(), report.size());
    ::close(ready[1]);
    ::pause();
    _exit(0);
  }
  ::close(ready[1]);
  char buffer[512];
  const ssize_t got = ::read(ready[0], buffer, sizeof buffer);  // the child's one write
  const QByteArray report(buffer, got > 0 ? got : 0);
  ::close(ready[0]);
  first.takenAs = report.startsWith('T')   ? InstanceLock::Taken
                  : report.startsWith('H') ? InstanceLock::HeldByAnotherIde
                                           : InstanceLock::Unusable;
  first.reason = QString::fromUtf8(report.mid(1));
  return first;
}

void endChild(FirstInstance& first) {
  if (first.pid <= 0) return;
  ::kill(first.pid, SIGKILL);
  ::waitpid(first.pid, nullptr, 0);
  first.pid = -1;
}

// A program folder of its own for one test, in place of the fixture's.
class SharedProgramFolder {
public:
  SharedProgramFolder() : ownFolder_(qgetenv("VXA_PROGRAM_FOLDER")) {
    char made[] = "/tmp/vxa-shared-program.XXXXXX";
    if (::mkdtemp(made) == nullptr) return;
    base_ = QString::fromLocal8Bit(made);
    ::chmod(made, 0755);
  }
  ~SharedProgramFolder() {
    releaseSingleInstanceLock();
    qputenv("VXA_PROGRAM_FOLDER", ownFolder_);
    if (!base_.isEmpty()) QDir(base_).removeRecursively();
  }
  // A fresh folder below the base, used as the program folder from now on.
  QString fresh(const QString& name) {
    const QString folder = base_ + '/' + name;
    QDir().mkpath(folder);
    use(folder);
    return folder;
  }
  void use(const QString& folder) { qputenv("VXA_PROGRAM_FOLDER", QFile::encodeName(folder)); }
  const QString& base() const { return base_; }

private:
  QByteArray ownFolder_;
  QString base_;
};

QByteArray lockFileIn(const QString& folder) {
  return QFile::encodeName(folder + QStringLiteral("/VXAStudioQuindle.lock"));
}

TEST_F(StartupTest, SecondInstanceShowsTheTextAndEnds) {
  // A first instance: another process holding the lock.
  releaseSingleInstanceLock();
  FirstInstance first = lockInChild(false);
  ASSERT_EQ(first.takenAs, InstanceLock::Taken);
  seam->answerMessage(Answer::OK, kSingleInstanceText);
  EXPECT_THROW(Main(QString()), ProcessEnded);
  EXPECT_TRUE(seam->formsShown().isEmpty()) << "the refused start went on";

  // Once the first instance has ended, however it ended, the next start runs.
  endChild(first);
  seam->clear();
  start();
  EXPECT_FALSE(seam->messages().contains(kSingleInstanceText));
}

// One program folder, one IDE, whoever runs it and whatever lies in the
// folder: the second start would empty the mirror under the first one's
// open documents. The first instance runs in a child process, as this user
// or as another one; what the folder holds under the old lock file's name,
// the folder's own permissions and what is done to the folder while the
// first runs must neither keep the first from its lock nor let a second in.
TEST_F(StartupTest, ASecondStartInTheSameProgramFolderIsRefusedWhoeverRunsIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing another user needs root";
  SharedProgramFolder shared;
  ASSERT_FALSE(shared.base().isEmpty());
  using Step = std::function<void(const QByteArray& folder)>;
  const Step nothing = [](const QByteArray&) {};
  struct Case {
    const char* name;
    bool firstIsOtherUser;
    mode_t folderMode;
    Step plant;       // before the first start
    Step meanwhile;   // while the first runs
    bool secondThroughALink = false;
  } cases[] = {
      {"another user", true, 01777, nothing, nothing},
      {"the same user", false, 01777, nothing, nothing},
      {"another user, a lock file this user left with a private umask", true, 01777,
       [](const QByteArray& f) { ::close(::open(lockFileIn(f).constData(), O_RDWR | O_CREAT, 0600)); }, nothing},
      {"a symlink at the lock file's name", false, 01777,
       [](const QByteArray& f) { (void)!::symlink("/etc/hostname", lockFileIn(f).constData()); }, nothing},
      {"a dangling symlink at the lock file's name", false, 01777,
       [](const QByteArray& f) { (void)!::symlink((f + "/planted").constData(), lockFileIn(f).constData()); }, nothing},
      {"a folder at the lock file's name", false, 01777,
       [](const QByteArray& f) { ::mkdir(lockFileIn(f).constData(), 0755); }, nothing},
      {"a FIFO at the lock file's name", true, 01777,
       [](const QByteArray& f) { ::mkfifo(lockFileIn(f).constData(), 0666); }, nothing},
      {"another user's private lock file", true, 01777,
       [](const QByteArray& f) {
         ::close(::open(lockFileIn(f).constData(), O_RDWR | O_CREAT, 0600));
         (void)!::chown(lockFileIn(f).constData(), 0, 0);
       }, nothing},
      {"a folder the first user cannot write, no lock file", true, 0755, nothing, nothing},
      {"the old lock file deleted while the first runs", false, 01777,
       [](const QByteArray& f) { ::close(::open(lockFileIn(f).constData(), O_RDWR | O_CREAT, 0444)); },
       [](const QByteArray& f) { ::unlink(lockFileIn(f).constData()); }},
      {"a lock file planted while the first runs", true, 01777, nothing,
       [](const QByteArray& f) { ::mkfifo(lockFileIn(f).constData(), 0666); }},
      {"the second start reaches the folder through a link", true, 01777, nothing, nothing, true},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    releaseSingleInstanceLock();
    const QString folder = shared.fresh(QString::number(++number));
    const QByteArray path = QFile::encodeName(folder);
    c.plant(path);
    ASSERT_EQ(::chmod(path.constData(), c.folderMode), 0);

    FirstInstance first = lockInChild(c.firstIsOtherUser);
    EXPECT_EQ(first.takenAs, InstanceLock::Taken) << "the first instance could not take the lock: "
                                                 << first.reason.toStdString();
    c.meanwhile(path);
    if (c.secondThroughALink) {
      const QString link = folder + QStringLiteral("-link");
      ASSERT_EQ(::symlink(path.constData(), QFile::encodeName(link).constData()), 0);
      shared.use(link);
    }

    // The second start, as this user and as the other one.
    seam->clear();
    seam->answerMessage(Answer::OK, kSingleInstanceText);
    EXPECT_THROW(Main(QString()), ProcessEnded);
    EXPECT_TRUE(seam->allAnswersUsed()) << seam->messages().join('\n').toStdString();
    EXPECT_TRUE(seam->formsShown().isEmpty()) << "the refused start went on";
    FirstInstance second = lockInChild(!c.firstIsOtherUser);
    EXPECT_EQ(second.takenAs, InstanceLock::HeldByAnotherIde) << second.reason.toStdString();
    endChild(second);

    // Once the first has ended, however it ended, the lock is free again,
    // and then this one keeps the other user out.
    endChild(first);
    EXPECT_EQ(takeSingleInstanceLock().state, InstanceLock::Taken);
    FirstInstance other = lockInChild(true);
    EXPECT_EQ(other.takenAs, InstanceLock::HeldByAnotherIde) << other.reason.toStdString();
    endChild(other);
    shared.use(folder);
  }
  // Nothing was written through a link planted in the folder.
  for (int n = 1; n <= number; ++n) EXPECT_FALSE(QFileInfo::exists(shared.base() + QString("/%1/planted").arg(n)));
}

// A start that cannot take the lock for any reason other than another IDE
// refuses, naming the folder and the reason, and never runs unlocked.
TEST_F(StartupTest, AStartThatCannotLockItsProgramFolderSaysWhyAndEnds) {
  SharedProgramFolder shared;
  ASSERT_FALSE(shared.base().isEmpty());
  const QString missing = shared.base() + "/missing";
  const QString file = shared.base() + "/file";
  QFile(file).open(QIODevice::WriteOnly);
  struct Case {
    const char* name;
    QString folder;
    const char* reason;
  } cases[] = {
      {"the folder does not exist", missing, "the folder does not exist"},
      {"a file where the folder should be", file, "it is not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    releaseSingleInstanceLock();
    shared.use(c.folder);
    const InstanceLockOutcome outcome = takeSingleInstanceLock();
    EXPECT_EQ(outcome.state, InstanceLock::Unusable);
    EXPECT_TRUE(outcome.reason.startsWith(c.reason)) << outcome.reason.toStdString();
    const QString text = instanceLockUnusableText(c.folder, outcome.reason);
    EXPECT_TRUE(text.contains('"' + c.folder + '"')) << text.toStdString();
    seam->clear();
    seam->answerMessage(Answer::OK, text);
    EXPECT_THROW(Main(QString()), ProcessEnded);
    EXPECT_TRUE(seam->allAnswersUsed()) << seam->messages().join('\n').toStdString();
    EXPECT_TRUE(seam->formsShown().isEmpty()) << "an unlocked start went on";
  }

  // A folder the user can write and search but not read: the lock needs to
  // read it. Played as another user, since root reads every folder.
  if (::geteuid() != 0) return;
  const QString unreadable = shared.fresh("unreadable");
  ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0333), 0);
  FirstInstance refused = lockInChild(true);
  EXPECT_EQ(refused.takenAs, InstanceLock::Unusable);
  EXPECT_TRUE(refused.reason.startsWith("the folder cannot be read")) << refused.reason.toStdString();
  endChild(refused);
}

// What a start in another process showed, and whether it went on to the
// connection dialog. The child runs as the other user when this test runs
// as root (root writes every folder), otherwise as this user.
struct ChildStart {
  QStringList messages;
  QStringList forms;
  bool ended = false;
};

ChildStart startInChild(test::ScriptedInteraction& seam) {
  int pipeFds[2];
  ChildStart result;
  if (::pipe(pipeFds) != 0) return result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    releaseSingleInstanceLock();
    QByteArray report;
    try {
      if (::geteuid() != 0 || (::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0)) {
        seam.setAcknowledgeNotices(true);
        seam.answerForm([](QWidget* form) { form->findChild<QPushButton*>("btnCancel")->click(); });
        bool ended = false;
        try {
          Main(QString());
        } catch (const ProcessEnded&) {
          ended = true;
        }
        report = (ended ? "E" : "R") + seam.messages().join(QChar(0x1e)).toUtf8() + '\x1f' +
                 seam.formsShown().join(QChar(0x1e)).toUtf8();
      }
    } catch (...) {
      report = "Xan exception";
    }
    (void)!::write(pipeFds[1], report.constData(), report.size());
    ::close(pipeFds[1]);
    _exit(0);
  }
  ::close(pipeFds[1]);
  QByteArray report;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    report.append(buffer, got);
  }
  ::close(pipeFds[0]);
  ::waitpid(pid, nullptr, 0);
  result.ended = report.startsWith('E');
  const QList<QByteArray> parts = report.mid(1).split('\x1f');
  if (!parts.value(0).isEmpty()) result.messages = QString::fromUtf8(parts.value(0)).split(QChar(0x1e));
  if (!parts.value(1).isEmpty()) result.forms = QString::fromUtf8(parts.value(1)).split(QChar(0x1e));
  return result;
}

// A program folder the user can read but not write: the start names the
// file or folder it could not write and the system's reason, and ends
// before the connection; one the user can write where it must still starts,
// and says once of each database that it can only be read.
TEST_F(StartupTest, AStartThatCannotWriteItsProgramFolderSaysWhatAndWhyAndEnds) {
  SharedProgramFolder shared;
  ASSERT_FALSE(shared.base().isEmpty());
  const uid_t user = ::geteuid() == 0 ? kOtherUser : ::geteuid();
  enum What { ToDo = 1, History = 2, Mirror = 4 };
  struct Case {
    const char* name;
    int present;         // what the folder holds already
    bool mirrorWritable; // LocalRoot is there and the user's own
    const char* refused; // the file or folder named; nullptr: the start goes on
    bool folderWritable = false;  // the program folder itself is the user's own
  } cases[] = {
      {"nothing made yet", 0, false, "ToDo2.mdb"},
      {"no file history yet", ToDo, false, "FileHistory.mdb"},
      {"databases there, no mirror folder", ToDo | History, false, "LocalRoot"},
      // The compile's results are replaced in the program folder itself.
      {"mirror folder the user's own", ToDo | History, true, "XMLConvCompile.XML"},
      {"program folder the user's own", ToDo | History, true, nullptr, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = shared.fresh(QStringLiteral("readonly%1").arg(++n));
    for (const QString& name : {kToDoTemplate, kFileHistoryTemplate})
      ASSERT_TRUE(QFile::copy(QStringLiteral(VXA_BUILD_PROGRAM_DIR "/") + name, folder + '/' + name));
    if (c.present & ToDo) ASSERT_TRUE(QFile::copy(folder + '/' + kToDoTemplate, folder + '/' + kToDoDatabase));
    if (c.present & History)
      ASSERT_TRUE(QFile::copy(folder + '/' + kFileHistoryTemplate, folder + '/' + kFileHistoryDatabase));
    for (const QString& name : QDir(folder).entryList(QDir::Files))
      ASSERT_EQ(::chmod(QFile::encodeName(folder + '/' + name).constData(), 0644), 0);
    if (c.mirrorWritable) {
      const QByteArray mirror = QFile::encodeName(folder + "/LocalRoot");
      ASSERT_EQ(::mkdir(mirror.constData(), 0700), 0);
      ASSERT_EQ(::chown(mirror.constData(), user, user), 0);
    }
    if (c.folderWritable) ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), user, user), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderWritable ? 0755 : 0555), 0);

    ChildStart start = startInChild(*seam);
    // The tests' settings store is this user's; the other user cannot open
    // it, which the program says and goes on with defaults.
    start.messages.removeIf([](const QString& text) { return text.startsWith("The settings store in "); });

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    EXPECT_TRUE(start.ended);
    if (!c.refused) {
      // The databases are another user's: each is said once to be read only.
      const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
      QStringList readOnly;
      for (const auto& [name, what] : {std::pair{kToDoDatabase, QString("to-do list")},
                                       std::pair{kFileHistoryDatabase, QString("file history")}})
        readOnly << "The " + what + " file " + folder + '/' + name + " can only be read (" + denied +
                        "). The program works on without writing it: nothing is added to or changed in the " + what +
                        " until this is mended and the program started again.";
      EXPECT_EQ(start.messages, readOnly);
      EXPECT_EQ(start.forms, QStringList{"frmSSHConnProps"});
      continue;
    }
    const QString path = folder + '/' + QString::fromLatin1(c.refused);
    const QString reason = (QString::fromLatin1(c.refused) == "LocalRoot" ? "the folder \"" : "the file \"") + path +
                           "\" cannot be written (" + QString::fromLocal8Bit(std::strerror(EACCES)) + ")";
    EXPECT_EQ(start.messages, QStringList{programFolderUnwritableText(folder, reason)});
    EXPECT_EQ(start.forms, QStringList{});
    EXPECT_FALSE(QFileInfo::exists(path)) << "nothing half made is left";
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
  // One message names the file and the missing template; nothing is opened.
  seam->answerMessage(Answer::OK, "The to-do list file " + appPath("ToDo2.mdb") + " cannot be used: its template " +
                                      appPath("ToDo_Clean.MDB") +
                                      " is missing. The to-do list is not available until this is mended.");
  start();
  EXPECT_FALSE(programVariables().rsToDo->isOpen());
}

// The local databases the program keeps beside itself, each with what its
// messages call it and the record set start-up opens on it.
struct LocalStoreCase {
  QString file, templateFile, table, what;
  std::function<std::shared_ptr<Recordset>()> recordset;
};
const LocalStoreCase kLocalStores[] = {
    {kToDoDatabase, kToDoTemplate, kToDoTable, "to-do list", [] { return programVariables().rsToDo; }},
    {kFileHistoryDatabase, kFileHistoryTemplate, kFileHistoryTable, "file history",
     [] { return programVariables().rsFileHistory; }},
};

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes one of the damages a local database may come with onto path.
void damageFile(const QString& path, const QByteArray& bytes, bool otherTable) {
  QFile::remove(path);
  if (otherTable) {
    Database(path, Database::OpenMode::CreateIfMissing).execute("CREATE TABLE Other (x)");
    return;
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// An empty database file holds nothing and is made afresh; a damaged one,
// or a database without the table, is set aside under a new name and both
// names are said. Either way it opens at once, with no error at each start.
TEST_F(StartupTest, AnEmptyOrDamagedLocalDatabaseIsMadeAfreshAndTheOldOneKept) {
  struct Case { const char* name; QByteArray bytes; bool setAside; } cases[] = {
      {"empty", "", false},
      {"not a database", QByteArray("this is no database, only text\n").repeated(200), true},
      {"a database without the table", QByteArray(), true},
  };
  for (const LocalStoreCase& store : kLocalStores) {
    const std::string path = appPath(store.file).toStdString(), what = store.what.toStdString();
    const QString base = QFileInfo(store.file).completeBaseName();
    for (const Case& c : cases) {
      SCOPED_TRACE(what + ": " + c.name);
      resetProgramVariables();
      for (const QString& old : QDir(programFolder()).entryList({store.file, base + " (damaged *"}))
        QFile::remove(appPath(old));
      damageFile(appPath(store.file), c.bytes, QByteArray(c.name).contains("without"));
      const QByteArray before = fileBytes(appPath(store.file));
      if (c.setAside)
        seam->answerMessageThat(Answer::OK, testing::AllOf(testing::StartsWith("The " + what + " file " + path + " is damaged ("),
                                                            testing::HasSubstr(". It was set aside as " + appPath(base + " (damaged ").toStdString()),
                                                            testing::EndsWith(").mdb, and a new, empty " + what + " was made from " +
                                                                              appPath(store.templateFile).toStdString() + ".")));
      else
        seam->answerMessage(Answer::OK, "The " + store.what + " file " + appPath(store.file) +
                                            " was empty, so it was replaced by a new, empty " + store.what + " made from " +
                                            appPath(store.templateFile) + ".");
      start();
      ASSERT_TRUE(store.recordset());
      EXPECT_TRUE(store.recordset()->isOpen());
      const QStringList aside = QDir(programFolder()).entryList({base + " (damaged *).mdb"});
      ASSERT_EQ(aside.size(), c.setAside ? 1 : 0);
      if (c.setAside) EXPECT_EQ(fileBytes(appPath(aside.first())), before);
      // The next start finds the fresh file whole and says nothing.
      resetProgramVariables();
      start();
      EXPECT_TRUE(store.recordset()->isOpen());
    }
  }
  EXPECT_TRUE(programVariables().bFileHistoryEnabled);
}

// The history's record set is opened once, at start. A file deleted,
// replaced or damaged under the running IDE is mended as at start, said, and
// the next upload's stamp lands in the file the name now holds.
TEST_F(StartupTest, AFileHistoryDeletedOrReplacedWhileRunningIsMendedAndWrittenAgain) {
  enum Change { Deleted, ReplacedWhole, ReplacedDamaged, TemplateGoneToo };
  struct Case { const char* name; Change change; } cases[] = {
      {"deleted", Deleted},
      {"replaced by a whole history", ReplacedWhole},
      {"replaced by a damaged file", ReplacedDamaged},
      {"deleted with its template", TemplateGoneToo},
  };
  const QString path = appPath(kFileHistoryDatabase), templatePath = appPath(kFileHistoryTemplate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetProgramVariables();
    for (const QString& old : QDir(programFolder()).entryList({"FileHistory*"})) QFile::remove(appPath(old));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VXA_BUILD_PROGRAM_DIR "/") + kFileHistoryTemplate, templatePath));
    start();
    mendFileHistoryIfChanged();
    ASSERT_TRUE(programVariables().rsFileHistory->isOpen());
    stampFileHistory(*programVariables().rsFileHistory, "/before", QDateTime::currentDateTime());

    ASSERT_TRUE(QFile::remove(path));
    switch (c.change) {
      case Deleted:
        seam->answerMessage(Answer::OK, "The file history file " + path +
                                            " was deleted while the program ran. A new, empty file history was made from " +
                                            templatePath + ".");
        break;
      case ReplacedWhole:
        ASSERT_TRUE(QFile::copy(templatePath, path));
        break;
      case ReplacedDamaged:
        damageFile(path, QByteArray("not a database\n").repeated(100), false);
        seam->answerMessageThat(Answer::OK, testing::StartsWith("The file history file " + path.toStdString() + " is damaged ("));
        break;
      case TemplateGoneToo:
        ASSERT_TRUE(QFile::remove(templatePath));
        seam->answerMessage(Answer::OK, "The file history file " + path + " cannot be used: its template " + templatePath +
                                            " is missing. The file history is not available until this is mended.");
        break;
    }
    if (c.change == TemplateGoneToo) {
      mendFileHistoryIfChanged();
      mendFileHistoryIfChanged();  // said once
      EXPECT_TRUE(seam->allAnswersUsed());
      EXPECT_FALSE(programVariables().rsFileHistory->isOpen());
      continue;
    }
    mendFileHistoryIfChanged();
    ASSERT_TRUE(programVariables().rsFileHistory->isOpen());
    EXPECT_TRUE(seam->allAnswersUsed());
    stampFileHistory(*programVariables().rsFileHistory, "/after", QDateTime::currentDateTime());
    const SqlRows rows = Database(path).query("SELECT RemotePath FROM FileHistory");
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows.first().first().toString(), "/after");
  }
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
