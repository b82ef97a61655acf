// Folder listings from the SFTP server: the names, sizes, times and modes of
// the entries are the server's to choose. Each listing becomes the
// explorer's rows, and every row's path must map into the local mirror or
// be refused, never land beside it.
#include "fuzzsupport.h"

#include "platform/remotenames.h"
#include "platform/sftpclient.h"
#include "remote/LocalMirror.h"
#include "remote/RemoteListing.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>

using namespace vxa;

namespace {

// Reads the input as a folder name, then entries: a header of flags, mode,
// size and time, then the name up to the next NUL.
struct Reader {
  const uint8_t* at;
  const uint8_t* end;
  template <typename T> T take() {
    T value{};
    const size_t n = std::min<size_t>(sizeof(T), size_t(end - at));
    std::memcpy(&value, at, n);
    at += n;
    return value;
  }
  QString name() {
    const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(at, 0, size_t(end - at)));
    if (!stop) stop = end;
    // As the SFTP client hands names over: every byte kept, those that are
    // not UTF-8 as escapes of their own.
    QString text = remoteNameFromBytes(QByteArray(reinterpret_cast<const char*>(at), qsizetype(stop - at)));
    at = stop == end ? end : stop + 1;
    return text;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::scratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, data + size};
  const QString folder = in.name();
  QList<SftpEntry> entries;
  while (in.at < in.end && entries.size() < 256) {
    SftpEntry entry;
    const uint8_t flags = in.take<uint8_t>();
    entry.isFolder = flags & 1;
    entry.isLink = flags & 2;
    entry.permissions = in.take<quint32>();
    entry.size = in.take<qint64>();
    if (flags & 4) entry.modified = QDateTime::fromSecsSinceEpoch(in.take<qint64>() % (400LL * 365 * 86400));
    entry.name = in.name();
    entries.append(entry);
  }

  static const QString root = fuzz::scratchFolder() + QStringLiteral("/program/LocalRoot");
  for (bool foldersOnly : {false, true}) {
    const QList<RemoteListingRow> rows = remoteListingRows(folder, entries, foldersOnly, QLocale::c());
    VXA_FUZZ_CHECK(rows.size() <= entries.size());
    for (const RemoteListingRow& row : rows) {
      // The path keeps the listed name's exact bytes; the row shows it.
      const QString exact = row.path.mid(folder.size() + 1);
      VXA_FUZZ_CHECK(row.path == listingPath(folder, exact));
      VXA_FUZZ_CHECK(row.name == shownRemoteName(exact));
      VXA_FUZZ_CHECK(remoteNameFromBytes(remoteNameBytes(exact)) == exact);
      VXA_FUZZ_CHECK(std::any_of(entries.begin(), entries.end(), [&](const SftpEntry& e) { return e.name == exact; }));
      const QString mirror = mirrorPathFromServerPath(root, row.path);
      VXA_FUZZ_CHECK(mirror.isEmpty() || mirror == root || mirror.startsWith(root + QLatin1Char('/')));
      if (mirror.startsWith(root + QLatin1Char('/')))
        VXA_FUZZ_CHECK(mirrorPathFromServerPath(root, serverPathFromMirrorPath(root, mirror)) == mirror);
      isParentEntry(row.name);
      isFolderRowType(row.type);
    }
  }
  moveUpPath(folder, !entries.isEmpty());
  return 0;
}
