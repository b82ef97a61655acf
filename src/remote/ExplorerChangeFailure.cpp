/*
 * Turns a failed change on the server into a message that names its cause, and holds the fixed
 * texts for names and connections refused before anything is sent. explainedChangeFailure answers
 * a lost connection at once. For any other failure, reasonByLooking checks the name lengths, then
 * looks at the path, the rename target, the parent folder and its volume, in that order, and the
 * first cause found wins. When the looks find nothing, the error's own description is used. Each
 * explained message joins actionOf's phrase, the shown path and the reason.
 */
#include "remote/ExplorerChangeFailure.h"

#include "platform/remotenames.h"
#include "platform/sftpclient.h"

namespace vxa {
namespace {

QString folderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  // A slash at index 0, or no slash (-1), gives the root: "/a" and "b" give "/", while "/a/b"
  // gives "/a".
  return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// With no slash, lastIndexOf gives -1, so mid(0) keeps the whole path; "/a/b" gives "b".
QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString actionOf(ExplorerChange change) {
  switch (change) {
    case ExplorerChange::CreateFile: return QStringLiteral("Cannot create the file");
    case ExplorerChange::CreateFolder: return QStringLiteral("Cannot create the folder");
    case ExplorerChange::Delete: return QStringLiteral("Cannot delete");
    case ExplorerChange::Rename: return QStringLiteral("Cannot rename");
    case ExplorerChange::Upload: return QStringLiteral("Cannot upload to");
  }
  return {};
}

// A long name cut to what a message can show.
QString shortened(const QString& name) {
  const QString shown = shownRemoteName(name);
  // Measured on the shown form: a shown name of 70 characters becomes its first 60 plus an
  // ellipsis.
  return shown.size() <= 60 ? shown : shown.left(60) + QStringLiteral("\u2026");
}

// Any RuntimeError from stat counts as nothing there, so a path that cannot be looked at reads as
// absent.
std::optional<SftpEntry> lookAt(SftpClient& client, const QString& path, bool followLinks = false) {
  try {
    return client.stat(path, followLinks);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

QString unwritableFolder(const QString& folder, const QString& why) {
  return QStringLiteral("the folder %1 cannot be written (%2)").arg(shownRemoteName(folder), why);
}

// Why, found by looking; nothing when the look finds nothing wrong.
std::optional<QString> reasonByLooking(SftpClient& client, ExplorerChange change, const QString& path,
                                       const RuntimeError& error, const QString& target) {
  // The target is empty except for a rename, so only the path's last component is checked
  // otherwise; the check counts bytes, not characters.
  for (const QString& named : {path, target})
    if (!named.isEmpty() && remoteNameBytes(nameOf(named)).size() > kMaxNameBytes)
      return QStringLiteral("the name is too long: at most %1 bytes").arg(kMaxNameBytes);
  const bool changesExisting = change == ExplorerChange::Delete || change == ExplorerChange::Rename;
  // Links are not followed here, so a link that points nowhere still counts as present.
  const std::optional<SftpEntry> now = lookAt(client, path);
  if (changesExisting && !now)
    return QStringLiteral("it is no longer there (another author may have removed or renamed it); hit refresh");
  if (change == ExplorerChange::Rename && lookAt(client, target))
    return QStringLiteral("the name %1 is taken (another author may have just used it)")
        .arg(shownRemoteName(nameOf(target)));
  if ((change == ExplorerChange::CreateFile || change == ExplorerChange::CreateFolder) && now)
    return QStringLiteral("it already exists");
  const QString folder = folderOf(path);
  // Links are followed for the parent, so a folder reached through a link counts as a folder.
  const std::optional<SftpEntry> parent = lookAt(client, folder, true);
  if (!parent) return QStringLiteral("the folder %1 is no longer there").arg(shownRemoteName(folder));
  if (!parent->isFolder) return QStringLiteral("%1 is not a folder").arg(shownRemoteName(folder));
  // When the client gives no volume, the read-only and disk-full checks are skipped.
  if (const std::optional<SftpVolume> volume = client.volume(folder)) {
    if (volume->readOnly) return unwritableFolder(folder, QStringLiteral("the server's file system there is read-only"));
    if (volume->freeBytes == 0) return QStringLiteral("the server's disk is full");
  }
  // Permission denied is named only after the looks found nothing more specific.
  if (error.number() == sftperror::kPermissionDenied)
    return unwritableFolder(folder, QStringLiteral("permission denied"));
  // The caller then falls back to the error's own description.
  return std::nullopt;
}

}  // namespace

QString nameTooLongText(const QString& name) {
  return QStringLiteral("The name \"%1\" is too long: at most %2 bytes (it has %3).")
      .arg(shortened(name))
      .arg(kMaxNameBytes)
      .arg(remoteNameBytes(name).size());
}

QString controlCharacterInNameText(const QString& name) {
  const bool lineBreak = name.contains(u'\n') || name.contains(u'\r');
  return QStringLiteral("The name \"%1\" cannot hold %2. Nothing was changed.")
      .arg(shortened(name), lineBreak ? QStringLiteral("a line break")
                                      : QStringLiteral("a control character (such as a tab)"));
}

QString connectionDownText(bool everConnected, const QString& why) {
  // Before any connection, the reason text is not shown.
  if (!everConnected) return QStringLiteral("You must connect to a remote server first");
  QString text = QStringLiteral("The connection to the server is down and could not be opened again");
  // The reason is added in parentheses only when it is not empty.
  if (!why.isEmpty()) text += QStringLiteral(" (") + why + u')';
  return text + QStringLiteral(". Nothing was changed. Hit refresh to connect again.");
}

QString uploadBrokenOffText(const QString& target) {
  return QStringLiteral("The connection to the server was lost while %1 was being copied. The file there is "
                        "unchanged; the part copied, a hidden file beside it in %2, is removed when the "
                        "connection comes back (hit refresh).")
      .arg(shownRemoteName(target), shownRemoteName(folderOf(target)));
}

QString explainedChangeFailure(SftpClient& client, ExplorerChange change, const QString& path,
                               const RuntimeError& error, const QString& target) {
  // Nothing is looked at, because the server cannot be reached; an upload gets its own text about
  // the partial copy it leaves.
  if (error.number() == sftperror::kNotConnected)
    return change == ExplorerChange::Upload
               ? uploadBrokenOffText(path)
               : QStringLiteral("%1 %2: the connection to the server was lost. Hit refresh to connect again.")
                     .arg(actionOf(change), shownRemoteName(path));
  const std::optional<QString> reason = reasonByLooking(client, change, path, error, target);
  if (!reason) return error.description();
  return QStringLiteral("%1 %2: %3.").arg(actionOf(change), shownRemoteName(path), *reason);
}

}  // namespace vxa
