#include "shell/Module1.h"

#include "platform/errorstep.h"
#include "platform/forms.h"
#include "platform/interaction.h"
#include "platform/recordset.h"
#include "shell/InterfaceFont.h"
#include "shell/ProcedureNames.h"
#include "shell/ProgramVariables.h"
#include "shell/RegistryAPI.h"
#include "shell/StartupPorts.h"
#include "shell/WorkStationInfo.h"
#include "shell/frmSplash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa {
namespace {

const ProcedureName kMain = startupModuleProcedure(QStringLiteral("Main"));
const ProcedureName kFinalExit = startupModuleProcedure(QStringLiteral("myFinalExit"), QStringLiteral("(error):"));

// One IDE per program folder, whoever runs it: two would share the mirror,
// and a second start would empty it under the first one's open documents.
// An advisory lock on a file in the program folder, held for the life of
// the process. The kernel releases it when the process ends, however it
// ends, so a crash leaves no stale lock behind (a lock that records a
// process id can be taken for held when another process later gets the
// same id).
int instanceLockFd = -1;

}  // namespace

bool previousInstanceRunning() {
  if (instanceLockFd >= 0) return false;
  const QByteArray path = QFile::encodeName(singleInstanceLockPath());
  // A lock needs only a descriptor open for reading, so the file can be
  // readable by all and writable by none: every user's IDE can test it and
  // nobody can put anything in it. Never through a link, and never waiting
  // on a pipe put in its place.
  int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0444);
  if (fd < 0) throw RuntimeError(errnum::kPathFileAccess);
  struct stat made {};
  if (::fstat(fd, &made) != 0 || !S_ISREG(made.st_mode)) {
    ::close(fd);
    throw RuntimeError(errnum::kPathFileAccess);
  }
  // The creator's umask may have taken the others' read permission away.
  if (made.st_uid == ::geteuid() && (made.st_mode & 0777) != 0444) ::fchmod(fd, 0444);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return true;
  }
  instanceLockFd = fd;
  return false;
}

namespace {

// Copies a template onto the database file, overwriting it; raises the
// runtime's file errors so the step reports them.
void copyOver(const QString& from, const QString& to) {
  if (!QFileInfo::exists(from)) throw RuntimeError(errnum::kFileNotFound);
  QFile::remove(to);
  if (!QFile::copy(from, to)) throw RuntimeError(errnum::kPathFileAccess);
}

MainFormPort& mainForm() { return startupServices().mainForm(); }

}  // namespace

QString singleInstanceLockPath() { return appPath(kSingleInstanceLockFile); }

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

  // Layout allowance from the system version; 125 when it cannot be read.
  if (!runStep(kMain, [&] {
        WorkStationInfo& station = objWorkStation();
        g.iLayoutAllowance = layoutAllowanceFor(station.PlatformId(), station.VerMajor(), station.VerMinor());
      }))
    g.iLayoutAllowance = 125;

  // A second instance would fight the first over the mirror and the settings.
  runStep(kMain, [&] {
    if (previousInstanceRunning()) {
      msgBox(kSingleInstanceText);
      endProcess(0);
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

  // To-do database, copied from its template only when missing, so the
  // user's items are never replaced by an empty list.
  runStep(kMain, [&] {
    if (!QFileInfo::exists(appPath(kToDoDatabase))) copyOver(appPath(kToDoTemplate), appPath(kToDoDatabase));
  });
  runStep(kMain, [&] {
    g.strToDoConnect = kJetConnectPrefix + appPath(kToDoDatabase);
    g.rsToDo = std::make_shared<Recordset>();
  });
  runStep(kMain, [&] { g.rsToDo->open(g.strToDoConnect, QStringLiteral("Select * from ToDoItems")); });

  // File history: off, with one message, when database and template are
  // both missing. Setting the menu item creates the main window, hidden.
  runStep(kMain, [&] {
    if (QFileInfo::exists(appPath(kFileHistoryDatabase))) return;
    if (QFileInfo::exists(appPath(kFileHistoryTemplate))) {
      copyOver(appPath(kFileHistoryTemplate), appPath(kFileHistoryDatabase));
    } else {
      g.strFileHistoryConnect.clear();
      g.bFileHistoryEnabled = false;
      mainForm().setFileChangeHistoryEnabled(false);
      msgBox(kNoFileHistoryText);
    }
  });
  runStep(kMain, [&] {
    if (!QFileInfo::exists(appPath(kFileHistoryDatabase))) return;
    g.rsFileHistory = std::make_shared<Recordset>();
    g.strFileHistoryConnect = kJetConnectPrefix + appPath(kFileHistoryDatabase);
    // An unopenable database is reported and the menu item enabled all the same.
    runStep(kMain, [&] { g.rsFileHistory->open(g.strFileHistoryConnect, QStringLiteral("SELECT * FROM FileHistory")); });
    g.bFileHistoryEnabled = true;
    mainForm().setFileChangeHistoryEnabled(true);
  });

  // The graph tool menu item only when the tool is installed.
  runStep(kMain, [&] {
    if (!bRegKeyExists(HKEY_LOCAL_MACHINE, kGraphToolKey)) return;
    QString installDir =
        GetRegValue(HKEY_LOCAL_MACHINE, kGraphToolKey, QStringLiteral("InstallDir"), 1, QString()).toString();
    g.strGraphToolPath = graphToolPathFromInstallDir(installDir);
    if (!g.strGraphToolPath.isEmpty() && QFileInfo::exists(g.strGraphToolPath)) mainForm().setShowGraphEnabled(true);
  });

  // A fresh local mirror (copies of an earlier run may be stale), then the
  // connection.
  runStep(kMain, [&] { startupServices().remote().flushLocalFiles(); });
  runStep(kMain, [&] { startupServices().remote().loadSshConsole(); });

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
