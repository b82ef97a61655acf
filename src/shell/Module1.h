#pragma once
// Start-up and exit of VXA Studio Quindle.
#include <QString>
#include <functional>

namespace vxa {

// The product settings key and the graph tool's key, below HKEY_LOCAL_MACHINE.
inline const QString kProductSettingsKey = QStringLiteral("SOFTWARE\\Quarnel Systems\\VXA Studio Quindle");
inline const QString kGraphToolKey = QStringLiteral("SOFTWARE\\Quarnel Systems\\VXA Grapher");
inline const QString kGraphToolFileName = QStringLiteral("VXAGrapher");

// Files beside the executable. One spelling each: the file system is
// case-sensitive here.
inline const QString kToDoDatabase = QStringLiteral("ToDo2.mdb");
inline const QString kToDoTemplate = QStringLiteral("ToDo_Clean.MDB");
inline const QString kToDoTable = QStringLiteral("ToDoItems");
inline const QString kFileHistoryDatabase = QStringLiteral("FileHistory.mdb");
inline const QString kFileHistoryTemplate = QStringLiteral("FileHistory_Clean.mdb");
inline const QString kFileHistoryTable = QStringLiteral("FileHistory");
inline const QString kJetConnectPrefix =
    QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");

inline const QString kSingleInstanceText =
    QStringLiteral("Only one instance of VXA Studio Quindle can be running at one time.");
inline const QString kNoFileHistoryText =
    QStringLiteral("File history database not found in local install - feature will be disabled");
inline const QString kNeedsServerText = QStringLiteral(
    "This version of VXA Studio only works when connected to a remote Sombreline 2.x installation");

// The entry point: runs the start-up steps in order with the given command
// line. Returns after showing the main window; ends the process itself when
// start-up cannot go on.
void Main(const QString& commandLine);

// Every regular end of the program. Offers to save modified editors, writes
// the main window's settings when they were read in this run and, with bEnd,
// ends the process. False when the program is to keep running.
bool myFinalExit(bool bEnd);

// Makes sure the to-do database beside the program can be used: made from
// its template when missing or empty, set aside and made afresh when
// damaged. Tells the user what was done (and, with deletedWhileRunning,
// that a missing file went away during the run). False when it cannot be
// used, which was told as well.
bool prepareToDoDatabase(bool deletedWhileRunning = false);

// Before the file history is used: a history file deleted or replaced
// since start-up opened it is mended as at start (the user told what was
// done) and the record set reopened on it. A file that cannot be used
// leaves the record set closed, told once. Throws when the mended file
// cannot be opened.
void mendFileHistoryIfChanged();

// Runs work (a read or write of the file history) after the check above;
// false, without running it, while the history file cannot be used.
// A history that work finds damaged, even one overwritten in place under
// its name, is set aside and made afresh at once (both names told) and work
// runs once more on the fresh file. Any other failure of work is thrown.
bool onFileHistory(const std::function<void()>& work);

// Why a local store takes no writes in this run, "" while it does: a store
// found at start (or when made again) to be readable only, e.g. on a
// read-only file system, was told then and is not written, so no write
// meets the refusal. "the to-do list file … can only be read (…)".
enum class LocalStoreId { ToDo, FileHistory };
QString localStoreWriteRefusal(LocalStoreId store);

// Pure pieces of start-up, kept apart so they can be tested with tables.
bool commandLineHasSwitch(const QString& commandLine, const QString& switchText);
int layoutAllowanceFor(int platformId, int verMajor, int verMinor);
QString graphToolPathFromInstallDir(const QString& installDir);

// The lock of the single-instance rule, held on the program folder itself
// and shared by every user who runs the program from there. Nothing is
// written for it: a file could be planted, replaced or deleted under it.
enum class InstanceLock { Taken, HeldByAnotherIde, Unusable };
struct InstanceLockOutcome {
  InstanceLock state = InstanceLock::Unusable;
  QString reason;  // for Unusable: what kept the lock from being taken
};
// Takes the lock for this process (again taken when it already holds it).
// Main asks it; exposed so a test can play a first instance of another user.
InstanceLockOutcome takeSingleInstanceLock();
// The refusal of a start that could not take the lock for any reason other
// than another IDE holding it.
QString instanceLockUnusableText(const QString& folder, const QString& reason);
// The refusal of a start that cannot write what it keeps in the program
// folder (the databases made from their templates, the mirror's folder);
// the reason names the file or folder and the system's word for why.
QString programFolderUnwritableText(const QString& folder, const QString& reason);
// Lets go of the lock; it otherwise lives as long as the process. For tests
// that play a second start inside one process.
void releaseSingleInstanceLock();

}  // namespace vxa
