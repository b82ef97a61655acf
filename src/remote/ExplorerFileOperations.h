#pragma once
// The remote file explorer's file-manager commands: create, delete, rename,
// new folder, Edit Locally and the upload of dropped files. Each asks the
// user through the interaction seam and works on the program's SFTP session;
// the explorer window only gathers the row and folder and lists again.
#include "remote/RemoteListingGrid.h"

#include <QString>
#include <QStringList>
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
bool deleteRemoteEntry(SftpService& sftp, const std::optional<ListingRowRef>& row);
bool renameRemoteEntry(SftpService& sftp, const std::optional<ListingRowRef>& row, const QString& currentFolder);
bool makeRemoteFolder(SftpService& sftp, const QString& currentFolder);
// Fetches a viewing copy of the row's file (EditRemoteFile) and shows it:
// in the program's text view, or a wave in the player.
void editRemoteFileLocally(SftpTransfers& transfers, const std::optional<ListingRowRef>& row);
// Uploads the files in order into the folder, each replacing its target in
// one step. A file that is refused (a folder, a name that cannot be used)
// or fails is named in a message and the rest go on; after the connection
// is lost and cannot be opened again, the rest are not copied. The wait
// pointer shows only while a file travels, never under a question.
DropOutcome uploadDroppedFiles(SftpService& sftp, const QStringList& localFiles, const QString& folder);

}  // namespace vxa
