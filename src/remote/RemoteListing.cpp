#include "remote/RemoteListing.h"

#include "platform/errorstep.h"
#include "platform/remotenames.h"
#include "platform/sftpclient.h"
#include "remote/SftpService.h"

namespace vxa {
namespace {

// The first character of a locale format that is no part of a field: the
// separator the locale writes between its fields.
QChar separatorOf(const QString& format, QChar fallback) {
  bool quoted = false;
  for (const QChar c : format) {
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && !c.isLetter() && !c.isSpace()) return c;
  }
  return fallback;
}

}  // namespace

QList<RemoteListingRow> remoteListingRows(const QString& folder, const QList<SftpEntry>& entries,
                                          bool foldersOnly, const QLocale& locale) {
  QList<RemoteListingRow> rows;
  for (const SftpEntry& entry : entries) {
    if (entry.name.compare(QStringLiteral("."), Qt::CaseInsensitive) == 0) continue;
    if (foldersOnly && (!entry.isFolder || entry.isLink)) continue;
    const bool folderRow = entry.isFolder || entry.isLink;
    RemoteListingRow row;
    row.type = folderRow ? kFolderRowType : kFileRowType;
    // Shown with an escape for what cannot be shown; the Path keeps the bytes.
    row.name = shownRemoteName(entry.name);
    row.modified = modifiedText(entry.modified, locale);
    // The whole size, also beyond 2 GB.
    row.size = folderRow ? QString() : QString::number(entry.size);
    row.attributes = SftpService::FormatRights(entry);
    row.path = listingPath(folder, entry.name);
    rows << row;
  }
  return rows;
}

QList<SftpEntry> withLinksToFilesResolved(SftpClient& client, const QString& folder, QList<SftpEntry> entries) {
  for (SftpEntry& entry : entries) {
    if (!entry.isLink) continue;
    runSilently([&] {
      SftpEntry target = client.stat(listingPath(folder, entry.name), true);
      if (target.isFolder) return;
      target.name = entry.name;
      entry = target;
    });
  }
  return entries;
}

bool folderCannotBeListed(int error) {
  return error == sftperror::kNotFound || error == sftperror::kPermissionDenied || error == sftperror::kFailed;
}

QString listingPath(const QString& folder, const QString& name) { return folder + u'/' + name; }

QString modifiedText(const QDateTime& modified, const QLocale& locale) {
  if (!modified.isValid()) return {};
  const QChar date = separatorOf(locale.dateFormat(QLocale::ShortFormat), u'/');
  const QChar time = separatorOf(locale.timeFormat(QLocale::ShortFormat), u':');
  const QDateTime local = modified.toLocalTime();
  auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
  return QString::number(local.date().year()).rightJustified(4, u'0') + date + two(local.date().month()) + date +
         two(local.date().day()) + u' ' + two(local.time().hour()) + time + two(local.time().minute());
}

bool isParentEntry(const QString& name) { return name.trimmed() == QStringLiteral(".."); }

bool isFolderRowType(const QString& type) { return type.compare(kFolderRowType, Qt::CaseInsensitive) == 0; }

std::optional<QString> moveUpPath(const QString& currentFolder, bool hasCurrentRow) {
  if (!hasCurrentRow || currentFolder.isEmpty() || currentFolder == QStringLiteral("/")) return std::nullopt;
  return currentFolder + QStringLiteral("/..");
}

}  // namespace vxa
