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
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace vxa {
namespace {

ProcedureName where(const char* procedure) {
  return {QString::fromLatin1(procedure), QStringLiteral("Form"), QStringLiteral("frmSFTPFileExplore")};
}

bool confirmed(const QString& question) { return msgBox(question, Buttons::YesNo) == Answer::Yes; }

// Asks for a name; nothing for Cancel and for an empty answer. The typed
// text means the bytes it shows: "\xFF" is that byte, as in a listed name.
std::optional<QString> askName(const QString& prompt, const QString& title) {
  std::optional<QString> name = interaction().input(prompt, title, QString());
  if (!name || name->isEmpty()) return std::nullopt;
  return remoteNameFromShown(*name);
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

// A dropped local file that cannot be read, in the words of an upload's
// other failures.
RuntimeError unreadableDrop(const QString& target, const QString& localPath, const QString& why,
                            int number = sftperror::kFailed) {
  return RuntimeError(number, QStringLiteral("Cannot upload to %1: the local file %2 cannot be read (%3)")
                                  .arg(shownRemoteName(target), shownRemoteName(localPath), why));
}

// The bytes as they go to the server: a new private temporary file per
// upload, with LF line ends. The dropped file itself is never changed.
void uploadConverted(SftpClient& client, QFile& source, const QString& localPath, const QString& target) {
  const QByteArray text = source.readAll();
  if (source.error() != QFileDevice::NoError) throw unreadableDrop(target, localPath, source.errorString());
  QTemporaryFile copy;
  if (!copy.open() || copy.write(dosToUnix(text)) < 0 || !copy.flush())
    throw RuntimeError(sftperror::kFailed,
                       QStringLiteral("Cannot write a temporary copy of ") + shownRemoteName(localPath));
  client.upload(copy.fileName(), target);
}

// The name of a local file: its path's last part, its bytes kept.
QString localFileName(const QString& localPath) { return localPath.mid(localPath.lastIndexOf(u'/') + 1); }

// What a local file that is no regular file is, as a message names it.
QString kindOfSpecialFile(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
  return QStringLiteral("no regular file");
}

// Why a dropped local file is not sent at all, or nothing. Only a regular
// file, or a link to one, is read: a named pipe would hold the window until
// someone writes into it, and a device or socket is no file to copy. A file
// that cannot be looked at is left to the read, which says why.
std::optional<QString> refusalOfDroppedFile(const QString& localPath) {
  const QByteArray bytes = localNameBytes(localPath);
  struct stat target {};
  if (::stat(bytes.constData(), &target) != 0 || S_ISREG(target.st_mode)) return std::nullopt;
  struct stat own {};
  const bool link = ::lstat(bytes.constData(), &own) == 0 && S_ISLNK(own.st_mode);
  const QString name = shownRemoteName(localFileName(localPath));
  if (S_ISDIR(target.st_mode) && !link)
    return QStringLiteral("\"%1\" is a folder: only files can be copied to the server.").arg(name);
  return QStringLiteral("\"%1\" is %2%3: only regular files can be copied to the server.")
      .arg(name, link ? QStringLiteral("a link to ") : QString(), kindOfSpecialFile(target.st_mode));
}

// Opens the exact dropped file (its name's bytes, which need not be text)
// for reading; a file that turned into something else since it was looked
// at is not read either.
void openDroppedFile(const QString& localPath, const QString& target, QFile& file) {
  const int fd = ::open(localNameBytes(localPath).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int why = errno;
    throw unreadableDrop(target, localPath, QString::fromLocal8Bit(std::strerror(why)),
                         why == ENOENT ? sftperror::kNotFound : sftperror::kFailed);
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    throw unreadableDrop(target, localPath, QStringLiteral("it is no regular file"));
  }
  // Reads of a regular file never wait for a writer; the flag only kept
  // the open from waiting.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw unreadableDrop(target, localPath, file.errorString());
  }
}

// Why the entry at the path is not the one listed (another author put
// another file in its place or changed it since), or nothing when it still
// is. An entry that is gone is left to the command, whose failure says so;
// without a listed entry to compare with, nothing is said.
std::optional<QString> changeSinceListed(SftpClient& client, const QString& path,
                                         const std::optional<SftpEntry>& listed, const QString& nothingDone) {
  if (!listed) return std::nullopt;
  std::optional<SftpEntry> now;
  runSilently([&] { now = client.stat(path, false); });
  if (!now || sameListedEntry(*listed, *now)) return std::nullopt;
  return QStringLiteral("%1 is no longer the entry that was listed (another author may have replaced or changed "
                        "it). %2  Hit refresh")
      .arg(shownRemoteName(path), nothingDone);
}

const QString kNothingDeleted = QStringLiteral("Nothing was deleted.");
const QString kNothingRenamed = QStringLiteral("Nothing was renamed.");

// Delete of what the row names, as the server has it now (a link is never
// followed: deleting one removes the link alone), and only while it is the
// entry listed.
bool deleteEntry(SftpService& sftp, const ListingRowRef& row, const QString& path,
                 const std::optional<SftpEntry>& listed) {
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
    if (const std::optional<QString> change = changeSinceListed(client, path, listed, kNothingDeleted)) {
      msgBox(*change);
      return true;
    }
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
  // The answer may come long after the question: the entry is looked at
  // again, so a file put in its place meanwhile is never removed.
  if (const std::optional<QString> change = changeSinceListed(client, path, listed, kNothingDeleted)) {
    msgBox(*change);
    return true;
  }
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
    return QStringLiteral("A name may not hold \"/\" nor be \".\" or \"..\": ") + shownRemoteName(name);
  if (remoteNameBytes(name).size() > kMaxNameBytes) return nameTooLongText(name);
  const QString path = joinedRemotePath(folder, name);
  if (mirrorPathFromServerPath(defaultMirrorRoot(), path).isEmpty())
    return kPathOutsideMirrorText + shownRemoteName(path);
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

bool sameListedEntry(const SftpEntry& listed, const SftpEntry& now) {
  return listed.isFolder == now.isFolder && listed.isLink == now.isLink && listed.size == now.size &&
         listed.modified == now.modified && listed.permissions == now.permissions;
}

bool deleteRemoteEntry(SftpService& sftp, const std::optional<ListingRowRef>& row,
                       const std::optional<SftpEntry>& listed) {
  if (!row) return false;
  if (!explorerSessionReady(sftp)) return false;
  return deleteEntry(sftp, *row, serverPathOfRow(row->path), listed);
}

bool renameRemoteEntry(SftpService& sftp, const std::optional<ListingRowRef>& row, const QString& currentFolder,
                       const std::optional<SftpEntry>& listed) {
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
  if (!confirmed(question + shownRemoteName(oldPath) + QStringLiteral(" to ") + shownRemoteName(*name) + u'?'))
    return false;
  if (const std::optional<QString> change = changeSinceListed(sftp.SftpClient(), oldPath, listed, kNothingRenamed)) {
    msgBox(*change);
    return true;
  }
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

QStringList droppedLocalFiles(const QList<QUrl>& urls) {
  QStringList files;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    // The text form replaces each byte that is no UTF-8 with U+FFFD, which
    // would name another file (or none); the encoded form keeps the bytes.
    if (!url.host().isEmpty()) {
      files << url.toLocalFile();
      continue;
    }
    files << localNameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
  }
  return files;
}

DropOutcome uploadDroppedFiles(SftpService& sftp, const QStringList& localFiles, const QString& folder) {
  DropOutcome outcome;
  for (qsizetype i = 0; i < localFiles.size(); ++i) {
    const QString& local = localFiles.at(i);
    // The server file takes the local name's exact bytes.
    const QString name = localFileName(local);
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
      for (; i < localFiles.size(); ++i) outcome.notCopied << localFileName(localFiles.at(i));
      break;
    }
    if (sftp.bRemoteFileExists(target) &&
        !confirmed(QStringLiteral("Overwrite remote file: ") + shownRemoteName(target) + u'?'))
      continue;
    std::optional<RuntimeError> unreadable, failure;
    {
      const Hourglass busy;
      QFile source;
      try {
        openDroppedFile(local, target, source);
      } catch (const RuntimeError& e) {
        unreadable = e;
      }
      if (!unreadable) {
        try {
          if (typeOfFileRequiresLineEndConversion(local))
            uploadConverted(sftp.SftpClient(), source, local, target);
          else
            sftp.SftpClient().upload(source, target);
        } catch (const RuntimeError& e) {
          failure = e;
        }
      }
    }
    // A local file that cannot be read says so as it is: the server is not
    // looked at for a reason.
    if (unreadable) {
      reportError(unreadable->number(), unreadable->description(), where("gridLinuxFiles_OLEDragDrop"));
      outcome.notCopied << name;
      continue;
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
