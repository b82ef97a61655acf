#include "remote/ExplorerFileOperations.h"

#include "remote/ExplorerChangeFailure.h"
#include "remote/Hourglass.h"
#include "remote/LineEnds.h"
#include "remote/LocalMirror.h"
#include "remote/SftpService.h"
#include "remote/SftpTransfers.h"
#include "remote/ShellQuote.h"

#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/remotenames.h"
#include "platform/sftpclient.h"
#include "shell/DocumentTypes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <functional>

namespace vxa {
namespace {

ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmSFTPFileExplore")};
}

bool confirmed(const QString& question) { return msgBox(question, Buttons::YesNo) == Answer::Yes; }

// Asks for a name; nothing for Cancel and for an empty answer.
std::optional<QString> askName(const QString& prompt, const QString& title) {
  std::optional<QString> name = interaction().input(prompt, title, QString());
  if (!name || name->isEmpty()) return std::nullopt;
  return name;
}

// The name checked for the folder, its refusal shown.
std::optional<QString> checkedPath(const QString& folder, const QString& name) {
  if (const std::optional<QString> refusal = refusalOfEntryName(folder, name)) {
    msgBox(*refusal);
    return std::nullopt;
  }
  return joinedRemotePath(folder, name);
}

// A change that failed, reported in the form of the command's other errors.
void reportChangeFailure(SftpService& sftp, const char* procedure, ExplorerChange change, const QString& path,
                         const RuntimeError& error, const QString& target = QString()) {
  reportError(error.number(), explainedChangeFailure(sftp.SftpClient(), change, path, error, target),
              where(procedure));
}

// Runs the change; a failure is explained and reported. True when it went through.
bool changed(SftpService& sftp, const char* procedure, ExplorerChange change, const QString& path,
             const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const RuntimeError& e) {
    reportChangeFailure(sftp, procedure, change, path, e);
    return false;
  }
}

// The bytes as they go to the server: a new private temporary file per
// upload, with LF line ends. The dropped file itself is never changed.
void uploadConverted(SftpClient& client, const QString& localPath, const QString& target) {
  QFile source(localPath);
  if (!source.open(QIODevice::ReadOnly))
    throw RuntimeError(sftperror::kFailed, QStringLiteral("Cannot read ") + localPath);
  QTemporaryFile copy;
  if (!copy.open() || copy.write(dosToUnix(source.readAll())) < 0 || !copy.flush())
    throw RuntimeError(sftperror::kFailed, QStringLiteral("Cannot write a temporary copy of ") + localPath);
  client.upload(copy.fileName(), target);
}

// Why a dropped local file is not sent at all, or nothing.
std::optional<QString> refusalOfDroppedFile(const QString& localPath) {
  const QFileInfo local(localPath);
  if (local.isDir())
    return QStringLiteral("\"%1\" is a folder: only files can be copied to the server.").arg(local.fileName());
  return std::nullopt;
}

// Delete of what the row names, as the server has it now (a link is never
// followed: deleting one removes the link alone).
bool deleteEntry(SftpService& sftp, const ListingRowRef& row, const QString& path) {
  SftpClient& client = sftp.SftpClient();
  const QString shown = shownRemoteName(path);
  const bool folderRow = isFolderRow(row);
  std::optional<SftpEntry> now;
  runSilently([&] { now = client.stat(path, false); });
  if (!now) {
    msgBox(folderRow ? QStringLiteral("Error - cannot find selected folder on the remote machine.  Hit refresh")
                     : QStringLiteral("Error - cannot find selected file on the remote machine.  Hit refresh"));
    return false;
  }
  if (now->isLink) {
    std::optional<SftpEntry> target;
    runSilently([&] { target = client.stat(path, true); });
    const QString kept = !target ? QStringLiteral("It points to nothing.")
                         : target->isFolder ? QStringLiteral("The folder it points to is kept.")
                                            : QStringLiteral("The file it points to is kept.");
    if (!confirmed(QStringLiteral("%1 is a link. Are you sure you want to delete the link? %2").arg(shown, kept)))
      return false;
    changed(sftp, "cmdDeleteRemote_Click", ExplorerChange::Delete, path, [&] { client.remove(path); });
    return true;
  }
  if (now->isFolder != folderRow) {
    msgBox(QStringLiteral("%1 is now a %2, no longer the %3 that was listed (another author may have replaced "
                          "it). Nothing was deleted.  Hit refresh")
               .arg(shown, now->isFolder ? QStringLiteral("folder") : QStringLiteral("file"),
                    folderRow ? QStringLiteral("folder") : QStringLiteral("file")));
    return true;
  }
  if (!confirmed(QStringLiteral("Are you sure you want to delete: ") + shown + u'?')) return false;
  if (!folderRow) {
    // A refusal is reported; the next listing shows the file still there.
    changed(sftp, "cmdDeleteRemote_Click", ExplorerChange::Delete, path, [&] { client.remove(path); });
    return true;
  }
  try {
    client.rmdir(path);
    return true;
  } catch (const RuntimeError& e) {
    QList<SftpEntry> inside;
    runSilently([&] { inside = client.list(path); });
    const bool holdsEntries = std::any_of(inside.cbegin(), inside.cend(), [](const SftpEntry& entry) {
      return entry.name != QStringLiteral(".") && entry.name != QStringLiteral("..");
    });
    if (holdsEntries)
      msgBox(QStringLiteral("Folder removal failed - likely files or sub folders are present."));
    else
      reportChangeFailure(sftp, "cmdDeleteRemote_Click", ExplorerChange::Delete, path, e);
    return false;
  }
}

}  // namespace

QString joinedRemotePath(const QString& folder, const QString& name) {
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString serverPathOfRow(const QString& pathCell) {
  return pathCell.startsWith(QStringLiteral("//")) ? pathCell.mid(1) : pathCell;
}

std::optional<QString> refusalOfEntryName(const QString& folder, const QString& name) {
  if (containsControlCharacter(name)) return controlCharacterInNameText(name);
  if (name.contains(u'/') || name == u"." || name == u"..")
    return QStringLiteral("A name may not hold \"/\" nor be \".\" or \"..\": ") + name;
  if (remoteNameBytes(name).size() > kMaxNameBytes) return nameTooLongText(name);
  const QString path = joinedRemotePath(folder, name);
  if (mirrorPathFromServerPath(defaultMirrorRoot(), path).isEmpty()) return kPathOutsideMirrorText + path;
  return std::nullopt;
}

QString copiedFilesSummary(int count) {
  if (count == 0) return QStringLiteral("No files copied.");
  if (count == 1) return QStringLiteral("File copied.");
  return QString::number(count) + QStringLiteral(" files copied.");
}

QString copiedFilesSummary(const DropOutcome& outcome) {
  if (outcome.notCopied.isEmpty()) return copiedFilesSummary(int(outcome.copied.size()));
  const auto names = [](const QStringList& list) {
    QStringList shown;
    for (const QString& name : list) shown << shownRemoteName(name);
    return shown.join(QStringLiteral(", "));
  };
  const QString head = outcome.copied.isEmpty()    ? QStringLiteral("No files copied.")
                       : outcome.copied.size() == 1 ? QStringLiteral("File copied: ") + names(outcome.copied)
                                                    : QStringLiteral("%1 files copied: %2")
                                                          .arg(outcome.copied.size())
                                                          .arg(names(outcome.copied));
  return head + QStringLiteral("\nNot copied: ") + names(outcome.notCopied);
}

bool isFolderRow(const ListingRowRef& row) { return row.type.compare(u"File", Qt::CaseInsensitive) != 0; }

bool explorerSessionReady(SftpService& sftp) {
  SftpClient& client = sftp.SftpClient();
  if (client.reconnectIfDropped()) return true;
  msgBox(connectionDownText(client.canReconnect(), client.lastError()));
  return false;
}

std::optional<QString> createNewRemoteFile(SftpService& sftp, const QString& folder) {
  for (;;) {
    const std::optional<QString> name = askName(QStringLiteral("New file name"), QStringLiteral("Enter new file name"));
    if (!name) return std::nullopt;
    const std::optional<QString> path = checkedPath(folder, *name);
    if (!path) continue;
    if (!explorerSessionReady(sftp)) return std::nullopt;
    const QString taken = QStringLiteral("That file name already exists");
    if (sftp.bRemoteFileExists(*path)) {
      msgBox(taken);
      continue;
    }
    // The create itself refuses a name in use, so a file that appeared
    // since the look above is never emptied.
    try {
      sftp.SftpClient().createFile(*path);
    } catch (const RuntimeError& e) {
      if (e.number() == sftperror::kAlreadyExists) {
        msgBox(taken);
        continue;
      }
      // A file the server refused is no result: the explorer stays open.
      reportChangeFailure(sftp, "cmdCreateNewFile_Click", ExplorerChange::CreateFile, *path, e);
      return std::nullopt;
    }
    return path;
  }
}

bool deleteRemoteEntry(SftpService& sftp, const std::optional<ListingRowRef>& row) {
  if (!row) return false;
  if (!explorerSessionReady(sftp)) return false;
  return deleteEntry(sftp, *row, serverPathOfRow(row->path));
}

bool renameRemoteEntry(SftpService& sftp, const std::optional<ListingRowRef>& row, const QString& currentFolder) {
  if (!row) return false;
  if (!explorerSessionReady(sftp)) return false;
  const QString oldPath = serverPathOfRow(row->path);
  const bool folder = isFolderRow(*row);
  if (oldPath.isEmpty()) {
    msgBox(QStringLiteral("Path not found for remote destination."));
    return false;
  }
  if (!sftp.bRemoteFileExists(oldPath)) {
    msgBox(QStringLiteral("Remote file not found"));
    return false;
  }
  const std::optional<QString> name =
      askName(folder ? QStringLiteral("Enter new folder name") : QStringLiteral("Enter new file name"),
              QStringLiteral("New file name"));
  if (!name) return false;
  const std::optional<QString> newPath = checkedPath(currentFolder, *name);
  if (!newPath) return false;
  if (sftp.bRemoteFolderExists(*newPath)) {
    msgBox(QStringLiteral("That folder name already exists.  Select a different name"));
    return false;
  }
  if (sftp.bRemoteFileExists(*newPath)) {
    msgBox(QStringLiteral("That file name already exists.  Select a different name"));
    return false;
  }
  const QString question = folder ? QStringLiteral("Are you sure you want to rename the folder: ")
                                  : QStringLiteral("Are you sure you want to rename the file: ");
  if (!confirmed(question + shownRemoteName(oldPath) + QStringLiteral(" to ") + *name + u'?')) return false;
  try {
    sftp.SftpClient().rename(oldPath, *newPath);
  } catch (const RuntimeError& e) {
    msgBox(QStringLiteral("Error renaming file: ") +
           explainedChangeFailure(sftp.SftpClient(), ExplorerChange::Rename, oldPath, e, *newPath));
  }
  return true;
}

bool makeRemoteFolder(SftpService& sftp, const QString& currentFolder) {
  if (!explorerSessionReady(sftp)) return false;
  const std::optional<QString> name =
      askName(QStringLiteral("Enter new folder name"), QStringLiteral("New folder name"));
  if (!name) return false;
  const std::optional<QString> path = checkedPath(currentFolder, *name);
  if (!path) return false;
  if (sftp.bRemoteFolderExists(*path)) {
    msgBox(QStringLiteral("That folder already exists"));
    return false;
  }
  if (sftp.bRemoteFileExists(*path)) {
    msgBox(QStringLiteral("That name corresponds to a file in the same folder - please choose a different name"));
    return false;
  }
  changed(sftp, "cmdNewFolderRemote_Click", ExplorerChange::CreateFolder, *path,
          [&] { sftp.SftpClient().mkdir(*path); });
  return true;
}

void editRemoteFileLocally(SftpTransfers& transfers, const std::optional<ListingRowRef>& row) {
  if (!row || isFolderRow(*row)) {
    msgBox(QStringLiteral("You must select a file"));
    return;
  }
  // A viewing copy, never the working copy an editor may hold.
  transfers.EditRemoteFile(serverPathOfRow(row->path));
}

DropOutcome uploadDroppedFiles(SftpService& sftp, const QStringList& localFiles, const QString& folder) {
  DropOutcome outcome;
  for (qsizetype i = 0; i < localFiles.size(); ++i) {
    const QString& local = localFiles.at(i);
    const QString name = QFileInfo(local).fileName();
    std::optional<QString> refusal = refusalOfDroppedFile(local);
    if (!refusal) refusal = refusalOfEntryName(folder, name);
    if (refusal) {
      msgBox(*refusal);
      outcome.notCopied << name;
      continue;
    }
    const QString target = joinedRemotePath(folder, name);
    if (!sftp.SftpClient().reconnectIfDropped()) {
      msgBox(connectionDownText(sftp.SftpClient().canReconnect(), sftp.SftpClient().lastError()));
      for (; i < localFiles.size(); ++i) outcome.notCopied << QFileInfo(localFiles.at(i)).fileName();
      break;
    }
    if (sftp.bRemoteFileExists(target) &&
        !confirmed(QStringLiteral("Overwrite remote file: ") + shownRemoteName(target) + u'?'))
      continue;
    std::optional<RuntimeError> failure;
    {
      const Hourglass busy;
      try {
        if (typeRequiresLineEndConversion(local))
          uploadConverted(sftp.SftpClient(), local, target);
        else
          sftp.SftpClient().upload(local, target);
      } catch (const RuntimeError& e) {
        failure = e;
      }
    }
    if (failure) {
      reportChangeFailure(sftp, "gridLinuxFiles_OLEDragDrop", ExplorerChange::Upload, target, *failure);
      outcome.notCopied << name;
      continue;
    }
    outcome.copied << name;
  }
  return outcome;
}

}  // namespace vxa
