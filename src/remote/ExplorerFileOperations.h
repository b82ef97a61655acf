#pragma once
// The remote file explorer's file-manager commands: create, delete, rename,
// new folder, Edit Locally and the upload of dropped files. Each asks the
// user through the interaction seam and works on the program's SFTP session;
// the explorer window only gathers the row and folder and lists again.
#include "platform/sftpclient.h"
#include "remote/RemoteListingGrid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace vxa {

class SftpService;
class SftpTransfers;

// Folder and name joined by one "/".
QString joinedRemotePath(const QString& folder, const QString& name);
// A Path cell of the root folder starts with "//"; the server path has one.
QString serverPathOfRow(const QString& pathCell);
// Why a name typed or dropped cannot become an entry of the folder, or
// nothing when it can: a name must be one path component of at most 255
// bytes, free of control characters (a line break in a name would break
// every list and command that names the file), and have a place in the
// local mirror.
std::optional<QString> refusalOfEntryName(const QString& folder, const QString& name);
// "No files copied." / "File copied." / "3 files copied."
QString copiedFilesSummary(int count);
// What became of the files of a drop, by their names: those copied and
// those refused or failed (a file the user chose not to overwrite is
// neither).
struct DropOutcome {
  QStringList copied;
  QStringList notCopied;
};
// The count as above when every file was copied; otherwise the names of
// those copied and a line with the names of those that were not.
QString copiedFilesSummary(const DropOutcome& outcome);
// A listing row is a folder row unless its Type is "File".
bool isFolderRow(const ListingRowRef& row);

// True when the session is open, opening it again when the server or the
// network dropped it; otherwise says that the connection is down (or was
// never made) and returns false.
bool explorerSessionReady(SftpService& sftp);

// Asks for a name until a free one (or none) is given and creates the file
// empty. The new path, or nothing when the user gave up or creation failed.
std::optional<QString> createNewRemoteFile(SftpService& sftp, const QString& folder);
// Each returns true when the folder should be listed again. They act on
// the Path cell of the row, which holds the name's exact bytes (see
// platform/remotenames.h), never on the name as shown. A failure says why.
//
// Delete and Rename act only on the entry listed: after the user answers,
// the entry is looked at again and, when it is no longer the one listed
// (sameListedEntry), the command says so and changes nothing. SFTP gives no
// file's identity (no inode), so the listed attributes stand for it.
bool deleteRemoteEntry(SftpService& sftp, const std::optional<ListingRowRef>& row,
                       const std::optional<SftpEntry>& listed = std::nullopt);
bool renameRemoteEntry(SftpService& sftp, const std::optional<ListingRowRef>& row, const QString& currentFolder,
                       const std::optional<SftpEntry>& listed = std::nullopt);
// Whether an entry as the server has it now (links not followed) is the
// one listed: the same kind, size, time of change and mode bits.
bool sameListedEntry(const SftpEntry& listed, const SftpEntry& now);
bool makeRemoteFolder(SftpService& sftp, const QString& currentFolder);
// Fetches a viewing copy of the row's file (EditRemoteFile) and shows it:
// in the program's text view, or a wave in the player.
void editRemoteFileLocally(SftpTransfers& transfers, const std::optional<ListingRowRef>& row);
// The local files a drop names, each as a QString that keeps its name's
// bytes (platform/remotenames.h), so a name that is no UTF-8 still names
// that file and no other; entries that are no local files are left out.
QStringList droppedLocalFiles(const QList<QUrl>& urls);
// Uploads the files in order into the folder, each replacing its target in
// one step, each under its local name's exact bytes. Only a regular file
// (or a link to one) is read; a file that is refused (a folder, a named
// pipe, a socket, a device, a link to one of these, a name that cannot be
// used) or fails is named in a message and the rest go on; after the connection
// is lost and cannot be opened again, the rest are not copied. The wait
// pointer shows only while a file travels, never under a question.
DropOutcome uploadDroppedFiles(SftpService& sftp, const QStringList& localFiles, const QString& folder);

}  // namespace vxa
