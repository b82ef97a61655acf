#include "remote/ExplorerFileOperations.h"

#include "remote/Hourglass.h"
#include "remote/LineEnds.h"
#include "remote/LocalMirror.h"
#include "remote/SftpService.h"
#include "remote/SftpTransfers.h"
#include "remote/ShellQuote.h"

#include "platform/errorstep.h"
#include "platform/interaction.h"
#include "platform/sftpclient.h"
#include "shell/DocumentTypes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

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

}  // namespace

QString joinedRemotePath(const QString& folder, const QString& name) {
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString serverPathOfRow(const QString& pathCell) {
  return pathCell.startsWith(QStringLiteral("//")) ? pathCell.mid(1) : pathCell;
}

std::optional<QString> refusalOfEntryName(const QString& folder, const QString& name) {
  if (containsControlCharacter(name)) return controlCharacterRefusalText(name);
  if (name.contains(u'/') || name == u"." || name == u"..")
    return QStringLiteral("A name may not hold \"/\" nor be \".\" or \"..\": ") + name;
  const QString path = joinedRemotePath(folder, name);
  if (mirrorPathFromServerPath(defaultMirrorRoot(), path).isEmpty()) return kPathOutsideMirrorText + path;
  return std::nullopt;
}

QString copiedFilesSummary(int count) {
  if (count == 0) return QStringLiteral("No files copied.");
  if (count == 1) return QStringLiteral("File copied.");
  return QString::number(count) + QStringLiteral(" files copied.");
}

bool isFolderRow(const ListingRowRef& row) { return row.type.compare(u"File", Qt::CaseInsensitive) != 0; }

std::optional<QString> createNewRemoteFile(SftpService& sftp, const QString& folder) {
  for (;;) {
    const std::optional<QString> name = askName(QStringLiteral("New file name"), QStringLiteral("Enter new file name"));
    if (!name) return std::nullopt;
    const std::optional<QString> path = checkedPath(folder, *name);
    if (!path) continue;
    const QString taken = QStringLiteral("That file name already exists");
    if (sftp.bRemoteFileExists(*path)) {
      msgBox(taken);
      continue;
    }
    // The create itself refuses a name in use, so a file that appeared
    // since the look above is never emptied.
    bool appeared = false;
    const bool created = runStep(where("cmdCreateNewFile_Click"), [&] {
      try {
        sftp.SftpClient().createFile(*path);
      } catch (const RuntimeError& e) {
        if (e.number() != sftperror::kAlreadyExists) throw;
        appeared = true;
      }
    });
    if (appeared) {
      msgBox(taken);
      continue;
    }
    // A file the server refused is no result: the explorer stays open.
    if (!created) return std::nullopt;
    return path;
  }
}

bool deleteRemoteEntry(SftpService& sftp, const std::optional<ListingRowRef>& row) {
  if (!row || !sftp.bSessionActive()) return false;
  const QString path = serverPathOfRow(row->path);
  const bool folder = isFolderRow(*row);
  if (folder ? !sftp.bRemoteFolderExists(path) : !sftp.bRemoteFileExists(path)) {
    msgBox(folder ? QStringLiteral("Error - cannot find selected folder on the remote machine.  Hit refresh")
                  : QStringLiteral("Error - cannot find selected file on the remote machine.  Hit refresh"));
    return false;
  }
  if (!confirmed(QStringLiteral("Are you sure you want to delete: ") + path + u'?')) return false;
  if (!folder) {
    // A refusal is reported; the next listing shows the file still there.
    runStep(where("cmdDeleteRemote_Click"), [&] { sftp.SftpClient().remove(path); });
    return true;
  }
  if (!runSilently([&] { sftp.SftpClient().rmdir(path); })) {
    msgBox(QStringLiteral("Folder removal failed - likely files or sub folders are present."));
    return false;
  }
  return true;
}

bool renameRemoteEntry(SftpService& sftp, const std::optional<ListingRowRef>& row, const QString& currentFolder) {
  if (!row || !sftp.bSessionActive()) return false;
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
  if (!confirmed(question + oldPath + QStringLiteral(" to ") + *name + u'?')) return false;
  try {
    sftp.SftpClient().rename(oldPath, *newPath);
  } catch (const RuntimeError& e) {
    msgBox(QStringLiteral("Error renaming file: ") + e.description());
  }
  return true;
}

bool makeRemoteFolder(SftpService& sftp, const QString& currentFolder) {
  if (!sftp.bSessionActive()) return false;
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
  runStep(where("cmdNewFolderRemote_Click"), [&] { sftp.SftpClient().mkdir(*path); });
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

int uploadDroppedFiles(SftpService& sftp, const QStringList& localFiles, const QString& folder) {
  int copied = 0;
  for (const QString& local : localFiles) {
    const std::optional<QString> target = checkedPath(folder, QFileInfo(local).fileName());
    if (!target) break;
    if (sftp.bRemoteFileExists(*target) &&
        !confirmed(QStringLiteral("Overwrite remote file: ") + *target + u'?'))
      continue;
    std::optional<StepFailure> failure;
    {
      const Hourglass busy;
      failure = failureOfStep([&] {
        if (typeRequiresLineEndConversion(local))
          uploadConverted(sftp.SftpClient(), local, *target);
        else
          sftp.SftpClient().upload(local, *target);
      });
    }
    if (failure) {
      reportError(failure->number, failure->description, where("gridLinuxFiles_OLEDragDrop"));
      break;
    }
    ++copied;
  }
  return copied;
}

}  // namespace vxa
