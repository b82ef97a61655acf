#include "shell/Module1.h"

#include "platform/errorstep.h"
#include "platform/filesync.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/recordset.h"
#include "platform/registry.h"
#include "platform/storefile.h"
#include "shell/InterfaceFont.h"
#include "shell/ProcedureNames.h"
#include "shell/ProgramFolderFiles.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "shell/StartupPorts.h"
#include "shell/WorkStationInfo.h"
#include "shell/frmSplash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace vxa {
namespace {

const ProcedureName kMain = startupModuleProcedure(QStringLiteral("Main"));
const ProcedureName kFinalExit = startupModuleProcedure(QStringLiteral("myFinalExit"), QStringLiteral("(error):"));

// One IDE per program folder, whoever runs it: two would share the mirror,
// and a second start would empty it under the first one's open documents.
// An advisory lock on the program folder itself, held for the life of the
// process. A folder cannot be swapped for a link, a pipe or another user's
// file, nor deleted while it holds the IDE's files, as a lock file beside
// them could; and a descriptor open for reading is all a lock needs, so any
// user who can read the folder can take it. The kernel releases it when the
// process ends, however it ends, so a crash leaves no stale lock behind.
int instanceLockFd = -1;

}  // namespace

namespace {

QString openFailure(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return QStringLiteral("the folder cannot be read (%1)").arg(systemReason(error));
    case ENOENT:
      return QStringLiteral("the folder does not exist (%1)").arg(systemReason(error));
    case ENOTDIR:
      return QStringLiteral("it is not a folder (%1)").arg(systemReason(error));
    default:
      return QStringLiteral("the folder cannot be opened (%1)").arg(systemReason(error));
  }
}

}  // namespace

InstanceLockOutcome takeSingleInstanceLock() {
  if (instanceLockFd >= 0) return {InstanceLock::Taken, QString()};
  const QByteArray folder = QFile::encodeName(programFolder());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {InstanceLock::Unusable, openFailure(errno)};
  int locked = 0;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return {InstanceLock::HeldByAnotherIde, QString()};
    return {InstanceLock::Unusable, QStringLiteral("the folder cannot be locked (%1)").arg(systemReason(error))};
  }
  instanceLockFd = fd;
  return {InstanceLock::Taken, QString()};
}

QString instanceLockUnusableText(const QString& folder, const QString& reason) {
  return QStringLiteral(
             "VXA Studio Quindle cannot start from the program folder \"%1\": %2. Only one IDE at a time may run "
             "from a program folder, and without its lock on the folder that cannot be made sure.")
      .arg(folder, reason);
}

namespace {

// Whether a file can be made at path: one is made and removed again. ""
// when it could, else the reason start-up shows.
QString cannotCreate(const QString& path) {
  const QByteArray target = QFile::encodeName(path);
  const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return QStringLiteral("the file \"%1\" cannot be written (%2)").arg(path, systemReason(errno));
  ::close(fd);
  ::unlink(target.constData());
  return {};
}

// A start that cannot keep its files says which and why, and ends.
void refuseUnwritableProgramFolder(const QString& reason) {
  if (reason.isEmpty()) return;
  msgBox(programFolderUnwritableText(programFolder(), reason), QString(), Icon::Critical);
  endProcess(1);
}

MainFormPort& mainForm() { return startupServices().mainForm(); }

}  // namespace

namespace {

// A local database the program keeps beside itself, and how the user calls it.
struct LocalStore {
  QString file, templateFile, table, what;
};

QString& refusalOf(const LocalStore& store) {
  ProgramVariables& g = programVariables();
  return store.file == kToDoDatabase ? g.strToDoRefusal : g.strFileHistoryRefusal;
}

// The one rule for both local databases: mended from the template when
// missing, empty or damaged, and the user told what was done; one that can
// only be read is told here, once, and noted so that nothing writes it.
bool prepareLocalStore(const LocalStore& store, bool deletedWhileRunning) {
  const QString path = appPath(store.file), templatePath = appPath(store.templateFile);
  const StoreFileOutcome outcome = prepareStoreFile(path, templatePath, store.table);
  QString text = storeFileOutcomeText(outcome, store.what, path, templatePath);
  if (deletedWhileRunning && outcome.kind == StoreFileOutcome::Kind::MadeFromTemplate)
    text = QStringLiteral("The %1 file %2 was deleted while the program ran. A new, empty %1 was made from %3.")
               .arg(store.what, path, templatePath);
  refusalOf(store) = outcome.kind == StoreFileOutcome::Kind::ReadOnly
                         ? QStringLiteral("the %1 file %2 can only be read (%3)").arg(store.what, path, outcome.cause)
                         : QString();
  if (!text.isEmpty()) msgBox(text);
  return outcome.kind != StoreFileOutcome::Kind::Unusable;
}

const LocalStore kToDoStore{kToDoDatabase, kToDoTemplate, kToDoTable, QStringLiteral("to-do list")};
const LocalStore kFileHistoryStore{kFileHistoryDatabase, kFileHistoryTemplate, kFileHistoryTable,
                                   QStringLiteral("file history")};

// The file the history's record set was opened on, to tell when another
// program deleted or replaced it under the running IDE.
QString fileHistoryOpenedPath;
FileIdentity fileHistoryOpened;
void openFileHistory() {
  ProgramVariables& g = programVariables();
  g.rsFileHistory = std::make_shared<Recordset>();
  g.strFileHistoryConnect = kJetConnectPrefix + appPath(kFileHistoryDatabase);
  fileHistoryOpenedPath = appPath(kFileHistoryDatabase);
  fileHistoryOpened = fileIdentityOf(fileHistoryOpenedPath);
  g.bFileHistoryUsable = false;
  g.rsFileHistory->open(g.strFileHistoryConnect, QStringLiteral("SELECT * FROM FileHistory"));
  g.bFileHistoryUsable = true;
}

// Closes the history's record set; what it failed to write was said.
void closeFileHistory() {
  if (const auto history = programVariables().rsFileHistory) runSilently([&] { history->close(); });
}

// The history file is mended as at start and reopened; false when it
// cannot be used (told once).
bool remakeFileHistory(bool deletedWhileRunning) {
  closeFileHistory();
  if (!prepareLocalStore(kFileHistoryStore, deletedWhileRunning)) {
    programVariables().bFileHistoryUsable = false;
    fileHistoryOpened = fileIdentityOf(fileHistoryOpenedPath);
    return false;
  }
  openFileHistory();
  return true;
}

}  // namespace

QString localStoreWriteRefusal(LocalStoreId store) {
  const ProgramVariables& g = programVariables();
  return store == LocalStoreId::ToDo ? g.strToDoRefusal : g.strFileHistoryRefusal;
}

bool prepareToDoDatabase(bool deletedWhileRunning) { return prepareLocalStore(kToDoStore, deletedWhileRunning); }

void mendFileHistoryIfChanged() {
  ProgramVariables& g = programVariables();
  const QString path = databasePathFromConnect(g.strFileHistoryConnect);
  if (path.isEmpty() || path != fileHistoryOpenedPath) return;
  const FileChange change = fileChangeSince(fileHistoryOpened, path);
  if (change == FileChange::None) return;
  // The record set would still write to the file that went away: it follows
  // the name, mended as at start. A file that cannot be used is told once.
  remakeFileHistory(change == FileChange::Deleted);
}

bool onFileHistory(const std::function<void()>& work) {
  mendFileHistoryIfChanged();
  if (!programVariables().bFileHistoryUsable) return false;
  try {
    work();
  } catch (const DatabaseDamagedError&) {
    // Overwritten in place, the file keeps its name and inode: only a read
    // or write finds it damaged.
    if (!remakeFileHistory(false)) return false;
    work();
  }
  return true;
}

QString programFolderUnwritableText(const QString& folder, const QString& reason) {
  return QStringLiteral(
             "VXA Studio Quindle cannot start from the program folder \"%1\": %2. The IDE keeps its to-do list, "
             "its file history, the working copies of the server's files and the compile's results in that "
             "folder, and cannot work without writing them.")
      .arg(folder, reason);
}

void releaseSingleInstanceLock() {
  if (instanceLockFd >= 0) ::close(instanceLockFd);
  instanceLockFd = -1;
}

bool commandLineHasSwitch(const QString& commandLine, const QString& switchText) {
  return commandLine.contains(switchText, Qt::CaseInsensitive);
}

int layoutAllowanceFor(int platformId, int verMajor, int verMinor) {
  return platformId == kPlatformWin32NT && verMajor == 5 && verMinor == 1 ? 125 : 0;
}

QString graphToolPathFromInstallDir(const QString& installDir) {
  if (installDir.isEmpty()) return QString();
  if (installDir.endsWith('/') || installDir.endsWith('\\')) return installDir + kGraphToolFileName;
  return installDir + QLatin1Char('/') + kGraphToolFileName;
}

void Main(const QString& commandLine) {
  applyInterfaceFont();
  ProgramVariables& g = programVariables();
  // The local set-up reads its settings in one read of the store; it ends
  // before the connection dialog waits for the user.
  std::optional<registry::ReadBatch> localSetUpReads;
  localSetUpReads.emplace();

  // Layout allowance from the system version; 125 when it cannot be read.
  if (!runStep(kMain, [&] {
        WorkStationInfo& station = objWorkStation();
        g.iLayoutAllowance = layoutAllowanceFor(station.PlatformId(), station.VerMajor(), station.VerMinor());
      }))
    g.iLayoutAllowance = 125;

  // A second instance would fight the first over the mirror and the settings.
  runStep(kMain, [&] {
    const InstanceLockOutcome lock = takeSingleInstanceLock();
    if (lock.state == InstanceLock::HeldByAnotherIde) {
      msgBox(kSingleInstanceText);
      endProcess(0);
    }
    // Never an unlocked run: a second start would then empty this one's
    // working copies.
    if (lock.state == InstanceLock::Unusable) {
      msgBox(instanceLockUnusableText(programFolder(), lock.reason), QString(), Icon::Critical);
      endProcess(1);
    }
  });

  // Command-line switches, each overriding its settings value.
  runStep(kMain, [&] {
    if (commandLineHasSwitch(commandLine, QStringLiteral("/Debug")))
      g.bDebugMode = true;
    else
      g.bDebugMode = GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QStringLiteral("DebugMode"), 4, 0).toInt() == 1;
  });
  runStep(kMain, [&] {
    if (commandLineHasSwitch(commandLine, QStringLiteral("/new")))
      g.bDoNotOpenLastFile = true;
    else
      g.bDoNotOpenLastFile =
          GetRegValue(HKEY_LOCAL_MACHINE, kProductSettingsKey, QStringLiteral("OpenLastFileAtStartup"), 4, 0).toInt() != 1;
  });

  // What the start must write in the program folder is checked before any
  // store is read, so a start that cannot go on says only that: the
  // databases that are missing must be made, and the mirror written. A fresh
  // local mirror (copies of an earlier run may be stale); a session whose
  // working copies cannot be written would lose every edit.
  runStep(kMain, [&] {
    for (const QString& name : {kToDoDatabase, kFileHistoryDatabase}) {
      const QString path = appPath(name);
      const bool historyOff = name == kFileHistoryDatabase && !QFileInfo::exists(appPath(kFileHistoryTemplate));
      if (!historyOff && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        refuseUnwritableProgramFolder(cannotCreate(path));
    }
  });
  runStep(kMain, [&] { startupServices().remote().flushLocalFiles(); });
  runStep(kMain, [&] { refuseUnwritableProgramFolder(startupServices().remote().localMirrorUnwritable()); });
  // Nor may a session start that cannot keep its compile results, its
  // viewing copies, its archive or the tester's waves: each would fail at
  // every use.
  runStep(kMain, [&] { refuseUnwritableProgramFolder(programFolderWritesRefused()); });

  // To-do database, made from its template only when missing or empty, so
  // the user's items are never replaced by an empty list; a damaged one is
  // set aside, and the user told both names; one that can only be read is
  // told, and read.
  bool toDoUsable = true;
  runStep(kMain, [&] { toDoUsable = prepareToDoDatabase(); });
  // A list that cannot be used was told once; the IDE works without it.
  runStep(kMain, [&] {
    g.strToDoConnect = toDoUsable ? kJetConnectPrefix + appPath(kToDoDatabase) : QString();
    g.rsToDo = std::make_shared<Recordset>();
  });
  if (toDoUsable)
    runStep(kMain, [&] { g.rsToDo->open(g.strToDoConnect, QStringLiteral("Select * from ToDoItems")); });

  // File history: off, with one message, when database and template are
  // both missing; otherwise mended like the to-do database. A history that
  // cannot be used was told, and stays off. The main window that offers it
  // is made later, while the logins run: its menu items wait until then.
  std::optional<bool> historyMenuEnabled;
  bool graphMenuEnabled = false;
  runStep(kMain, [&] {
    const QString path = appPath(kFileHistoryDatabase);
    const bool missing = !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    if (missing && !QFileInfo::exists(appPath(kFileHistoryTemplate))) {
      g.strFileHistoryConnect.clear();
      g.bFileHistoryEnabled = false;
      historyMenuEnabled = false;
      msgBox(kNoFileHistoryText);
      return;
    }
    if (!prepareLocalStore(kFileHistoryStore, false)) return;
    // An unopenable database is reported and the menu item enabled all the same.
    runStep(kMain, [&] { openFileHistory(); });
    g.bFileHistoryEnabled = true;
    historyMenuEnabled = true;
  });

  // The graph tool menu item only when the tool is installed.
  runStep(kMain, [&] {
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, kGraphToolKey)) return;
    QString installDir =
        GetRegValue(HKEY_LOCAL_MACHINE, kGraphToolKey, QStringLiteral("InstallDir"), 1, QString()).toString();
    g.strGraphToolPath = graphToolPathFromInstallDir(installDir);
    graphMenuEnabled = !g.strGraphToolPath.isEmpty() && QFileInfo::exists(g.strGraphToolPath);
  });

  // The connection.
  localSetUpReads.reset();
  // The main window, hidden, is made and set up as far as it can be
  // without the server while the logins run: the start waits on the
  // network meanwhile. A cancelled dialog ends the start: the window the
  // exit asks about its documents is made, and nothing more.
  auto makeMainWindow = [&](bool loggingIn) {
    runStep(kMain, [&] {
      MainFormPort& form = mainForm();
      if (historyMenuEnabled) form.setFileChangeHistoryEnabled(*historyMenuEnabled);
      if (graphMenuEnabled) form.setShowGraphEnabled(true);
    });
    if (loggingIn) runStep(kMain, [&] { mainForm().prepareMainForm(); });
  };
  runStep(kMain, [&] { startupServices().remote().loadSshConsole(makeMainWindow); });

  // The connection is made: its progress window goes.
  runStep(kMain, [&] { unloadSplash(); });

  // Nothing works without the SFTP session.
  runStep(kMain, [&] {
    if (!startupServices().remote().sftpActive()) {
      msgBox(kNeedsServerText);
      endProcess(0);
    }
  });

  // Set-up, then show the main window.
  runStep(kMain, [&] { mainForm().LoadUpMainForm(); });
  runStep(kMain, [&] { mainForm().showMainForm(); });
}

bool myFinalExit(bool bEnd) {
  ProgramVariables& g = programVariables();
  bool keepRunning = false;
  runStep(kFinalExit, [&] {
    if (!startupServices().documents().anyEditorModified()) return;
    switch (msgBox(QStringLiteral("Save pending changes?"), Buttons::YesNoCancel, QStringLiteral("Save changes"))) {
      case Answer::Cancel:
        keepRunning = true;
        break;
      case Answer::Yes:
        // Something the user asked to save and that was not saved keeps the
        // program running, so no edit is lost on the way out.
        if (!startupServices().documents().saveAll(true)) keepRunning = true;
        break;
      default:
        break;
    }
  });
  if (keepRunning) return false;
  runStep(kFinalExit, [&] {
    if (g.bSettingsLoaded) mainForm().SaveSettings();
  });
  if (bEnd) endProcess(0);
  return true;
}

}  // namespace vxa
