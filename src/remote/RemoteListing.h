#pragma once
// A server folder as the remote file explorer lists it: which entries are
// shown, and the text of each cell. Pure but for the look behind links: the
// entries come from the SFTP session, the rows go into the explorer's grid
// (RemoteListingGrid).
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace vxa {

class SftpClient;
struct SftpEntry;  // platform/sftpclient.h

// The Type cell of a row.
inline const QString kFolderRowType = QStringLiteral("Directory");
inline const QString kFileRowType = QStringLiteral("File");

struct RemoteListingRow {
  QString type;  // kFolderRowType or kFileRowType
  QString name;  // as shown: an escape "\xFF" for each byte that is no text
  QString modified;
  QString size;  // decimal bytes; "" for folders
  QString attributes;
  QString path;  // the server path, the name's exact bytes kept (platform/remotenames.h)
  bool operator==(const RemoteListingRow&) const = default;
};

// The rows of a folder's entries, in the server's order: "." is left out,
// ".." is kept (as a folder row); a folder or a symbolic link makes a folder
// row. With foldersOnly every entry that is not a folder, and every link, is
// left out.
QList<RemoteListingRow> remoteListingRows(const QString& folder, const QList<SftpEntry>& entries,
                                          bool foldersOnly, const QLocale& locale = QLocale());

// The entries with each link to a file replaced by that file's entry under
// the link's own name, so it is listed, picked and opened as a file. Links
// to folders, and links to nothing, stay links. One request per link.
QList<SftpEntry> withLinksToFilesResolved(SftpClient& client, const QString& folder, QList<SftpEntry> entries);

// A listing the server refused with this error number: the folder is
// missing, is no folder or may not be read, so to the user it is not there.
// (A broken session says nothing about the folder.)
bool folderCannotBeListed(int error);

// The Path cell: the folder, "/" and the name, so the entries of "/" begin
// with "//" (the server reads that as "/").
QString listingPath(const QString& folder, const QString& name);

// "yyyy/mm/dd hh:nn" in local time, with the locale's date and time
// separators in place of "/" and ":"; "" for an unknown time.
QString modifiedText(const QDateTime& modified, const QLocale& locale = QLocale());

// The parent entry "..", however padded or cased.
bool isParentEntry(const QString& name);
// A row whose Type says it is a folder (without regard to case).
bool isFolderRowType(const QString& type);

// The folder Move up lists: the current folder with "/.." appended, for the
// server to resolve; nothing at the root, or with no folder or no row.
std::optional<QString> moveUpPath(const QString& currentFolder, bool hasCurrentRow);

}  // namespace vxa
